// Opening the rooms from the local server and saving the changed ones back through it;
// every request carries the token the server put into this page.
import { view, say } from './view.js';
import { doc } from './document.js';
import { roomErrors } from './checks-view.js';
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
  // A room with a fault that breaks the game is not saved; the server asks the room tool
  // again before writing. What only looks imperfect is the author's to keep.
  const refused = rooms.flatMap((room) => roomErrors(room.name));
  if (refused.length > 0) {
    say(`Not saved: ${refused[0].room} would break the game: ${refused[0].message}`);
    return false;
  }
  say('Saving...');
  const response = await fetch('api/save', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Tq-Token': token },
    body: JSON.stringify({ rooms }),
  });
  const body = await response.json();
  if (!response.ok) {
    say(`Not saved: ${body.error}`);
    return false;
  }
  doc.markSaved(rooms);
  listRooms();
  say(`Saved ${body.saved.map((n) => n + '.room').join(', ')}.`);
  return true;
}
