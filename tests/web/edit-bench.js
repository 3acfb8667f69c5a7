#!/usr/bin/env node
// The room editor's speed in headless Chromium: how long the page takes from its script's
// start to a world it can edit (rooms read, checked and drawn), and how long the whole-
// world check (the room tool's checks, the world checker and the winning route) takes:
// the first, as the page starts, and after each of 20 edits. Writes nothing outside a temporary copy of the rooms.
//   node tests/web/edit-bench.js        (needs build-web/ and build/'s room tool)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { SOURCE_DIR, WEB_BUILD, NATIVE_BUILD, launchBrowser, openPage } = require('./harness.js');
const { serveEditor } = require('../../editor/server/serve-edit.js');

const EDITS = 20;

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-edit-bench-'));
  const roomsDir = path.join(work, 'rooms');
  fs.cpSync(path.join(SOURCE_DIR, 'assets', 'rooms'), roomsDir, { recursive: true });
  const editor = await serveEditor({ webBuild: WEB_BUILD, port: 0, roomsDir,
    roomgen: path.join(NATIVE_BUILD, 'tools', 'roomgen', 'tarvik-roomgen') });
  const browser = await launchBrowser();
  try {
    const { page } = await openPage(browser);
    const navigated = Date.now();
    await page.goto(editor.url);
    await page.waitForFunction(() => window.editor && window.editor.ready, { timeout: 120000 });
    const wall = Date.now() - navigated;
    const result = await page.evaluate((edits) => {
      const wasm = window.editor.session;
      const edit = [];
      const check = [];
      // Paint cells of the town's grass back and forth: the source changed in place and
      // parsed again, then the whole world checked, as after each of an author's edits.
      for (let i = 0; i < edits; ++i) {
        const col = 1 + (i % 4);
        const began = performance.now();
        const refused = wasm.paint('rm_town', col, 2, col, 2, i % 2 ? 31 : 0);
        const painted = performance.now();
        const answer = wasm.check(false);
        const done = performance.now();
        if (refused || !answer.route.found)
          throw new Error(refused || 'the route was lost');
        check.push(done - painted);
        edit.push(done - began);
      }
      return { loadMs: window.editor.loadMs, firstCheckMs: window.editor.checkTimes()[0], edit, check };
    }, EDITS);
    console.log(`editor load (script start to editable world): ${result.loadMs.toFixed(0)} ms; ` +
      `navigation to ready: ${wall} ms`);
    console.log(`first whole-world check, as the page starts: ${result.firstCheckMs.toFixed(1)} ms`);
    console.log(`whole-world check after an edit, median of ${EDITS}: ` +
      `${median(result.check).toFixed(1)} ms (min ${Math.min(...result.check).toFixed(1)}, ` +
      `max ${Math.max(...result.check).toFixed(1)})`);
    console.log(`edit and check together, median: ${median(result.edit).toFixed(1)} ms`);
  } finally {
    await browser.close();
    editor.server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
