#!/usr/bin/env node
// Size and speed of the web version, measured in one run (a benchmark, not a test):
//   - bytes the page loads (html, js, wasm, data, css);
//   - time from navigation to the first game frame in headless Chromium, next to the
//     desktop's start-up to its first frame (tarvik-replay running no frame after it),
//     taken in the same run;
//   - the spacing of game frames at 30 per second and the time each one's update and
//     render took, p50 and p99, over ten seconds of the title screen and the town.
// Needs a display for the desktop part: xvfb-run -a node tests/web/bench.js
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { NATIVE_BUILD, launchBrowser, startServer, openPage } = require('./harness.js');

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}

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

async function webRun(url) {
  const browser = await launchBrowser();
  try {
    const { page } = await openPage(browser, {
      beforeLoad: () => {
        window.frameStamps = [];
        window.frameWork = [];
      },
    });
    let bytes = 0;
    const files = {};
    page.on('response', async (response) => {
      try {
        const body = await response.buffer();
        bytes += body.length;
        files[path.basename(new URL(response.url()).pathname) || 'index.html'] = body.length;
      } catch (e) {
        // a redirect or an aborted request carries no body
      }
    });
    await page.goto(url);
    await page.waitForFunction(() => window.firstGameFrameAt !== undefined, { timeout: 300000 });
    const firstFrameMs = await page.evaluate(() => window.firstGameFrameAt);
    await page.evaluate(() => {
      const count = Module.onGameFrame;
      Module.onGameFrame = (work) => {
        count(work);
        window.frameStamps.push(performance.now());
        window.frameWork.push(work);
      };
    });
    // The title for five seconds, then the town after Z.
    await new Promise((r) => setTimeout(r, 5000));
    await page.keyboard.press('KeyZ');
    await new Promise((r) => setTimeout(r, 300));
    await page.keyboard.press('KeyZ');
    await new Promise((r) => setTimeout(r, 5000));
    const { stamps, work } = await page.evaluate(
      () => ({ stamps: window.frameStamps, work: window.frameWork }));
    const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
    return { bytes, files, firstFrameMs, gaps, work, seconds: (stamps.at(-1) - stamps[0]) / 1000 };
  } finally {
    await browser.close();
  }
}

(async () => {
  const { server, url } = await startServer();
  try {
    const desktop = desktopStartMs();
    const web = await webRun(url);
    const f = (x) => x.toFixed(1);
    console.log(`page bytes: ${web.bytes} (${JSON.stringify(web.files)})`);
    console.log(`first game frame: web ${f(web.firstFrameMs)} ms after navigation, ` +
      `desktop ${f(desktop)} ms after launch (${f(web.firstFrameMs / desktop)}x)`);
    console.log(`frames: ${web.gaps.length + 1} in ${f(web.seconds)} s ` +
      `(${f(web.gaps.length / web.seconds)} per second)`);
    console.log(`frame spacing ms: p50 ${f(percentile(web.gaps, 50))}, ` +
      `p99 ${f(percentile(web.gaps, 99))}, max ${f(Math.max(...web.gaps))}`);
    console.log(`update+render ms: p50 ${f(percentile(web.work, 50))}, ` +
      `p99 ${f(percentile(web.work, 99))}`);
  } finally {
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
