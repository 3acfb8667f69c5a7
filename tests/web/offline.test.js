// The page kept for play without a connection: loaded once, it opens and plays offline
// from its service worker; a new build's files reach the next visit all together, never
// mixed with the old build's; and the page offers itself to be kept (a manifest with the
// game's icons).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { SOURCE_DIR, WEB_BUILD, launchBrowser, startServer, openPage } = require('./harness.js');
const { waitFrames } = require('./game-page.js');

let work;
let site;
let server;
let url;
let browser;

const KEPT = ['index.html', 'tarvik.js', 'tarvik.css', 'tarviks-quest.js', 'tarviks-quest.wasm',
  'tarviks-quest.data', 'tarviks-quest-sounds.js', 'tarviks-quest-sounds.data',
  'manifest.webmanifest', 'icon-128.png', 'icon-256.png'];

// A new build of the site: one file changed, and the worker stamped for it.
function rebuild(css) {
  fs.writeFileSync(path.join(site, 'tarvik.css'), css);
  execFileSync('node', [path.join(SOURCE_DIR, 'scripts', 'stamp-web.js'),
    path.join(SOURCE_DIR, 'web', 'service-worker.js'), site, ...KEPT]);
}

const version = () => /const VERSION = '([0-9a-f]+)'/.exec(
  fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1];

// A page of the site whose worker (of the version given) controls it.
async function visit(expected) {
  const { page, log } = await openPage(browser, { serviceWorker: true });
  await page.goto(url);
  await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => true),
    { timeout: 60000 });
  await waitFrames(page, 3);
  if (expected) {
    await page.waitForFunction((v) => caches.keys().then((keys) =>
      keys.includes(`tarviks-quest-${v}`)), { timeout: 60000 }, expected);
  }
  return { page, log };
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-offline-'));
  site = path.join(work, 'site');
  fs.mkdirSync(site);
  for (const f of KEPT.concat(['service-worker.js']))
    fs.copyFileSync(path.join(WEB_BUILD, f), path.join(site, f));
  ({ server, url } = await startServer({ folder: site }));
  browser = await launchBrowser();
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('loaded once, the page opens and plays without a connection', async () => {
  const first = await visit(version());
  await first.page.close();
  const { page } = await openPage(browser, { serviceWorker: true });
  await page.setOfflineMode(true);
  await page.goto(url);
  await waitFrames(page, 10);
  assert.strictEqual(await page.evaluate(() => document.getElementById('status').classList
    .contains('failed')), false);
  // The sounds too came from what the worker keeps.
  await page.waitForFunction(() => Module.lateResourcesArrived === true, { timeout: 60000 });
  await page.close();
});

test('a new build reaches the next visit whole, never mixed with the old one', async () => {
  const old = version();
  const css = fs.readFileSync(path.join(site, 'tarvik.css'), 'utf8');
  rebuild(`${css}\n/* the next build */\n`);
  const fresh = version();
  assert.notStrictEqual(fresh, old);
  // This visit still runs the old build whole while the new worker fetches the new files.
  const during = await visit(old);
  assert.doesNotMatch(await during.page.evaluate(() => fetch('tarvik.css').then((r) => r.text())),
    /the next build/);
  // The new worker has all of the new files and waits for the old build's pages to go.
  await during.page.waitForFunction(() => navigator.serviceWorker.getRegistration()
    .then((r) => !!(r && r.waiting)), { timeout: 60000 });
  await during.page.close();
  // The next visit: every file from the new build.
  const next = await visit(fresh);
  // Once the new worker has taken over, only the new build is kept.
  await next.page.waitForFunction((v) => caches.keys().then((keys) =>
    keys.length === 1 && keys[0] === `tarviks-quest-${v}`), { timeout: 60000 }, fresh);
  assert.match(await next.page.evaluate(() => fetch('tarvik.css').then((r) => r.text())),
    /the next build/);
  await next.page.close();
});

test('the page offers itself to be kept, with the game\'s icons', async () => {
  const { page } = await openPage(browser);
  await page.goto(url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.strictEqual(manifest.name, "Tarvik's Quest");
  assert.deepStrictEqual(manifest.icons.map((i) => i.sizes), ['128x128', '256x256']);
  for (const icon of manifest.icons) {
    const size = await page.evaluate(async (src) => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob());
      return `${bitmap.width}x${bitmap.height}`;
    }, icon.src);
    assert.strictEqual(size, icon.sizes);
  }
  await page.close();
});
