// The world map: every room as a small picture of its tiles, its doors as lines to the
// rooms they lead to, the start room and the rooms Tarvik cannot walk into marked, and the
// winning route drawn across in its order. A click on a room opens it. What it draws is
// the session's worldJson(); only the placing of the rooms on the page is made here.
import { $, view } from './view.js';
import { doc } from './document.js';
import { session } from './bridge.js';
import { drawSprite } from './sprites.js';
import { openRoom } from './rooms-view.js';
import { drawMap } from './map-view.js';
import { onStageResize } from './layout.js';

const CELL = 8; // pixels of a cell on the world map before it is fitted to its place
const MOST_SCALE = 2;
const GAP = 56; // between the rooms, room for the door lines and the names
const SIDES = { west: [-1, 0], east: [1, 0], north: [0, -1], south: [0, 1] };
const ROUTE_COLOUR = '#ff50ff';

let world = null; // the session's answer, with each room's place added
let shown = false;

export function isWorldShown() {
  return shown;
}

// The side of its room a door is on: the edge it is nearest to.
function sideOf(room, door) {
  const distances = {
    west: door.col,
    east: room.width - door.col - door.width,
    north: door.row,
    south: room.height - door.row - door.height,
  };
  return Object.keys(distances).reduce((a, b) => (distances[b] < distances[a] ? b : a));
}

// The free grid place nearest to the one wanted, ring by ring.
function freePlace(taken, gx, gy) {
  for (let ring = 0; ; ++ring) {
    for (let dy = -ring; dy <= ring; ++dy) {
      for (let dx = -ring; dx <= ring; ++dx) {
        if (Math.max(Math.abs(dx), Math.abs(dy)) !== ring)
          continue;
        if (!taken.has(`${gx + dx},${gy + dy}`))
          return [gx + dx, gy + dy];
      }
    }
  }
}

// Breadth first from the start room: each room a grid place beside the room whose door
// first leads to it, on that door's side; rooms no door leads to in a row underneath.
function placeRooms(rooms, startRoom) {
  const byName = new Map(rooms.map((r) => [r.name, r]));
  const taken = new Set();
  const put = (room, gx, gy) => {
    [room.gx, room.gy] = freePlace(taken, gx, gy);
    taken.add(`${room.gx},${room.gy}`);
  };
  const todo = [];
  const first = byName.get(startRoom) || rooms[0];
  if (first) {
    put(first, 0, 0);
    todo.push(first);
  }
  while (todo.length) {
    const room = todo.shift();
    for (const door of room.doors) {
      const next = byName.get(door.destRoom);
      if (!next || next.gx !== undefined)
        continue;
      const [dx, dy] = SIDES[sideOf(room, door)];
      put(next, room.gx + dx, room.gy + dy);
      todo.push(next);
    }
  }
  const placed = rooms.filter((r) => r.gx !== undefined);
  const bottom = placed.length ? Math.max(...placed.map((r) => r.gy)) + 1 : 0;
  let left = placed.length ? Math.min(...placed.map((r) => r.gx)) : 0;
  for (const room of rooms.filter((r) => r.gx === undefined))
    put(room, left++, bottom);

  // Each grid column as wide as its widest room, each grid row as high as its highest.
  const widths = new Map();
  const heights = new Map();
  for (const r of rooms) {
    widths.set(r.gx, Math.max(widths.get(r.gx) || 0, r.width * CELL));
    heights.set(r.gy, Math.max(heights.get(r.gy) || 0, r.height * CELL));
  }
  const offsets = (sizes) => {
    const at = new Map();
    let sum = GAP / 2;
    for (const key of [...sizes.keys()].sort((a, b) => a - b)) {
      at.set(key, sum);
      sum += sizes.get(key) + GAP;
    }
    return { at, total: sum - GAP / 2 };
  };
  const columns = offsets(widths);
  const rows = offsets(heights);
  for (const r of rooms) {
    // Centred in its grid place.
    r.x = columns.at.get(r.gx) + (widths.get(r.gx) - r.width * CELL) / 2;
    r.y = rows.at.get(r.gy) + (heights.get(r.gy) - r.height * CELL) / 2;
  }
  return { width: columns.total, height: rows.total };
}

function tileSprite(id) {
  const tile = view.tables.tiles.find((t) => t.id === id);
  return tile ? tile.sprite : '';
}

function doorPoint(room, door) {
  return [room.x + (door.col + door.width / 2) * CELL, room.y + (door.row + door.height / 2) * CELL];
}

function centre(room) {
  return [room.x + (room.width * CELL) / 2, room.y + (room.height * CELL) / 2];
}

function drawRoom(c, room) {
  c.save();
  c.translate(room.x, room.y);
  c.fillStyle = '#000';
  c.fillRect(0, 0, room.width * CELL, room.height * CELL);
  for (let row = 0; row < room.height; ++row) {
    for (let col = 0; col < room.width; ++col) {
      const sprite = tileSprite(room.tiles[row * room.width + col]);
      if (sprite)
        drawSprite(c, sprite, col, row, 3, 0, CELL / view.tables.cellSize);
    }
  }
  c.restore();
  const start = room.name === world.startRoom;
  c.lineWidth = start ? 4 : 1;
  c.strokeStyle = start ? '#fff' : room.reachable ? '#666' : '#f44';
  c.strokeRect(room.x - 2, room.y - 2, room.width * CELL + 4, room.height * CELL + 4);
  if (!room.reachable) {
    c.beginPath();
    c.moveTo(room.x, room.y);
    c.lineTo(room.x + room.width * CELL, room.y + room.height * CELL);
    c.moveTo(room.x + room.width * CELL, room.y);
    c.lineTo(room.x, room.y + room.height * CELL);
    c.stroke();
  }
  c.fillStyle = start ? '#fff' : room.reachable ? '#9c9' : '#f88';
  c.font = `${Math.round(12 / world.scale)}px sans-serif`; // 12 pixels on the screen
  const label = room.name + (start ? ' (start)' : '') + (room.reachable ? '' : ' (cannot be reached)');
  c.fillText(label, room.x, room.y - 6);
}

function drawDoors(c, byName) {
  c.lineWidth = 2;
  for (const room of world.rooms) {
    for (const door of room.doors) {
      const other = byName.get(door.destRoom);
      if (!other)
        continue;
      const back = other.doors.find((d) => d.name === door.destDoor);
      const [x0, y0] = doorPoint(room, door);
      const [x1, y1] = back ? doorPoint(other, back) : centre(other);
      c.strokeStyle = '#ffd040';
      c.setLineDash(door.locked ? [4, 4] : []);
      c.beginPath();
      c.moveTo(x0, y0);
      c.lineTo(x1, y1);
      c.stroke();
      c.fillStyle = '#ffd040';
      c.fillRect(x0 - 3, y0 - 3, 6, 6);
    }
  }
  c.setLineDash([]);
}

// The route's legs, one a door it goes through: from the door in the room it leaves to
// the door it arrives on, numbered in its order. A way gone again is drawn beside the
// first, so that both show.
function drawRoute(c, byName) {
  const rooms = world.route.rooms.map((name) => byName.get(name));
  const legs = [];
  const gone = new Map();
  for (let i = 1; i < rooms.length; ++i) {
    const [from, to] = [rooms[i - 1], rooms[i]];
    const door = from.doors.find((d) => d.destRoom === to.name);
    const back = door && to.doors.find((d) => d.name === door.destDoor);
    const a = door ? doorPoint(from, door) : centre(from);
    const b = back ? doorPoint(to, back) : centre(to);
    const pair = [from.name, to.name].sort().join(' ');
    const times = gone.get(pair) || 0;
    gone.set(pair, times + 1);
    // Sideways to the leg, by its times gone.
    const length = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1;
    const shift = 7 * times;
    const [nx, ny] = [(-(b[1] - a[1]) / length) * shift, ((b[0] - a[0]) / length) * shift];
    legs.push([[a[0] + nx, a[1] + ny], [b[0] + nx, b[1] + ny]]);
  }
  world.routeLegs = legs;
  c.strokeStyle = ROUTE_COLOUR;
  c.lineWidth = 4;
  const size = 14 / world.scale; // 14 pixels on the screen
  c.font = `bold ${Math.round(size)}px sans-serif`;
  legs.forEach(([a, b], i) => {
    c.beginPath();
    if (i > 0)
      c.moveTo(...legs[i - 1][1]); // across the room, from the door arrived on
    else
      c.moveTo(...a);
    c.lineTo(...a);
    c.lineTo(...b);
    c.stroke();
  });
  legs.forEach(([a, b], i) => {
    const x = (a[0] + b[0]) / 2;
    const y = (a[1] + b[1]) / 2;
    c.fillStyle = '#000';
    c.fillRect(x - size * 0.65, y - size * 0.65, size * 1.3, size * 1.3);
    c.fillStyle = ROUTE_COLOUR;
    c.fillText(String(i + 1), x - size * 0.3, y + size * 0.35);
  });
}

function listRooms() {
  const list = $('world-rooms');
  list.textContent = '';
  for (const room of world.rooms) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.room = room.name;
    button.textContent = room.name;
    if (room.name === world.startRoom)
      button.classList.add('start');
    if (!room.reachable)
      button.classList.add('unreachable');
    button.addEventListener('click', () => openFromWorld(room.name));
    item.appendChild(button);
    list.appendChild(item);
  }
  $('world-route').textContent = world.route.found
    ? `Winning route: ${world.route.rooms.join(' \u2192 ')}`
    : 'No winning route: the crown cannot be won.';
}

export function drawWorld() {
  world = session.world($('night').checked);
  listRooms(); // first, so that the place left for the picture is known
  const size = placeRooms(world.rooms, world.startRoom);
  // Zoomed to fit its place, and drawn at that size, so that it stays sharp.
  const place = $('world-fit');
  world.scale = Math.min(MOST_SCALE, place.clientWidth / size.width,
    place.clientHeight / size.height);
  const canvas = $('world-map');
  canvas.width = Math.max(1, Math.floor(size.width * world.scale));
  canvas.height = Math.max(1, Math.floor(size.height * world.scale));
  const c = canvas.getContext('2d');
  c.imageSmoothingEnabled = false;
  c.fillStyle = '#111';
  c.fillRect(0, 0, canvas.width, canvas.height);
  c.setTransform(world.scale, 0, 0, world.scale, 0, 0);
  const byName = new Map(world.rooms.map((r) => [r.name, r]));
  world.rooms.forEach((room) => drawRoom(c, room));
  drawDoors(c, byName);
  drawRoute(c, byName);
}

function roomAt(event) {
  const canvas = $('world-map');
  const box = canvas.getBoundingClientRect();
  const x = (event.clientX - box.left) / world.scale;
  const y = (event.clientY - box.top) / world.scale;
  return world.rooms.find((r) => x >= r.x && y >= r.y && x < r.x + r.width * CELL &&
    y < r.y + r.height * CELL);
}

export function showWorld() {
  shown = true;
  $('map-wrap').hidden = true;
  $('world').hidden = false;
  $('world-toggle').setAttribute('aria-pressed', 'true');
  drawWorld();
}

export function hideWorld() {
  shown = false;
  $('world').hidden = true;
  $('map-wrap').hidden = false;
  $('world-toggle').setAttribute('aria-pressed', 'false');
  drawMap(); // at the "fit" zoom it fits the map's place again
}

export function openFromWorld(name) {
  hideWorld();
  openRoom(name);
}

// Where the world map put each room, in the page's pixels, and the route's rooms: what
// the page's tests read.
export function worldPlaces() {
  if (!shown || !world)
    return null;
  const box = $('world-map').getBoundingClientRect();
  const s = world.scale;
  const toPage = ([x, y]) => [box.left + x * s, box.top + y * s];
  return {
    startRoom: world.startRoom,
    route: world.route.rooms.slice(),
    routeLegs: world.routeLegs.map(([a, b]) => [toPage(a), toPage(b)]),
    rooms: world.rooms.map((r) => ({
      name: r.name, reachable: r.reachable,
      x: box.left + r.x * s, y: box.top + r.y * s,
      width: r.width * CELL * s, height: r.height * CELL * s,
    })),
  };
}

export function setUpWorld() {
  $('world-toggle').addEventListener('click', () => (shown ? hideWorld() : showWorld()));
  $('world-map').addEventListener('click', (event) => {
    const room = roomAt(event);
    if (room)
      openFromWorld(room.name);
  });
  // A room opened from the list of rooms is shown at once.
  $('rooms').addEventListener('click', () => { if (shown) hideWorld(); });
  $('night').addEventListener('change', () => { if (shown) drawWorld(); });
  doc.listen((change) => {
    if (shown && change.final)
      drawWorld();
  });
  onStageResize(() => { if (shown) drawWorld(); });
}
