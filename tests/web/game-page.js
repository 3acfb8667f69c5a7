// Small helpers that read and drive the game page: its frame counter, the picture on
// its canvas and real key presses through the browser's input events.
'use strict';

// The browser's key for a framework key name of the route and the replay scripts.
const KEYS = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Z: 'KeyZ' };

async function gameFrames(page) {
  return page.evaluate(() => window.gameFrames || 0);
}

// Waits until `count` more game frames have run.
async function waitFrames(page, count) {
  const target = (await gameFrames(page)) + count;
  await page.waitForFunction((t) => (window.gameFrames || 0) >= t, { polling: 5, timeout: 60000 },
    target);
}

// How many key downs and ups the page has handled. The browser driver's key call may
// return before the page has seen the event; on a loaded machine a game frame can run in
// between, and counting that frame as the one the key was held for loses the press.
async function keysHandled(page) {
  return page.evaluate(() => {
    if (!window.keysHandled) {
      window.keysHandled = { down: 0, up: 0 };
      window.addEventListener('keydown', (e) => { if (!e.repeat) window.keysHandled.down += 1; });
      window.addEventListener('keyup', () => { window.keysHandled.up += 1; });
    }
    return window.keysHandled;
  });
}

async function waitHandled(page, which, count) {
  await page.waitForFunction((w, c) => window.keysHandled[w] >= c,
    { polling: 5, timeout: 60000 }, which, count);
}

// The game's main loop held between the steps of a press. The browser driver's calls take
// their own time: on a loaded machine the game ran on while the key was still held, and a
// hold of eight frames (one whole step) walked the hero a second cell. Held, the game runs
// exactly the frames a step asks for, whatever the driver's delay.
async function holdGame(page) {
  await page.evaluate(() => {
    if (!window.frameGate) {
      const gate = { stopAt: Infinity, held: false };
      gate.hold = () => {
        if (!gate.held) {
          gate.held = true;
          Module.pauseMainLoop();
        }
      };
      gate.runUntil = (frame) => {
        gate.stopAt = frame;
        if (gate.held) {
          gate.held = false;
          Module.resumeMainLoop();
        }
      };
      const counted = Module.onGameFrame;
      Module.onGameFrame = (workMs) => {
        counted(workMs);
        if (window.gameFrames >= gate.stopAt)
          gate.hold();
      };
      window.frameGate = gate;
    }
    window.frameGate.hold();
  });
}

// Lets the held game run `count` more frames and holds it again.
async function runFrames(page, count) {
  const target = await page.evaluate((n) => {
    window.frameGate.runUntil(window.gameFrames + n);
    return window.frameGate.stopAt;
  }, count);
  await page.waitForFunction((t) => window.gameFrames >= t && window.frameGate.held,
    { polling: 5, timeout: 60000 }, target);
}

// Lets the held game run on by itself.
async function releaseGame(page) {
  await page.evaluate(() => window.frameGate.runUntil(Infinity));
}

// Down for exactly one game frame, then up and `framesAfter` frames more: one press as the
// game sees it. The keys are the browser's own events; only the game's frames wait for them.
async function press(page, name, framesAfter = 1) {
  const key = KEYS[name] || name;
  await holdGame(page);
  try {
    const handled = await keysHandled(page);
    await page.keyboard.down(key);
    await waitHandled(page, 'down', handled.down + 1);
    await runFrames(page, 1);
    await page.keyboard.up(key);
    await waitHandled(page, 'up', handled.up + 1);
    await runFrames(page, framesAfter);
  } finally {
    await releaseGame(page);
  }
}

// A finger on the middle of `selector` for exactly one game frame, then lifted and
// `framesAfter` frames more: a tap as the game sees it, through the browser's own touch
// events and whatever the page makes of them.
async function touchPress(page, selector, framesAfter = 1) {
  const box = await (await page.$(selector)).boundingBox();
  await holdGame(page);
  try {
    const handled = await keysHandled(page);
    await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
    await waitHandled(page, 'down', handled.down + 1);
    await runFrames(page, 1);
    await page.touchscreen.touchEnd();
    await waitHandled(page, 'up', handled.up + 1);
    await runFrames(page, framesAfter);
  } finally {
    await releaseGame(page);
  }
}

// Which pixels of the canvas's 960 x 640 picture are lit (any channel above 96), as the
// desktop's end-to-end tests count them, for the rectangle x, y, w, h.
async function litMap(page, x, y, w, h) {
  return page.evaluate((x, y, w, h) => {
    const source = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    const data = context.getImageData(x, y, w, h).data;
    let lit = '';
    for (let i = 0; i < data.length; i += 4)
      lit += data[i] > 96 || data[i + 1] > 96 || data[i + 2] > 96 ? '1' : '0';
    return lit;
  }, x, y, w, h);
}

async function litIn(page, x, y, w, h) {
  const map = await litMap(page, x, y, w, h);
  return map.split('').filter((c) => c === '1').length;
}

function litDifference(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; ++i)
    n += a[i] !== b[i];
  return n;
}

// Runs in the page before its scripts: keeps every AudioContext the page makes, so a
// test can ask whether the sound runs.
function recordAudioContexts() {
  window.audioContexts = [];
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      // The game frames counted when it was made: none yet before the first frame.
      this.madeAfterFrames = window.gameFrames;
      window.audioContexts.push(this);
    }
  };
}

// Where the picture, the space it has, the header and every button shown are (the touch
// pad's and Z's also apart, as touchButtons), whether the page scrolls, and how the
// picture is drawn; taken after one refresh, so the layout is redone after a size change.
async function pageLayout(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  return page.evaluate(() => {
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
        width: r.width, height: r.height };
    };
    window.scrollTo(100, 100);
    const scrolled = window.scrollX !== 0 || window.scrollY !== 0;
    window.scrollTo(0, 0);
    const shown = (b) => b.getClientRects().length > 0;
    const button = (b) => ({ label: b.getAttribute('aria-label') || b.textContent,
      touchPad: !!b.closest('#pad, #action'), ...rect(b) });
    return {
      width: window.innerWidth,
      height: window.innerHeight,
      ratio: window.devicePixelRatio,
      canvas: rect(document.getElementById('canvas')),
      space: rect(document.getElementById('screen')),
      header: rect(document.querySelector('header')),
      headerLine: parseFloat(getComputedStyle(document.querySelector('h1')).lineHeight) ||
        document.querySelector('h1').getBoundingClientRect().height,
      buttons: Array.from(document.querySelectorAll('button')).filter(shown).map(button),
      touchButtons: Array.from(document.querySelectorAll('#pad button, #action button'))
        .map(button),
      scrolled,
      overflow: document.documentElement.scrollWidth > window.innerWidth ||
        document.documentElement.scrollHeight > window.innerHeight,
      rendering: getComputedStyle(document.getElementById('canvas')).imageRendering,
      controls: document.getElementById('controls').textContent,
    };
  });
}

module.exports = {
  KEYS, gameFrames, waitFrames, holdGame, runFrames, releaseGame, keysHandled, waitHandled,
  press, touchPress, litMap, litIn, litDifference, recordAudioContexts, pageLayout,
};
