// Play here: the game itself, in the edited rooms, from the chosen start with the items
// asked for; Esc returns to editing. While editing, the window's keys are the author's.
import { $, view, say } from './view.js';
import { session } from './bridge.js';
import { drawMap } from './map-view.js';
import { stopListening } from './listen.js';
import { onStageResize } from './layout.js';
import { hideWorld } from './world-map.js';

let playing = false;

export function isPlaying() {
  return playing;
}

// The game's canvas as large as the free stage allows, up to its own size, in steps of an
// eighth: drawn pixel for pixel (image-rendering: pixelated), so it stays sharp.
export function fitGame() {
  const canvas = $('canvas');
  const stage = $('stage').getBoundingClientRect();
  const game = getComputedStyle($('game'));
  const padX = parseFloat(game.paddingLeft) + parseFloat(game.paddingRight);
  const padY = parseFloat(game.paddingTop) + parseFloat(game.paddingBottom);
  const back = $('back').getBoundingClientRect().height + parseFloat(getComputedStyle($('back')).marginTop);
  const room = Math.min((stage.width - padX) / canvas.width,
    (stage.height - padY - back) / canvas.height);
  const scale = Math.max(1, Math.min(8, Math.floor(room * 8))) / 8;
  canvas.style.width = `${Math.floor(canvas.width * scale)}px`;
  canvas.style.height = `${Math.floor(canvas.height * scale)}px`;
}

onStageResize(() => {
  if (playing)
    fitGame();
});

export function play() {
  stopListening();
  let start = view.start && view.start.room === view.room ? view.start : null;
  if (!start) {
    const player = view.model.entities.find((e) => e.kind === 'player');
    start = player || { col: view.selected.col, row: view.selected.row };
  }
  const items = ($('hold-key').checked ? 1 : 0) | ($('hold-boat').checked ? 2 : 0) |
    ($('hold-crown').checked ? 4 : 0);
  hideWorld();
  $('map-wrap').hidden = true;
  $('game').hidden = false;
  fitGame();
  const why = session.play(view.room, start.col, start.row, items, $('night').checked);
  if (why) {
    $('game').hidden = true;
    $('map-wrap').hidden = false;
    say(`Cannot play: ${why}`);
    return;
  }
  playing = true;
  // The game may have sized its canvas as it started.
  fitGame();
  $('canvas').focus();
  say(`Playing ${view.room} from (${start.col}, ${start.row}). Esc returns to editing.`);
}

export function stopPlaying() {
  if (!playing)
    return;
  session.pause();
  playing = false;
  $('game').hidden = true;
  $('map-wrap').hidden = false;
  say('');
  drawMap();
}

// The game listens to the whole window's keys; while editing they are the author's. These
// listeners are added before the game starts, so they run first. `undo` and `redo` are
// what Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y do.
export function setUpKeys(undo, redo) {
  const own = (event) => {
    if (playing) {
      if (event.code === 'Escape' && event.type === 'keydown')
        stopPlaying();
      return;
    }
    event.stopImmediatePropagation();
    const typing = /^(INPUT|TEXTAREA|SELECT)$/.test(event.target.tagName);
    if (event.type === 'keydown' && (event.ctrlKey || event.metaKey) && !typing) {
      if (event.code === 'KeyZ') {
        event.preventDefault();
        (event.shiftKey ? redo : undo)();
      } else if (event.code === 'KeyY') {
        event.preventDefault();
        redo();
      }
    }
  };
  window.addEventListener('keydown', own, true);
  window.addEventListener('keyup', own, true);
}
