#!/usr/bin/env node
// The README's pictures of the room editor on a 1280 x 720 screen: the town open, its
// storyteller selected with its phrases and the text box preview, the checks listed; and
// the world map, every room with its doors and the winning route.
//   node tests/web/edit-shot.js [docs/editor.png [docs/world-map.png]]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { SOURCE_DIR, WEB_BUILD, NATIVE_BUILD, launchBrowser, openPage } = require('./harness.js');
const { serveEditor } = require('../../editor/server/serve-edit.js');

async function main() {
  const out = path.resolve(process.argv[2] || path.join(SOURCE_DIR, 'docs', 'editor.png'));
  const worldOut = path.resolve(process.argv[3] || path.join(SOURCE_DIR, 'docs', 'world-map.png'));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-edit-shot-'));
  fs.cpSync(path.join(SOURCE_DIR, 'assets', 'rooms'), path.join(work, 'rooms'), { recursive: true });
  const editor = await serveEditor({ webBuild: WEB_BUILD, port: 0, roomsDir: path.join(work, 'rooms'),
    roomgen: path.join(NATIVE_BUILD, 'tools', 'roomgen', 'tarvik-roomgen') });
  const browser = await launchBrowser();
  try {
    const { page } = await openPage(browser);
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(editor.url);
    await page.waitForFunction(() => window.editor && window.editor.ready, { timeout: 120000 });
    await page.click('input[name="tool"][value="select"]');
    const box = await page.$eval('#map', (m) => {
      const r = m.getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    // The storyteller stands at column 8, row 5; the map is drawn at twice the size.
    await page.mouse.click(box.x + 8 * 64 + 32, box.y + 5 * 64 + 32);
    await page.click('#e-phrases');
    await page.screenshot({ path: out });
    console.log(`wrote ${out}`);

    // The world map, the panels folded so that it has the whole width.
    await page.click('#fold');
    await page.click('#world-toggle');
    await page.waitForFunction(() => window.editor.world() !== null);
    const world = await page.$('#world');
    await world.screenshot({ path: worldOut });
    console.log(`wrote ${worldOut}`);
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
