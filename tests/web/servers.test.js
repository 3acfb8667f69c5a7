// The two local servers attacked with what any page in the same browser, or any process
// of the machine, can send: every request gets an answer and the server goes on; the
// static server answers only as 127.0.0.1 or localhost, sends only a page's own kinds of
// file, and never through a link out of its folder.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serve } = require('../../scripts/serve-web.js');
const { serveEditor } = require('../../editor/server/serve-edit.js');

const SOURCE_DIR = path.resolve(__dirname, '..', '..');
const NATIVE_BUILD = process.env.TQ_NATIVE_BUILD || path.join(SOURCE_DIR, 'build');

let work;
let servers;

// A raw request: the path goes out exactly as written.
function request(port, { method = 'GET', urlPath, host = `127.0.0.1:${port}` }) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: urlPath,
      headers: { Host: host } }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode,
        text: Buffer.concat(chunks).toString('utf8') }));
    });
    req.on('error', reject);
    req.end();
  });
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-servers-'));
  const site = path.join(work, 'site');
  fs.mkdirSync(path.join(site, 'edit'), { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), '<p>the page</p>');
  fs.writeFileSync(path.join(site, 'edit', 'index.html'), '<p>TQ_EDIT_TOKEN</p>');
  fs.writeFileSync(path.join(site, 'CMakeCache.txt'), 'the build folder\'s own');
  fs.writeFileSync(path.join(work, 'secret.js'), 'outside the folder');
  fs.symlinkSync(path.join(work, 'secret.js'), path.join(site, 'link.js'));
  fs.symlinkSync(work, path.join(site, 'deps'));
  execFileSync('mkfifo', [path.join(site, 'pipe.js')]);
  const rooms = path.join(work, 'rooms');
  fs.cpSync(path.join(SOURCE_DIR, 'assets', 'rooms'), rooms, { recursive: true });
  const editor = await serveEditor({ webBuild: site, port: 0, roomsDir: rooms,
    roomgen: path.join(NATIVE_BUILD, 'tools', 'roomgen', 'tarvik-roomgen') });
  servers = {
    static: await serve(site, 0),
    editor: editor.server,
  };
});

after(() => {
  for (const server of Object.values(servers || {}))
    server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('a malformed request gets an error answer, and the server goes on', async () => {
  for (const [which, server] of Object.entries(servers)) {
    const port = server.address().port;
    const cases = [
      ['a zero byte in the path', { urlPath: '/%00' }, 400],
      ['a zero byte in an editor path', { urlPath: '/edit/%00' }, [400, 404]],
      ['a path that is no URL', { urlPath: '//[' }, [400, 404]],
      ['a broken escape', { urlPath: '/%zz' }, 400],
      ['an odd method', { method: 'BREW', urlPath: '/' }, [400, 404, 405]],
      ['a method the page never sends', { method: 'DELETE', urlPath: '/' }, [404, 405]],
    ];
    for (const [what, req, status] of cases) {
      const answer = await request(port, req);
      assert.ok([].concat(status).includes(answer.status), `${which}, ${what}: ${answer.status}`);
    }
    assert.strictEqual((await request(port, { urlPath: '/' })).status, 200,
      `${which} still answers`);
  }
});

test('only as 127.0.0.1 or localhost, only a page\'s own files, never through a link out', async () => {
  const port = servers.static.address().port;
  const cases = [
    ['another name for this machine', { urlPath: '/', host: `evil.example:${port}` }, 403],
    ['no port in the name', { urlPath: '/', host: 'localhost' }, 403],
    ['the build folder\'s own files', { urlPath: '/CMakeCache.txt' }, 404],
    ['a link to a file outside', { urlPath: '/link.js' }, 404],
    ['a folder linked from outside', { urlPath: '/deps/secret.js' }, 404],
    ['a pipe (it would hang a read)', { urlPath: '/pipe.js' }, 404],
    ['out of the folder', { urlPath: '/../secret.js' }, 404],
  ];
  for (const [what, req, status] of cases) {
    const answer = await request(port, req);
    assert.strictEqual(answer.status, status, what);
    assert.doesNotMatch(answer.text, /outside the folder|build folder/, what);
  }
  assert.strictEqual((await request(port, { urlPath: '/', host: `localhost:${port}` })).text,
    '<p>the page</p>');
});
