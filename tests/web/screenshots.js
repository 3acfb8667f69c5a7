#!/usr/bin/env node
// The pictures of the web page in docs/: a desktop browser window, a phone held upright
// and on its side (touch, three device pixels to a CSS pixel), and the phones the page
// is tested on (phone-WxH.png), each in the town a few steps into the game.
//   node tests/web/screenshots.js      (after scripts/build-web.sh)
'use strict';

const path = require('path');
const { SOURCE_DIR, launchBrowser, startServer, openPage } = require('./harness.js');
const { press, touchPress, waitFrames } = require('./game-page.js');

const SHOTS = [
  { file: 'web-desktop.png', viewport: { width: 1280, height: 800 } },
  { file: 'web-phone-portrait.png', touch: true,
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true } },
  { file: 'web-phone-landscape.png', touch: true,
    viewport: { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
      isLandscape: true } },
  // The phones of tests/web/screens.test.js, named by their size in CSS pixels.
  ...[[375, 667, 2], [667, 375, 2], [414, 896, 2], [360, 800, 2], [800, 360, 2], [390, 844, 3]]
    .map(([width, height, ratio]) => ({
      file: `phone-${width}x${height}.png`, touch: true,
      viewport: { width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true,
        isLandscape: width > height },
    })),
];

(async () => {
  const { server, url } = await startServer();
  const browser = await launchBrowser();
  try {
    for (const shot of SHOTS) {
      const { page, log } = await openPage(browser);
      await page.emulate({ viewport: shot.viewport, userAgent: await browser.userAgent() });
      await page.goto(url);
      await page.waitForFunction(() => window.gameFrames > 10, { timeout: 120000 });
      const started = () => log.lines.some((l) => l.includes('playsoundforlevel'));
      for (let i = 0; i < 3 && !started(); ++i) {
        if (shot.touch)
          await touchPress(page, '#canvas', 10);
        else
          await press(page, 'Z', 10);
      }
      for (const move of ['Down', 'Down', 'Right'])
        shot.touch ? await touchPress(page, `#pad .${move.toLowerCase()}`, 8)
          : await press(page, move, 8);
      await waitFrames(page, 4);
      await page.screenshot({ path: path.join(SOURCE_DIR, 'docs', shot.file) });
      console.log(`docs/${shot.file}`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
