// The find box: every room's name, every talker's type and phrases and every door's name
// and where it leads, searched in the session's models of the rooms as they stand; a hit
// opens its room with the entity selected.
import { $, view } from './view.js';
import { doc } from './document.js';
import { drawMap, scrollTo } from './map-view.js';
import { showEntity } from './entity-form.js';
import { openFromWorld } from './world-map.js';

const MOST_HITS = 40;

// What an entity can be found by, with the words the list shows it in.
function searchable(e) {
  if (e.kind === 'talker')
    return [[e.type, `talker ${e.type}`]].concat(
      e.phrases.map((p) => [p, `${e.type} says \u201c${p}\u201d`]));
  if (e.kind === 'door') {
    const to = `${e.destRoom} ${e.destDoor}`;
    return [[e.name, `door ${e.name} to ${to}`], [to, `door ${e.name} to ${to}`]];
  }
  return [];
}

export function findHits(words) {
  const wanted = words.trim().toLowerCase();
  if (!wanted)
    return [];
  // The rooms by their names first, then what is in them.
  const hits = doc.names().filter((room) => room.toLowerCase().includes(wanted))
    .map((room) => ({ room, entity: -1, text: `room ${room}` }));
  for (const room of doc.names()) {
    doc.room(room).entities.forEach((e, index) => {
      const match = searchable(e).find(([field]) => field.toLowerCase().includes(wanted));
      if (match)
        hits.push({ room, entity: index, col: e.col, row: e.row, text: match[1] });
    });
  }
  return hits;
}

export function openHit(hit) {
  openFromWorld(hit.room);
  if (hit.entity >= 0) {
    view.entity = hit.entity;
    view.selected = { col: hit.col, row: hit.row };
    showEntity();
    drawMap();
    scrollTo(hit.col, hit.row);
  }
  $('find-hits').hidden = true;
}

function listHits() {
  const list = $('find-hits');
  list.textContent = '';
  const hits = findHits($('find').value);
  for (const hit of hits.slice(0, MOST_HITS)) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.room = hit.room;
    button.textContent = `${hit.room}: ${hit.text}`;
    button.addEventListener('click', () => openHit(hit));
    item.appendChild(button);
    list.appendChild(item);
  }
  if (hits.length > MOST_HITS) {
    const more = document.createElement('li');
    more.textContent = `and ${hits.length - MOST_HITS} more`;
    list.appendChild(more);
  }
  if ($('find').value.trim() && !hits.length) {
    const none = document.createElement('li');
    none.textContent = 'Nothing found';
    list.appendChild(none);
  }
  list.hidden = !list.childElementCount;
  return hits;
}

export function setUpFind() {
  $('find').addEventListener('input', listHits);
  $('find').addEventListener('focus', listHits);
  // Enter opens the first hit (the window's own key listeners keep keys from the box, but
  // not the form's submission).
  $('find-bar').addEventListener('submit', (event) => {
    event.preventDefault();
    const hits = listHits();
    if (hits.length)
      openHit(hits[0]);
  });
  // The list goes when the author presses anywhere else.
  document.addEventListener('pointerdown', (event) => {
    if (!$('find-bar').contains(event.target))
      $('find-hits').hidden = true;
  });
}
