// The open room drawn from the session's model: its tiles and entities in the game's
// pictures, the grid, the play start, and the selection or the rectangle being dragged.
import { $, view, zoom, cellPixels } from './view.js';
import { drawSprite } from './sprites.js';

function tileSprite(id) {
  const tile = view.tables.tiles.find((t) => t.id === id);
  return tile ? tile.sprite : '';
}

function talkerType(type) {
  return view.tables.talkers.find((t) => t.type === type) || null;
}

// A colour and frame per cell that change ten times a second when Flicker is on: a hint
// of the game's flicker for the author's eye, not the game's own tables; steady otherwise.
function variation(index) {
  if (!$('flicker').checked)
    return { colour: 3, frame: 0 };
  const x = Math.sin(index * 12.9898 + view.flickerSeed * 78.233) * 43758.5453;
  const r = Math.floor((x - Math.floor(x)) * 12);
  return { colour: r % 4, frame: Math.floor(r / 4) };
}

function entitySprite(e) {
  if (e.kind === 'talker') {
    const type = talkerType(e.type);
    return type && type.picture ? type.picture : null;
  }
  if (e.kind === 'player')
    return view.tables.hero;
  return view.tables.items[e.kind] || null;
}

// Whether a talker is there at the hour the Night box stands for (a ghost only at night).
function present(e, night) {
  const type = talkerType(e.type);
  return !type || (night ? type.atNight : type.byDay);
}

// A cell the checks point at (where the winning route is blocked), drawn over the map of
// its room until the checks say otherwise: { room, col, row } or null.
let mark = null;

// True when the mark changed, and the map wants drawing again.
export function markCell(cell) {
  const same = (mark && cell) ? mark.room === cell.room && mark.col === cell.col &&
    mark.row === cell.row : mark === cell;
  mark = cell;
  return !same;
}

function drawMark(c) {
  const canvas = $('map');
  if (!mark || mark.room !== view.room) {
    delete canvas.dataset.mark;
    return;
  }
  const cell = cellPixels();
  c.fillStyle = 'rgba(255,0,255,0.45)';
  c.fillRect(mark.col * cell, mark.row * cell, cell, cell);
  c.strokeStyle = '#f0f';
  c.lineWidth = 3;
  c.strokeRect(mark.col * cell + 1.5, mark.row * cell + 1.5, cell - 3, cell - 3);
  canvas.dataset.mark = `${mark.col} ${mark.row}`;
}

export function rectOf(drag) {
  return {
    c0: Math.min(drag.from.col, drag.to.col), r0: Math.min(drag.from.row, drag.to.row),
    c1: Math.max(drag.from.col, drag.to.col), r1: Math.max(drag.from.row, drag.to.row),
  };
}

function drawEntity(c, e, index, night) {
  const cell = cellPixels();
  const z = zoom();
  const v = variation(1000 + index);
  const x = e.col * cell;
  const y = e.row * cell;
  if (e.kind === 'door') {
    c.strokeStyle = '#ffd040';
    c.lineWidth = 2;
    c.strokeRect(x + 1, y + 1, e.width * cell - 2, e.height * cell - 2);
    if (e.locked)
      drawSprite(c, view.tables.lock, e.col, e.row, v.colour, v.frame, z);
    c.fillStyle = '#ffd040';
    c.font = `${10 * z}px monospace`;
    c.fillText(e.name, x + 3, y + 11 * z);
    return;
  }
  const sprite = entitySprite(e);
  const absent = e.kind === 'talker' && !present(e, night);
  if (sprite && !absent) {
    drawSprite(c, sprite, e.col, e.row, v.colour, v.frame, z);
  } else {
    c.strokeStyle = absent ? '#666' : '#0cf';
    c.setLineDash([3, 3]);
    c.strokeRect(x + 2, y + 2, cell - 4, cell - 4);
    c.setLineDash([]);
    c.fillStyle = c.strokeStyle;
    c.font = `${9 * z}px monospace`;
    c.fillText(e.type || e.kind, x + 3, y + 20 * z);
  }
}

function drawGrid(c, m, width, height) {
  const cell = cellPixels();
  c.strokeStyle = 'rgba(255,255,255,0.15)';
  c.lineWidth = 1;
  c.beginPath();
  for (let col = 0; col <= m.width; ++col) {
    c.moveTo(col * cell + 0.5, 0);
    c.lineTo(col * cell + 0.5, height);
  }
  for (let row = 0; row <= m.height; ++row) {
    c.moveTo(0, row * cell + 0.5);
    c.lineTo(width, row * cell + 0.5);
  }
  c.stroke();
}

export function drawMap() {
  const m = view.model;
  if (!m)
    return;
  const z = zoom();
  const cell = cellPixels();
  const canvas = $('map');
  const width = m.width * cell;
  const height = m.height * cell;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const c = canvas.getContext('2d');
  c.imageSmoothingEnabled = false;
  c.fillStyle = '#000';
  c.fillRect(0, 0, width, height);
  const night = $('night').checked;
  for (let row = 0; row < m.height; ++row) {
    for (let col = 0; col < m.width; ++col) {
      const id = m.tiles[row * m.width + col];
      const v = variation(row * m.width + col);
      if (id === view.tables.invisibleWall) {
        // Nothing in the game, a hatch here.
        c.strokeStyle = '#553';
        c.beginPath();
        c.moveTo(col * cell, row * cell);
        c.lineTo((col + 1) * cell, (row + 1) * cell);
        c.stroke();
      } else if (tileSprite(id)) {
        drawSprite(c, tileSprite(id), col, row, v.colour, v.frame, z);
      }
    }
  }
  m.entities.forEach((e, index) => drawEntity(c, e, index, night));
  if ($('grid').checked)
    drawGrid(c, m, width, height);
  drawMark(c);
  c.lineWidth = 2;
  if (view.start && view.start.room === view.room) {
    c.strokeStyle = '#fff';
    c.strokeRect(view.start.col * cell + 4, view.start.row * cell + 4, cell - 8, cell - 8);
  }
  c.strokeStyle = '#ff4040';
  const s = view.drag && view.tool === 'rect' ? rectOf(view.drag) : {
    c0: view.selected.col, r0: view.selected.row, c1: view.selected.col, r1: view.selected.row,
  };
  c.strokeRect(s.c0 * cell, s.r0 * cell, (s.c1 - s.c0 + 1) * cell, (s.r1 - s.r0 + 1) * cell);
}

// The cell under a mouse event.
export function cellAt(event) {
  const box = $('map').getBoundingClientRect();
  return {
    col: Math.floor((event.clientX - box.left) / cellPixels()),
    row: Math.floor((event.clientY - box.top) / cellPixels()),
  };
}

// Scrolls the map so that the cell is in sight, near the top left.
export function scrollTo(col, row) {
  $('map-wrap').scrollTo((col - 4) * cellPixels(), (row - 4) * cellPixels());
}
