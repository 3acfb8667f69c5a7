// The whole-world check: the winning route or why there is none, and every fault once,
// red when it breaks the game and amber when it only looks imperfect, each with how to
// mend it and taking the author to its place when clicked.
import { $ } from './view.js';
import { session } from './bridge.js';
import { drawMap, markCell } from './map-view.js';

export const checks = {
  times: [], // milliseconds of each whole-world check
  last: null, // the last check's answer
};

let showPlace = () => {};

// `place(fault)` opens the fault's room and cell.
export function setUpChecks(place) {
  showPlace = place;
}

function faultItem(fault) {
  const item = document.createElement('li');
  const where = fault.room + (fault.col >= 0 ? ` (${fault.col}, ${fault.row})` : '');
  item.textContent = `${where}: ${fault.message}`;
  const how = document.createElement('span');
  how.className = 'how';
  how.textContent = ` ${fault.how}`;
  item.appendChild(how);
  item.dataset.level = fault.level;
  item.title = fault.level === 'error' ? 'breaks the game: the room cannot be saved'
    : 'looks imperfect: the room can be saved as it is';
  item.addEventListener('click', () => showPlace(fault));
  return item;
}

export function runCheck() {
  const began = performance.now();
  const result = session.check($('night').checked);
  const took = performance.now() - began;
  checks.times.push(took);
  checks.last = result;
  $('check-time').textContent = `(${took.toFixed(1)} ms)`;
  const route = result.route;
  $('route').textContent = route.found
    ? `The crown can be reached: ${route.moves} moves through ${route.rooms.join(', ')}.`
    : `The game cannot be finished: ${route.failure}.`;
  $('route').className = route.found ? 'good' : 'bad';
  if (markCell(!route.found && route.blocked.room ? route.blocked : null))
    drawMap();
  const list = $('faults');
  list.textContent = '';
  for (const fault of result.faults)
    list.appendChild(faultItem(fault));
  if (result.faults.length === 0) {
    const item = document.createElement('li');
    item.className = 'good';
    item.textContent = 'No faults.';
    list.appendChild(item);
  }
}

// The faults of the room that break the game, from the last check: while there is one,
// the room is not saved.
export function roomErrors(name) {
  return (checks.last ? checks.last.faults : []).filter((f) => f.level === 'error' && f.room === name);
}
