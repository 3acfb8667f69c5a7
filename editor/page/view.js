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

// A canvas larger than this on a side is drawn blank by browsers, so a huge room is
// shown smaller rather than not at all.
const MOST_CANVAS_PIXELS = 16384;

export function zoom() {
  const chosen = $('zoom').value;
  const wanted = chosen === 'fit' ? fitZoom() : Number(chosen);
  const m = view.model;
  const cells = m ? Math.max(m.width, m.height) : 0;
  if (!view.tables || cells === 0)
    return wanted;
  return Math.min(wanted, MOST_CANVAS_PIXELS / (cells * view.tables.cellSize));
}

// "Fit": the largest zoom at which the whole open room is in sight, a cell being a whole
// number of screen pixels (at least one, at most four times the game's).
function fitZoom() {
  const wrap = $('map-wrap');
  const m = view.model;
  const cell = view.tables.cellSize;
  if (!m || wrap.hidden)
    return 1;
  const style = getComputedStyle(wrap);
  const free = (size, a, b) => size - parseFloat(a) - parseFloat(b);
  const box = wrap.getBoundingClientRect();
  const pixels = Math.floor(Math.min(
    free(box.width, style.paddingLeft, style.paddingRight) / m.width,
    free(box.height, style.paddingTop, style.paddingBottom) / m.height));
  return Math.max(1, Math.min(4 * cell, pixels)) / cell;
}

// Screen pixels of one cell at the zoom.
export function cellPixels() {
  return view.tables.cellSize * zoom();
}
