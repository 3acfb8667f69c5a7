// A game pad in the browser plays as the desktop's does (the same rule, compiled into
// the web program): the bottom face button is Z, the left stick and the d-pad walk.
// The pad is a virtual one the page's Gamepad API reports, set frame by frame.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startServer, openPage } = require('./harness.js');
const { holdGame, runFrames, releaseGame, waitFrames } = require('./game-page.js');
const { winningRoute } = require('./route.js');

// Runs in the page before its scripts: one standard pad, at rest, that the test moves.
function virtualPad() {
  window.virtualPad = {
    id: 'Virtual pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
    timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true, value: () => [window.virtualPad, null, null, null],
  });
}

// The standard layout: stick axes 0 (x) and 1 (y, down positive), d-pad buttons 12-15.
const STICK = { Left: [0, -1], Right: [0, 1], Up: [1, -1], Down: [1, 1] };
const DPAD = { Up: 12, Down: 13, Left: 14, Right: 15 };

let server;
let browser;
let page;
let log;

before(async () => {
  let url;
  ({ server, url } = await startServer());
  browser = await launchBrowser();
  ({ page, log } = await openPage(browser, { beforeLoad: virtualPad }));
  await page.goto(url);
  await page.waitForFunction(() => window.gameFrames > 10, { timeout: 120000 });
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
});

// The pad in `state` for exactly one game frame, then at rest for `framesAfter` more.
async function padPress(state, framesAfter) {
  await holdGame(page);
  try {
    await page.evaluate((s) => {
      const pad = window.virtualPad;
      if (s.axis !== undefined)
        pad.axes[s.axis] = s.value;
      if (s.button !== undefined)
        pad.buttons[s.button] = { pressed: true, touched: true, value: 1 };
      pad.timestamp += 1;
    }, state);
    await runFrames(page, 1);
    await page.evaluate(() => {
      const pad = window.virtualPad;
      pad.axes.fill(0);
      for (let i = 0; i < pad.buttons.length; ++i)
        pad.buttons[i] = { pressed: false, touched: false, value: 0 };
      pad.timestamp += 1;
    });
    await runFrames(page, framesAfter);
  } finally {
    await releaseGame(page);
  }
}

test('the bottom face button starts the game from the title', async () => {
  const started = () => log.lines.some((l) => l.includes('playsoundforlevel'));
  // The first press may only finish the prompt's typing; the next one closes it.
  for (let i = 0; i < 3 && !started(); ++i)
    await padPress({ button: 0 }, 10);
  assert.ok(started(), 'the game started');
});

test('the left stick and the d-pad, in turn, walk the hero into the next room', async () => {
  const rooms = () => log.lines.filter((l) => l === 'has song!').length;
  const first = rooms();
  let n = 0;
  for (const move of winningRoute()) {
    if (rooms() > first)
      break;
    const [axis, value] = STICK[move];
    await padPress(n++ % 2 === 0 ? { axis, value } : { button: DPAD[move] }, 8);
  }
  await waitFrames(page, 2);
  assert.ok(rooms() > first, 'a second room was entered');
  assert.deepStrictEqual(log.errors, []);
});
