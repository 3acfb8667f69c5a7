// How the page starts and what it keeps: a download or start that fails ends in a
// message saying what failed and to reload (never an endless "Loading..."); the sound
// pauses with a hidden tab and comes back with it; M and the page's button mute; calm
// colours and mute outlive a reload, and a browser asking for reduced motion starts in
// calm colours.
'use strict';

const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { WEB_BUILD, launchBrowser, startServer, openPage } = require('./harness.js');
const { press, waitFrames, recordAudioContexts } = require('./game-page.js');

let server;
let url;
let browser;
// What the server does wrong for the page under test; null serves everything.
let breakage = null;

before(async () => {
  ({ server, url } = await startServer({
    before: (request, response) => {
      const name = new URL(request.url, 'http://x').pathname.slice(1);
      if (!breakage || breakage.file !== name || !breakage.answer)
        return false;
      breakage.answer(response, fs.readFileSync(path.join(WEB_BUILD, name)));
      return true;
    },
  }));
  browser = await launchBrowser();
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
});

const notFound = (response) => response.writeHead(404, 'Not Found').end();
const FAILURES = [
  { name: 'a missing .data', file: 'tarviks-quest.data', answer: notFound,
    message: /Could not download tarviks-quest\.data: the server answered 404/ },
  { name: 'a missing .wasm', file: 'tarviks-quest.wasm', answer: notFound,
    message: /Could not download tarviks-quest\.wasm: the server answered 404/ },
  { name: 'a truncated .data', file: 'tarviks-quest.data',
    answer: (response, bytes) => {
      const half = bytes.subarray(0, bytes.length >> 1);
      response.writeHead(200, { 'Content-Type': 'application/octet-stream',
        'Content-Length': half.length }).end(half);
    },
    message: /tarviks-quest\.data arrived incomplete \(\d+ of \d+ bytes\)/ },
  { name: 'a .wasm that does not compile', file: 'tarviks-quest.wasm',
    answer: (response, bytes) => {
      const damaged = Buffer.from(bytes);
      damaged.fill(0x5a, 64, 4096);
      response.writeHead(200, { 'Content-Type': 'application/wasm',
        'Content-Length': damaged.length }).end(damaged);
    },
    message: /tarviks-quest\.wasm\) arrived damaged and cannot run/ },
  { name: 'a browser without WebGL', file: null,
    beforeLoad: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    },
    message: /could not start WebGL/ },
];

test('every failure to fetch or start is told on the page, with what to do', async () => {
  for (const failure of FAILURES) {
    breakage = failure;
    const { page } = await openPage(browser, { beforeLoad: failure.beforeLoad });
    try {
      await page.goto(url);
      await page.waitForSelector('#status.failed', { visible: true, timeout: 120000 });
      const shown = await page.evaluate(() => ({
        text: document.getElementById('status-text').textContent,
        reload: !document.getElementById('reload').hidden,
      }));
      assert.match(shown.text, failure.message, failure.name);
      assert.match(shown.text, /[Rr]eload the page/, failure.name);
      assert.ok(shown.reload, `${failure.name}: a reload button`);
      assert.strictEqual(await page.evaluate(() => window.gameFrames), undefined, failure.name);
    } finally {
      await page.close();
      breakage = null;
    }
  }
});


async function openGame(context, { beforeLoad } = {}) {
  const opened = await openPage(context, { beforeLoad });
  await opened.page.goto(url);
  await opened.page.waitForFunction(() => window.gameFrames > 5, { timeout: 120000 });
  return opened;
}

test('a hidden tab suspends the sound and showing it again resumes it', async () => {
  const { page, log } = await openGame(browser, { beforeLoad: recordAudioContexts });
  const other = await browser.newPage();
  try {
    await page.bringToFront();
    await press(page, 'Z', 5);
    const states = () => page.evaluate(() => [document.visibilityState,
      ...window.audioContexts.map((c) => c.state)]);
    assert.deepStrictEqual(await states(), ['visible', 'running']);
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 60000 });
    await page.waitForFunction(() => window.audioContexts[0].state === 'suspended',
      { timeout: 60000 });
    await page.bringToFront();
    await page.waitForFunction(() => window.audioContexts[0].state === 'running',
      { timeout: 60000 });
    assert.deepStrictEqual(await states(), ['visible', 'running']);
    assert.deepStrictEqual(log.errors, []);
  } finally {
    await other.close();
    await page.close();
  }
});

test('M and the sound button mute all sound and bring it back', async () => {
  const { page, log } = await openGame(browser);
  try {
    const sound = () => page.evaluate(() => ({
      muted: Module._tq_muted(),
      label: document.getElementById('sound').textContent,
      // The listener's gain in OpenAL's Web Audio graph: every sound passes through it.
      gain: AL.currentCtx.gain.gain.value,
    }));
    assert.deepStrictEqual(await sound(), { muted: 0, label: 'Sound: on', gain: 1 });
    await press(page, 'KeyM', 1);
    assert.deepStrictEqual(await sound(), { muted: 1, label: 'Sound: off', gain: 0 });
    assert.ok(log.lines.includes('sound off'));
    await page.click('#sound');
    assert.deepStrictEqual(await sound(), { muted: 0, label: 'Sound: on', gain: 1 });
    assert.ok(log.lines.includes('sound on'));
  } finally {
    await page.close();
  }
});

// The page's start line and the game's first own line: the choices are set before the
// game begins.
function startLine(log) {
  const start = log.lines.findIndex((l) => l.startsWith('start: '));
  const begun = log.lines.findIndex((l) => l.startsWith('=========='));
  assert.ok(start >= 0 && begun > start, `start line before the game begins: ${log.lines}`);
  return log.lines[start];
}

test('calm colours and mute outlive a reload; reduced motion starts calm', async () => {
  // A fresh profile of its own: nothing stored yet, and none left for the other tests.
  const context = await browser.createBrowserContext();
  try {
    const first = await openGame(context);
    assert.strictEqual(startLine(first.log), 'start: sound on, normal colours');
    await first.page.click('#calm');
    await press(first.page, 'KeyM', 1);
    await waitFrames(first.page, 1);
    await first.page.close();

    const again = await openGame(context);
    assert.strictEqual(startLine(again.log), 'start: sound off, calm colours');
    assert.deepStrictEqual(await again.page.evaluate(() => [Module._tq_calm(), Module._tq_muted(),
      document.getElementById('calm').textContent]), [1, 1, 'Calm colours: on']);
    // Switched back off with C, it starts normal next time, even asking for reduced motion.
    await press(again.page, 'KeyC', 1);
    await waitFrames(again.page, 1);
    await again.page.close();
    const third = await openPage(context);
    await third.page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await third.page.goto(url);
    await third.page.waitForFunction(() => window.gameFrames > 0, { timeout: 120000 });
    assert.strictEqual(startLine(third.log), 'start: sound off, normal colours');
    await third.page.close();
  } finally {
    await context.close();
  }

  const fresh = await browser.createBrowserContext();
  try {
    const { page, log } = await openPage(fresh);
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(url);
    await page.waitForFunction(() => window.gameFrames > 0, { timeout: 120000 });
    assert.strictEqual(startLine(log), 'start: sound on, calm colours');
    assert.strictEqual(await page.evaluate(() => Module._tq_calm()), 1);
  } finally {
    await fresh.close();
  }
});
