// The rooms folder as the editor's server sees it. Only regular files named as rooms and
// no larger than a room may be are read, each as UTF-8 text without a byte 0; every other
// entry is left alone and named with why. A save writes every temporary first and renames
// only once all are written, so it is all or nothing; what an interrupted save left is
// removed when the server starts. Nothing outside the folder is touched.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// The loader's limits: names of 64 characters, room files of 4 MB. A name may not begin
// with '-', which a program would take for an option.
const ROOM_NAME = /^[A-Za-z0-9_][A-Za-z0-9_-]{0,63}$/;
const MAX_ROOM_BYTES = 4 * 1024 * 1024;
// Far more than any world has; a folder with more is not read further.
const MAX_ROOMS = 4096;
const LEFTOVER = /^\.[A-Za-z0-9_-]{1,64}\.room\.\d+-[0-9a-f]{12}\.tmp$/;

const utf8 = new TextDecoder('utf-8', { fatal: true });

// Why a room of this name cannot be written, in the author's words; '' when it can.
function nameRefused(name) {
  if (typeof name !== 'string' || name === '')
    return 'a room needs a name';
  if (name.startsWith('-'))
    return `'${name}': a room name may not begin with '-'`;
  if (!ROOM_NAME.test(name))
    return `'${name}' is not a room name the room tool accepts (letters, digits, _ and -, ` +
      '64 at most)';
  return '';
}

// The text of the room file `name`, null when there is none, or { why } when the entry
// is there but is no room file to read.
function readRoom(roomsDir, name) {
  const file = path.join(roomsDir, name + '.room');
  let info;
  try {
    info = fs.lstatSync(file);
  } catch (error) {
    return error.code === 'ENOENT' ? null : { why: `cannot be read (${error.code})` };
  }
  if (info.isSymbolicLink())
    return { why: 'is a link, not a room file' };
  if (!info.isFile())
    return { why: 'is not a plain file' };
  if (info.size > MAX_ROOM_BYTES)
    return { why: 'is larger than a room may be (4 MB)' };
  let bytes;
  try {
    bytes = fs.readFileSync(file);
  } catch (error) {
    return { why: `cannot be read (${error.code})` };
  }
  if (bytes.includes(0))
    return { why: 'holds a byte 0, so it is not a text' };
  try {
    return utf8.decode(bytes);
  } catch (error) {
    return { why: 'is not UTF-8 text' };
  }
}

// Every room of the folder, by name: { rooms: [{ name, text }], refused: [{ entry, why }] }.
function listRooms(roomsDir) {
  const rooms = [];
  const refused = [];
  const entries = fs.readdirSync(roomsDir).filter((f) => f.endsWith('.room')).sort();
  for (const entry of entries) {
    const name = entry.slice(0, -5);
    const badName = nameRefused(name);
    if (badName) {
      refused.push({ entry, why: badName });
      continue;
    }
    if (rooms.length === MAX_ROOMS) {
      refused.push({ entry, why: `more than ${MAX_ROOMS} rooms: not read` });
      continue;
    }
    const text = readRoom(roomsDir, name);
    if (text === null)
      continue;
    if (typeof text === 'object')
      refused.push({ entry, why: `${entry} ${text.why}` });
    else
      rooms.push({ name, text });
  }
  return { rooms, refused };
}

function temporaryOf(roomsDir, name) {
  return path.join(roomsDir,
    `.${name}.room.${process.pid}-${crypto.randomBytes(6).toString('hex')}.tmp`);
}

// Writes every room and removes every name in `remove`, or, when any write fails, leaves
// every file as it was. Throws with the reason then.
function writeRooms(roomsDir, rooms, remove = []) {
  const written = [];
  try {
    for (const room of rooms) {
      const temp = temporaryOf(roomsDir, room.name);
      written.push({ temp, target: path.join(roomsDir, room.name + '.room') });
      const fd = fs.openSync(temp, 'wx', 0o644);
      try {
        fs.writeSync(fd, room.text);
        fs.fsyncSync(fd);
      } finally {
        fs.closeSync(fd);
      }
    }
  } catch (error) {
    for (const { temp } of written)
      fs.rmSync(temp, { force: true });
    throw error;
  }
  for (const { temp, target } of written)
    fs.renameSync(temp, target);
  for (const name of remove)
    fs.rmSync(path.join(roomsDir, name + '.room'), { force: true });
}

// Removes the temporaries an interrupted save left: regular files of that pattern only.
function removeLeftovers(roomsDir) {
  const removed = [];
  for (const entry of fs.readdirSync(roomsDir)) {
    if (!LEFTOVER.test(entry))
      continue;
    const file = path.join(roomsDir, entry);
    if (fs.lstatSync(file).isFile()) {
      fs.rmSync(file);
      removed.push(entry);
    }
  }
  return removed;
}

module.exports = { MAX_ROOM_BYTES, listRooms, nameRefused, readRoom, removeLeftovers, writeRooms };
