// What every browser test of the web version needs: the build served on 127.0.0.1, a
// headless Chromium from the system with SwiftShader for WebGL, a fresh profile, and the
// page's console collected so a test can demand that no error appeared.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/serve-web.js');

const SOURCE_DIR = path.resolve(__dirname, '..', '..');
const WEB_BUILD = process.env.TQ_WEB_BUILD || path.join(SOURCE_DIR, 'build-web');
const NATIVE_BUILD = process.env.TQ_NATIVE_BUILD || path.join(SOURCE_DIR, 'build');
const CHROMIUM = process.env.TQ_CHROMIUM || '/usr/bin/chromium';

// `autoplay`: let audio start without a gesture, as the benchmark wants; the tests of
// the gesture itself ask for the policy of a player's browser instead.
async function launchBrowser({ autoplay = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-chromium-'));
  const args = [
    '--headless=new',
    '--no-sandbox',
    '--use-gl=angle',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    // Nothing may call out: the machines have no open network, and refused connections
    // would only slow the browser down.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    '--mute-audio',
    `--user-data-dir=${profile}`,
    '--window-size=1280,900',
  ];
  args.push(autoplay ? '--autoplay-policy=no-user-gesture-required'
    : '--autoplay-policy=user-gesture-required');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args,
    defaultViewport: { width: 1280, height: 900 },
    protocolTimeout: 300000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// `before(request, response)` may answer a request itself (returning true), as a broken
// server would; `folder` serves another copy of the page.
async function startServer({ before, folder = WEB_BUILD } = {}) {
  const server = await serve(folder, 0, before);
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { server, url };
}

// A page whose console lines, errors and failed requests are kept in order. Its requests
// go past the page's service worker, so that each test sees what the server sends (a
// broken file, a new build) unless it asks for the worker (`serviceWorker`).
async function openPage(browser, { beforeLoad, serviceWorker = false } = {}) {
  const page = await browser.newPage();
  await page.setBypassServiceWorker(!serviceWorker);
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    log.lines.push(message.text());
    if (message.type() === 'error')
      log.errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => log.errors.push(`page: ${error.message}`));
  page.on('requestfailed', (request) =>
    log.errors.push(`request: ${request.url()} ${request.failure().errorText}`));
  page.on('response', (response) => {
    if (response.status() >= 400)
      log.errors.push(`response: ${response.url()} ${response.status()}`);
  });
  if (beforeLoad)
    await page.evaluateOnNewDocument(beforeLoad);
  return { page, log };
}

module.exports = {
  SOURCE_DIR, WEB_BUILD, NATIVE_BUILD, launchBrowser, startServer, openPage,
};
