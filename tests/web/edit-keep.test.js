// Nothing an author does is lost: the editor in a real headless Chromium keeps every edit
// and the undo history in the browser's storage and offers them back after a reload; it
// asks before the page is left with changes not saved; a phrase typed and not applied is
// applied when another entity is picked; and a save writes every sound room while a broken
// one stays unsaved, saying why, while the game served beside the editor plays the save.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { WEB_BUILD, NATIVE_BUILD, launchBrowser, openPage } = require('./harness.js');
const { serveEditor } = require('../../editor/server/serve-edit.js');
const { ROOMS, ROOMGEN, editorReady, authorOn } = require('./editor-page.js');

let work;
let roomsDir;
let editor;
let browser;
let page;

let author;
const ready = () => editorReady(page);
const text = (name) => author.text(name);
const openRoom = (name) => author.openRoom(name);
const save = () => author.save();

// Clicks a cell of the open map with the tool chosen.
async function clickCell(tool, col, row) {
  await author.useTool(tool);
  await author.clickCell(col, row);
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-edit-keep-'));
  roomsDir = path.join(work, 'rooms');
  fs.cpSync(ROOMS, roomsDir, { recursive: true });
  editor = await serveEditor({ webBuild: WEB_BUILD, port: 0, roomsDir, roomgen: ROOMGEN });
  browser = await launchBrowser();
  ({ page } = await openPage(browser));
  // The question the page asks before it is left; the tests answer it.
  page.on('dialog', (dialog) => dialog.accept());
  author = authorOn(page);
  await page.goto(editor.url);
  await ready();
});

after(async () => {
  if (browser)
    await browser.close();
  if (editor)
    editor.server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('a reload offers the unsaved edits back, with their history', async () => {
  await openRoom('rm_castle');
  await page.click('#palette button[data-tile="31"]');
  const castle = await text('rm_castle');
  await clickCell('paint', 5, 1);
  await clickCell('paint', 9, 1);
  const painted = await text('rm_castle');
  assert.notStrictEqual(painted, castle);
  // Kept as it is made: the reload comes as soon as the browser has it.
  assert.strictEqual(await page.evaluate(() => window.editor.whenKept()), '');
  const asked = page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('beforeunload', (e) => resolve(e.defaultPrevented), { once: true });
  }));
  await page.reload();
  assert.strictEqual(await asked, true, 'the page asks before it is left with unsaved changes');
  await page.waitForFunction(() => document.getElementById('restore-dialog').open,
    { timeout: 120000 });
  assert.match(await page.$eval('#restore-text', (p) => p.textContent),
    /^Changes to rm_castle were not saved/);
  await page.click('#restore-yes');
  await ready();
  assert.strictEqual(await text('rm_castle'), painted);
  assert.match(await page.$eval('#rooms button[data-room="rm_castle"]', (b) => b.textContent), /\*$/);
  // The history came back too: two undos give the text as opened.
  await page.click('#undo');
  await page.click('#undo');
  assert.strictEqual(await text('rm_castle'), castle);
  await page.click('#redo');
  await page.click('#redo');
  assert.strictEqual(await text('rm_castle'), painted);

  // Let go, they are gone for good.
  await page.reload();
  await page.waitForFunction(() => document.getElementById('restore-dialog').open,
    { timeout: 120000 });
  await page.click('#restore-no');
  await ready();
  assert.strictEqual(await text('rm_castle'), castle);
  await page.reload();
  await ready();
  assert.strictEqual(await page.$eval('#restore-dialog', (d) => d.open), false);
});

test('a phrase typed and not applied is applied when another entity is picked', async () => {
  await openRoom('rm_castle');
  await clickCell('select', 6, 1); // the king
  await page.click('#e-phrases');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('Long live me.');
  await clickCell('select', 4, 9); // the guard
  assert.strictEqual(await page.$eval('#entity', (f) => f.dataset.kind), 'talker');
  assert.match(await text('rm_castle'), /\ntalker king 6 1\nsay Long live me\.\n\ntalker guy 4 9\n/);
  // One step of the history, as Apply would be.
  await page.click('#undo');
  assert.doesNotMatch(await text('rm_castle'), /Long live me/);
});

test('a save writes every sound room and leaves a broken one unsaved, saying why', async () => {
  await openRoom('rm_town');
  await page.click('#palette button[data-tile="38"]');
  await clickCell('paint', 3, 2);
  const town = await text('rm_town');
  // A door in the castle that leads nowhere yet.
  await openRoom('rm_castle');
  await clickCell('select', 5, 6);
  await page.select('#add-kind', 'door');
  await page.click('#add-entity');
  // Off the edge and off a hatch: placed as it is, when asked.
  await page.waitForFunction(() => document.getElementById('ask-dialog').open);
  await page.click('#ask-keep');
  await page.waitForFunction(() => !document.getElementById('entity').hidden &&
    document.getElementById('entity').dataset.kind === 'door');
  const castleOnDisk = fs.readFileSync(path.join(roomsDir, 'rm_castle.room'), 'utf8');
  const said = await save();
  assert.match(said, /^Saved rm_town\.room\. Not saved: rm_castle would break the game: /, said);
  assert.strictEqual(fs.readFileSync(path.join(roomsDir, 'rm_town.room'), 'utf8'), town);
  assert.strictEqual(fs.readFileSync(path.join(roomsDir, 'rm_castle.room'), 'utf8'), castleOnDisk);
  assert.match(await page.$eval('#rooms button[data-room="rm_castle"]', (b) => b.textContent), /\*$/);
  assert.doesNotMatch(await page.$eval('#rooms button[data-room="rm_town"]', (b) => b.textContent),
    /\*$/);

  // The game served beside the editor plays the town as saved, as the room tool writes it.
  const out = fs.mkdtempSync(path.join(work, 'oel-'));
  execFileSync(ROOMGEN, ['--out', out, ...fs.readdirSync(roomsDir).filter((f) =>
    f.endsWith('.room'))], { cwd: roomsDir });
  const { page: game } = await openPage(browser);
  await game.goto(new URL('/', editor.url).href);
  await game.waitForFunction(() => window.gameFrames > 0, { timeout: 120000 });
  const played = await game.evaluate(() => Module.FS.readFile('res/rm_town.oel',
    { encoding: 'utf8' }));
  assert.strictEqual(played, fs.readFileSync(path.join(out, 'rm_town.oel'), 'utf8'));
  assert.notStrictEqual(played, fs.readFileSync(path.join(NATIVE_BUILD, 'res', 'rm_town.oel'),
    'utf8'), 'the build packed the town as it was before the save');
  await game.close();
});

test('a text with a byte 0 is refused in words, never cut short', async () => {
  await openRoom('rm_castle');
  const before = await text('rm_castle');
  const why = await page.evaluate(() =>
    window.editor.session.setEntity('rm_castle', -1, 'talker bird 1 1\nsay Hi\u0000 there.'));
  assert.strictEqual(why, 'the text holds a byte 0, which a room file cannot carry');
  assert.strictEqual(await text('rm_castle'), before);
});

test('storage the browser refuses is told in words, and editing goes on', async () => {
  const { page: refused } = await openPage(browser, {
    beforeLoad: () => {
      indexedDB.open = () => { throw new DOMException('refused here', 'SecurityError'); };
    },
  });
  await refused.goto(editor.url);
  await refused.waitForFunction(() => window.editor && window.editor.ready, { timeout: 120000 });
  assert.strictEqual(await refused.$eval('#keeping', (p) => p.textContent),
    'Your changes are not kept in this browser: this browser does not let the page keep ' +
    'anything. Save them to keep them.');
  await refused.click('#rooms button[data-room="rm_path"]');
  await refused.waitForFunction(() => window.editor.room === 'rm_path');
  assert.strictEqual(await refused.evaluate(() => window.editor.whenKept()),
    'this browser does not let the page keep anything');
  await refused.close();
});

test('a server started again under the open page takes its next save, with no reload', async () => {
  const port = Number(new URL(editor.url).port);
  editor.server.close();
  editor.server.closeAllConnections();
  editor = await serveEditor({ webBuild: WEB_BUILD, port, roomsDir, roomgen: ROOMGEN });
  await openRoom('rm_path');
  await page.click('#palette button[data-tile="38"]');
  await clickCell('paint', 2, 2);
  const painted = await text('rm_path');
  assert.match(await save(), /^Saved rm_path\.room/);
  assert.strictEqual(fs.readFileSync(path.join(roomsDir, 'rm_path.room'), 'utf8'), painted);
});

test('a room changed on disk meanwhile is the author\'s to choose: theirs or mine', async () => {
  const file = path.join(roomsDir, 'rm_beach.room');
  await openRoom('rm_beach');
  await page.click('#palette button[data-tile="38"]');
  await clickCell('paint', 2, 2);
  const mine = await text('rm_beach');
  const theirs = fs.readFileSync(file, 'utf8') + '# changed in a text editor\n';
  fs.writeFileSync(file, theirs);
  await page.click('#save');
  await page.waitForFunction(() => document.getElementById('ask-dialog').open);
  assert.match(await page.$eval('#ask-text', (p) => p.textContent),
    /^rm_beach\.room was changed on disk since the editor read it\./);
  await page.click('#ask-theirs');
  await page.waitForFunction((t) => window.editor.text('rm_beach') === t, {}, theirs);
  assert.strictEqual(fs.readFileSync(file, 'utf8'), theirs);
  // Mine, the second time: written over theirs at the next save.
  await clickCell('paint', 2, 2);
  fs.writeFileSync(file, theirs + '# and again\n');
  await page.click('#save');
  await page.waitForFunction(() => document.getElementById('ask-dialog').open);
  await page.click('#ask-mine');
  const kept = await text('rm_beach');
  assert.match(await save(), /^Saved rm_beach\.room/);
  assert.strictEqual(fs.readFileSync(file, 'utf8'), kept);
  assert.notStrictEqual(kept, mine);
});
