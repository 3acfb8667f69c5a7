// The room editor's server without a browser: it writes a room only for its own page (the
// token, the origin, the host), only into the rooms folder under a name the room tool
// accepts, only what the real room tool accepts over the whole world, and atomically.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serveEditor } = require('../../editor/server/serve-edit.js');

const SOURCE_DIR = path.resolve(__dirname, '..', '..');
const NATIVE_BUILD = process.env.TQ_NATIVE_BUILD || path.join(SOURCE_DIR, 'build');
const ROOMGEN = path.join(NATIVE_BUILD, 'tools', 'roomgen', 'tarvik-roomgen');

let work;
let roomsDir;
let editor;
let port;

function snapshot() {
  const files = {};
  for (const f of fs.readdirSync(roomsDir).sort())
    files[f] = fs.readFileSync(path.join(roomsDir, f), 'utf8');
  return files;
}

function request({ method = 'GET', urlPath, headers = {}, body }) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : Buffer.from(body);
    const req = http.request({
      host: '127.0.0.1', port, method, path: urlPath,
      headers: Object.assign(data ? { 'Content-Length': data.length } : {}, headers),
    }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode,
        text: Buffer.concat(chunks).toString('utf8') }));
    });
    req.on('error', reject);
    req.end(data);
  });
}

function own() {
  return { 'X-Tq-Token': editor.token, Origin: `http://127.0.0.1:${port}` };
}

function save(rooms, headers = own()) {
  return request({ method: 'POST', urlPath: '/edit/api/save',
    headers: Object.assign({ 'Content-Type': 'application/json' }, headers),
    body: JSON.stringify({ rooms }) });
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-edit-server-'));
  roomsDir = path.join(work, 'rooms');
  fs.cpSync(path.join(SOURCE_DIR, 'assets', 'rooms'), roomsDir, { recursive: true });
  const webBuild = path.join(work, 'web');
  fs.mkdirSync(path.join(webBuild, 'edit'), { recursive: true });
  fs.writeFileSync(path.join(webBuild, 'edit', 'index.html'),
    '<meta name="tq-edit-token" content="TQ_EDIT_TOKEN">');
  editor = await serveEditor({ webBuild, port: 0, roomsDir, roomgen: ROOMGEN });
  port = editor.server.address().port;
});

after(() => {
  editor.server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test('the page carries this run\'s token, which opens the rooms', async () => {
  const page = await request({ urlPath: '/edit/', headers: { Host: `127.0.0.1:${port}` } });
  assert.strictEqual(page.status, 200);
  assert.ok(page.text.includes(`content="${editor.token}"`), page.text);
  assert.ok(editor.token.length >= 32);
  const rooms = await request({ urlPath: '/edit/api/rooms', headers: own() });
  assert.strictEqual(rooms.status, 200);
  const names = JSON.parse(rooms.text).rooms.map((r) => r.name);
  assert.strictEqual(names.length, 9);
  assert.ok(names.includes('rm_town'));
});

test('refuses requests that are not the editor page\'s, and writes nothing', async () => {
  const castle = fs.readFileSync(path.join(roomsDir, 'rm_castle.room'), 'utf8');
  const rooms = [{ name: 'rm_castle', text: castle.replace('#I===.', '#I====') }];
  const before = snapshot();
  const cases = [
    ['no token', { Origin: `http://127.0.0.1:${port}` }],
    ['a wrong token', { Origin: `http://127.0.0.1:${port}`, 'X-Tq-Token': 'x'.repeat(48) }],
    ['another origin', { 'X-Tq-Token': editor.token, Origin: 'http://evil.example' }],
    ['another port', { 'X-Tq-Token': editor.token, Origin: `http://127.0.0.1:${port + 1}` }],
    ['no origin', { 'X-Tq-Token': editor.token }],
    ['another host', Object.assign(own(), { Host: `evil.example:${port}` })],
  ];
  for (const [what, headers] of cases) {
    const response = await save(rooms, headers);
    assert.strictEqual(response.status, 403, what);
  }
  const reading = await request({ urlPath: '/edit/api/rooms' });
  assert.strictEqual(reading.status, 403, 'reading without the token');
  assert.deepStrictEqual(snapshot(), before);
});

test('refuses names outside the rooms folder or that the room tool refuses', async () => {
  const before = snapshot();
  const text = fs.readFileSync(path.join(roomsDir, 'rm_castle.room'), 'utf8');
  for (const name of ['../rm_castle', '..', 'sub/rm_castle', '/tmp/rm_castle', 'rm castle',
    'rm_castle.room', '', 'x'.repeat(65), '%2e%2e']) {
    const response = await save([{ name, text }]);
    assert.strictEqual(response.status, 400, `name ${JSON.stringify(name)}`);
  }
  assert.strictEqual((await save([{ name: 'rm_castle' }])).status, 400, 'no text');
  assert.strictEqual((await request({ method: 'POST', urlPath: '/edit/api/save',
    headers: own(), body: '{"rooms": [' })).status, 400, 'not JSON');
  assert.deepStrictEqual(snapshot(), before);
});

test('refuses sources the room tool refuses, saying why', async () => {
  const before = snapshot();
  const castle = fs.readFileSync(path.join(roomsDir, 'rm_castle.room'), 'utf8');
  const cases = [
    ['a broken line', castle.replace('talker guy 4 9', 'talker dragon 4 9'),
      /rm_castle\.room:\d+: unknown talker type 'dragon'/],
    ['a door without a partner', castle + '\ndoor lost 6 6 1x1 -> rm_town nowhere\n',
      /rm_castle\.room:\d+: door 'lost' leads to 'nowhere'/],
    ['a phrase with a character the font lacks', castle.replace('say KING: STILL SAD.', 'say KING: STILL SAD#'),
      /rm_castle\.room:\d+: character '#' is not in the font/],
    ['a phrase past the text box', castle.replace('say KING: STILL SAD.', `say ${'A'.repeat(121)}`),
      /rm_castle\.room:\d+: phrase needs 13 lines, the text box has 12/],
    ['a room named for another file', castle.replace('room rm_castle', 'room rm_town'),
      /room is named 'rm_town'/],
  ];
  for (const [what, text, why] of cases) {
    const response = await save([{ name: 'rm_castle', text }]);
    assert.strictEqual(response.status, 422, what);
    assert.match(JSON.parse(response.text).error, why, what);
  }
  assert.deepStrictEqual(snapshot(), before);
});

test('saves the sound rooms of a save and names each one it leaves out', async () => {
  const castleFile = path.join(roomsDir, 'rm_castle.room');
  const pathFile = path.join(roomsDir, 'rm_path.room');
  const castle = fs.readFileSync(castleFile, 'utf8');
  const pathRoom = fs.readFileSync(pathFile, 'utf8');
  const broken = castle.replace('talker guy 4 9', 'talker dragon 4 9');
  const changed = pathRoom.replace(/\n$/, '\n# a note\n');
  const response = await save([{ name: 'rm_castle', text: broken },
    { name: 'rm_path', text: changed }]);
  assert.strictEqual(response.status, 200, response.text);
  const body = JSON.parse(response.text);
  assert.deepStrictEqual(body.saved, ['rm_path']);
  assert.deepStrictEqual(body.refused.map((r) => r.name), ['rm_castle']);
  assert.match(body.refused[0].error, /^rm_castle\.room:\d+: unknown talker type 'dragon'$/);
  assert.strictEqual(fs.readFileSync(pathFile, 'utf8'), changed);
  assert.strictEqual(fs.readFileSync(castleFile, 'utf8'), castle);
  // A room that leans on a left-out one is left out with it.
  const hut = 'room rm_hut\nsong townsong\nmap\n...\nend\ndoor out 1 0 1x1 -> rm_castle back\n';
  const withDoor = broken.replace('door south 6 11 2x1 -> rm_town north',
    'door south 6 11 2x1 -> rm_town north\ndoor back 6 6 1x1 -> rm_hut out');
  const both = await save([{ name: 'rm_castle', text: withDoor }, { name: 'rm_hut', text: hut }]);
  assert.strictEqual(both.status, 422, both.text);
  assert.deepStrictEqual(JSON.parse(both.text).refused.map((r) => r.name).sort(),
    ['rm_castle', 'rm_hut']);
  assert.strictEqual(fs.existsSync(path.join(roomsDir, 'rm_hut.room')), false);
  fs.writeFileSync(pathFile, pathRoom);
});

// The text box shows such a phrase imperfectly, but the game shows it: the author's to
// keep (the build refuses it, so the game's own world has none).
test('saves a phrase that only wraps imperfectly', async () => {
  const file = path.join(roomsDir, 'rm_castle.room');
  const castle = fs.readFileSync(file, 'utf8');
  for (const phrase of ['KING: UNSTOPPABLY SAD.', 'NORTH: THE KING.']) {
    const text = castle.replace('say KING: STILL SAD.', `say ${phrase}`);
    assert.notStrictEqual(text, castle);
    const response = await save([{ name: 'rm_castle', text }]);
    assert.strictEqual(response.status, 200, `${phrase}: ${response.text}`);
    assert.strictEqual(fs.readFileSync(file, 'utf8'), text);
  }
  assert.strictEqual((await save([{ name: 'rm_castle', text: castle }])).status, 200);
  assert.strictEqual(fs.readFileSync(file, 'utf8'), castle);
});

test('saves what the room tool accepts in place, leaving no temporary file', async () => {
  const file = path.join(roomsDir, 'rm_castle.room');
  const castle = fs.readFileSync(file, 'utf8');
  const changed = castle.replace('#I===.==.===I#', '#I===,==.===I#');
  assert.notStrictEqual(changed, castle);
  const response = await save([{ name: 'rm_castle', text: changed }]);
  assert.strictEqual(response.status, 200, response.text);
  assert.deepStrictEqual(JSON.parse(response.text).saved, ['rm_castle']);
  assert.strictEqual(fs.readFileSync(file, 'utf8'), changed);
  assert.deepStrictEqual(fs.readdirSync(roomsDir).filter((f) => !f.endsWith('.room') ||
    f.startsWith('.')), ['README.md']);
  // Two rooms that need each other are saved together.
  const path2 = castle.replace('door south 6 11 2x1 -> rm_town north',
    'door south 6 11 2x1 -> rm_town north\ndoor back 6 6 1x1 -> rm_hut out');
  const hut = 'room rm_hut\nsong townsong\nmap\n...\nend\ndoor out 1 0 1x1 -> rm_castle back\n';
  const alone = await save([{ name: 'rm_hut', text: hut }]);
  assert.strictEqual(alone.status, 422, 'a room whose partner is not saved with it');
  const both = await save([{ name: 'rm_castle', text: path2 }, { name: 'rm_hut', text: hut }]);
  assert.strictEqual(both.status, 200, both.text);
  assert.strictEqual(fs.readFileSync(path.join(roomsDir, 'rm_hut.room'), 'utf8'), hut);
});

test('the players\' package is put together again with the saved rooms and nothing else changed',
  () => {
    const { repack } = require('../../editor/server/saved-world.js');
    const files = [
      { filename: '/res/Shader.fsh', start: 0, end: 3 },
      { filename: '/res/rm_a.oel', start: 3, end: 5 },
      { filename: '/res/rm_gone.oel', start: 5, end: 6 },
      { filename: '/res/ostrel.png', start: 6, end: 10 },
    ];
    const program = 'var x = 1;loadPackage(' + JSON.stringify({ files, remote_package_size: 10,
      package_uuid: 'u' }) + ');$& $1 stays';
    const data = Buffer.from('FSHaaGPNG!');
    const made = repack(program, data, new Map([['rm_a', Buffer.from('AAAA')],
      ['rm_new', Buffer.from('N')]]));
    assert.strictEqual(made.data.toString(), 'FSHAAAAPNG!N');
    const table = JSON.parse(/loadPackage\((.*)\);/.exec(made.program.toString())[1]);
    assert.deepStrictEqual(table, {
      files: [
        { filename: '/res/Shader.fsh', start: 0, end: 3 },
        { filename: '/res/rm_a.oel', start: 3, end: 7 },
        { filename: '/res/ostrel.png', start: 7, end: 11 },
        { filename: '/res/rm_new.oel', start: 11, end: 12 },
      ],
      remote_package_size: 12,
      package_uuid: 'u',
    });
    assert.ok(made.program.toString().startsWith('var x = 1;loadPackage('));
    assert.ok(made.program.toString().endsWith(');$& $1 stays'));
    assert.throws(() => repack('no table here', data, new Map()), /no table of contents/);
  });

test('removes the files of renamed or deleted rooms, only as the room tool accepts the world without them', async () => {
  const read = (name) => fs.readFileSync(path.join(roomsDir, name + '.room'), 'utf8');
  const post = (body) => request({ method: 'POST', urlPath: '/edit/api/save',
    headers: Object.assign({ 'Content-Type': 'application/json' }, own()),
    body: JSON.stringify(body) });
  const grave = read('rm_grave');
  const pathRoom = read('rm_path');
  const limbo = read('rm_limbo');
  const before = snapshot();
  // Refused, nothing written or removed.
  const cases = [
    ['a name outside the folder', ['../rm_grave'], 400],
    ['a name the room tool refuses', ['rm grave'], 400],
    ['a room not in the folder', ['rm_nothere'], 400],
    ['a room also saved', ['rm_path'], 400],
    ['not a list', 'rm_grave', 400],
    ['a room others still lead to', ['rm_grave'], 422],
  ];
  for (const [what, remove, status] of cases) {
    const response = await post({ rooms: [{ name: 'rm_path', text: pathRoom }], remove });
    assert.strictEqual(response.status, status, `${what}: ${response.text}`);
  }
  assert.deepStrictEqual(snapshot(), before);
  // Renamed: the new file written, the doors that led there following, the old one gone.
  const yard = grave.replace('room rm_grave', 'room rm_yard');
  const response = await post({ rooms: [
    { name: 'rm_yard', text: yard },
    { name: 'rm_path', text: pathRoom.replace('-> rm_grave west', '-> rm_yard west') },
    { name: 'rm_limbo', text: limbo.replace('-> rm_grave trapdoor', '-> rm_yard trapdoor') },
  ], remove: ['rm_grave'] });
  assert.strictEqual(response.status, 200, response.text);
  assert.deepStrictEqual(JSON.parse(response.text).removed, ['rm_grave']);
  assert.ok(!fs.existsSync(path.join(roomsDir, 'rm_grave.room')));
  assert.strictEqual(read('rm_yard'), yard);
});
