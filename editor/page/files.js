// Opening the rooms from the local server and saving the changed ones back through it;
// every request carries the token the server put into this page.
import { view, say } from './view.js';
import { doc } from './document.js';
import { refusedByRoomTool } from './checks-view.js';
import { listRooms } from './rooms-view.js';

const token = document.querySelector('meta[name="tq-edit-token"]').content;

// The rooms as on disk, or null when the server cannot give them (the status says why).
export async function fetchRooms() {
  const response = await fetch('api/rooms', { headers: { 'X-Tq-Token': token } });
  if (!response.ok) {
    say(`Cannot read the rooms: ${(await response.json()).error}`);
    return null;
  }
  return (await response.json()).rooms;
}

export async function save() {
  const rooms = doc.names().filter((n) => n === view.room || doc.changed(n))
    .map((name) => ({ name, text: doc.text(name) }));
  // The room tool would refuse these; the server asks it again before writing.
  const refused = refusedByRoomTool();
  if (refused.length > 0) {
    say(`Not saved: the room tool refuses ${refused[0].room}: ${refused[0].message}`);
    return false;
  }
  say('Saving...');
  const response = await fetch('api/save', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Tq-Token': token },
    body: JSON.stringify(removing(rooms)),
  });
  const body = await response.json();
  if (!response.ok) {
    say(`Not saved: ${body.error}`);
    return false;
  }
  doc.markSaved(rooms);
  doc.markRemoved(body.removed || []);
  listRooms();
  say(`Saved ${body.saved.map((n) => n + '.room').join(', ')}.` + removedNote(body.removed));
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
