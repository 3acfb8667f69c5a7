// The door parts of the entity form: where a door leads, chosen from the rooms and then
// from that room's doors; joining two doors at once; a new door leading nowhere until
// then, placed only where it may stand (or with the mend the author accepts).
import { $, view, say } from './view.js';
import { doc } from './document.js';
import { session } from './bridge.js';
import { ask } from './ask.js';

function fill(select, names, chosen) {
  select.textContent = '';
  for (const name of names)
    select.add(new Option(name, name));
  select.value = chosen;
}

// The target door's list for the chosen room; a door it names that is not there stays
// listed, so that the form shows the source as it is.
function fillDoors(chosen) {
  const room = $('e-dest-room').value;
  const nowhere = view.tables.nowhere;
  const model = room === nowhere ? null : doc.room(room);
  const names = model ? model.entities.filter((e) => e.kind === 'door').map((e) => e.name) : [nowhere];
  if (chosen && !names.includes(chosen))
    names.push(chosen);
  fill($('e-dest-door'), names, chosen || names[0]);
}

// Both lists for the door shown in the form.
export function showDoorTarget(door) {
  const rooms = [view.tables.nowhere].concat(doc.names());
  if (door && !rooms.includes(door.destRoom))
    rooms.push(door.destRoom);
  fill($('e-dest-room'), rooms, door ? door.destRoom : view.tables.nowhere);
  fillDoors(door ? door.destDoor : '');
}

// Adds a door at the selected cell; one on a cell it may not stand on asks first.
// Resolves with whether the door was added.
export async function addDoor() {
  const { col, row } = view.selected;
  const name = 'door' + (view.model.entities.length + 1);
  const place = session.doorPlace(view.room, col, row);
  let mend = false;
  if (place.fault) {
    const choices = [];
    if (place.mend === 'move')
      choices.push({ value: 'mend', label: `Put it on the cell in front (${place.col}, ${place.row})` });
    if (place.mend === 'hatch') {
      choices.push({ value: 'mend', label: 'Paint the hatch under it' });
      // Only the world checker minds: the author may mean to mend it another way.
      choices.push({ value: 'keep', label: 'Place it anyway' });
    }
    const answer = await ask(`A door at (${col}, ${row})? ${place.fault}.`, choices);
    if (!answer) {
      say(`Not done: ${place.fault}`);
      return false;
    }
    mend = answer === 'mend';
  }
  return !doc.edit(() => session.addDoor(view.room, name, col, row, mend));
}

export function setUpDoorForm() {
  $('e-dest-room').addEventListener('change', () => fillDoors(''));
  $('e-join').addEventListener('click', () => {
    const index = view.entity;
    doc.edit(() => session.joinDoors(view.room, index, $('e-dest-room').value,
      $('e-dest-door').value));
  });
}
