// The room editor on the screen it has, in a real headless Chromium through its real
// server: "play here" fits a 1280 x 720 screen with the game's text box in sight and sharp,
// the world map shows every room, the start, the route and what cannot be reached and
// opens a room at a click, the find box opens the room of a phrase or a door, a finger
// paints, the panels fold away and the "fit" zoom shows the whole room.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { SOURCE_DIR, WEB_BUILD, NATIVE_BUILD, launchBrowser, openPage } = require('./harness.js');
const { waitFrames, press, litIn } = require('./game-page.js');
const { serveEditor } = require('../../editor/server/serve-edit.js');

const ROOMS = path.join(SOURCE_DIR, 'assets', 'rooms');
const ROOM_NAMES = fs.readdirSync(ROOMS).filter((f) => f.endsWith('.room')).map((f) => f.slice(0, -5));
// The game's side panel, where the text box is, in the canvas' own 960 x 640 pixels.
const SIDE_PANEL = [640, 0, 320, 640];

let work;
let editor;
let browser;
let page;
let log;

async function openRoom(name) {
  await page.click(`#rooms button[data-room="${name}"]`);
  await page.waitForFunction((n) => window.editor.room === n, {}, name);
}

async function box(selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  });
}

// The middle of a cell of the open map on the screen, the map scrolled to the top left.
async function cellPoint(col, row) {
  await page.$eval('#map-wrap', (w) => w.scrollTo(0, 0));
  const zoom = await page.$eval('#zoom', (z) => Number(z.value));
  const map = await box('#map');
  return { x: map.left + (col + 0.5) * 32 * zoom, y: map.top + (row + 0.5) * 32 * zoom };
}

async function tile(room, col, row) {
  return page.evaluate((n, c, r) => {
    const m = window.editor.session.room(n);
    return m.tiles[r * m.width + c];
  }, room, col, row);
}

// The world map drawn afresh.
async function showWorld() {
  if (await page.evaluate(() => window.editor.world() !== null))
    await page.click('#world-toggle');
  await page.click('#world-toggle');
  return page.evaluate(() => window.editor.world());
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-edit-view-'));
  fs.cpSync(ROOMS, path.join(work, 'rooms'), { recursive: true });
  editor = await serveEditor({ webBuild: WEB_BUILD, port: 0, roomsDir: path.join(work, 'rooms'),
    roomgen: path.join(NATIVE_BUILD, 'tools', 'roomgen', 'tarvik-roomgen') });
  browser = await launchBrowser();
  ({ page, log } = await openPage(browser));
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(editor.url);
  await page.waitForFunction(() => window.editor && window.editor.ready, { timeout: 120000 });
});

after(async () => {
  if (browser)
    await browser.close();
  if (editor)
    editor.server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('play here at 1280 x 720 shows the whole game, sharp, and a talker\'s text box', async () => {
  await openRoom('rm_town');
  // The storyteller stands at (8, 5); Tarvik starts just under him.
  await page.click('input[name="tool"][value="start"]');
  const start = await cellPoint(8, 6);
  await page.mouse.click(start.x, start.y);
  await page.click('#play');
  await page.waitForFunction(() => {
    const hero = window.editor.hero();
    return hero && hero.room === 'rm_town' && hero.col === 8 && hero.row === 6;
  }, { timeout: 60000 });
  await waitFrames(page, 10);

  const canvas = await box('#canvas');
  const screen = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  assert.ok(canvas.left >= 0 && canvas.top >= 0 && canvas.right <= screen.width &&
    canvas.bottom <= screen.height, `the canvas ${JSON.stringify(canvas)} is on the screen`);
  const drawn = await page.$eval('#canvas', (c) => ({
    width: c.width, height: c.height, rendering: getComputedStyle(c).imageRendering,
  }));
  assert.strictEqual(drawn.rendering, 'pixelated');
  assert.ok(canvas.width <= drawn.width && canvas.width >= drawn.width / 2, `${canvas.width} wide`);
  assert.strictEqual(canvas.width / drawn.width, canvas.height / drawn.height, 'not stretched');

  const quiet = await litIn(page, ...SIDE_PANEL);
  await press(page, 'Up', 60);
  const talking = await litIn(page, ...SIDE_PANEL);
  assert.ok(talking > quiet + 200, `the text box filled: lit ${quiet}, then ${talking}`);

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('map-wrap').hidden);
});

test('the world map shows every room, the start, the route in order, and opens a room', async () => {
  const world = await showWorld();
  assert.deepStrictEqual(world.rooms.map((r) => r.name).sort(), ROOM_NAMES.slice().sort());
  assert.strictEqual(world.startRoom, 'rm_town');
  assert.deepStrictEqual(await page.$$eval('#world-rooms button.start', (b) => b.map((e) => e.dataset.room)),
    ['rm_town']);
  assert.deepStrictEqual(await page.$$eval('#world-rooms button.unreachable', (b) => b.length), 0);
  assert.strictEqual(world.route[0], 'rm_town');
  assert.ok(world.route.includes('rm_altar') && world.route.includes('rm_beach'), world.route.join());
  assert.strictEqual(world.routeLegs.length, world.route.length - 1);
  assert.match(await page.$eval('#world-route', (p) => p.textContent),
    new RegExp(`^Winning route: ${world.route.join(' \u2192 ')}$`));

  // Every room lies inside the visible map, and the route's colour is on its legs.
  const map = await box('#world-map');
  for (const r of world.rooms)
    assert.ok(r.x >= map.left && r.y >= map.top && r.x + r.width <= map.right + 1 &&
      r.y + r.height <= map.bottom + 1, `${r.name} in sight`);
  const colours = await page.evaluate((legs) => {
    const canvas = document.getElementById('world-map');
    const b = canvas.getBoundingClientRect();
    const c = canvas.getContext('2d');
    return legs.map(([a, z]) => {
      const x = Math.round(a[0] + (z[0] - a[0]) * 0.25 - b.left);
      const y = Math.round(a[1] + (z[1] - a[1]) * 0.25 - b.top);
      // The pixel nearest the route's colour around that point of the leg.
      const d = c.getImageData(x - 1, y - 1, 3, 3).data;
      let best = 765;
      for (let i = 0; i < d.length; i += 4)
        best = Math.min(best, Math.abs(d[i] - 255) + Math.abs(d[i + 1] - 80) + Math.abs(d[i + 2] - 255));
      return best;
    });
  }, world.routeLegs);
  for (const [i, off] of colours.entries())
    assert.ok(off < 40, `leg ${i + 1} drawn in the route's colour (off by ${off})`);

  const castle = world.rooms.find((r) => r.name === 'rm_castle');
  await page.mouse.click(castle.x + castle.width / 2, castle.y + castle.height / 2);
  await page.waitForFunction(() => window.editor.room === 'rm_castle' &&
    document.getElementById('world').hidden && !document.getElementById('map-wrap').hidden);
});

test('the world map marks a room nothing leads into', async () => {
  // A new room, and its door in the town taken away again.
  await page.evaluate(() => {
    const s = window.editor.session;
    s.newRoom('rm_shut', 'townsong', 5, 5, 'rm_town', 'shut', 2, 2);
    const town = s.room('rm_town');
    s.remove('rm_town', town.entities.findIndex((e) => e.name === 'shut'));
  });
  try {
    const world = await showWorld();
    assert.deepStrictEqual(world.rooms.filter((r) => !r.reachable).map((r) => r.name), ['rm_shut']);
    assert.deepStrictEqual(await page.$$eval('#world-rooms button.unreachable',
      (b) => b.map((e) => e.dataset.room)), ['rm_shut']);
  } finally {
    await page.evaluate(() => { window.editor.session.undo(); window.editor.session.undo(); });
    await page.click('#world-toggle');
  }
  assert.strictEqual(await page.evaluate(() => window.editor.text('rm_shut')), '');
});

test('find lists the hits of a phrase, a door and a room, and opens the room at the hit', async () => {
  const cases = [
    { words: 'day off', hit: 'rm_castle: guy says \u201cI did not guard the crown. That was my day off.\u201d',
      room: 'rm_castle', entity: 'guy' },
    { words: 'QUITE A SMALL', hit: 'rm_castle: king says \u201cAh. A visitor. Quite a small one.\u201d',
      room: 'rm_castle', entity: 'king' },
    { words: 'rm_castle south', hit: 'rm_town: door north to rm_castle south', room: 'rm_town',
      entity: 'north' },
  ];
  for (const c of cases) {
    await openRoom('rm_grave');
    await page.click('#find', { clickCount: 3 });
    await page.type('#find', c.words);
    await page.waitForFunction(() => !document.getElementById('find-hits').hidden);
    const hits = await page.$$eval('#find-hits button', (b) => b.map((e) => e.textContent));
    assert.ok(hits.includes(c.hit), `${c.words}: ${hits.join(' | ')}`);
    const index = hits.indexOf(c.hit);
    await page.evaluate((i) => document.querySelectorAll('#find-hits button')[i].click(), index);
    await page.waitForFunction((n) => window.editor.room === n, {}, c.room);
    const shown = await page.evaluate(() => ({
      hidden: document.getElementById('find-hits').hidden,
      type: document.getElementById('e-type').value,
      name: document.getElementById('e-name').value,
    }));
    assert.ok(shown.hidden, 'the hits go');
    assert.ok(shown.type === c.entity || shown.name === c.entity, `${c.words}: ${JSON.stringify(shown)}`);
  }
  // Enter opens the first hit; a room's name is a hit.
  await page.click('#find', { clickCount: 3 });
  await page.type('#find', 'scarycave');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.editor.room === 'rm_scarycave');
});

test('a finger paints a cell with a tap and a stroke with a drag', async () => {
  await openRoom('rm_castle');
  await page.click('input[name="tool"][value="paint"]');
  await page.click('#palette button[data-tile="31"]');
  // Row 1 of the castle reads #I===.==.===I#: column 5 is bare floor, 2 to 4 planks.
  assert.notStrictEqual(await tile('rm_castle', 5, 1), 31);
  const at = await cellPoint(5, 1);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => {
    const m = window.editor.session.room('rm_castle');
    return m.tiles[1 * m.width + 5] === 31;
  });
  const before = await page.evaluate(() => window.editor.text('rm_castle'));

  await page.click('#palette button[data-tile="0"]');
  const from = await cellPoint(2, 1);
  const to = await cellPoint(4, 1);
  await page.touchscreen.touchStart(from.x, from.y);
  await page.touchscreen.touchMove((from.x + to.x) / 2, from.y);
  await page.touchscreen.touchMove(to.x, to.y);
  await page.touchscreen.touchEnd();
  for (const col of [2, 3, 4])
    assert.strictEqual(await tile('rm_castle', col, 1), 0, `column ${col}`);
  await page.click('#undo');
  assert.strictEqual(await page.evaluate(() => window.editor.text('rm_castle')), before,
    'the drag was one step');
  await page.click('#undo');
});

test('the panels fold away, and the fit zoom shows the whole room in its place', async () => {
  await page.select('#zoom', 'fit');
  for (const folded of [false, true]) {
    if (folded)
      await page.click('#fold');
    assert.strictEqual(await page.$eval('#side', (s) => getComputedStyle(s).display === 'none'), folded);
    assert.strictEqual(await page.$eval('#inspector', (s) => getComputedStyle(s).display === 'none'),
      folded);
    for (const name of ['rm_town', 'rm_beach', 'rm_castle']) {
      if (folded) {
        // Folded, the room list is gone: the world map opens the room.
        await showWorld();
        await page.click(`#world-rooms button[data-room="${name}"]`);
        await page.waitForFunction((n) => window.editor.room === n, {}, name);
      } else {
        await openRoom(name);
      }
      const wrap = await box('#map-wrap');
      const map = await box('#map');
      assert.ok(map.left >= wrap.left && map.top >= wrap.top && map.right <= wrap.right &&
        map.bottom <= wrap.bottom, `${name} (folded ${folded}): ${JSON.stringify([map, wrap])}`);
      assert.ok(map.width > wrap.width * 0.6 || map.height > wrap.height * 0.6,
        `${name} fills its place`);
    }
  }
  await page.click('#fold');
  await page.select('#zoom', '2');
  assert.deepStrictEqual(log.errors, []);
});
