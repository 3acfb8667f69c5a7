// The open room as a whole: its song, its name (renamed, or copied under another), its
// size (cells added or taken off on any side), and deleting it. Each is one edit of the
// session, and a question first where the edit would lose something.
import { $, view, say } from './view.js';
import { listen, stopListening } from './listen.js';
import { doc } from './document.js';
import { session } from './bridge.js';
import { ask } from './ask.js';

// Not imported from rooms-view.js, which imports this module: it hands its opener over.
let open = () => {};

export function showRoomPanel() {
  if (!view.model)
    return;
  $('r-song').value = view.model.song;
  $('r-name').value = view.room;
}

async function resize() {
  const sides = ['r-left', 'r-top', 'r-right', 'r-bottom'].map((id) => Number($(id).value));
  const outside = session.outside(view.room, ...sides);
  let drop = false;
  if (outside.length > 0) {
    const answer = await ask(`These would fall outside ${view.room}: ${outside.join(', ')}.`,
      [{ value: 'drop', label: 'Remove them' }]);
    if (!answer)
      return;
    drop = true;
  }
  if (!doc.edit(() => session.resize(view.room, ...sides, view.tile, drop)))
    for (const id of ['r-left', 'r-top', 'r-right', 'r-bottom'])
      $(id).value = 0;
}

async function remove() {
  const room = view.room;
  const doors = session.doorsTo(room);
  const listed = doors.map((d) => `${d.room}'s ${d.door}`).join(', ');
  const answer = doors.length === 0
    ? await ask(`Delete ${room}?`, [{ value: 'remove', label: 'Delete' }])
    : await ask(`Doors lead to ${room}: ${listed}. Remove them with it, or leave them leading ` +
      `nowhere until they are joined again?`, [
      { value: 'remove', label: 'Remove the doors' },
      { value: 'nowhere', label: 'Leave them leading nowhere' },
    ]);
  if (answer)
    doc.edit(() => session.deleteRoom(room, answer === 'remove'));
}

function renamed(edit) {
  const name = $('r-name').value.trim();
  if (!doc.edit(() => edit(view.room, name))) {
    doc.track(name);
    open(name);
  }
}

export function setUpRoomPanel(openRoom) {
  open = openRoom;
  for (const s of view.tables.songs)
    $('r-song').add(new Option(s, s));
  $('r-song').addEventListener('change', () => {
    stopListening();
    doc.edit(() => session.setSong(view.room, $('r-song').value));
  });
  $('r-listen').addEventListener('click', () => {
    const why = listen($('r-song').value);
    if (why)
      say(`Cannot listen: ${why}`);
  });
  $('r-rename').addEventListener('click', () => renamed(session.renameRoom));
  $('r-duplicate').addEventListener('click', () => renamed(session.duplicateRoom));
  $('r-delete').addEventListener('click', remove);
  $('r-resize').addEventListener('click', resize);
}
