// The map's tools under the mouse, a pen or a finger (pointer events are all three):
// paint (a drag is one stroke, one step of the history), rectangle, pick a tile, select
// and move an entity, and the play start.
import { $, view } from './view.js';
import { doc } from './document.js';
import { session } from './bridge.js';
import { cellAt, drawMap, rectOf } from './map-view.js';
import { chooseTile } from './palette-view.js';
import { showEntity } from './entity-form.js';

function inside(cell) {
  const m = view.model;
  return cell.col >= 0 && cell.row >= 0 && cell.col < m.width && cell.row < m.height;
}

function entityAt(cell) {
  const list = view.model.entities;
  for (let i = list.length - 1; i >= 0; --i) {
    const e = list[i];
    const w = e.kind === 'door' ? e.width : 1;
    const h = e.kind === 'door' ? e.height : 1;
    if (cell.col >= e.col && cell.col < e.col + w && cell.row >= e.row && cell.row < e.row + h)
      return i;
  }
  return -1;
}

function paintCell(cell) {
  const m = view.model;
  if (m.tiles[cell.row * m.width + cell.col] === view.tile)
    return;
  doc.edit(() => session.paint(view.room, cell.col, cell.row, cell.col, cell.row, view.tile));
}

function press(event) {
  // A second finger does not start another drag.
  if (!event.isPrimary)
    return;
  const cell = cellAt(event);
  if (!inside(cell))
    return;
  view.selected = cell;
  const tool = view.tool;
  if (tool === 'paint') {
    view.drag = { from: cell, to: cell };
    doc.beginStroke();
    paintCell(cell);
  } else if (tool === 'rect') {
    view.drag = { from: cell, to: cell };
  } else if (tool === 'pick') {
    chooseTile(view.model.tiles[cell.row * view.model.width + cell.col]);
  } else if (tool === 'select') {
    view.entity = entityAt(cell);
    if (view.entity >= 0)
      view.drag = { from: cell, to: cell, entity: view.entity };
    showEntity();
  } else if (tool === 'start') {
    view.start = { room: view.room, col: cell.col, row: cell.row };
  }
  drawMap();
}

function move(event) {
  if (!view.drag || !event.isPrimary)
    return;
  const cell = cellAt(event);
  if (cell.col === view.drag.to.col && cell.row === view.drag.to.row)
    return;
  view.drag.to = cell;
  if (view.tool === 'paint' && inside(cell))
    paintCell(cell);
  drawMap();
}

function release() {
  const drag = view.drag;
  view.drag = null;
  if (!drag)
    return;
  if (view.tool === 'paint') {
    doc.endStroke();
  } else if (view.tool === 'rect') {
    const r = rectOf(drag);
    doc.edit(() => session.paint(view.room, r.c0, r.r0, r.c1, r.r1, view.tile));
  } else if (view.tool === 'select' && drag.entity >= 0 &&
             (drag.to.col !== drag.from.col || drag.to.row !== drag.from.row)) {
    const e = view.model.entities[drag.entity];
    doc.edit(() => session.move(view.room, drag.entity, e.col + drag.to.col - drag.from.col,
      e.row + drag.to.row - drag.from.row));
  }
  drawMap();
}

export function setUpTools() {
  // A finger's events stay with the map until it is lifted (its CSS keeps the browser
  // from panning instead); a mouse may be let go anywhere.
  $('map').addEventListener('pointerdown', press);
  $('map').addEventListener('pointermove', move);
  window.addEventListener('pointerup', release);
  window.addEventListener('pointercancel', release);
  for (const radio of document.querySelectorAll('input[name="tool"]'))
    radio.addEventListener('change', () => { view.tool = radio.value; });
}
