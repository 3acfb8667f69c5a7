// The room editor in a real headless Chromium, driven as an author drives it (clicks on
// the map, the palette and the buttons, typing in the form), saving through its real
// server into a copy of the rooms folder: rooms come back byte for byte, one painted cell
// is one changed character, undo gives the text back, a door without a partner is listed
// as a fault until it goes, a badly wrapping phrase shows its fault while typed, and
// "play here" puts the hero on the chosen cell.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { waitFrames } = require('./game-page.js');
const { ROOMS, openEditor, closeEditor, authorOn } = require('./editor-page.js');

const ROOM_NAMES = fs.readdirSync(ROOMS).filter((f) => f.endsWith('.room')).map((f) => f.slice(0, -5));

let opened;
let roomsDir;
let page;
let log;
let openRoom, useTool, cellPoint, clickCell, text, save;

async function faults() {
  return page.$$eval('#faults li', (items) => items.map((i) => i.textContent));
}

before(async () => {
  opened = await openEditor('edit-page');
  ({ roomsDir, page, log } = opened);
  ({ openRoom, useTool, cellPoint, clickCell, text, save } = authorOn(page));
});

after(() => closeEditor(opened));

test('lists the nine rooms, finds no fault and a winning route', async () => {
  const listed = await page.$$eval('#rooms button', (b) => b.map((e) => e.dataset.room));
  assert.deepStrictEqual(listed, ROOM_NAMES.slice().sort());
  assert.deepStrictEqual(await faults(), ['No faults.']);
  assert.match(await page.$eval('#route', (r) => r.textContent), /The crown can be reached: \d+ moves/);
  assert.ok(await page.$$eval('#palette button', (b) => b.length) >= 40, 'a tile palette');
});

test('every room opened and saved unchanged keeps its bytes', async () => {
  for (const name of ROOM_NAMES) {
    await openRoom(name);
    assert.strictEqual(await save(), `Saved ${name}.room.`);
    assert.ok(fs.readFileSync(path.join(roomsDir, name + '.room'))
      .equals(fs.readFileSync(path.join(ROOMS, name + '.room'))), name);
  }
});

test('a painted cell changes exactly that character of the source', async () => {
  await openRoom('rm_castle');
  await useTool('paint');
  await page.click('#palette button[data-tile="31"]');
  // Row 1 of the castle reads #I===.==.===I#: column 5 is bare floor.
  await clickCell(5, 1);
  assert.match(await save(), /^Saved rm_castle\.room/);
  const before = fs.readFileSync(path.join(ROOMS, 'rm_castle.room'));
  const after = fs.readFileSync(path.join(roomsDir, 'rm_castle.room'));
  assert.strictEqual(after.length, before.length);
  const differ = [];
  for (let i = 0; i < before.length; ++i)
    if (before[i] !== after[i])
      differ.push(i);
  const lines = before.toString('utf8').split('\n');
  const at = lines.indexOf('#I===.==.===I#');
  const offset = lines.slice(0, at).join('\n').length + 1 + 5;
  assert.deepStrictEqual(differ, [offset]);
  assert.strictEqual(String.fromCharCode(after[offset]), ',');
});

test('undo gives back the previous source, redo the edit', async () => {
  const before = await text('rm_castle');
  await clickCell(6, 6);
  const painted = await text('rm_castle');
  assert.notStrictEqual(painted, before);
  await page.click('#undo');
  assert.strictEqual(await text('rm_castle'), before);
  await page.click('#redo');
  assert.strictEqual(await text('rm_castle'), painted);
  await page.click('#undo');
});

test('a paint drag is one step of the history and one whole-world check', async () => {
  const before = await text('rm_castle');
  const checked = await page.evaluate(() => window.editor.checkTimes().length);
  await useTool('paint');
  await page.click('#palette button[data-tile="31"]');
  // Row 1 of the castle reads #I===,==.===I# by now: planks under columns 2 to 4.
  const from = await cellPoint(2, 1);
  const cell = 32 * await page.$eval('#zoom', (z) => Number(z.value));
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + cell, from.y);
  await page.mouse.move(from.x + 2 * cell, from.y);
  await page.mouse.up();
  const painted = await text('rm_castle');
  assert.ok(painted.includes('#I,,,,==.===I#'), painted);
  assert.strictEqual(await page.evaluate(() => window.editor.checkTimes().length), checked + 1);
  await page.click('#undo');
  assert.strictEqual(await text('rm_castle'), before);
  await page.click('#redo');
  assert.strictEqual(await text('rm_castle'), painted);
  await page.click('#undo');
  assert.strictEqual(await text('rm_castle'), before);
});

test('a door with no partner is a fault until it is removed', async () => {
  await useTool('select');
  await clickCell(5, 6); // planks
  await page.select('#add-kind', 'door');
  await page.click('#add-entity');
  // Off the edge and off a hatch: the page asks first, and the door is placed as it is.
  await page.waitForFunction(() => document.getElementById('ask-dialog').open);
  await page.click('#ask-keep');
  await page.waitForFunction(() => !document.getElementById('entity').hidden &&
    document.getElementById('entity').dataset.kind === 'door');
  const listed = await faults();
  assert.ok(listed.some((f) => /^rm_castle \(5, 6\): .*door 'door\d+' leads to/.test(f)),
    listed.join('\n'));
  // A name is one word of the door's statement.
  await page.$eval('#e-name', (i) => { i.value = 'front door'; });
  await page.click('#apply');
  assert.strictEqual(await page.$eval('#status', (s) => s.textContent),
    "Not done: 'front door' may not hold a space");
  await page.click('#delete');
  assert.deepStrictEqual(await faults(), ['No faults.']);
});

test('a new room joins the open one by a door, saves with it, and undo takes it away', async () => {
  // A door inside a room must be marked: the castle's side stands on a hatch.
  await useTool('paint');
  await page.click('#palette button[data-tile="37"]');
  await clickCell(5, 6);
  await useTool('select');
  await clickCell(5, 6);
  await page.click('#new-room');
  await page.$eval('#n-name', (i) => { i.value = 'rm_hut'; });
  await page.$eval('#n-door', (i) => { i.value = 'hut'; });
  await page.click('#new-room-form button[value="ok"]');
  await page.waitForFunction(() => window.editor.room === 'rm_hut');
  assert.deepStrictEqual(await faults(), ['No faults.']);
  assert.match(await save(), /^Saved rm_hut\.room, rm_castle\.room|^Saved rm_castle\.room, rm_hut\.room/);
  const hut = fs.readFileSync(path.join(roomsDir, 'rm_hut.room'), 'utf8');
  assert.strictEqual(hut, await text('rm_hut'));
  assert.match(hut, /^door west 0 5 1x1 -> rm_castle hut$/m);
  assert.match(fs.readFileSync(path.join(roomsDir, 'rm_castle.room'), 'utf8'),
    /\ndoor hut 5 6 1x1 -> rm_hut west\n$/);
  await page.click('#undo');
  assert.strictEqual(await text('rm_hut'), '');
  assert.strictEqual(await page.evaluate(() => window.editor.room), 'rm_town');
  await openRoom('rm_castle');
  assert.doesNotMatch(await text('rm_castle'), /door hut/);
  await page.click('#undo'); // the hatch
});

test('play here puts the hero on the chosen cell, and Esc returns to editing', async () => {
  await useTool('start');
  await clickCell(6, 6);
  await page.click('#play');
  await waitFrames(page, 10);
  const hero = await page.evaluate(() => window.editor.hero());
  assert.deepStrictEqual([hero.room, hero.col, hero.row], ['rm_castle', 6, 6]);
  // With the game's sounds, from the game's folder: every one registered.
  await page.waitForFunction(() => Module.lateResourcesArrived === true, { timeout: 60000 });
  await page.waitForFunction(() => Object.keys(AL.currentCtx.sources).length === 39,
    { polling: 5, timeout: 60000 });
  await page.keyboard.press('Escape');
  assert.strictEqual(await page.$eval('#game', (g) => g.hidden), true);
  assert.strictEqual(await page.$eval('#map-wrap', (g) => g.hidden), false);
  assert.strictEqual(await page.evaluate(() => window.editor.room), 'rm_castle');
});

test('every song can be listened to from its own file, and a second press stops it', async () => {
  await page.waitForFunction(() => Module.lateResourcesArrived === true, { timeout: 60000 });
  const missing = await page.evaluate(() => {
    const tables = window.editor.session.tables();
    return tables.songs.filter((song) => {
      try {
        return Module.FS.readFile(`res/${tables.songFiles[song]}`).length === 0;
      } catch (error) {
        return true;
      }
    });
  });
  assert.deepStrictEqual(missing, []);
  await page.click('#room-panel summary');
  await page.click('#r-listen');
  assert.strictEqual(await page.evaluate(() => window.editor.listening()), true);
  await page.click('#r-listen');
  assert.strictEqual(await page.evaluate(() => window.editor.listening()), false);
  await page.click('#room-panel summary');
});

test('a phrase that wraps badly shows its fault in the preview as it is typed', async () => {
  await useTool('select');
  await clickCell(6, 1); // the king
  assert.strictEqual(await page.$eval('#entity', (f) => f.dataset.kind), 'talker');
  await page.click('#e-phrases');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  // Z and spaces are the game's keys: while editing they are the author's.
  await page.keyboard.type('ZAP: UNSTOPPABLY SAD.');
  assert.strictEqual(await page.$eval('#e-phrases', (a) => a.value), 'ZAP: UNSTOPPABLY SAD.');
  const shown = await page.$$eval('#phrase-faults li', (items) => items.map((i) => i.textContent));
  assert.deepStrictEqual(shown, ["phrase 1: the wrap cuts the word 'UNSTOPPABLY'"]);
  assert.match(await page.$eval('#preview', (c) => c.dataset.faults), /UNSTOPPABLY/);
  assert.deepStrictEqual(log.errors, []);
});
