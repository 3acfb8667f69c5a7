// The web version on a phone (touch, three device pixels to a CSS pixel), held upright
// and on its side: the whole picture and every touch button on the screen at a size a
// thumb can hit, nothing to scroll, the layout following a turn of the phone at once, a
// tap on the picture leaving the title, and the touch pad walking the hero into the next
// room.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startServer, openPage } = require('./harness.js');
const { touchPress, waitFrames, pageLayout } = require('./game-page.js');
const { winningRoute } = require('./route.js');

const PHONES = [
  { name: 'portrait', width: 390, height: 844 },
  { name: 'landscape', width: 844, height: 390 },
];

function phoneViewport({ width, height }) {
  return {
    width, height, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    isLandscape: width > height,
  };
}

const PAD = {
  Left: '#pad .left', Right: '#pad .right', Up: '#pad .up', Down: '#pad .down',
  Z: '#action button',
};

let server;
let browser;
let page;
let log;

before(async () => {
  let url;
  ({ server, url } = await startServer());
  browser = await launchBrowser();
  ({ page, log } = await openPage(browser));
  await page.emulate({ viewport: phoneViewport(PHONES[0]), userAgent: await browser.userAgent() });
  await page.goto(url);
  await page.waitForFunction(() => window.gameFrames > 10, { timeout: 120000 });
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
});

// Where the canvas and the touch buttons are, and whether the page can scroll at all.
async function layout() {
  const l = await pageLayout(page);
  return { ...l, buttons: l.touchButtons };
}

test('held either way and turned, the whole picture and every touch button fit, unscrolled',
  async () => {
    // Upright, on its side, and upright again: each turn re-fits without a reload.
    for (const phone of [...PHONES, PHONES[0]]) {
      await page.setViewport(phoneViewport(phone));
      const l = await layout();
      assert.deepStrictEqual([l.width, l.height], [phone.width, phone.height]);
      const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= l.width + 0.01 &&
        r.bottom <= l.height + 0.01;
      assert.ok(inside(l.canvas), `${phone.name}: canvas ${JSON.stringify(l.canvas)}`);
      // Whole device pixels, the same factor across and down within one, and the
      // largest factor the space allows: a whole one here would leave a fifth of the
      // width unused, so the picture takes a fraction (screens.test.js checks that
      // its blocks stay sharp). (The layout keeps CSS pixels in 1/64ths: a third of a
      // pixel is not exact.)
      const wide = Math.round(l.canvas.width * l.ratio);
      const high = Math.round(l.canvas.height * l.ratio);
      assert.ok(Math.abs(wide / 480 - high / 320) * 320 <= 1,
        `${phone.name}: ${wide} x ${high} device pixels`);
      assert.ok(Math.abs(l.canvas.width - l.space.width) < 1 ||
        Math.abs(l.canvas.height - l.space.height) < 1,
        `${phone.name}: ${JSON.stringify(l.canvas)} in ${JSON.stringify(l.space)}`);
      assert.ok(l.canvas.width >= phone.width * 0.5, `${phone.name}: canvas too small`);
      assert.strictEqual(l.buttons.length, 5);
      for (const b of l.buttons) {
        assert.ok(inside(b), `${phone.name}: ${b.label} at ${JSON.stringify(b)}`);
        assert.ok(b.width >= 44 && b.height >= 44, `${phone.name}: ${b.label} is small`);
        const overlap = b.left < l.canvas.right && b.right > l.canvas.left &&
          b.top < l.canvas.bottom && b.bottom > l.canvas.top;
        assert.ok(!overlap, `${phone.name}: ${b.label} covers the picture`);
      }
      assert.ok(!l.scrolled && !l.overflow, `${phone.name}: the page scrolls`);
      assert.match(l.controls, /tap on the picture/);
    }
  });

test('a tap on the picture starts the game from the title', async () => {
  const started = () => log.lines.some((l) => l.includes('playsoundforlevel'));
  // The first tap may only finish the prompt's typing; the next one closes it.
  for (let i = 0; i < 3 && !started(); ++i)
    await touchPress(page, '#canvas', 10);
  assert.ok(started(), 'the game started');
});

test('the touch pad walks the hero into the next room', async () => {
  const rooms = () => log.lines.filter((l) => l === 'has song!').length;
  const first = rooms();
  for (const move of winningRoute()) {
    if (rooms() > first)
      break;
    await touchPress(page, PAD[move], 8);
  }
  await waitFrames(page, 2);
  assert.ok(rooms() > first, 'a second room was entered');
  assert.deepStrictEqual(log.errors, []);
});
