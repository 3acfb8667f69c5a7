// The same game on both platforms: the world checker's whole winning route, played by
// the desktop replay runner and by the page's replay entry, gives the same "replay:"
// lines (rooms entered, phrases shown, progress flags, each at its frame).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startServer, openPage } = require('./harness.js');
const { winningRoute, playthroughScript, desktopReplay } = require('./route.js');

test('the winning route gives the same replay lines in the browser as on the desktop',
  async () => {
    const script = playthroughScript(winningRoute());
    const desktop = desktopReplay(script);
    assert.ok(desktop.some((l) => l.includes('says "The game will now restart."')),
      'the desktop run reaches the ending');

    const { server, url } = await startServer();
    const browser = await launchBrowser();
    try {
      const { page, log } = await openPage(browser);
      await page.goto(url + '?replay');
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun,
        { timeout: 120000 });
      const frames = await page.evaluate((text) => new Promise((resolve, reject) => {
        Module.onReplayDone = resolve;
        if (!Module.ccall('tq_replay', 'number', ['string'], [text]))
          reject(new Error('the page refused the script'));
      }), script);
      assert.ok(frames > 1000);
      const web = log.lines.filter((l) => l.startsWith('replay:'));
      assert.deepStrictEqual(web, desktop);
      assert.deepStrictEqual(log.errors, []);
    } finally {
      await browser.close();
      server.close();
    }
  });
