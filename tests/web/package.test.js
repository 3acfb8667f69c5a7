// The zip for game sites (scripts/package-web.sh): the eight files of the page, its
// manifest, icons and service worker at its root,
// deflated, every reference between them relative, and the page unpacked from it plays
// on a plain static server.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { test } = require('node:test');
const assert = require('node:assert');
const { SOURCE_DIR, WEB_BUILD, launchBrowser, startServer, openPage } = require('./harness.js');
const { waitFrames, litIn } = require('./game-page.js');

const FILES = ['icon-128.png', 'icon-256.png', 'index.html', 'manifest.webmanifest',
  'service-worker.js', 'tarvik.css', 'tarvik.js', 'tarviks-quest-sounds.data',
  'tarviks-quest-sounds.js', 'tarviks-quest.data', 'tarviks-quest.js', 'tarviks-quest.wasm'];

test('the published zip holds the page at its root and plays from anywhere', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-zip-'));
  try {
    const zip = path.join(dir, 'game.zip');
    execFileSync(path.join(SOURCE_DIR, 'scripts', 'package-web.sh'),
      ['--zip-only', WEB_BUILD, zip], { stdio: 'pipe' });
    // unzip -Z -v: each entry's name and how it is stored.
    const listing = execFileSync('unzip', ['-Z', '-v', zip]).toString();
    const names = [...listing.matchAll(/^Central directory entry #\d+:\s*\n-+\s*\n\s*(\S+)/gm)]
      .map((m) => m[1]).sort();
    assert.deepStrictEqual(names, FILES);
    const methods = [...listing.matchAll(/compression method:\s+(\S+)/g)].map((m) => m[1]);
    assert.deepStrictEqual(methods, FILES.map(() => 'deflated'));

    const unpacked = path.join(dir, 'site', 'games', 'tarvik');
    fs.mkdirSync(unpacked, { recursive: true });
    execFileSync('unzip', ['-q', zip, '-d', unpacked]);
    // Relative references only: nothing the page names starts with a slash or a scheme.
    const page = fs.readFileSync(path.join(unpacked, 'index.html'), 'utf8');
    const references = [...page.matchAll(/(?:src|href)="([^"]*)"/g)].map((m) => m[1]);
    assert.ok(references.length >= 3);
    for (const r of references)
      assert.ok(!/^(\/|[a-z]+:\/\/)/.test(r), `absolute reference ${r}`);
    for (const name of ['tarvik.js', 'tarviks-quest.js', 'tarviks-quest-sounds.js']) {
      const script = fs.readFileSync(path.join(unpacked, name), 'utf8');
      assert.ok(!/(fetch|src\s*=|open\('GET',)\s*\(?\s*['"`]\//.test(script), `${name} fetches from /`);
    }

    // Served from a folder deep in a site, as a game site would.
    const { server, url } = await startServer({ folder: path.join(dir, 'site') });
    const browser = await launchBrowser();
    try {
      const { page: game, log } = await openPage(browser);
      await game.goto(url + 'games/tarvik/');
      await game.waitForFunction(() => window.gameFrames > 0, { timeout: 120000 });
      await waitFrames(game, 60);
      assert.ok(await litIn(game, 64, 96, 512, 32) > 400, 'the title line is lit');
      // The sounds, from beside the page too.
      await game.waitForFunction(() => Module.lateResourcesArrived === true, { timeout: 60000 });
      assert.deepStrictEqual(log.errors, []);
    } finally {
      await browser.close();
      server.close();
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
