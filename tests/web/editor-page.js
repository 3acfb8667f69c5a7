// What the room editor's browser tests share: the editor served by its real server over a
// copy of the game's rooms and opened in a headless Chromium, and the author's moves on it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { SOURCE_DIR, WEB_BUILD, NATIVE_BUILD, launchBrowser, openPage } = require('./harness.js');
const { serveEditor } = require('../../editor/server/serve-edit.js');

const ROOMS = path.join(SOURCE_DIR, 'assets', 'rooms');
const ROOMGEN = path.join(NATIVE_BUILD, 'tools', 'roomgen', 'tarvik-roomgen');

function editorReady(page) {
  return page.waitForFunction(() => window.editor && window.editor.ready, { timeout: 120000 });
}

// A copy of the rooms in a folder of its own, the editor's server over it and a page on
// the editor, ready to edit: { work, roomsDir, editor, browser, page, log }.
async function openEditor(name, { viewport } = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), `tq-${name}-`));
  const roomsDir = path.join(work, 'rooms');
  fs.cpSync(ROOMS, roomsDir, { recursive: true });
  const editor = await serveEditor({ webBuild: WEB_BUILD, port: 0, roomsDir, roomgen: ROOMGEN });
  const browser = await launchBrowser();
  const { page, log } = await openPage(browser);
  if (viewport)
    await page.setViewport(viewport);
  await page.goto(editor.url);
  await editorReady(page);
  return { work, roomsDir, editor, browser, page, log };
}

async function closeEditor(opened) {
  if (!opened)
    return;
  if (opened.browser)
    await opened.browser.close();
  if (opened.editor)
    opened.editor.server.close();
  fs.rmSync(opened.work, { recursive: true, force: true });
}

// The author's moves on the page: opening a room, choosing a tool, clicking a cell of the
// map (scrolled so that it is in sight), reading a room's text, saving.
function authorOn(page) {
  const cellPoint = async (col, row) => {
    const zoom = await page.$eval('#zoom', (z) => Number(z.value));
    const cell = 32 * zoom;
    await page.evaluate((c, r, z) => {
      document.getElementById('map-wrap').scrollTo(Math.max(0, (c - 2) * 32 * z),
        Math.max(0, (r - 2) * 32 * z));
    }, col, row, zoom);
    const map = await page.$eval('#map', (m) => {
      const r = m.getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    return { x: map.x + col * cell + cell / 2, y: map.y + row * cell + cell / 2 };
  };
  return {
    async openRoom(name) {
      await page.click(`#rooms button[data-room="${name}"]`);
      await page.waitForFunction((n) => window.editor.room === n, {}, name);
    },
    async useTool(tool) {
      await page.click(`input[name="tool"][value="${tool}"]`);
    },
    cellPoint,
    async clickCell(col, row) {
      const at = await cellPoint(col, row);
      await page.mouse.click(at.x, at.y);
    },
    text: (name) => page.evaluate((n) => window.editor.text(n), name),
    // Saves, and answers with what the status line then says.
    async save() {
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await page.click('#save');
      await page.waitForFunction(() => /^(Saved|Not saved)/.test(
        document.getElementById('status').textContent));
      return page.$eval('#status', (s) => s.textContent);
    },
  };
}

module.exports = { ROOMS, ROOMGEN, openEditor, closeEditor, editorReady, authorOn };
