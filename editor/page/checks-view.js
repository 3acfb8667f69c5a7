// The whole-world check: the winning route or why there is none, and every fault, each
// taking the author to its place when clicked.
import { $ } from './view.js';
import { session } from './bridge.js';

export const checks = {
  times: [], // milliseconds of each whole-world check
  last: null, // the last check's answer
};

let showPlace = () => {};

// `place(fault)` opens the fault's room and cell.
export function setUpChecks(place) {
  showPlace = place;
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
    : `The game cannot be finished: ${route.failure}`;
  $('route').className = route.found ? 'good' : 'bad';
  const list = $('faults');
  list.textContent = '';
  for (const fault of result.faults) {
    const item = document.createElement('li');
    const where = fault.room + (fault.col >= 0 ? ` (${fault.col}, ${fault.row})` : '');
    item.textContent = `${where}: ${fault.message}`;
    item.dataset.tool = fault.tool;
    item.title = fault.tool === 'roomgen' ? 'the room tool refuses this' : 'the world checker';
    item.addEventListener('click', () => showPlace(fault));
    list.appendChild(item);
  }
  if (result.faults.length === 0) {
    const item = document.createElement('li');
    item.className = 'good';
    item.textContent = 'No faults.';
    list.appendChild(item);
  }
}

// The faults the room tool would refuse to build, from the last check.
export function refusedByRoomTool() {
  return (checks.last ? checks.last.faults : []).filter((f) => f.tool === 'roomgen');
}
