// The list of rooms (a star marks one changed since it was saved), opening one, and the
// dialog that makes a new room joined to the open one.
import { $, view } from './view.js';
import { doc } from './document.js';
import { drawMap } from './map-view.js';
import { showEntity } from './entity-form.js';

export function listRooms() {
  const list = $('rooms');
  list.textContent = '';
  for (const name of doc.names()) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name + (doc.changed(name) ? ' *' : '');
    button.dataset.room = name;
    button.className = name === view.room ? 'open' : '';
    button.addEventListener('click', () => openRoom(name));
    item.appendChild(button);
    list.appendChild(item);
  }
  const destination = $('e-dest-room');
  const chosen = destination.value;
  destination.textContent = '';
  for (const name of doc.names())
    destination.add(new Option(name, name));
  destination.value = chosen;
}

export function openRoom(name) {
  view.room = name;
  view.entity = -1;
  view.selected = { col: 0, row: 0 };
  view.model = doc.room(name);
  listRooms();
  drawMap();
  showEntity();
}

export function setUpNewRoom() {
  const songs = $('n-song');
  for (const s of view.tables.songs)
    songs.add(new Option(s, s));
  $('new-room').addEventListener('click', () => $('new-room-dialog').showModal());
  $('new-room-dialog').addEventListener('close', () => {
    if ($('new-room-dialog').returnValue !== 'ok')
      return;
    const name = $('n-name').value.trim();
    const why = doc.newRoom(name, $('n-song').value, Number($('n-width').value),
      Number($('n-height').value), view.room, $('n-door').value.trim(), view.selected.col,
      view.selected.row);
    if (!why)
      openRoom(name);
  });
}
