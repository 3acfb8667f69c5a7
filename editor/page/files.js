// Opening the rooms from the local server and saving the changed ones back through it;
// every request carries the token the server put into this page.
import { view, say } from './view.js';
import { doc } from './document.js';
import { roomErrors } from './checks-view.js';
import { listRooms } from './rooms-view.js';

const token = document.querySelector('meta[name="tq-edit-token"]').content;

// The rooms as on disk and the name of their world, or null when the server cannot give
// them (the status says why).
export async function fetchRooms() {
  const response = await fetch('api/rooms', { headers: { 'X-Tq-Token': token } });
  if (!response.ok) {
    say(`Cannot read the rooms: ${(await response.json()).error}`);
    return null;
  }
  const body = await response.json();
  return { rooms: body.rooms, world: String(body.world || '') };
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
      rooms.push({ name, text: doc.text(name) });
  }
  if (rooms.length === 0) {
    say(`Not saved: ${notSaved(refused)}`);
    return false;
  }
  say('Saving...');
  let body;
  let ok;
  try {
    const response = await fetch('api/save', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Tq-Token': token },
      body: JSON.stringify(removing(rooms)),
    });
    ok = response.ok;
    body = await response.json();
  } catch (error) {
    say(`Not saved: the editor's server did not answer (${error.message}); your changes are ` +
      'still here');
    return false;
  }
  for (const r of Array.isArray(body.refused) ? body.refused : [])
    refused.push(`${r.name}: ${r.error}`);
  if (!ok || !Array.isArray(body.saved) || body.saved.length === 0) {
    say(`Not saved: ${refused.length > 0 ? notSaved(refused) : body.error}`);
    return false;
  }
  doc.markSaved(rooms.filter((r) => body.saved.includes(r.name)));
  doc.markRemoved(body.removed || []);
  listRooms();
  say(`Saved ${body.saved.map((n) => n + '.room').join(', ')}.` +
    removedNote(body.removed) +
    (refused.length > 0 ? ` Not saved: ${notSaved(refused)}` : '') +
    (body.game ? ` Note: ${body.game}.` : ''));
  return true;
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
