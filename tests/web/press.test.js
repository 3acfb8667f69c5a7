// Every way of pressing Z on the page: a mouse click on the picture, and Space or Enter
// whatever page button has the focus (the button still working with the keyboard too);
// on a touch screen the title's calm hint names the page's button, not the C key.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startServer, openPage } = require('./harness.js');
const { holdGame, runFrames, releaseGame, keysHandled, waitHandled, litIn, litMap,
  litDifference } = require('./game-page.js');

// The side panel's text box, where the start prompt types out, and the calm hint
// beneath it (the canvas holds the 480 x 320 image doubled).
const TEXT_BOX = [640, 256, 320, 64];
const CALM_HINT = [640, 576, 320, 64];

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

const started = (log) => log.lines.some((l) => l.includes('playsoundforlevel'));

// A press the game sees for exactly one frame, then `framesAfter` more: `down` and `up`
// are the player's actions through the browser's own input events.
async function pressFor(page, down, up, framesAfter) {
  const handled = await keysHandled(page);
  await down();
  await waitHandled(page, 'down', handled.down + 1);
  await runFrames(page, 1);
  await up();
  await waitHandled(page, 'up', handled.up + 1);
  await runFrames(page, framesAfter);
}

const PRESSES = [
  {
    name: 'a mouse click on the picture',
    press: async (page) => {
      const box = await (await page.$('#canvas')).boundingBox();
      await page.mouse.move(box.x + box.width / 3, box.y + box.height / 2);
      return [() => page.mouse.down(), () => page.mouse.up()];
    },
  },
  {
    name: 'Space with the sound button focused',
    focus: '#sound',
    press: async (page) => [() => page.keyboard.down('Space'), () => page.keyboard.up('Space')],
    // The button still takes the key as its own.
    after: async (page) => {
      assert.strictEqual(await page.$eval('#sound', (b) => b.getAttribute('aria-pressed')), 'true',
        'Space switched the sound off too');
    },
  },
  {
    name: 'Enter with the calm colours button focused',
    focus: '#calm',
    press: async (page) => [() => page.keyboard.down('Enter'), () => page.keyboard.up('Enter')],
    after: async (page) => {
      assert.strictEqual(await page.$eval('#calm', (b) => b.getAttribute('aria-pressed')), 'true',
        'Enter switched calm colours on too');
    },
  },
  {
    name: 'Space with the picture focused',
    press: async (page) => [() => page.keyboard.down('Space'), () => page.keyboard.up('Space')],
  },
];

for (const way of PRESSES) {
  test(`${way.name} finishes the typed prompt, then starts the game`, async () => {
    const { page, log } = await openPage(browser);
    try {
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(url);
      await page.waitForFunction(() => window.gameFrames >= 2, { polling: 5, timeout: 120000 });
      await holdGame(page);
      try {
        // Still typing: a few more frames add letters by themselves.
        const typing = await litIn(page, ...TEXT_BOX);
        await runFrames(page, 2);
        assert.ok(await litIn(page, ...TEXT_BOX) < 1200, 'the prompt is still typing');
        if (way.focus)
          await page.focus(way.focus);
        const [down, up] = await way.press(page);
        await pressFor(page, down, up, 1);
        if (way.after) {
          await way.after(page);
          assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'canvas');
        }
        // Typed out at once, and nothing more comes.
        const whole = await litIn(page, ...TEXT_BOX);
        await runFrames(page, 30);
        assert.ok(whole > typing + 200, `the prompt typed out: ${typing} then ${whole}`);
        assert.strictEqual(await litIn(page, ...TEXT_BOX), whole, 'the prompt grew after the press');
        assert.ok(!started(log), 'the first press started the game');
        // The next press closes it and the game starts.
        if (way.focus)
          await page.focus(way.focus);
        const [down2, up2] = await way.press(page);
        await pressFor(page, down2, up2, 10);
        assert.ok(started(log), 'the second press started the game');
      } finally {
        await releaseGame(page);
      }
      assert.deepStrictEqual(log.errors, []);
    } finally {
      await page.close();
    }
  });
}

test('on a touch screen the title names the calm colours button; elsewhere the C key', async () => {
  const hints = [];
  for (const touch of [false, true]) {
    const { page, log } = await openPage(browser);
    try {
      await page.emulate({ viewport: { width: 900, height: 600, hasTouch: touch, isMobile: touch },
        userAgent: await browser.userAgent() });
      await page.goto(url);
      await page.waitForFunction(() => window.gameFrames > 10, { timeout: 120000 });
      await holdGame(page);
      hints.push({ touch, lit: await litIn(page, ...CALM_HINT), map: await litMap(page, ...CALM_HINT) });
      await releaseGame(page);
      assert.deepStrictEqual(log.errors, []);
    } finally {
      await page.close();
    }
  }
  for (const h of hints)
    assert.ok(h.lit > 300, `hint lit on ${h.touch ? 'touch' : 'keyboard'}: ${h.lit}`);
  // The second line, "COLOURS", is the same but for the flicker of the moment; the
  // first, "C - CALM" or "TAP CALM", differs far more.
  const [keys, touch] = hints.map((h) => h.map);
  const firstLine = (map) => map.slice(0, 320 * 32);
  const secondLine = (map) => map.slice(320 * 32);
  const first = litDifference(firstLine(keys), firstLine(touch));
  const second = litDifference(secondLine(keys), secondLine(touch));
  assert.ok(first > 300 && first > 3 * second, `the first lines differ by ${first}, the second by ${second}`);
});
