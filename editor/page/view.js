// What the author looks at, apart from the document: the open room and its model, the
// chosen tool and tile, the selected cell and entity, the play start, the drag under way,
// and the rules' tables the views draw with.
export const $ = (id) => document.getElementById(id);

export const view = {
  tables: null, // the session's tables of tiles, cast, songs, pictures and sizes
  room: null, // the open room's name
  model: null, // the session's picture of it (bridge room())
  tool: 'paint',
  tile: 0, // the chosen tile's id; the first ground with a picture to begin with
  selected: { col: 0, row: 0 },
  entity: -1, // index of the entity in the form, -1 none
  start: null, // { room, col, row } where play starts
  drag: null, // { from, to, entity } while the mouse is down on the map
  flickerSeed: 0,
};

export function say(text) {
  $('status').textContent = text;
}

export function zoom() {
  return Number($('zoom').value);
}

// Screen pixels of one cell at the zoom.
export function cellPixels() {
  return view.tables.cellSize * zoom();
}
