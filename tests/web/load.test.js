// How the page starts and what it keeps: a download or start that fails ends in a
// message saying what failed and to reload (never an endless "Loading..."); the sounds
// come in behind the title, and without them the game plays on silently; the sound
// pauses with a hidden tab and comes back with it; M and the page's button mute; calm
// colours and mute outlive a reload, and a browser asking for reduced motion starts in
// calm colours.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { WEB_BUILD, NATIVE_BUILD, launchBrowser, startServer, openPage } = require('./harness.js');
const { press, waitFrames, holdGame, runFrames, releaseGame, keysHandled, waitHandled,
  recordAudioContexts } = require('./game-page.js');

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

// The sounds the game has registered so far: each has its own OpenAL source.
function soundsRegistered(page) {
  return page.evaluate(() => (typeof AL != 'undefined' && AL.currentCtx
    ? Object.keys(AL.currentCtx.sources).length : 0));
}

// Whether a looping source (a song) is playing.
const songPlays = (page) => page.evaluate(() => typeof AL != 'undefined' && !!AL.currentCtx &&
  Object.values(AL.currentCtx.sources).some((source) => source.looping && source.state === 0x1012));

const notFound = (response) => response.writeHead(404, 'Not Found').end();
// A file cut short by a broken server: half of it, with a length that says so.
const firstHalf = (response, bytes) => {
  const half = bytes.subarray(0, bytes.length >> 1);
  response.writeHead(200, { 'Content-Type': 'application/octet-stream',
    'Content-Length': half.length }).end(half);
};
const FAILURES = [
  { name: 'a missing .data', file: 'tarviks-quest.data', answer: notFound,
    message: /Could not download tarviks-quest\.data: the server answered 404/ },
  { name: 'a missing .wasm', file: 'tarviks-quest.wasm', answer: notFound,
    message: /Could not download tarviks-quest\.wasm: the server answered 404/ },
  { name: 'a truncated .data', file: 'tarviks-quest.data',
    answer: firstHalf,
    message: /tarviks-quest\.data arrived incomplete \(\d+ of \d+ bytes\)/ },
  { name: 'a .wasm that does not compile', file: 'tarviks-quest.wasm',
    answer: (response, bytes) => {
      const damaged = Buffer.from(bytes);
      damaged.fill(0x5a, 64, 4096);
      response.writeHead(200, { 'Content-Type': 'application/wasm',
        'Content-Length': damaged.length }).end(damaged);
    },
    message: /tarviks-quest\.wasm\) arrived damaged and cannot run/ },
  { name: 'a missing tarvik.js, the page\'s own script', file: 'tarvik.js', answer: notFound,
    message: /Could not download tarvik\.js, the page's own script/ },
  { name: 'a .data that stalls half-way', file: 'tarviks-quest.data',
    beforeLoad: () => { window.TQ_STALL_MS = 1500; },
    answer: (response, bytes) => {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream',
        'Content-Length': bytes.length });
      response.write(bytes.subarray(0, bytes.length >> 1)); // and nothing more
    },
    message: /The download of tarviks-quest\.data stalled: nothing came for 2 seconds/ },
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


// The sounds' package is not needed for the first frame: when it cannot be had, the game
// plays on and a message says why it is silent.
const SOUND_FAILURES = [
  { name: 'missing sounds', answer: notFound,
    message: /Could not download tarviks-quest-sounds\.data: the server answered 404/ },
  { name: 'truncated sounds',
    answer: firstHalf,
    message: /tarviks-quest-sounds\.data arrived incomplete \(\d+ of \d+ bytes\)/ },
];

test('without its sounds the game plays on, and says why it is silent', async () => {
  for (const failure of SOUND_FAILURES) {
    breakage = { file: 'tarviks-quest-sounds.data', answer: failure.answer };
    const { page } = await openPage(browser);
    try {
      await page.goto(url);
      await page.waitForSelector('#message[open]', { timeout: 120000 });
      await page.waitForFunction(() => window.gameFrames > 5, { timeout: 120000 });
      const shown = await page.evaluate(() => ({
        text: document.getElementById('message-text').textContent,
        failed: document.getElementById('status').classList.contains('failed'),
        arrived: Module.lateResourcesArrived === true,
      }));
      assert.match(shown.text, failure.message, failure.name);
      assert.match(shown.text, /plays without sound/, failure.name);
      assert.deepStrictEqual([shown.failed, shown.arrived], [false, false], failure.name);
      assert.strictEqual(await soundsRegistered(page), 0, failure.name);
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

// An 8-bit RGBA PNG without interlacing, such as the sheet, decoded here to compare with:
// { width, height, rows } with rows top first.
function decodeRgbaPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepStrictEqual([...body.subarray(8, 13)], [8, 6, 0, 0, 0], 'an 8-bit RGBA sheet');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 4;
  const rows = [];
  let above = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= 4 ? row[i - 4] : 0;
      const b = above[i];
      const c = i >= 4 ? above[i - 4] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a);
      const pb = Math.abs(p - b);
      const pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      row[i] = (row[i] + [0, a, b, (a + b) >> 1, paeth][filter]) & 0xff;
    }
    rows.push(row);
    above = row;
  }
  return { width, height, rows };
}

// Runs in the page before its scripts: keeps the texture that the sheet (the one
// 1024 x 1024 picture) went into, and what decoded it: the browser's image decoder (a
// VideoFrame), its bitmaps (an ImageBitmap) or the game itself (bytes).
function watchSheetUpload() {
  const upload = WebGLRenderingContext.prototype.texImage2D;
  WebGLRenderingContext.prototype.texImage2D = function (...args) {
    const source = args[args.length - 1];
    const texture = this.getParameter(this.TEXTURE_BINDING_2D);
    if (typeof VideoFrame === 'function' && source instanceof VideoFrame &&
      source.displayWidth === 1024)
      window.sheet = { texture, by: 'decoder' };
    else if (source instanceof ImageBitmap && source.width === 1024)
      window.sheet = { texture, by: 'bitmap' };
    else if (args.length === 9 && args[3] === 1024)
      window.sheet = { texture, by: 'game' };
    return upload.apply(this, args);
  };
}

// The sheet's texture as GL holds it, rows bottom first, read back through a framebuffer.
function readSheet(page) {
  return page.evaluate(() => {
    const gl = GLctx;
    const framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D,
      window.sheet.texture, 0);
    const pixels = new Uint8Array(1024 * 1024 * 4);
    gl.readPixels(0, 0, 1024, 1024, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.deleteFramebuffer(framebuffer);
    let binary = '';
    for (let i = 0; i < pixels.length; i += 0x8000)
      binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return { by: window.sheet.by, pixels: btoa(binary) };
  });
}

test('the sheet the browser decodes is, sample for sample, the one the game decodes', async () => {
  const png = decodeRgbaPng(path.join(NATIVE_BUILD, 'res', 'ostrel.png'));
  const expected = Buffer.concat(png.rows.slice().reverse());
  const withoutDecoder = () => { delete window.ImageDecoder; };
  const withoutEither = () => {
    delete window.ImageDecoder;
    delete window.createImageBitmap;
  };
  for (const [by, extra] of [['decoder', null], ['bitmap', withoutDecoder],
    ['game', withoutEither]]) {
    const { page, log } = await openPage(browser, { beforeLoad: watchSheetUpload });
    try {
      if (extra)
        await page.evaluateOnNewDocument(extra);
      await page.goto(url);
      await page.waitForFunction(() => window.gameFrames !== undefined, { timeout: 120000 });
      const sheet = await readSheet(page);
      assert.strictEqual(sheet.by, by);
      const got = Buffer.from(sheet.pixels, 'base64');
      const first = got.findIndex((v, i) => v !== expected[i]);
      assert.ok(first < 0, `${by}: sample ${first} (row ${Math.floor(first / 4096)} from the ` +
        `bottom) is ${got[first]}, the file says ${expected[first]}`);
      assert.deepStrictEqual(log.errors, []);
    } finally {
      await page.close();
    }
  }
});

// Runs in the page before its scripts: pauses the game's frames right after the second
// frame, whatever the machine's speed.
function holdAfterSecondFrame() {
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(module) {
      const counted = module.onGameFrame;
      let first = true;
      module.onGameFrame = (workMs) => {
        counted(workMs);
        if (first) {
          first = false;
          module.pauseMainLoop();
        }
      };
      Object.defineProperty(window, 'Module', { value: module, writable: true, configurable: true });
    },
  });
}

test('the title comes before the sound, and a key pressed before the sound is ready has it',
  async () => {
    const { page, log } = await openPage(browser, { beforeLoad: holdAfterSecondFrame });
    try {
      await page.evaluateOnNewDocument(recordAudioContexts);
      await page.goto(url);
      await page.waitForFunction(() => window.gameFrames === 1, { timeout: 120000 });
      await holdGame(page);
      // The first frame came without sound; the second made the AudioContext and
      // registered nothing yet, nor does the arrival of the sound files by itself.
      await page.waitForFunction(() => Module.lateResourcesArrived === true, { timeout: 60000 });
      assert.strictEqual(await soundsRegistered(page), 0);
      assert.deepStrictEqual(
        await page.evaluate(() => window.audioContexts.map((c) => c.madeAfterFrames)), [0]);
      // A key may ask for a sound: its frame finishes the start first.
      const handled = await keysHandled(page);
      await page.keyboard.down('KeyZ');
      await waitHandled(page, 'down', handled.down + 1);
      await runFrames(page, 1);
      assert.strictEqual(await soundsRegistered(page), 39);
      await page.keyboard.up('KeyZ');
      await waitHandled(page, 'up', handled.up + 1);
      await runFrames(page, 1);
      await releaseGame(page);
      // The second Z closes the title (the first one finished typing its prompt), and the
      // town's song plays, looping.
      await press(page, 'Z', 5);
      assert.ok(await songPlays(page), 'the town song plays');
      assert.deepStrictEqual(log.errors, []);
    } finally {
      await page.close();
    }
  });

test('the sounds come in behind the title, and the song asked for meanwhile plays', async () => {
  // The server holds the sounds' package back until the test lets it go.
  let letGo;
  const held = new Promise((resolve) => { letGo = resolve; });
  breakage = {
    file: 'tarviks-quest-sounds.data',
    answer: (response, bytes) => held.then(() => response.writeHead(200, {
      'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length }).end(bytes)),
  };
  const { page, log } = await openPage(browser);
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.gameFrames > 10, { timeout: 120000 });
    // The title, with no sound yet; Z twice leaves it (the first finishes the prompt's
    // typing) and asks for the town's song, which is not there.
    assert.strictEqual(await soundsRegistered(page), 0);
    const started = () => log.lines.includes('playsoundforlevel("townsong")');
    for (let i = 0; i < 3 && !started(); ++i)
      await press(page, 'Z', 5);
    assert.ok(started(), 'the game started');
    await waitFrames(page, 10);
    assert.strictEqual(await soundsRegistered(page), 0);
    assert.strictEqual(await songPlays(page), false);
    // The sounds come: every one is registered over the next frames, and the town's song
    // plays, looping.
    letGo();
    await page.waitForFunction(() => Module.lateResourcesArrived === true, { timeout: 60000 });
    await page.waitForFunction(() => Object.keys(AL.currentCtx.sources).length === 39,
      { polling: 5, timeout: 60000 });
    await waitFrames(page, 1);
    assert.ok(await songPlays(page), 'the town song plays');
    assert.deepStrictEqual(log.errors, []);
  } finally {
    await page.close();
    breakage = null;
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
