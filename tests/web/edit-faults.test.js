// The room editor's faults in a real headless Chromium, through its real server on a copy
// of the rooms: what only looks imperfect is amber and its room saves, what breaks the
// game is red and its room does not; every fault of a phrase is listed, a mend is shown
// before it is taken; the words name things as the author does; a blocked way is drawn
// on the map where it stops.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { openEditor, closeEditor, authorOn } = require('./editor-page.js');

// File lines, tile ids and room files are the tools' words, never the author's.
const TOOL_WORDS = /:\d+:|\bline \d+:|\btile \d|\.room\b|character code/;

let opened;
let roomsDir;
let page;
let log;
let openRoom, clickCell, save;

// The phrases of the selected talker, typed into the form and applied.
async function setPhrases(phrases) {
  await page.$eval('#e-phrases', (a, text) => {
    a.value = text;
    a.dispatchEvent(new Event('input'));
  }, phrases.join('\n'));
  await page.click('#apply');
  await page.waitForFunction((last) => window.editor.text('rm_castle').includes(`say ${last}\n`),
    {}, phrases[phrases.length - 1]);
}

async function faults() {
  return page.$$eval('#faults li', (items) => items.map((i) => ({
    level: i.dataset.level,
    text: i.firstChild.textContent,
    how: i.querySelector('.how') ? i.querySelector('.how').textContent.trim() : '',
  })));
}

async function phraseFaults() {
  return page.$$eval('#phrase-faults li', (items) => items.map((i) =>
    `${i.dataset.level}: ${i.textContent}`));
}

function assertAuthorWords(listed) {
  for (const f of listed) {
    assert.doesNotMatch(f.text, TOOL_WORDS, f.text);
    assert.ok(f.how.length > 0, `how to mend: ${f.text}`);
  }
}

const CASTLE = 'rm_castle';
const screenPhrases = ['VISITOR DETECTED.', 'NAME: SMALL. PURPOSE: UNKNOWN.', 'KING: STILL SAD.'];

before(async () => {
  opened = await openEditor('edit-faults');
  ({ roomsDir, page, log } = opened);
  ({ openRoom, clickCell, save } = authorOn(page));
  await openRoom(CASTLE);
  await page.click('input[name="tool"][value="select"]');
  await clickCell(1, 2); // the first screen
  assert.strictEqual(await page.$eval('#entity', (f) => f.dataset.kind), 'talker');
});

after(() => closeEditor(opened));

test('a wrapped line that begins with a space is a warning: the room saves, and a mend is offered', async () => {
  const file = path.join(roomsDir, `${CASTLE}.room`);
  await setPhrases([screenPhrases[0], 'NORTH: THE KING.']);
  const listed = await faults();
  assert.deepStrictEqual(listed.map((f) => [f.level, f.text]), [['warning',
    "rm_castle (1, 2): talker 'computer', phrase 2: wrapped line 2 begins with a space"]]);
  assertAuthorWords(listed);
  assert.deepStrictEqual(await phraseFaults(), ['warning: phrase 2: wrapped line 2 begins with a space']);
  assert.match(await save(), /^Saved rm_castle\.room/);
  assert.match(fs.readFileSync(file, 'utf8'), /\nsay NORTH: THE KING\.\n/);

  // The mend is shown in the preview first, and taken only when accepted.
  const before = await page.evaluate((n) => window.editor.text(n), CASTLE);
  await page.click('#phrase-mend button[data-phrase="2"]');
  await page.waitForFunction(() => document.getElementById('preview').dataset.phrase ===
    'NORTH:  THE KING.');
  assert.strictEqual(await page.$eval('#preview', (c) => c.dataset.faults), '');
  assert.strictEqual(await page.evaluate((n) => window.editor.text(n), CASTLE), before);
  await page.click('#phrase-mend button.keep');
  await page.waitForFunction(() => document.getElementById('preview').dataset.phrase !==
    'NORTH:  THE KING.');
  assert.strictEqual(await page.evaluate((n) => window.editor.text(n), CASTLE), before);
  await page.click('#phrase-mend button[data-phrase="2"]');
  await page.click('#phrase-mend button.accept');
  await page.waitForFunction((n) => window.editor.text(n).includes('\nsay NORTH:  THE KING.\n'),
    {}, CASTLE);
  assert.deepStrictEqual((await faults()).map((f) => f.text), ['No faults.']);
  assert.deepStrictEqual(log.errors, []);
});

test('what breaks the game is red, every fault of a phrase is listed, and the room does not save', async () => {
  const file = path.join(roomsDir, `${CASTLE}.room`);
  const onDisk = fs.readFileSync(file, 'utf8');
  const long = 'A'.repeat(121);
  const cases = [
    // Past the box, and a word the wrap cuts: both faults of the one phrase.
    [long, [['error', 'the phrase needs 13 lines, the text box has 12'],
      ['warning', `the wrap cuts the word '${long}'`]]],
    // A character the font lacks, named as typed; a cut word after it.
    ['Müller: UNSTOPPABLY', [['error', "'ü' is not in the font"],
      ['warning', "the wrap cuts the word 'UNSTOPPABLY'"]]],
  ];
  for (const [phrase, expected] of cases) {
    await setPhrases([screenPhrases[0], phrase]);
    const listed = await faults();
    assert.deepStrictEqual(listed.map((f) => [f.level, f.text]), expected.map(([level, text]) =>
      [level, `rm_castle (1, 2): talker 'computer', phrase 2: ${text}`]), phrase);
    assertAuthorWords(listed);
    assert.deepStrictEqual(await phraseFaults(), expected.map(([level, text]) =>
      `${level}: phrase 2: ${text}`));
    const said = await save();
    assert.match(said, /^Not saved: rm_castle would break the game: talker 'computer', phrase 2: /, said);
    assert.doesNotMatch(said, TOOL_WORDS);
    assert.strictEqual(fs.readFileSync(file, 'utf8'), onDisk);
  }
  await setPhrases(screenPhrases);
  assert.deepStrictEqual((await faults()).map((f) => f.text), ['No faults.']);
  assert.match(await save(), /^Saved rm_castle\.room/);
});

test('a blocked way is said once and drawn on the map where it stops', async () => {
  await openRoom('rm_town');
  // The way east: a brick wall before the door on both its cells.
  await page.click('input[name="tool"][value="paint"]');
  await page.click('#palette button[data-tile="1"]');
  await clickCell(22, 8);
  await clickCell(22, 9);
  const route = await page.$eval('#route', (r) => r.textContent);
  assert.match(route, /^The game cannot be finished: the (key|boat|crown) cannot be reached\.$/);
  assert.strictEqual(route.split('cannot be finished').length, 2, route);
  const check = await page.evaluate(() => window.editor.session.check(false));
  const blocked = check.route.blocked;
  assert.strictEqual(blocked.room, 'rm_town');
  const listed = await faults();
  assertAuthorWords(listed);
  const stop = listed.filter((f) => /the way to the/.test(f.text));
  assert.deepStrictEqual(stop.map((f) => [f.level, f.text]), [['error',
    `rm_town (${blocked.col}, ${blocked.row}): the way to the ${check.route.failure.split(' ')[1]} ` +
    `is blocked by ${blocked.what}`]]);
  // The map marks the cell, in its own colour.
  assert.strictEqual(await page.$eval('#map', (m) => m.dataset.mark), `${blocked.col} ${blocked.row}`);
  const pixel = await page.$eval('#map', (m, col, row) => {
    const z = Number(document.getElementById('zoom').value);
    const cell = 32 * z;
    return Array.from(m.getContext('2d').getImageData(col * cell + 2, row * cell + 2, 1, 1).data);
  }, blocked.col, blocked.row);
  assert.ok(pixel[0] > 200 && pixel[1] < 80 && pixel[2] > 200, `magenta at the mark: ${pixel}`);
  await page.click('#undo');
  await page.click('#undo');
  await page.waitForFunction(() => document.getElementById('route').className === 'good');
  assert.strictEqual(await page.$eval('#map', (m) => m.dataset.mark), undefined);
  assert.deepStrictEqual((await faults()).map((f) => f.text), ['No faults.']);
  assert.deepStrictEqual(log.errors, []);
});
