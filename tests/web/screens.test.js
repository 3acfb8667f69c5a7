// The page on the screens players have: phones of several sizes and densities, upright
// and on their side, and a small desktop browser window. On each the picture takes at
// least nine tenths of the width or the height it has, every game pixel a block of
// device pixels as large as the others within one (nearest-neighbour, never blurred),
// every button inside the screen and large enough to hit (44 CSS px on a touch screen,
// 24 elsewhere), the touch pad and Z clear of the picture, and nothing to scroll.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startServer, openPage } = require('./harness.js');
const { holdGame, releaseGame, pageLayout } = require('./game-page.js');

const phone = (width, height, ratio) => ({
  name: `${width} x ${height} at ${ratio}`,
  viewport: { width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true,
    isLandscape: width > height },
});
const SCREENS = [
  phone(375, 667, 2),
  phone(667, 375, 2),
  phone(414, 896, 2),
  phone(360, 800, 2),
  phone(800, 360, 2),
  phone(390, 844, 3),
  { name: '960 x 700 desktop window', viewport: { width: 960, height: 700, deviceScaleFactor: 1 } },
];

let server;
let url;
let browser;

before(async () => {
  ({ server, url } = await startServer());
  browser = await launchBrowser();
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
});

// Every device pixel of the picture on a few rows and columns, as the screen shows it,
// compared with the game pixel it should show: the one under its centre, or where it
// lies within one device pixel of a block's edge, the neighbour across that edge. A
// blurred picture mixes neighbours into colours that are neither; a misplaced one
// shifts whole blocks. Answers the pixels that match neither.
async function misdrawnPixels(page, l) {
  await holdGame(page);
  try {
    const shot = await page.screenshot({ encoding: 'base64' });
    return await page.evaluate(async (png, l) => {
      const decode = async (source, w, h) => {
        const c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const context = c.getContext('2d');
        context.drawImage(source, 0, 0);
        return context.getImageData(0, 0, w, h).data;
      };
      const game = document.getElementById('canvas');
      const source = await decode(game, game.width, game.height);
      const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const screen = await decode(picture, picture.width, picture.height);
      const r = l.ratio;
      const x0 = Math.round(l.canvas.left * r);
      const y0 = Math.round(l.canvas.top * r);
      const w = Math.round(l.canvas.width * r);
      const h = Math.round(l.canvas.height * r);
      const cell = game.width / 480;
      const gamePixel = (gx, gy) => {
        const i = ((gy * cell) * game.width + gx * cell) * 4;
        return [source[i], source[i + 1], source[i + 2]];
      };
      const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 3);
      const candidates = (d, size, count) => {
        const at = (p) => Math.min(count - 1, Math.max(0, Math.floor(p * count / size)));
        return [...new Set([at(d + 0.5), at(d - 0.5), at(d + 1.5)])];
      };
      const bad = [];
      const check = (x, y) => {
        const i = ((y0 + y) * picture.width + x0 + x) * 4;
        const seen = [screen[i], screen[i + 1], screen[i + 2]];
        for (const gx of candidates(x, w, 480)) {
          for (const gy of candidates(y, h, 320)) {
            if (near(seen, gamePixel(gx, gy)))
              return;
          }
        }
        bad.push({ x, y, seen });
      };
      for (let y = 3; y < h; y += Math.max(1, Math.floor(h / 23)))
        for (let x = 0; x < w; ++x)
          check(x, y);
      for (let x = 5; x < w; x += Math.max(1, Math.floor(w / 29)))
        for (let y = 0; y < h; ++y)
          check(x, y);
      return { bad: bad.length, first: bad.slice(0, 5), size: [picture.width, picture.height] };
    }, shot, l);
  } finally {
    await releaseGame(page);
  }
}

function checkScreen(screen, l, touch) {
  const { name } = screen;
  assert.deepStrictEqual([l.width, l.height], [screen.viewport.width, screen.viewport.height]);
  const inside = (r) => r.left >= -0.01 && r.top >= -0.01 && r.right <= l.width + 0.01 &&
    r.bottom <= l.height + 0.01;
  assert.ok(inside(l.canvas), `${name}: picture ${JSON.stringify(l.canvas)}`);
  // At least nine tenths of the width or of the height it has.
  const share = Math.max(l.canvas.width / l.space.width, l.canvas.height / l.space.height);
  assert.ok(share >= 0.9, `${name}: the picture fills ${(share * 100).toFixed(1)} % of its space`);
  // Whole device pixels, and the same factor across and down within one device pixel.
  const device = (v) => v * l.ratio;
  for (const edge of ['left', 'top', 'width', 'height'])
    assert.ok(Math.abs(device(l.canvas[edge]) - Math.round(device(l.canvas[edge]))) < 0.05,
      `${name}: the picture's ${edge} is not on a device pixel: ${device(l.canvas[edge])}`);
  const across = device(l.canvas.width) / 480;
  const down = device(l.canvas.height) / 320;
  assert.ok(Math.abs(across - down) * 320 <= 1.01, `${name}: ${across} across, ${down} down`);
  assert.strictEqual(l.rendering, 'pixelated');
  // Centred in its space, within a device pixel.
  const left = l.canvas.left - l.space.left;
  const right = l.space.right - l.canvas.right;
  const top = l.canvas.top - l.space.top;
  const bottom = l.space.bottom - l.canvas.bottom;
  assert.ok(Math.abs(left - right) <= 1.01 && Math.abs(top - bottom) <= 1.01,
    `${name}: not centred: ${left} ${right} ${top} ${bottom}`);
  const least = touch ? 44 : 24;
  assert.ok(l.buttons.length >= (touch ? 7 : 2), `${name}: ${l.buttons.length} buttons shown`);
  for (const b of l.buttons) {
    assert.ok(inside(b), `${name}: ${b.label} at ${JSON.stringify(b)}`);
    assert.ok(b.width >= least && b.height >= least,
      `${name}: ${b.label} is ${b.width} x ${b.height}`);
    if (b.touchPad) {
      const overlap = b.left < l.canvas.right && b.right > l.canvas.left &&
        b.top < l.canvas.bottom && b.bottom > l.canvas.top;
      assert.ok(!overlap, `${name}: ${b.label} covers the picture`);
    }
  }
  assert.ok(!l.scrolled && !l.overflow, `${name}: the page scrolls`);
  return share;
}

for (const touch of [true, false]) {
  const screens = SCREENS.filter((s) => !!s.viewport.hasTouch === touch);
  test(`${touch ? 'phones' : 'a desktop window'}: the picture fills its space, sharp, and ` +
    'every button fits and can be hit', async () => {
    const { page, log } = await openPage(browser);
    try {
      await page.emulate({ viewport: screens[0].viewport, userAgent: await browser.userAgent() });
      await page.goto(url);
      await page.waitForFunction(() => window.gameFrames > 10, { timeout: 120000 });
      for (const screen of screens) {
        await page.setViewport(screen.viewport);
        const l = await pageLayout(page);
        const share = checkScreen(screen, l, touch);
        const ofScreen = l.canvas.width * l.canvas.height / (l.width * l.height);
        console.log(`${screen.name}: picture ${l.canvas.width.toFixed(1)} x ` +
          `${l.canvas.height.toFixed(1)} CSS px, ${(share * 100).toFixed(1)} % of its space, ` +
          `${(ofScreen * 100).toFixed(1)} % of the screen; header ${l.header.height.toFixed(1)} px`);
        const drawn = await misdrawnPixels(page, l);
        assert.strictEqual(drawn.bad, 0, `${screen.name}: ${JSON.stringify(drawn)}`);
      }
      assert.deepStrictEqual(log.errors, []);
    } finally {
      await page.close();
    }
  });
}

// The title, the controls line and the switches on one line, at the width of the
// desktop window above and wider; the photosensitivity note joins them where there is
// room, else it has a line of its own beneath.
for (const width of [960, 1280]) {
  test(`a ${width} px wide window has the header's title, controls and switches on one line`,
    async () => {
      const { page } = await openPage(browser);
      try {
        await page.setViewport({ width, height: 700 });
        await page.goto(url);
        await page.waitForFunction(() => window.gameFrames > 2, { timeout: 120000 });
        const lines = await page.evaluate(() => ['h1', '#controls', '#switches'].map((s) => {
          const r = document.querySelector(s).getBoundingClientRect();
          return { s, top: r.top, bottom: r.bottom, lines: document.querySelector(s).getClientRects().length };
        }));
        const middle = (r) => (r.top + r.bottom) / 2;
        for (const r of lines)
          assert.ok(Math.abs(middle(r) - middle(lines[2])) < 8, `${width}: ${JSON.stringify(lines)}`);
        const controls = await page.evaluate(() => {
          const range = document.createRange();
          range.selectNodeContents(document.getElementById('controls'));
          return new Set(Array.from(range.getClientRects()).map((r) => Math.round(r.top))).size;
        });
        assert.strictEqual(controls, 1, `${width}: the controls line wraps`);
      } finally {
        await page.close();
      }
    });
}
