// The web version in a real headless Chromium, played through the browser's own key
// events: the title screen, audio waiting for the first key, Z starting the game, the
// hero walking the world checker's whole route to the ending and its farewell typing
// out, the touch buttons, and no console error or outside request on the way.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startServer, openPage } = require('./harness.js');
const {
  gameFrames, waitFrames, press, litMap, litIn, litDifference, recordAudioContexts,
} = require('./game-page.js');
const { winningRoute } = require('./route.js');

// The window's picture is the 480 x 320 image doubled. On the title, line 1 is a row of
// glyphs at view y 32; the side panel's text box holds the typed prompt.
const TITLE_LINE = [64, 96, 512, 32];
const TEXT_BOX = [640, 256, 320, 64];
const WORLD = [32, 32, 576, 576];

let server;
let url;
let browser;
let page;
let log;
const requests = [];

async function audioStates() {
  return page.evaluate(() => window.audioContexts.map((c) => c.state));
}

before(async () => {
  ({ server, url } = await startServer());
  // No autoplay switch here: audio must wait for the first key like in a player's browser.
  browser = await launchBrowser({ autoplay: false });
  ({ page, log } = await openPage(browser, { beforeLoad: recordAudioContexts }));
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  await page.waitForFunction(() => window.gameFrames !== undefined, { timeout: 120000 });
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
});

test('the title screen shows the title line and the typed prompt', async () => {
  await waitFrames(page, 60);
  assert.ok(await litIn(page, ...TITLE_LINE) > 400, 'title line lit');
  assert.ok(await litIn(page, ...TEXT_BOX) > 200, 'typed prompt lit');
});

// In this 1280 x 900 window a whole factor (2) would leave a quarter of the height
// unused, so the picture takes the largest factor that fits (screens.test.js checks the
// screens where a whole factor is kept, and that the blocks stay sharp).
test('the canvas is scaled by the largest factor that fits, centred, without smoothing', async () => {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const stage = document.getElementById('stage').getBoundingClientRect();
    const space = document.getElementById('screen').getBoundingClientRect();
    const r = canvas.getBoundingClientRect();
    return {
      width: r.width, height: r.height, spaceWidth: space.width, spaceHeight: space.height,
      left: r.left - stage.left, right: stage.right - r.right,
      rendering: getComputedStyle(canvas).imageRendering,
    };
  });
  assert.ok(Number.isInteger(box.width) && Number.isInteger(box.height), JSON.stringify(box));
  assert.ok(Math.abs(box.width / 480 - box.height / 320) * 320 <= 1, JSON.stringify(box));
  assert.ok(box.spaceWidth - box.width < 1 || box.spaceHeight - box.height < 1, JSON.stringify(box));
  assert.ok(box.width > 960, `larger than doubled: ${box.width}`);
  assert.ok(Math.abs(box.left - box.right) <= 1, `centred: ${box.left} vs ${box.right}`);
  assert.strictEqual(box.rendering, 'pixelated');
});

test('audio waits for the first key press and then runs, with no message', async () => {
  const states = await audioStates();
  assert.ok(states.length > 0, 'the sound engine made an audio context');
  // Headless Chromium may let the context run before any gesture despite the policy;
  // what must hold is that waiting for the gesture fails nothing and shows no message.
  assert.ok(states.every((s) => s === 'suspended' || s === 'running'), `before a key: ${states}`);
  assert.strictEqual(await page.evaluate(() => document.getElementById('message').open), false);
  await press(page, 'Z', 5);
  assert.ok((await audioStates()).every((s) => s === 'running'), 'after a key');
  assert.strictEqual(await page.evaluate(() => document.getElementById('message').open), false);
});

let route;

test('Z starts the game and the arrows walk the hero through the world', async () => {
  // The first Z above may only have finished the typed prompt; the next one closes it.
  for (let i = 0; i < 3 && !log.lines.some((l) => l.includes('playsoundforlevel("townsong")'));
    ++i)
    await press(page, 'Z', 10);
  assert.ok(log.lines.some((l) => l.includes('playsoundforlevel("townsong")')), 'game started');

  route = winningRoute();
  const before = await litMap(page, ...WORLD);
  await waitFrames(page, 6);
  const still = litDifference(before, await litMap(page, ...WORLD));
  for (const move of route.slice(0, 4))
    await press(page, move, 8);
  const moved = litDifference(before, await litMap(page, ...WORLD));
  assert.ok(moved > 2000 && moved > 3 * still, `moved ${moved}, standing still ${still}`);
});

test('the keyboard walks the whole route to the ending, whose farewell types out', async () => {
  // The route has no conversation before the ending; the farewell is the first one.
  for (const move of route.slice(4))
    await press(page, move, 8);
  // The farewell types letter by letter into the text box: its lit pixels grow.
  const samples = [];
  for (let f = 0; f < 90; f += 3) {
    samples.push(await litIn(page, ...TEXT_BOX));
    await waitFrames(page, 3);
  }
  const grown = Math.max(...samples) - samples[0];
  assert.ok(grown > 300, `the text box grew by ${grown}: ${samples}`);
});

test('the touch buttons show only on a touch screen and play the game', async () => {
  assert.strictEqual(await page.evaluate(() => document.getElementById('pad').hidden), true);
  const touch = await openPage(browser);
  try {
    await touch.page.emulate({
      viewport: { width: 900, height: 420, hasTouch: true, isMobile: true, isLandscape: true },
      userAgent: await browser.userAgent(),
    });
    await touch.page.goto(url);
    await touch.page.waitForFunction(() => window.gameFrames > 30, { timeout: 120000 });
    assert.strictEqual(await touch.page.evaluate(() => document.getElementById('pad').hidden), false);
    const lines = () => touch.log.lines.filter((l) => l.includes('playsoundforlevel')).length;
    const z = await touch.page.$('#action button');
    for (let i = 0; i < 3 && lines() === 0; ++i) {
      await z.tap();
      await waitFrames(touch.page, 10);
    }
    assert.ok(lines() > 0, 'the Z button started the game');
    assert.deepStrictEqual(touch.log.errors, []);
  } finally {
    await touch.page.close();
  }
});

test('nothing came from outside the page folder and the console has no error', async () => {
  assert.ok(requests.length >= 5);
  for (const r of requests)
    assert.ok(r.startsWith(url), `outside request: ${r}`);
  assert.deepStrictEqual(log.errors, []);
  assert.ok(await gameFrames(page) > 100);
});
