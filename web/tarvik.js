// The page around the game: hands the canvas to the program, scales it by whole
// numbers, shows the game's messages, the fullscreen switch and the touch buttons.
'use strict';

const stage = document.getElementById('stage');
const canvas = document.getElementById('canvas');
const statusLine = document.getElementById('status');

const GAME_WIDTH = 480;
const GAME_HEIGHT = 320;

// The largest whole factor of the 480 x 320 image that fits the stage, at least 1.
function fitCanvas() {
  const pads = Array.from(stage.querySelectorAll('#pad, #action')).filter((e) => !e.hidden);
  const padWidth = pads.reduce((sum, e) => sum + e.getBoundingClientRect().width + 16, 0);
  const width = stage.clientWidth - padWidth;
  const height = stage.clientHeight;
  const factor = Math.max(1, Math.floor(Math.min(width / GAME_WIDTH, height / GAME_HEIGHT)));
  canvas.style.width = GAME_WIDTH * factor + 'px';
  canvas.style.height = GAME_HEIGHT * factor + 'px';
}

// The game's warnings: a dialog over the canvas; the game goes on meanwhile.
function showGameMessage(caption, text) {
  const dialog = document.getElementById('message');
  const textBox = document.getElementById('message-text');
  if (dialog.open) {
    textBox.textContent += '\n\n' + text;
    return;
  }
  document.getElementById('message-caption').textContent = caption;
  textBox.textContent = text;
  dialog.showModal();
}

// Touch buttons play the game through the same keys as the keyboard.
function pressKey(code, down) {
  window.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup', { code: code, key: code }));
}

function setUpTouch() {
  const touchScreen = 'ontouchstart' in window || navigator.maxTouchPoints > 0;
  if (!touchScreen)
    return;
  for (const group of ['pad', 'action'])
    document.getElementById(group).hidden = false;
  for (const button of stage.querySelectorAll('#pad button, #action button')) {
    const code = button.dataset.code;
    let held = false;
    const release = () => {
      if (held)
        pressKey(code, false);
      held = false;
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      held = true;
      pressKey(code, true);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }
}

function setUpFullscreen() {
  const button = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) {
    button.hidden = true;
    return;
  }
  button.addEventListener('click', () => {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else
      stage.requestFullscreen();
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', fitCanvas);
}

// The calm colours switch; its label follows the game, which C switches too.
const calmButton = document.getElementById('calm');
let calmShown = false;
function showCalm() {
  const on = typeof Module._tq_calm === 'function' && Module._tq_calm() === 1;
  if (on === calmShown)
    return;
  calmShown = on;
  calmButton.textContent = on ? 'Calm colours: on' : 'Calm colours: off';
  calmButton.setAttribute('aria-pressed', on ? 'true' : 'false');
}
calmButton.addEventListener('click', () => {
  if (typeof Module._tq_toggle_calm === 'function')
    Module._tq_toggle_calm();
  showCalm();
  canvas.focus();
});

var Module = {
  canvas: canvas,
  // The replay page starts the game itself, from its script.
  holdStart: new URLSearchParams(location.search).has('replay'),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => {
    statusLine.textContent = text ? 'Loading...' : '';
  },
  onFirstFrame: () => {
    statusLine.textContent = '';
    window.firstGameFrameAt = performance.now();
    window.gameFrames = 0;
  },
  // Counted for whoever watches the page: its tests and the benchmark.
  onGameFrame: () => {
    window.gameFrames += 1;
    showCalm();
  },
};

setUpTouch();
setUpFullscreen();
window.addEventListener('resize', fitCanvas);
fitCanvas();
canvas.focus();
