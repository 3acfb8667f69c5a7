// The game beside the editor plays the world as saved, with no rebuild by hand: the room
// tool writes the room files of the rooms folder, and the players' first package
// (tarviks-quest.data, whose table of contents is inside tarviks-quest.js) is put together
// again with those rooms in place of the ones the build packed. Every other file of the
// package is the build's, byte for byte. Until it has been made, and whenever it cannot be,
// the built files are served as they are.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFile } = require('child_process');
const { listRooms } = require('./room-folder.js');

const PROGRAM = 'tarviks-quest.js';
const PACKAGE = 'tarviks-quest.data';
// The table of contents Emscripten's packer writes into the program.
const CONTENTS = /loadPackage\((\{"files":\[[^\]]*\],"remote_package_size":\d+[^}]*\})\)/;
const ROOM_FILE = /^\/res\/([A-Za-z0-9_-]{1,64})\.oel$/;

// The room files of the folder's rooms (only its plain room files, copied first) into `out`.
function roomTool(roomgen, roomsDir, work, out) {
  const sources = path.join(work, 'sources');
  fs.mkdirSync(sources);
  fs.mkdirSync(out);
  const names = [];
  for (const room of listRooms(roomsDir).rooms) {
    fs.writeFileSync(path.join(sources, room.name + '.room'), room.text);
    names.push(`./${room.name}.room`);
  }
  return new Promise((resolve) => {
    execFile(roomgen, ['--out', out, ...names], { cwd: sources, timeout: 60000,
      maxBuffer: 16 * 1024 * 1024 },
    (error, stdout, stderr) => resolve(error ? (stderr.trim() || error.message) : ''));
  });
}

// The program and package of the build with `rooms` (name -> .oel bytes) as its rooms.
function repack(program, data, rooms) {
  const found = CONTENTS.exec(program);
  if (!found)
    throw new Error(`${PROGRAM} holds no table of contents this server can read`);
  const contents = JSON.parse(found[1]);
  const parts = [];
  const files = [];
  let size = 0;
  const add = (entry, bytes) => {
    files.push(Object.assign({}, entry, { start: size, end: size + bytes.length }));
    parts.push(bytes);
    size += bytes.length;
  };
  const left = new Map(rooms);
  for (const entry of contents.files) {
    const room = ROOM_FILE.exec(entry.filename);
    if (!room) {
      add(entry, data.subarray(entry.start, entry.end));
    } else if (left.has(room[1])) {
      add(entry, left.get(room[1]));
      left.delete(room[1]);
    }
    // A packed room that is no longer a source is left out.
  }
  for (const [name, bytes] of [...left].sort())
    add({ filename: `/res/${name}.oel` }, bytes);
  const table = JSON.stringify(Object.assign({}, contents, { files, remote_package_size: size }));
  return {
    program: Buffer.from(program.replace(found[0], () => `loadPackage(${table})`)),
    data: Buffer.concat(parts),
  };
}

class SavedWorld {
  // `runDir`: the folder of the server's run its work folders go in.
  constructor({ webBuild, roomsDir, roomgen, runDir }) {
    Object.assign(this, { webBuild, roomsDir, roomgen, runDir });
    this.made = null; // { program, data } once made
  }

  // Makes the program and package of the rooms folder as it is now: '' or why not (the
  // built ones are served then).
  async remake() {
    let work;
    try {
      work = fs.mkdtempSync(path.join(this.runDir, 'world-'));
      const out = path.join(work, 'res');
      const why = await roomTool(this.roomgen, this.roomsDir, work, out);
      if (why)
        throw new Error(why);
      const rooms = new Map(fs.readdirSync(out).filter((f) => f.endsWith('.oel'))
        .map((f) => [f.slice(0, -4), fs.readFileSync(path.join(out, f))]));
      this.made = repack(fs.readFileSync(path.join(this.webBuild, PROGRAM), 'utf8'),
        fs.readFileSync(path.join(this.webBuild, PACKAGE)), rooms);
      return '';
    } catch (error) {
      this.made = null;
      return `the game at / plays the world as it was built (${error.message})`;
    } finally {
      if (work)
        fs.rmSync(work, { recursive: true, force: true });
    }
  }

  // Answers the program's and the package's requests once they are made; false otherwise.
  handle(request, response) {
    if (!this.made || (request.method !== 'GET' && request.method !== 'HEAD'))
      return false;
    const name = new URL(request.url, 'http://x').pathname;
    const body = name === `/${PROGRAM}` ? this.made.program
      : name === `/${PACKAGE}` ? this.made.data : null;
    if (!body)
      return false;
    response.writeHead(200, {
      'Content-Type': name.endsWith('.js') ? 'text/javascript; charset=utf-8'
        : 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
    return true;
  }
}

module.exports = { SavedWorld, repack };
