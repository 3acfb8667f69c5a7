// Opening the rooms from the local server and saving the changed ones back through it;
// every request carries the token the server put into this page.
import { view, say } from './view.js';
import { doc } from './document.js';
import { roomErrors } from './checks-view.js';
import { listRooms } from './rooms-view.js';
import { ask } from './ask.js';

let token = document.querySelector('meta[name="tq-edit-token"]').content;

// A request to the server. A server started again since the page was made has a token of
// its own: the page reads it from the server's page and asks once more, with no reload
// (and no edit lost).
async function request(url, options = {}) {
  const send = () => fetch(url, Object.assign({}, options,
    { headers: Object.assign({ 'X-Tq-Token': token }, options.headers || {}) }));
  let response = await send();
  if (response.status === 403) {
    const page = await fetch('./', { cache: 'no-store' }).then((r) => r.text(), () => '');
    const fresh = new DOMParser().parseFromString(page, 'text/html')
      .querySelector('meta[name="tq-edit-token"]');
    if (fresh && fresh.content && fresh.content !== token) {
      token = fresh.content;
      response = await send();
    }
  }
  return { ok: response.ok, status: response.status, body: await response.json() };
}

// The rooms as on disk and the name of their world, or null when the server cannot give
// them (the status says why). `refused`: the entries of the folder that are no room file,
// each with why.
export async function fetchRooms() {
  const { ok, body } = await request('api/rooms');
  if (!ok) {
    say(`Cannot read the rooms: ${body.error}`);
    return null;
  }
  return { rooms: body.rooms, world: String(body.world || ''),
    refused: Array.isArray(body.refused) ? body.refused : [] };
}

function notSaved(refused) {
  return refused.join('; ');
}

// Writes every room that is sound (the open one and every changed one); a room with a
// fault that would break the game stays unsaved, and says why, without holding the others
// back. The server asks the room tool again before it writes anything.
export async function save() {
  const wanted = doc.names().filter((n) => n === view.room || doc.changed(n));
  // A room with a fault that breaks the game is not saved; what only looks imperfect is
  // the author's to keep. The server asks the room tool again before writing.
  const refused = [];
  const rooms = [];
  for (const name of wanted) {
    const errors = roomErrors(name);
    if (errors.length > 0)
      refused.push(`${name} would break the game: ${errors[0].message}`);
    else
      rooms.push({ name, text: doc.text(name), base: doc.onDisk(name) });
  }
  if (rooms.length === 0) {
    say(`Not saved: ${notSaved(refused)}`);
    return false;
  }
  say('Saving...');
  let body;
  let ok;
  try {
    ({ ok, body } = await request('api/save', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(removing(rooms)),
    }));
  } catch (error) {
    say(`Not saved: the editor's server did not answer (${error.message}); your changes are ` +
      'still here');
    return false;
  }
  const stale = [];
  for (const r of Array.isArray(body.refused) ? body.refused : []) {
    refused.push(`${r.name}: ${r.error}`);
    if (r.changed)
      stale.push(r);
  }
  if (!ok || !Array.isArray(body.saved) || body.saved.length === 0) {
    say(`Not saved: ${refused.length > 0 ? notSaved(refused) : body.error}`);
    return settle(stale);
  }
  doc.markSaved(rooms.filter((r) => body.saved.includes(r.name)));
  doc.markRemoved(body.removed || []);
  listRooms();
  say(`Saved ${body.saved.map((n) => n + '.room').join(', ')}.` +
    removedNote(body.removed) +
    (refused.length > 0 ? ` Not saved: ${notSaved(refused)}` : '') +
    (body.game ? ` Note: ${body.game}.` : ''));
  await settle(stale);
  return true;
}

// Each room changed on disk since the editor read it, the author's to choose: theirs (the
// disk's text replaces the editor's), mine (written over it at the next save), or both
// shown first. Nothing is written over another's change without that choice.
async function settle(stale) {
  for (const room of stale) {
    let choice = '';
    const choices = [{ value: 'mine', label: 'Keep mine' }, { value: 'theirs', label: 'Keep theirs' }];
    const question = `${room.name}.room was changed on disk since the editor read it.`;
    choice = await ask(question, choices.concat([{ value: 'both', label: 'Show both' }]));
    if (choice === 'both') {
      const disk = room.disk === null ? '(the file is gone)' : room.disk;
      choice = await ask(`${question}\n\nOn disk:\n${disk}\n\nIn the editor:\n` +
        `${doc.text(room.name)}`, choices);
    }
    if (choice === 'mine') {
      doc.readAgain(room.name, room.disk);
      listRooms();
      say(`${room.name}: your text will be written over the disk's at the next save.`);
    } else if (choice === 'theirs') {
      const why = room.disk === null ? 'the file is gone from the disk'
        : doc.takeDisk(room.name, room.disk);
      say(why ? `${room.name}: cannot take the disk's text: ${why}`
        : `${room.name}: the disk's text is in the editor now.`);
    }
  }
  return false;
}

// The save's body: the rooms to write and, when a room was renamed or deleted, the files
// to remove.
function removing(rooms) {
  const gone = doc.gone();
  return gone.length > 0 ? { rooms, remove: gone } : { rooms };
}

function removedNote(removed) {
  return removed && removed.length > 0
    ? ` Removed ${removed.map((n) => n + '.room').join(', ')}.` : '';
}
