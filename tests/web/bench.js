#!/usr/bin/env node
// Size and speed of the web version, measured in one run (a benchmark, not a test), as
// the median of several page loads (5 unless TQ_BENCH_LOADS says otherwise):
//   - the bytes a player downloads (every file of the page, as sent and as unpacked);
//   - time from navigation to the first game frame in headless Chromium, next to the
//     desktop's start-up to its first frame (tarvik-replay running no frame after it),
//     taken in turn with the page loads of the same run. A page is opened cold two ways:
//     in a browser started for it (whose graphics side starts with the page), and as a
//     player with the browser already open clicks the link, in a fresh context (nothing
//     cached or stored) of a browser that has shown the page once before;
//   - the floor of the first of these: a page that does nothing but make the same WebGL
//     context and clear it, in a browser started for it (the browser's own start of its
//     graphics side, which the page waits for whatever it does);
//   - on a slow mobile connection (1.6 Mbit/s down, 150 ms round trip, as the browser's
//     own throttling makes it), in a running browser: the first game frame, and when the
//     sounds are in;
//   - after the title: the spacing of game frames and the time each one's update and
//     render took, p50, p99 and the worst, from the Z that closes the title through
//     the first steps of the winning route (the town's song starts, a room changes).
// Needs a display for the desktop part: xvfb-run -a node tests/web/bench.js
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { NATIVE_BUILD, launchBrowser, startServer, openPage } = require('./harness.js');
const { winningRoute } = require('./route.js');
const { KEYS } = require('./game-page.js');

const LOADS = Number(process.env.TQ_BENCH_LOADS || 5);
const SLOW_MOBILE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
  uploadThroughput: 0.75e6 / 8 };
// The game's context (web/.../WebWindow.cpp) made and cleared, and nothing else.
const BARE_WEBGL_PAGE = `<!doctype html><title>WebGL</title><canvas width="960" height="640"></canvas>
<script>
const gl = document.querySelector('canvas').getContext('webgl', { alpha: false, depth: false,
  stencil: false, antialias: false, preserveDrawingBuffer: true });
gl.clearColor(0, 0, 0, 1);
gl.clear(gl.COLOR_BUFFER_BIT);
gl.getError();
window.firstGameFrameAt = performance.now();
</script>`;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}

const median = (values) => percentile(values, 50);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function desktopStartMs() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-bench-'));
  const script = path.join(dir, 'script.txt');
  fs.writeFileSync(script, 'frames 0\n');
  const began = process.hrtime.bigint();
  execFileSync(path.join(NATIVE_BUILD, 'tarvik-replay'), [script],
    { cwd: NATIVE_BUILD, stdio: 'ignore' });
  const ms = Number(process.hrtime.bigint() - began) / 1e6;
  fs.rmSync(dir, { recursive: true, force: true });
  return ms;
}

// `open` gives a new page and the call that closes what it made for it.
async function webRun(open, url, moves) {
  const { page, close } = await open();
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.firstGameFrameAt !== undefined, { timeout: 300000 });
    const firstFrameMs = await page.evaluate(() => window.firstGameFrameAt);
    // What the page fetched: every file as sent (its body, maybe compressed) and as used.
    const files = await page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource'))
      .map((e) => ({ name: e.name.split('/').pop() || 'index.html', sent: e.encodedBodySize,
        used: e.decodedBodySize })));
    // The title for three seconds, then Z twice (the first may only finish the prompt's
    // typing) and the route's first steps; frames are counted from the first Z on.
    await sleep(3000);
    await page.evaluate(() => {
      const count = Module.onGameFrame;
      Module.onGameFrame = (work) => {
        count(work);
        window.frameStamps.push(performance.now());
        window.frameWork.push(work);
      };
    });
    await page.keyboard.press('KeyZ');
    await sleep(300);
    await page.keyboard.press('KeyZ');
    await sleep(500);
    for (const move of moves) {
      await page.keyboard.down(KEYS[move]);
      await sleep(60);
      await page.keyboard.up(KEYS[move]);
      await sleep(240);
    }
    await sleep(1000);
    const { stamps, work } = await page.evaluate(
      () => ({ stamps: window.frameStamps, work: window.frameWork }));
    const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
    return { files, firstFrameMs, gaps, work };
  } finally {
    await close();
  }
}

const beforeLoad = () => {
  window.frameStamps = [];
  window.frameWork = [];
};

// A browser started for the page alone.
async function inNewBrowser() {
  const browser = await launchBrowser();
  const { page } = await openPage(browser, { beforeLoad });
  return { page, close: () => browser.close() };
}

// The first frame of `url`, and when its sounds are in, on a slow mobile connection.
async function slowRun(open, url) {
  const { page, close } = await open();
  try {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_MOBILE);
    await page.goto(url);
    await page.waitForFunction(() => window.firstGameFrameAt !== undefined,
      { polling: 10, timeout: 300000 });
    await page.waitForFunction(() => Module.lateResourcesArrived === true,
      { polling: 10, timeout: 300000 });
    const soundsMs = await page.evaluate(() => performance.now());
    return { firstFrameMs: await page.evaluate(() => window.firstGameFrameAt), soundsMs };
  } finally {
    await close();
  }
}

// The bare WebGL page's first frame, in a browser started for it.
async function bareRun(url) {
  const { page, close } = await inNewBrowser();
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.firstGameFrameAt !== undefined, { timeout: 300000 });
    return await page.evaluate(() => window.firstGameFrameAt);
  } finally {
    await close();
  }
}

// A fresh context of the one running browser.
function inRunningBrowser(browser) {
  return async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, { beforeLoad });
    return { page, close: () => context.close() };
  };
}

(async () => {
  const { server, url } = await startServer();
  const bareFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-bare-'));
  fs.writeFileSync(path.join(bareFolder, 'index.html'), BARE_WEBGL_PAGE);
  const bare = await startServer({ folder: bareFolder });
  try {
    const moves = winningRoute().slice(0, 16);
    const running = await launchBrowser();
    const desktop = [];
    const web = [];
    const webRunning = [];
    const floor = [];
    const slow = [];
    try {
      await webRun(inRunningBrowser(running), url, []); // the warm-up, not counted
      for (let i = 0; i < LOADS; ++i) {
        desktop.push(desktopStartMs());
        web.push(await webRun(inNewBrowser, url, moves));
        webRunning.push(await webRun(inRunningBrowser(running), url, moves));
        floor.push(await bareRun(bare.url));
        slow.push(await slowRun(inRunningBrowser(running), url));
      }
    } finally {
      await running.close();
    }
    const f = (x) => x.toFixed(1);
    const files = web[0].files;
    const sent = files.reduce((s, e) => s + e.sent, 0);
    const used = files.reduce((s, e) => s + e.used, 0);
    console.log(`loads: ${LOADS} (medians below)`);
    console.log(`page bytes: ${used} unpacked, ${sent} downloaded ` +
      `(${f(100 * sent / used)}%)`);
    for (const e of files)
      console.log(`  ${e.name}: ${e.used} unpacked, ${e.sent} downloaded`);
    const desktopFirst = median(desktop);
    console.log(`first game frame, desktop: ${f(desktopFirst)} ms after launch ` +
      `(starts: ${desktop.map(f).join(', ')})`);
    for (const [how, runs] of [['a browser started for it', web],
      ['a running browser', webRunning]]) {
      const webFirst = median(runs.map((w) => w.firstFrameMs));
      console.log(`first game frame, web in ${how}: ${f(webFirst)} ms after navigation ` +
        `(${f(webFirst / desktopFirst)}x the desktop; loads: ` +
        `${runs.map((w) => f(w.firstFrameMs)).join(', ')})`);
    }
    console.log(`first frame, a bare WebGL page in a browser started for it: ` +
      `${f(median(floor))} ms after navigation (${f(median(floor) / desktopFirst)}x the ` +
      `desktop; loads: ${floor.map(f).join(', ')})`);
    console.log(`slow mobile connection (1.6 Mbit/s, 150 ms), a running browser: first game ` +
      `frame ${f(median(slow.map((w) => w.firstFrameMs)))} ms, sounds in ` +
      `${f(median(slow.map((w) => w.soundsMs)))} ms after navigation ` +
      `(loads: ${slow.map((w) => `${f(w.firstFrameMs)}/${f(w.soundsMs)}`).join(', ')})`);
    const stat = (key, p) => median(web.map((w) => percentile(w[key], p)));
    const worst = (key) => median(web.map((w) => Math.max(...w[key])));
    console.log(`after the title, ${median(web.map((w) => w.work.length))} frames a load:`);
    console.log(`  update+render ms: p50 ${f(stat('work', 50))}, p99 ${f(stat('work', 99))}, ` +
      `worst ${f(worst('work'))}`);
    console.log(`  frame spacing ms: p50 ${f(stat('gaps', 50))}, p99 ${f(stat('gaps', 99))}, ` +
      `worst ${f(worst('gaps'))}`);
  } finally {
    server.close();
    bare.server.close();
    fs.rmSync(bareFolder, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
