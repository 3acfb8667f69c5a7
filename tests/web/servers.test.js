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

// A folder of rooms with what a hostile process could plant beside them.
function plantedFolder() {
  const rooms = fs.mkdtempSync(path.join(work, 'planted-'));
  fs.cpSync(path.join(SOURCE_DIR, 'assets', 'rooms'), rooms, { recursive: true });
  fs.symlinkSync('/etc/passwd', path.join(rooms, 'rm_link.room'));
  execFileSync('mkfifo', [path.join(rooms, 'rm_fifo.room')]);
  fs.mkdirSync(path.join(rooms, 'rm_dir.room'));
  fs.writeFileSync(path.join(rooms, 'rm_huge.room'), Buffer.alloc(5 * 1024 * 1024, 0x41));
  fs.writeFileSync(path.join(rooms, '-x.room'), 'room -x\n');
  fs.writeFileSync(path.join(rooms, 'rm_latin.room'), Buffer.from('room rm_latin\n# caf\xe9\n',
    'latin1'));
  fs.writeFileSync(path.join(rooms, 'rm_zero.room'), 'room rm_zero\n#\0\n');
  fs.writeFileSync(path.join(rooms, '.rm_town.room.123-0123456789ab.tmp'), 'half a save');
  return rooms;
}

async function editorOn(rooms) {
  const site = path.join(work, 'site');
  const editor = await serveEditor({ webBuild: site, port: 0, roomsDir: rooms,
    roomgen: path.join(NATIVE_BUILD, 'tools', 'roomgen', 'tarvik-roomgen') });
  const port = editor.server.address().port;
  const call = (method, urlPath, body) => new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : Buffer.from(JSON.stringify(body));
    const req = http.request({ host: '127.0.0.1', port, method, path: urlPath, headers: Object.assign(
      { 'X-Tq-Token': editor.token, Origin: `http://127.0.0.1:${port}` },
      data ? { 'Content-Type': 'application/json', 'Content-Length': data.length } : {}) },
    (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode,
        body: JSON.parse(Buffer.concat(chunks).toString('utf8')) }));
    });
    req.on('error', reject);
    req.end(data);
  });
  return { editor, call };
}

test('planted files are left alone and named, and a cut-short save\'s leftovers go', async () => {
  const rooms = plantedFolder();
  // The work folder of a server killed earlier (its pid is no process's now).
  const dead = path.join(os.tmpdir(), 'tq-edit-run-999999999-abcdef');
  fs.mkdirSync(path.join(dead, 'check-x'), { recursive: true });
  const { editor, call } = await editorOn(rooms);
  try {
    assert.ok(!fs.existsSync(path.join(rooms, '.rm_town.room.123-0123456789ab.tmp')));
    assert.ok(!fs.existsSync(dead), 'a dead run\'s work folder is gone');
    const { status, body } = await call('GET', '/edit/api/rooms');
    assert.strictEqual(status, 200);
    assert.deepStrictEqual(body.rooms.map((r) => r.name).sort(),
      fs.readdirSync(path.join(SOURCE_DIR, 'assets', 'rooms')).filter((f) => f.endsWith('.room'))
        .map((f) => f.slice(0, -5)).sort());
    const why = Object.fromEntries(body.refused.map((r) => [r.entry, r.why]));
    assert.match(why['rm_link.room'], /is a link, not a room file/);
    assert.match(why['rm_fifo.room'], /is not a plain file/);
    assert.match(why['rm_dir.room'], /is not a plain file/);
    assert.match(why['rm_huge.room'], /larger than a room may be/);
    assert.match(why['-x.room'], /may not begin with '-'/);
    assert.match(why['rm_latin.room'], /is not UTF-8 text/);
    assert.match(why['rm_zero.room'], /holds a byte 0/);
    assert.doesNotMatch(JSON.stringify(body), /root:/, 'nothing of the linked file is sent');
    // A save goes on beside them, and a name beginning with '-' is refused in words.
    const town = fs.readFileSync(path.join(rooms, 'rm_town.room'), 'utf8');
    const saved = await call('POST', '/edit/api/save',
      { rooms: [{ name: 'rm_town', text: town + '# a note\n', base: town }] });
    assert.strictEqual(saved.status, 200, JSON.stringify(saved.body));
    const dash = await call('POST', '/edit/api/save', { rooms: [{ name: '-x', text: 'x' }] });
    assert.strictEqual(dash.status, 400);
    assert.match(dash.body.error, /may not begin with '-'/);
    const many = await call('POST', '/edit/api/save', { rooms: Array.from({ length: 1001 },
      (_, i) => ({ name: `rm_${i}`, text: 'x' })) });
    assert.strictEqual(many.status, 400);
    assert.match(many.body.error, /at most 1000 rooms/);
  } finally {
    editor.server.close();
  }
});

test('a room changed on disk since it was read is not written over, and an unchanged one not written', async () => {
  const rooms = fs.mkdtempSync(path.join(work, 'stale-'));
  fs.cpSync(path.join(SOURCE_DIR, 'assets', 'rooms'), rooms, { recursive: true });
  const { editor, call } = await editorOn(rooms);
  try {
    const file = path.join(rooms, 'rm_castle.room');
    const read = fs.readFileSync(file, 'utf8');
    // Saved unchanged: the file is not even written.
    const before = fs.statSync(file);
    const same = await call('POST', '/edit/api/save',
      { rooms: [{ name: 'rm_castle', text: read, base: read }] });
    assert.strictEqual(same.status, 200);
    assert.deepStrictEqual(same.body.saved, ['rm_castle']);
    assert.strictEqual(fs.statSync(file).mtimeMs, before.mtimeMs);
    assert.strictEqual(fs.statSync(file).ino, before.ino);
    // Two tabs read the castle; the first saves, the second is told and writes nothing.
    const first = await call('POST', '/edit/api/save',
      { rooms: [{ name: 'rm_castle', text: read + '# first\n', base: read }] });
    assert.strictEqual(first.status, 200);
    const second = await call('POST', '/edit/api/save',
      { rooms: [{ name: 'rm_castle', text: read + '# second\n', base: read }] });
    assert.strictEqual(second.status, 409);
    assert.strictEqual(second.body.refused[0].changed, true);
    assert.strictEqual(second.body.refused[0].disk, read + '# first\n');
    assert.strictEqual(fs.readFileSync(file, 'utf8'), read + '# first\n');
    // A change in a text editor is not reverted by a save without edits either.
    fs.writeFileSync(file, read + '# by hand\n');
    const unedited = await call('POST', '/edit/api/save',
      { rooms: [{ name: 'rm_castle', text: read + '# first\n', base: read + '# first\n' }] });
    assert.strictEqual(unedited.status, 409);
    assert.strictEqual(fs.readFileSync(file, 'utf8'), read + '# by hand\n');
    // A new room that someone else made meanwhile is not written over.
    fs.writeFileSync(path.join(rooms, 'rm_new.room'), 'theirs');
    const made = await call('POST', '/edit/api/save', { rooms: [{ name: 'rm_new',
      text: 'room rm_new\nsong townsong\nmap\n...\nend\n', base: null }] });
    assert.strictEqual(made.status, 409);
    assert.strictEqual(fs.readFileSync(path.join(rooms, 'rm_new.room'), 'utf8'), 'theirs');
  } finally {
    editor.server.close();
  }
});

// A disk with room for one more small file: the second room of a save does not fit.
test('a save on a nearly full disk leaves every room as it was', async (t) => {
  const disk = fs.mkdtempSync(path.join(work, 'disk-'));
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=256k', 'tmpfs', disk], { stdio: 'ignore' });
  } catch (error) {
    t.skip('a small disk of its own cannot be mounted here (it needs root)');
    return;
  }
  try {
    const rooms = path.join(disk, 'rooms');
    fs.cpSync(path.join(SOURCE_DIR, 'assets', 'rooms'), rooms, { recursive: true });
    const free = fs.statfsSync(disk);
    fs.writeFileSync(path.join(disk, 'filler'), Buffer.alloc(free.bavail * free.bsize - 4096));
    const before = Object.fromEntries(fs.readdirSync(rooms).map((f) =>
      [f, fs.readFileSync(path.join(rooms, f), 'utf8')]));
    const { editor, call } = await editorOn(rooms);
    try {
      const town = before['rm_town.room'];
      const pathRoom = before['rm_path.room'];
      const saved = await call('POST', '/edit/api/save', { rooms: [
        { name: 'rm_town', text: town + '# a note\n', base: town },
        { name: 'rm_path', text: pathRoom + `# ${'a long note '.repeat(800)}\n`, base: pathRoom },
      ] });
      assert.strictEqual(saved.status, 500, JSON.stringify(saved.body));
      assert.match(saved.body.error, /^nothing was saved: .*ENOSPC/);
      const after = Object.fromEntries(fs.readdirSync(rooms).map((f) =>
        [f, fs.readFileSync(path.join(rooms, f), 'utf8')]));
      assert.deepStrictEqual(after, before, 'every room as it was, and no temporary left');
    } finally {
      editor.server.close();
    }
  } finally {
    execFileSync('umount', [disk]);
  }
});
