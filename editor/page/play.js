// Play here: the game itself, in the edited rooms, from the chosen start with the items
// asked for; Esc returns to editing. While editing, the window's keys are the author's.
import { $, view, say } from './view.js';
import { session } from './bridge.js';
import { drawMap } from './map-view.js';

let playing = false;

export function isPlaying() {
  return playing;
}

export function play() {
  let start = view.start && view.start.room === view.room ? view.start : null;
  if (!start) {
    const player = view.model.entities.find((e) => e.kind === 'player');
    start = player || { col: view.selected.col, row: view.selected.row };
  }
  const items = ($('hold-key').checked ? 1 : 0) | ($('hold-boat').checked ? 2 : 0) |
    ($('hold-crown').checked ? 4 : 0);
  $('map-wrap').hidden = true;
  $('game').hidden = false;
  const why = session.play(view.room, start.col, start.row, items, $('night').checked);
  if (why) {
    $('game').hidden = true;
    $('map-wrap').hidden = false;
    say(`Cannot play: ${why}`);
    return;
  }
  playing = true;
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
