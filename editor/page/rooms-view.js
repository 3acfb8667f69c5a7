// The list of rooms (a star marks one changed since it was saved), opening one, and the
// dialog that makes a new room joined to the open one.
import { $, view } from './view.js';
import { doc } from './document.js';
import { drawMap } from './map-view.js';
import { showEntity } from './entity-form.js';
import { session } from './bridge.js';
import { showRoomPanel } from './room-panel.js';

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
  showRoomPanel();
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
  // The two cells the new door joins: the selected one here, and the one on the new
  // room's side.
  const showJoin = () => {
    const side = $('n-side').value;
    const cell = session.sideCell(side, Number($('n-width').value), Number($('n-height').value));
    const { col, row } = view.selected;
    $('n-joins').textContent = `It joins ${view.room} at (${col}, ${row}), the selected cell, ` +
      `to its ${side} door at (${cell.col}, ${cell.row}).`;
  };
  for (const id of ['n-side', 'n-width', 'n-height'])
    $(id).addEventListener('input', showJoin);
  $('new-room').addEventListener('click', () => {
    showJoin();
    $('new-room-dialog').showModal();
  });
  $('new-room-dialog').addEventListener('close', () => {
    if ($('new-room-dialog').returnValue !== 'ok')
      return;
    const name = $('n-name').value.trim();
    const why = doc.edit(() => session.newRoomOnSide(name, $('n-song').value,
      Number($('n-width').value), Number($('n-height').value), $('n-side').value, view.room,
      $('n-door').value.trim(), view.selected.col, view.selected.row));
    if (!why) {
      doc.track(name);
      openRoom(name);
    }
  });
}
