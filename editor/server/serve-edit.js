#!/usr/bin/env node
// The room editor's server, on 127.0.0.1 only: the web build's files (the game at /, the
// editor at /edit/) and the editor's two requests, the room sources to open and saving
// them back into the rooms folder.
//   node editor/server/serve-edit.js [WEB_BUILD] [PORT] [ROOMS_DIR] [ROOMGEN]
// (defaults: build-web, 8000 or a free port when that is busy, assets/rooms,
// build/tools/roomgen/tarvik-roomgen; an empty PORT is the default)
//
// Saving writes files, so only the editor page itself may ask: every request to the API
// carries the token this run put into the editor's page (a page of another site cannot
// read it), comes from this server's own origin and names this server as its host (so a
// name that resolves here cannot stand in for it). A save names rooms the room tool
// accepts (letters, digits, _ and -), is checked by the room tool over the whole world as
// the build checks it, and replaces each file atomically (a temporary file, then rename).
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');
const { serve, listenOnChosenPort } = require('../../scripts/serve-web.js');
const { SavedWorld } = require('./saved-world.js');
const { MAX_ROOM_BYTES, listRooms, nameRefused, readRoom, removeLeftovers, writeRooms } =
  require('./room-folder.js');

const SOURCE_DIR = path.resolve(__dirname, '..', '..');
const TOKEN_PLACEHOLDER = 'TQ_EDIT_TOKEN';
const MAX_BODY_BYTES = 64 * 1024 * 1024;
// More rooms than any author saves at once.
const MAX_ROOMS_PER_SAVE = 1000;

function answer(response, status, body) {
  const data = Buffer.from(JSON.stringify(body));
  response.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': data.length,
    'Cache-Control': 'no-store',
  });
  response.end(data);
}

function sameToken(given, token) {
  const a = Buffer.from(String(given || ''));
  const b = Buffer.from(token);
  return a.length === b.length && crypto.timingSafeEqual(a, b);
}

// The room tool over every room of the folder with the posted ones in their place and
// the removed ones gone, in a folder of its own: what breaks the game is refused, as the
// build refuses it; a phrase that only wraps imperfectly is the author's to keep (the
// build's own world has none).
// The files are named from the folder they are in ("./-x.room" is no option), and the
// check works in a folder of the server's own run.
function checkWithRoomTool(roomgen, roomsDir, runDir, rooms, remove = []) {
  return new Promise((resolve) => {
    if (!fs.existsSync(roomgen)) {
      resolve(`the room tool is not built (${roomgen}), so nothing can be checked or saved`);
      return;
    }
    let work;
    const done = (why) => {
      if (work)
        fs.rmSync(work, { recursive: true, force: true });
      resolve(why);
    };
    try {
      work = fs.mkdtempSync(path.join(runDir, 'check-'));
      const posted = new Set(rooms.map((r) => r.name));
      for (const room of listRooms(roomsDir).rooms)
        if (!remove.includes(room.name) && !posted.has(room.name))
          fs.writeFileSync(path.join(work, room.name + '.room'), room.text);
      for (const room of rooms)
        fs.writeFileSync(path.join(work, room.name + '.room'), room.text);
    } catch (error) {
      done(`cannot prepare the check: ${error.message}`);
      return;
    }
    const files = fs.readdirSync(work).sort().map((f) => `./${f}`);
    execFile(roomgen, ['--check-fit', '--check-links', ...files],
      { cwd: work, timeout: 60000, maxBuffer: 16 * 1024 * 1024 }, (error, stdout, stderr) => {
        done(error ? (stderr.trim().replace(/^\.\//gm, '') || error.message) : null);
      });
  });
}

// The rooms of `rooms` that the room tool's report names (its lines begin "<room>.room:").
function namedIn(report, rooms) {
  const lines = report.split('\n');
  return rooms.map((room) => ({
    room, lines: lines.filter((line) => line.startsWith(room.name + '.room:')),
  })).filter((entry) => entry.lines.length > 0);
}

// Which of the posted rooms can be saved: the room tool checks the world with all of them
// in place; each room its report names is left out with its reason and the rest are
// checked again, until they pass or none is left. So one room's fault never keeps another
// back, and no room is written that the build would refuse.
async function soundRooms(roomgen, roomsDir, runDir, rooms) {
  let left = rooms.slice();
  const refused = [];
  while (left.length > 0) {
    const why = await checkWithRoomTool(roomgen, roomsDir, runDir, left);
    if (!why)
      return { accepted: left, refused, first: refused.length > 0 ? refused[0].error : null };
    const named = namedIn(why, left);
    if (named.length === 0) {
      // Nothing posted is to blame (the tool is missing, a file on disk is broken): the
      // world cannot be checked, so nothing is written.
      for (const room of left)
        refused.push({ name: room.name, error: why });
      return { accepted: [], refused, first: why };
    }
    for (const entry of named)
      refused.push({ name: entry.room.name, error: entry.lines.join('\n') });
    left = left.filter((room) => !named.some((entry) => entry.room === room));
    if (left.length === 0)
      return { accepted: [], refused, first: why };
  }
  return { accepted: [], refused, first: null };
}

// The posted rooms and the removals checked as one: all of them, or none.
async function wholeSave(roomgen, roomsDir, runDir, rooms, remove) {
  const why = await checkWithRoomTool(roomgen, roomsDir, runDir, rooms, remove);
  if (!why)
    return { accepted: rooms, refused: [], first: null };
  return { accepted: [], refused: rooms.map((room) => ({ name: room.name, error: why })), first: why };
}

// Why a save's body cannot be saved; null when every room in it is well formed.
function refuseRooms(body) {
  if (!body || !Array.isArray(body.rooms) || body.rooms.length === 0)
    return 'expected {"rooms": [{"name": ..., "text": ...}]}';
  if (body.rooms.length > MAX_ROOMS_PER_SAVE)
    return `a save holds at most ${MAX_ROOMS_PER_SAVE} rooms`;
  const names = new Set();
  for (const room of body.rooms) {
    if (!room || typeof room.name !== 'string' || typeof room.text !== 'string')
      return 'every room needs a name and a text';
    if (room.base !== undefined && room.base !== null && typeof room.base !== 'string')
      return `${room.name}: what it was read as must be a text, or null for a new room`;
    const badName = nameRefused(room.name);
    if (badName)
      return badName;
    if (names.has(room.name))
      return `${room.name} is named twice`;
    names.add(room.name);
    if (Buffer.byteLength(room.text) > MAX_ROOM_BYTES)
      return `${room.name} is larger than a room may be`;
  }
  return null;
}

// Why a save's "remove" list (rooms renamed or deleted) cannot be acted on; null when
// every name in it is a room file of the folder that the save does not also write.
function refuseRemovals(roomsDir, body) {
  if (body.remove === undefined)
    return null;
  if (!Array.isArray(body.remove))
    return 'expected "remove": [room names]';
  const writing = new Set(body.rooms.map((r) => r.name));
  for (const name of body.remove) {
    const badName = nameRefused(name);
    if (badName)
      return badName;
    if (writing.has(name))
      return `${name} cannot be both saved and removed`;
    if (typeof readRoom(roomsDir, name) !== 'string')
      return `there is no ${name}.room to remove`;
  }
  return null;
}

// The posted rooms whose file changed on disk since the page read it (the page says what
// it read each as: `base`, null for a room it made), with the file as it is now; a save
// never writes over another's change without the author's choice.
function staleRooms(roomsDir, rooms) {
  const stale = [];
  for (const room of rooms) {
    if (room.base === undefined)
      continue;
    const disk = readRoom(roomsDir, room.name);
    const now = typeof disk === 'string' ? disk : null;
    if (now !== room.base)
      stale.push({ name: room.name, error: `${room.name}.room was changed on disk since the ` +
        'editor read it', changed: true, disk: now });
  }
  return stale;
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return error.code === 'EPERM';
  }
}

// The work folders of editor servers that are no longer running.
function removeDeadRuns() {
  for (const entry of fs.readdirSync(os.tmpdir())) {
    const run = /^tq-edit-run-(\d+)-/.exec(entry);
    if (run && Number(run[1]) !== process.pid && !alive(Number(run[1])))
      fs.rmSync(path.join(os.tmpdir(), entry), { recursive: true, force: true });
  }
}

// The editor's routes for serve()'s `before`. Returns the handler; its token is handler.token.
function editorRoutes({ webBuild, roomsDir, roomgen, token = crypto.randomBytes(24).toString('hex') }) {
  let saving = Promise.resolve();
  // Every work folder of this run lives in one, gone when the server ends; those of runs
  // that ended without a word (killed) go when the next one starts.
  removeDeadRuns();
  const runDir = fs.mkdtempSync(path.join(os.tmpdir(), `tq-edit-run-${process.pid}-`));
  process.once('exit', () => fs.rmSync(runDir, { recursive: true, force: true }));
  const world = new SavedWorld({ webBuild, roomsDir, roomgen, runDir });

  const handler = (request, response) => {
    // The game at / plays the rooms as saved.
    if (world.handle(request, response))
      return true;
    const url = new URL(request.url, 'http://x');
    const page = url.pathname === '/edit/' || url.pathname === '/edit/index.html';
    const api = url.pathname.startsWith('/edit/api/');
    if (!page && !api)
      return false;
    const port = request.socket.localPort;
    const hosts = [`127.0.0.1:${port}`, `localhost:${port}`];
    if (!hosts.includes(request.headers.host)) {
      answer(response, 403, { error: 'this server answers only as 127.0.0.1 or localhost' });
      return true;
    }
    if (page) {
      fs.readFile(path.join(webBuild, 'edit', 'index.html'), 'utf8', (error, html) => {
        if (error) {
          response.writeHead(404).end();
          return;
        }
        const data = Buffer.from(html.replace(TOKEN_PLACEHOLDER, token));
        response.writeHead(200, {
          'Content-Type': 'text/html; charset=utf-8',
          'Content-Length': data.length,
          'Cache-Control': 'no-store',
          // Not to be shown inside another site's frame, where it could be clicked on.
          'X-Frame-Options': 'DENY',
        });
        response.end(request.method === 'HEAD' ? undefined : data);
      });
      return true;
    }
    const origin = request.headers.origin;
    if (request.method !== 'GET' && origin === undefined) {
      answer(response, 403, { error: 'no origin' });
      return true;
    }
    if (origin !== undefined && !hosts.map((h) => `http://${h}`).includes(origin)) {
      answer(response, 403, { error: 'another origin' });
      return true;
    }
    if (!sameToken(request.headers['x-tq-token'], token)) {
      answer(response, 403, { error: 'no token or a wrong one' });
      return true;
    }
    if (url.pathname === '/edit/api/rooms' && request.method === 'GET') {
      try {
        const { rooms, refused } = listRooms(roomsDir);
        // The page keeps unsaved work in the browser under this name.
        answer(response, 200, { rooms, refused, world: roomsDir });
      } catch (error) {
        answer(response, 500, { error: error.message });
      }
      return true;
    }
    if (url.pathname === '/edit/api/save' && request.method === 'POST') {
      const chunks = [];
      let size = 0;
      request.on('data', (chunk) => {
        size += chunk.length;
        if (size > MAX_BODY_BYTES) {
          answer(response, 413, { error: 'too large' });
          request.destroy();
          return;
        }
        chunks.push(chunk);
      });
      request.on('end', () => {
        if (size > MAX_BODY_BYTES)
          return;
        let body;
        try {
          body = JSON.parse(Buffer.concat(chunks).toString('utf8'));
        } catch (error) {
          answer(response, 400, { error: 'not JSON' });
          return;
        }
        const refused = refuseRooms(body) || refuseRemovals(roomsDir, body);
        if (refused) {
          answer(response, 400, { error: refused });
          return;
        }
        // One save at a time: each is checked against the files the last one left.
        saving = saving.then(async () => {
          const remove = body.remove || [];
          const stale = staleRooms(roomsDir, body.rooms);
          const fresh = body.rooms.filter((room) => !stale.some((s) => s.name === room.name));
          // A save that removes rooms (a rename, a delete) is one change of the world: all
          // of it or none, so that no room goes while what replaces it is refused.
          const whole = remove.length > 0;
          const checked = fresh.length === 0 || (whole && stale.length > 0)
            ? { accepted: [], refused: [], first: null }
            : whole ? await wholeSave(roomgen, roomsDir, runDir, fresh, remove)
              : await soundRooms(roomgen, roomsDir, runDir, fresh);
          const { accepted } = checked;
          const refused = stale.concat(checked.refused);
          if (accepted.length === 0) {
            answer(response, stale.length > 0 ? 409 : 422,
              { error: checked.first || (refused[0] && refused[0].error), refused });
            return;
          }
          // A room that is on disk as it is posted is saved already: nothing is written.
          const changed = accepted.filter((room) => readRoom(roomsDir, room.name) !== room.text);
          try {
            writeRooms(roomsDir, changed, remove);
          } catch (error) {
            answer(response, 500, { error: `nothing was saved: ${error.message}`, saved: [],
              refused });
            return;
          }
          const saved = accepted.map((room) => room.name);
          const game = await world.remake();
          const done = { saved, refused, game };
          if (remove.length > 0)
            done.removed = remove;
          answer(response, 200, done);
        }).catch((error) => {
          // A full or missing temporary folder, say: this save fails in words, the next
          // one is tried afresh.
          if (!response.headersSent)
            answer(response, 500, { error: `the save could not be checked: ${error.message}` });
        });
      });
      return true;
    }
    answer(response, 404, { error: 'no such request' });
    return true;
  };
  handler.token = token;
  handler.world = world;
  return handler;
}

// Resolves with { server, token, url }.
async function serveEditor({ webBuild, port, roomsDir, roomgen }) {
  const routes = editorRoutes({ webBuild: path.resolve(webBuild), roomsDir: path.resolve(roomsDir),
    roomgen: path.resolve(roomgen) });
  for (const entry of removeLeftovers(path.resolve(roomsDir)))
    console.warn(`Removed ${entry}, left by a save that was cut short`);
  // The rooms folder may hold saves the last build did not pack.
  const game = await routes.world.remake();
  if (game)
    console.warn(`Note: ${game}`);
  const server = await serve(webBuild, port, routes);
  return { server, token: routes.token, url: `http://127.0.0.1:${server.address().port}/edit/` };
}

module.exports = { editorRoutes, serveEditor };

if (require.main === module) {
  const webBuild = process.argv[2] || path.join(SOURCE_DIR, 'build-web');
  const roomsDir = process.argv[4] || path.join(SOURCE_DIR, 'assets', 'rooms');
  const roomgen = process.argv[5] || path.join(SOURCE_DIR, 'build', 'tools', 'roomgen', 'tarvik-roomgen');
  let url;
  listenOnChosenPort(process.argv[3], async (port) => {
    const editor = await serveEditor({ webBuild, port, roomsDir, roomgen });
    url = editor.url;
    return editor.server;
  }).then(
    () => {
      console.log(`The room editor is on ${url} (the game on /; Ctrl+C stops)`);
      console.log(`Saving writes ${path.resolve(roomsDir)}/<room>.room`);
    },
    (error) => {
      console.error(`Cannot serve on 127.0.0.1: ${error.message}`);
      process.exit(1);
    });
}
