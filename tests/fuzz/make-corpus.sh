#!/usr/bin/env bash
# Builds the seed corpus of the fuzz targets from the game's built files.
#   make-corpus.sh <built res/ folder> <source tree> <corpus folder>
# room/: the built rooms and the loader's test fixtures, each after a line with its room
# name and one with a door name (the input the room target takes); ogg/: the short
# sounds (the songs only make the fuzzer slower); png/: the sprite sheet and small
# pictures of other bit depths, colour types and interlacing; replay/: the
# example script of the README and a recording-like one; source/: the room sources and the
# room tool's test fixtures, good and broken.
set -euo pipefail
res=$1
tree=$2
out=$3
rm -rf "$out"
mkdir -p "$out/room" "$out/ogg" "$out/png" "$out/replay" "$out/source"
for room in "$res"/*.oel "$tree"/tests/fixtures/game/*.oel; do
  name=$(basename "$room" .oel)
  # The first door the file names, else any name: the entry is looked up by it.
  door=$(grep -o '<Door name="[^"]*"' "$room" | head -n 1 | sed 's/.*name="\(.*\)"/\1/' || true)
  { printf '%s\n%s\n' "$name" "${door:-a}"; cat "$room"; } >"$out/room/$name"
done
find "$res" -maxdepth 1 -name '*.ogg' -size -16k -exec cp {} "$out/ogg/" \;
cp "$res/ostrel.png" "$out/png/"
# Small pictures of the other kinds the decoder takes: 8-bit RGBA, 1-bit grey, a 4-bit
# palette with transparency, 16-bit RGB and grey with alpha, both interlaced. A mutated
# sheet decodes a million pixels a run; these let the fuzzer try many headers instead.
printf '\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\000\006\000\000\000\005\010\006\000\000\000\146\130\235\346\000\000\000\210\111\104\101\124\170\332\001\175\000\202\377\000\171\102\275\362\041\006\360\204\167\142\360\363\313\115\166\115\307\007\040\121\025\232\017\211\001\362\306\332\312\343\104\273\061\022\105\375\157\204\337\232\327\305\263\320\166\254\016\217\123\002\247\065\154\210\221\077\040\366\367\055\260\042\322\115\012\226\332\324\074\026\027\301\251\216\003\170\022\236\003\047\067\020\145\320\225\206\117\025\255\240\270\106\301\300\353\305\064\212\334\004\171\232\337\204\233\255\005\324\241\012\300\104\036\252\356\264\264\216\372\013\037\012\275\200\353\114\074\307\335\366\016\133\000\000\000\000\111\105\116\104\256\102\140\202' >"$out/png/rgba8.png"
printf '\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\000\015\000\000\000\003\001\000\000\000\000\140\232\270\241\000\000\000\021\111\104\101\124\170\332\143\170\071\203\161\161\024\323\256\070\000\021\356\003\232\136\315\320\221\000\000\000\000\111\105\116\104\256\102\140\202' >"$out/png/grey1.png"
printf '\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\000\005\000\000\000\004\004\003\000\000\000\264\035\350\163\000\000\000\060\120\114\124\105\000\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017\020\021\022\023\024\025\026\027\030\031\032\033\034\035\036\037\040\041\042\043\044\045\046\047\050\051\052\053\054\055\056\057\255\227\216\357\000\000\000\002\164\122\116\123\000\200\233\053\116\030\000\000\000\030\111\104\101\124\170\332\143\130\260\267\235\161\346\101\123\046\136\347\171\314\205\235\125\000\062\245\005\334\267\346\105\150\000\000\000\000\111\105\116\104\256\102\140\202' >"$out/png/palette4.png"
printf '\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\000\005\000\000\000\003\020\002\000\000\001\363\303\276\172\000\000\000\154\111\104\101\124\170\332\001\141\000\236\377\000\247\137\336\061\064\244\000\252\162\340\126\050\254\000\157\346\212\163\075\021\000\141\241\135\216\256\053\260\102\327\225\212\355\261\325\224\326\321\022\000\323\117\146\002\364\336\161\020\351\223\256\164\001\042\222\075\175\027\021\145\334\031\006\366\075\000\127\231\172\012\323\033\072\256\100\201\364\037\264\161\145\076\075\127\172\214\101\003\371\314\031\212\177\211\330\032\116\064\052\355\305\332\314\332\000\000\000\000\111\105\116\104\256\102\140\202' >"$out/png/rgb16-interlaced.png"
printf '\211\120\116\107\015\012\032\012\000\000\000\015\111\110\104\122\000\000\000\003\000\000\000\004\020\004\000\000\001\306\263\241\131\000\000\000\102\111\104\101\124\170\332\001\067\000\310\377\000\362\245\000\034\000\100\027\077\031\000\043\367\020\054\372\241\120\241\000\044\263\305\307\001\233\270\207\141\000\250\333\077\101\001\302\050\133\025\277\353\302\001\026\334\033\276\376\241\327\326\353\011\175\157\102\101\027\246\134\160\347\152\000\000\000\000\111\105\116\104\256\102\140\202' >"$out/png/greyalpha16-interlaced.png"
printf 'seed 7\nhour 22\nat 20 press Z\nat 30 press Z\nat 40 down Right\nat 80 up Right\nshot 90 after.png\nframes 120\n' \
  >"$out/replay/readme"
printf 'seed 4242\nhour 3\nat 1 down 164\nat 2 up 164\nat 5 down F11\nat 5 down Left # two at once\nat 6 up F11\nat 9 up Left\nframes 10\n' \
  >"$out/replay/recorded"
for source in "$tree"/assets/rooms/*.room "$tree"/tests/fixtures/rooms/*/*.room; do
  cp "$source" "$out/source/$(basename "$(dirname "$source")")-$(basename "$source")"
done
