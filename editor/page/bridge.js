// The editor's session in the WebAssembly (editor/EditorSession.h through
// editor/platform/web/EditorBridge.cpp): one function per command, with its types. Edits answer '' when
// done and the reason otherwise; the rest answer JSON, parsed here.
const call = (name, types, args) => Module.ccall(name, 'string', types, args);
const run = (name, types = [], args = []) => Module.ccall(name, null, types, args);
const yes = (name) => Module.ccall(name, 'number', [], []) === 1;
const S = 'string';
const N = 'number';

// A text crosses as a C string, which a byte 0 would end early, cutting the rest off
// without a word: such a text is refused instead (no room file can carry one anyway).
const ZERO = 'the text holds a byte 0, which a room file cannot carry';
const cut = (...texts) => texts.some((t) => t.includes('\0'));

export const session = {
  open: (name, text) => (cut(name, text) ? ZERO : call('tq_edit_open', [S, S], [name, text])),
  text: (name) => call('tq_edit_text', [S], [name]),
  room: (name) => JSON.parse(call('tq_edit_room', [S], [name])),
  check: (night) => JSON.parse(call('tq_edit_check', [N], [night ? 1 : 0])),
  paint: (name, c0, r0, c1, r1, id) =>
    call('tq_edit_paint', [S, N, N, N, N, N], [name, c0, r0, c1, r1, id]),
  // `source`: the entity in the room tool's own words, as a room source states it.
  setEntity: (name, index, source) => (cut(source) ? ZERO
    : call('tq_edit_entity', [S, N, S], [name, index, source])),
  move: (name, index, col, row) => call('tq_edit_move', [S, N, N, N], [name, index, col, row]),
  remove: (name, index) => call('tq_edit_remove', [S, N], [name, index]),
  beginStroke: () => run('tq_edit_begin_stroke'),
  endStroke: () => run('tq_edit_end_stroke'),
  undo: () => yes('tq_edit_undo'),
  redo: () => yes('tq_edit_redo'),
  phrase: (text) => JSON.parse(call('tq_edit_phrase', [S], [text])),
  tables: () => JSON.parse(call('tq_edit_tables', [], [])),
  play: (name, col, row, items, night) =>
    call('tq_edit_play', [S, N, N, N, N], [name, col, row, items, night ? 1 : 0]),
  pause: () => run('tq_edit_pause'),
  hero: () => JSON.parse(call('tq_edit_hero', [], [])),
  // Every room's text and the history as one text, and that text put back.
  state: () => call('tq_edit_state', [], []),
  restore: (state) => (cut(state) ? ZERO : call('tq_edit_restore', [S], [state])),
  world: (night) => JSON.parse(call('tq_edit_world', [N], [night ? 1 : 0])),
  resize: (name, left, top, right, bottom, tile, drop) =>
    call('tq_edit_resize', [S, N, N, N, N, N, N], [name, left, top, right, bottom, tile, drop ? 1 : 0]),
  renameRoom: (name, to) => call('tq_edit_rename_room', [S, S], [name, to]),
  deleteRoom: (name, removeDoors) => call('tq_edit_delete_room', [S, N], [name, removeDoors ? 1 : 0]),
  setSong: (name, song) => call('tq_edit_song', [S, S], [name, song]),
  reorder: (name, index, delta) => call('tq_edit_reorder', [S, N, N], [name, index, delta]),
  duplicateRoom: (name, to) => call('tq_edit_duplicate_room', [S, S], [name, to]),
  // A new room with its door on the west side.
  newRoom: (name, song, w, h, other, door, col, row) => call('tq_edit_new_room_on_side',
    [S, S, N, N, S, S, S, N, N], [name, song, w, h, 'west', other, door, col, row]),
  newRoomOnSide: (name, song, w, h, side, other, door, col, row) => call('tq_edit_new_room_on_side',
    [S, S, N, N, S, S, S, N, N], [name, song, w, h, side, other, door, col, row]),
  setDoor: (name, index, source) => (cut(source) ? ZERO
    : call('tq_edit_set_door', [S, N, S], [name, index, source])),
  joinDoors: (name, index, room, door) => call('tq_edit_join_doors', [S, N, S, S], [name, index, room, door]),
  addDoor: (name, door, col, row, mend) =>
    call('tq_edit_add_door', [S, S, N, N, N], [name, door, col, row, mend ? 1 : 0]),
  doorsTo: (name) => JSON.parse(call('tq_edit_doors_to', [S], [name])),
  doorPlace: (name, col, row) => JSON.parse(call('tq_edit_door_place', [S, N, N], [name, col, row])),
  outside: (name, left, top, right, bottom) =>
    JSON.parse(call('tq_edit_outside', [S, N, N, N, N], [name, left, top, right, bottom])),
  sideCell: (side, w, h) => JSON.parse(call('tq_edit_side_cell', [S, N, N], [side, w, h])),
};
