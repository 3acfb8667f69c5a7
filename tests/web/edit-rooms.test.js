// The room editor's whole rooms and doors in a real headless Chromium, through its real
// server into a copy of the rooms folder: a renamed room takes the doors that led there
// along and its old file goes; a deleted room comes back with undo; the town grown by a
// column on the west keeps every entity on its cell; two doors chosen from lists are
// joined; a renamed door's partner follows. What is saved is what the room tool accepts
// and writes.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { ROOMS, ROOMGEN, openEditor, closeEditor, authorOn } = require('./editor-page.js');

let opened;
let work;
let roomsDir;
let page;
let log;
let openRoom, clickCell, text, save;

// The room tool over a folder of sources: the room files it writes, by room name.
function roomFiles(dir) {
  const out = fs.mkdtempSync(path.join(work, 'oel-'));
  const sources = fs.readdirSync(dir).filter((f) => f.endsWith('.room')).sort();
  execFileSync(ROOMGEN, ['--check-text', '--check-links', '--out', out, ...sources], { cwd: dir });
  const files = {};
  for (const f of fs.readdirSync(out))
    files[f.slice(0, -4)] = fs.readFileSync(path.join(out, f), 'utf8');
  return files;
}

async function model(name) {
  return page.evaluate((n) => window.editor.session.room(n), name);
}

async function faults() {
  return page.$$eval('#faults li', (items) => items.map((i) => i.textContent));
}

// The page's question: its text, answered with the choice.
async function answer(choice) {
  await page.waitForFunction(() => document.getElementById('ask-dialog').open);
  const question = await page.$eval('#ask-text', (p) => p.textContent);
  await page.click(`#ask-${choice}`);
  await page.waitForFunction(() => !document.getElementById('ask-dialog').open);
  return question;
}

async function setValue(id, value) {
  await page.$eval(`#${id}`, (i, v) => { i.value = v; }, String(value));
}

async function selectCell(col, row) {
  await page.click('input[name="tool"][value="select"]');
  await clickCell(col, row);
}

before(async () => {
  opened = await openEditor('edit-rooms');
  ({ work, roomsDir, page, log } = opened);
  ({ openRoom, clickCell, text, save } = authorOn(page));
});

after(() => closeEditor(opened));

test('a renamed room takes both doors that led there along, and saves as the room tool writes it', async () => {
  const original = roomFiles(ROOMS);
  await openRoom('rm_grave');
  await page.click('#room-panel summary');
  await setValue('r-name', 'rm_yard');
  await page.click('#r-rename');
  await page.waitForFunction(() => window.editor.room === 'rm_yard');
  assert.match(await text('rm_path'), /^door east 29 5 1x2 -> rm_yard west$/m);
  assert.match(await text('rm_limbo'), /^door back 6 11 1x1 -> rm_yard trapdoor$/m);
  assert.strictEqual(await text('rm_grave'), '');
  assert.deepStrictEqual(await faults(), ['No faults.']);
  assert.match(await save(), /^Saved .*rm_yard\.room.* Removed rm_grave\.room\.$/);
  assert.ok(!fs.existsSync(path.join(roomsDir, 'rm_grave.room')));
  for (const name of ['rm_yard', 'rm_path', 'rm_limbo'])
    assert.strictEqual(fs.readFileSync(path.join(roomsDir, name + '.room'), 'utf8'),
      await text(name), name);
  // The room files differ from the old world's by the name alone.
  const saved = roomFiles(roomsDir);
  assert.deepStrictEqual(Object.keys(saved).sort(),
    Object.keys(original).filter((n) => n !== 'rm_grave').concat('rm_yard').sort());
  assert.strictEqual(saved.rm_yard, original.rm_grave);
  for (const name of ['rm_path', 'rm_limbo'])
    assert.strictEqual(saved[name], original[name].replace(/"rm_grave"/g, '"rm_yard"'), name);
});

test('a deleted room leaves its doors leading nowhere, and undo brings it all back', async () => {
  const before = { yard: await text('rm_yard'), path: await text('rm_path'), limbo: await text('rm_limbo') };
  await page.click('#r-delete');
  const question = await answer('nowhere');
  assert.match(question, /rm_limbo's back, rm_path's east/);
  await page.waitForFunction(() => window.editor.room === 'rm_town');
  assert.strictEqual(await text('rm_yard'), '');
  assert.match(await text('rm_path'), /^door east 29 5 1x2 -> nowhere nowhere$/m);
  const listed = await faults();
  assert.ok(listed.some((f) => /^rm_path \(29, 5\): .*door 'east' leads to/.test(f)), listed.join('\n'));
  await page.click('#undo');
  assert.deepStrictEqual({ yard: await text('rm_yard'), path: await text('rm_path'),
    limbo: await text('rm_limbo') }, before);
  assert.deepStrictEqual(await faults(), ['No faults.']);
});

test('the town grown by a column on the west keeps every entity on its cell', async () => {
  await openRoom('rm_town');
  const was = await model('rm_town');
  await page.click('#palette button[data-tile="31"]');
  await setValue('r-left', 1);
  await page.click('#r-resize');
  await page.waitForFunction(() => window.editor.session.room('rm_town').width === 25);
  const now = await model('rm_town');
  assert.deepStrictEqual(now.entities.map((e) => [e.kind, e.name, e.type, e.col, e.row]),
    was.entities.map((e) => [e.kind, e.name, e.type, e.col + 1, e.row]));
  for (let row = 0; row < was.height; ++row) {
    assert.strictEqual(now.tiles[row * 25], 31, `row ${row}`);
    assert.deepStrictEqual(now.tiles.slice(row * 25 + 1, row * 25 + 25),
      was.tiles.slice(row * 24, row * 24 + 24), `row ${row}`);
  }
  assert.deepStrictEqual(await faults(), ['No faults.']);
  assert.match(await save(), /^Saved rm_town\.room\.$/);
  // The room tool's file: every entity 32 pixels east, every tile one column east.
  const before = roomFiles(ROOMS).rm_town;
  const after = roomFiles(roomsDir).rm_town;
  const entities = (oel) => oel.split('\n').filter((l) => /^\s*<(Tarvik|Door|Talker|Key|Boat|Crown)/.test(l));
  assert.deepStrictEqual(entities(after),
    entities(before).map((l) => l.replace(/ x="(\d+)"/, (m, x) => ` x="${Number(x) + 32}"`)));
  assert.match(after, /^<level width="800" height="576"/);
  const tiles = (oel) => oel.split('\n').filter((l) => /<tile /.test(l));
  const shifted = tiles(before).map((l) => l.replace(/ x="(\d+)"/, (m, x) => ` x="${Number(x) + 1}"`));
  const grown = tiles(after);
  assert.ok(shifted.every((l) => grown.includes(l)));
  assert.strictEqual(grown.length, shifted.length + was.height);
});

test('two doors chosen from lists are joined, and a renamed door takes its partner along', async () => {
  // In the castle's hall, off the edge: the door asks for its hatch.
  await openRoom('rm_castle');
  await selectCell(6, 6);
  await page.select('#add-kind', 'door');
  await page.click('#add-entity');
  assert.match(await answer('mend'), /hatch/);
  await page.waitForFunction(() => !document.getElementById('entity').hidden &&
    document.getElementById('entity').dataset.kind === 'door');
  const hole = await page.$eval('#e-name', (i) => i.value);
  assert.match(await text('rm_castle'), new RegExp(`^door ${hole} 6 6 1x1 -> nowhere nowhere$`, 'm'));
  // On the limbo's stars: the door goes on the floor in front, with its hatch.
  await openRoom('rm_limbo');
  await selectCell(1, 2);
  await page.click('#add-entity');
  assert.match(await answer('mend'), /can never be walked on/);
  // The form shows the castle's door until the limbo's is made.
  await page.waitForFunction((h) => document.getElementById('entity').dataset.kind === 'door' &&
    document.getElementById('e-name').value !== h, {}, hole);
  const stair = await page.$eval('#e-name', (i) => i.value);
  // Joined from the castle's side, chosen from the lists.
  await openRoom('rm_castle');
  await selectCell(6, 6);
  await page.waitForFunction((n) => document.getElementById('e-name').value === n, {}, hole);
  await page.select('#e-dest-room', 'rm_limbo');
  const doors = await page.$$eval('#e-dest-door option', (o) => o.map((x) => x.value));
  assert.deepStrictEqual(doors, ['back', stair]);
  await page.select('#e-dest-door', stair);
  await page.click('#e-join');
  assert.match(await text('rm_castle'), new RegExp(`^door ${hole} 6 6 1x1 -> rm_limbo ${stair}$`, 'm'));
  assert.match(await text('rm_limbo'), new RegExp(`^door ${stair} 2 2 1x1 -> rm_castle ${hole}$`, 'm'));
  assert.match(await text('rm_limbo'), /^::\*\.\.\.\.\.\.\.::$/m);
  assert.deepStrictEqual(await faults(), ['No faults.']);
  // Renamed: the limbo's door follows, and one undo takes both back.
  await setValue('e-name', 'pit');
  await page.click('#apply');
  assert.match(await text('rm_limbo'), new RegExp(`^door ${stair} \\d+ \\d+ 1x1 -> rm_castle pit$`, 'm'));
  assert.deepStrictEqual(await faults(), ['No faults.']);
  assert.match(await save(), /^Saved /);
  roomFiles(roomsDir);
  await page.click('#undo');
  assert.match(await text('rm_limbo'), new RegExp(`-> rm_castle ${hole}$`, 'm'));
  assert.match(await text('rm_castle'), new RegExp(`^door ${hole} 6 6`, 'm'));
  assert.deepStrictEqual(log.errors, []);
});
