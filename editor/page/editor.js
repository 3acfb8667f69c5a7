// The room editor's page. Every room source lives in the WebAssembly (the room tool's
// reader, writer and checks and the world checker, through web/EditorBridge.cpp); this
// page draws what it answers, turns the author's clicks into its edits, keeps the undo
// history as whole source texts and asks the local server to open and save the files.
// Everything is kept inside one function: the game's script shares the page's global
// names, and only Module and showGameMessage are meant for it.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const token = document.querySelector('meta[name="tq-edit-token"]').content;
  const CELL = 32;
  // The game's four colours (the room's palette).
  const PALETTE = ['#00ff00', '#ff00ff', '#8000ff', '#00c9bf'];
  const ITEM_SPRITES = { key: 'spr_key', boat: 'spr_boat', crown: 'spr_crown', player: 'spr_tarvik' };
  const GHOST_VOICE = 7;

  const state = {
    ready: false,
    tables: null,
    sheets: [], // the sprite sheet tinted in each palette colour
    saved: {}, // room name -> text as on disk
    room: null, // the open room's name
    model: null, // tq_edit_room of it
    tool: 'paint',
    tile: 31,
    selected: { col: 0, row: 0 },
    entity: -1, // index of the entity in the form, -1 none
    start: null, // { col, row } where play starts
    undo: [],
    redo: [],
    playing: false,
    flickerSeed: 0,
    checks: [], // milliseconds of each whole-world check
  };
  window.editor = state;

  // ---- the bridge -------------------------------------------------------------------

  function call(name, types, args) {
    return Module.ccall(name, 'string', types, args);
  }
  const wasm = {
    set: (name, text) => call('tq_edit_set', ['string', 'string'], [name, text]),
    text: (name) => call('tq_edit_text', ['string'], [name]),
    room: (name) => JSON.parse(call('tq_edit_room', ['string'], [name])),
    check: (night) => JSON.parse(call('tq_edit_check', ['number'], [night ? 1 : 0])),
    paint: (name, c0, r0, c1, r1, id) =>
      call('tq_edit_paint', ['string', 'number', 'number', 'number', 'number', 'number'],
        [name, c0, r0, c1, r1, id]),
    entity: (name, index, e) => call('tq_edit_entity',
      ['string', 'number', 'string', 'number', 'number', 'string', 'string', 'number', 'number',
        'string', 'string', 'number', 'string'],
      [name, index, e.kind, e.col, e.row, e.type || '', e.name || '', e.width || 1, e.height || 1,
        e.destRoom || '', e.destDoor || '', e.locked ? 1 : 0, (e.phrases || []).join('\n')]),
    remove: (name, index) => call('tq_edit_remove', ['string', 'number'], [name, index]),
    newRoom: (name, song, w, h, other, door, col, row) => call('tq_edit_new_room',
      ['string', 'string', 'number', 'number', 'string', 'string', 'number', 'number'],
      [name, song, w, h, other, door, col, row]),
    drop: (name) => Module.ccall('tq_edit_drop', null, ['string'], [name]),
    phrase: (text) => JSON.parse(call('tq_edit_phrase', ['string'], [text])),
    tables: () => JSON.parse(call('tq_edit_tables', [], [])),
    play: (name, col, row, items, night) => call('tq_edit_play',
      ['string', 'number', 'number', 'number', 'number'], [name, col, row, items, night ? 1 : 0]),
    pause: () => Module.ccall('tq_edit_pause', null, [], []),
    hero: () => JSON.parse(call('tq_edit_hero', [], [])),
  };
  window.editorWasm = wasm;

  function say(text) {
    $('status').textContent = text;
  }

  // ---- edits and their history ---------------------------------------------------------

  // Runs an edit of the listed rooms; on success the rooms' texts before it go on the undo
  // stack. The edit returns '' or why it was refused.
  function edit(rooms, change) {
    const before = rooms.map((name) => [name, wasm.text(name) || null]);
    const why = change();
    if (why) {
      say(`Not done: ${why}`);
      return false;
    }
    state.undo.push(before);
    state.redo = [];
    say('');
    changed();
    return true;
  }

  // Puts texts back; returns the texts they replace, for the other stack.
  function restore(entries) {
    const now = entries.map(([name]) => [name, wasm.text(name) || null]);
    for (const [name, text] of entries) {
      if (text === null)
        wasm.drop(name);
      else
        wasm.set(name, text);
    }
    if (!wasm.text(state.room))
      state.room = 'rm_town';
    return now;
  }

  function undo() {
    if (state.undo.length === 0)
      return;
    state.redo.push(restore(state.undo.pop()));
    changed();
  }

  function redo() {
    if (state.redo.length === 0)
      return;
    state.undo.push(restore(state.redo.pop()));
    changed();
  }

  function roomNames() {
    return Object.keys(state.saved).concat(state.extraRooms || []).filter((n, i, all) =>
      all.indexOf(n) === i && wasm.text(n)).sort();
  }

  function changed() {
    state.model = wasm.room(state.room);
    if (state.entity >= state.model.entities.length)
      state.entity = -1;
    listRooms();
    drawMap();
    showEntity();
    runCheck();
  }

  // ---- checks ------------------------------------------------------------------------

  function runCheck() {
    const began = performance.now();
    const result = wasm.check($('night').checked);
    const took = performance.now() - began;
    state.checks.push(took);
    state.lastCheck = result;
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

  function showPlace(fault) {
    if (fault.room && fault.room !== state.room && wasm.text(fault.room))
      openRoom(fault.room);
    if (fault.col >= 0) {
      state.selected = { col: fault.col, row: fault.row };
      const index = state.model.entities.findIndex((e) => e.col === fault.col && e.row === fault.row);
      if (index >= 0)
        state.entity = index;
      showEntity();
      drawMap();
      const zoom = Number($('zoom').value);
      $('map-wrap').scrollTo((fault.col - 4) * CELL * zoom, (fault.row - 4) * CELL * zoom);
    }
  }

  // ---- drawing -----------------------------------------------------------------------

  function frameOf(name, frame) {
    const frames = state.tables.sprites[name];
    return frames ? frames[frame % frames.length] : null;
  }

  // A sprite of the sheet in a palette colour, at a cell, scaled by the zoom.
  function drawSprite(context, name, col, row, colour, frame, zoom) {
    const f = frameOf(name, frame);
    if (!f)
      return;
    context.drawImage(state.sheets[colour], f[0], f[1], f[2], f[3],
      col * CELL * zoom, row * CELL * zoom, f[2] * zoom, f[3] * zoom);
  }

  // Random colour and frame per cell, ten times a second like the game's, or steady.
  function variation(index) {
    if (!$('flicker').checked)
      return { colour: 3, frame: 0 };
    const x = Math.sin(index * 12.9898 + state.flickerSeed * 78.233) * 43758.5453;
    const r = Math.floor((x - Math.floor(x)) * 12);
    return { colour: r % 4, frame: Math.floor(r / 4) };
  }

  function entitySprite(e) {
    if (e.kind === 'talker') {
      const type = state.tables.talkers.find((t) => t.type === e.type);
      return type && type.picture ? type.picture : null;
    }
    return ITEM_SPRITES[e.kind] || null;
  }

  function drawMap() {
    const m = state.model;
    if (!m)
      return;
    const zoom = Number($('zoom').value);
    const canvas = $('map');
    const width = m.width * CELL * zoom;
    const height = m.height * CELL * zoom;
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
        if (id === 10) {
          // The invisible wall: nothing in the game, a hatch here.
          c.strokeStyle = '#553';
          c.beginPath();
          c.moveTo(col * CELL * zoom, row * CELL * zoom);
          c.lineTo((col + 1) * CELL * zoom, (row + 1) * CELL * zoom);
          c.stroke();
        } else if (id !== 0) {
          drawSprite(c, `spr_tile[${id}]`, col, row, v.colour, v.frame, zoom);
        }
      }
    }
    m.entities.forEach((e, index) => {
      const v = variation(1000 + index);
      const x = e.col * CELL * zoom;
      const y = e.row * CELL * zoom;
      if (e.kind === 'door') {
        c.strokeStyle = '#ffd040';
        c.lineWidth = 2;
        c.strokeRect(x + 1, y + 1, e.width * CELL * zoom - 2, e.height * CELL * zoom - 2);
        if (e.locked)
          drawSprite(c, 'spr_lock', e.col, e.row, v.colour, v.frame, zoom);
        c.fillStyle = '#ffd040';
        c.font = `${10 * zoom}px monospace`;
        c.fillText(e.name, x + 3, y + 11 * zoom);
        return;
      }
      const sprite = entitySprite(e);
      const ghost = e.kind === 'talker' && e.type === 'ghost';
      if (sprite && (!ghost || night)) {
        drawSprite(c, sprite, e.col, e.row, v.colour, v.frame, zoom);
      } else {
        c.strokeStyle = ghost ? '#666' : '#0cf';
        c.setLineDash([3, 3]);
        c.strokeRect(x + 2, y + 2, CELL * zoom - 4, CELL * zoom - 4);
        c.setLineDash([]);
        c.fillStyle = c.strokeStyle;
        c.font = `${9 * zoom}px monospace`;
        c.fillText(e.type || e.kind, x + 3, y + 20 * zoom);
      }
    });
    if ($('grid').checked) {
      c.strokeStyle = 'rgba(255,255,255,0.15)';
      c.lineWidth = 1;
      c.beginPath();
      for (let col = 0; col <= m.width; ++col) {
        c.moveTo(col * CELL * zoom + 0.5, 0);
        c.lineTo(col * CELL * zoom + 0.5, height);
      }
      for (let row = 0; row <= m.height; ++row) {
        c.moveTo(0, row * CELL * zoom + 0.5);
        c.lineTo(width, row * CELL * zoom + 0.5);
      }
      c.stroke();
    }
    c.lineWidth = 2;
    if (state.start && state.start.room === state.room) {
      c.strokeStyle = '#fff';
      c.strokeRect(state.start.col * CELL * zoom + 4, state.start.row * CELL * zoom + 4,
        CELL * zoom - 8, CELL * zoom - 8);
    }
    c.strokeStyle = '#ff4040';
    const s = state.drag && state.tool === 'rect' ? rectOf(state.drag) : {
      c0: state.selected.col, r0: state.selected.row, c1: state.selected.col, r1: state.selected.row,
    };
    c.strokeRect(s.c0 * CELL * zoom, s.r0 * CELL * zoom, (s.c1 - s.c0 + 1) * CELL * zoom,
      (s.r1 - s.r0 + 1) * CELL * zoom);
  }

  function drawPalette() {
    const box = $('palette');
    box.textContent = '';
    for (const tile of state.tables.tiles) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.tile = tile.id;
      button.title = `${tile.id}: ${tile.name}` + (tile.walk ? ', walkable'
        : tile.everWalk ? ', walkable with the ' + (tile.id === 27 ? 'boat' : 'key') : ', solid');
      const swatch = document.createElement('canvas');
      swatch.width = swatch.height = CELL;
      const c = swatch.getContext('2d');
      c.fillStyle = '#000';
      c.fillRect(0, 0, CELL, CELL);
      if (tile.id !== 0 && tile.id !== 10)
        drawSprite(c, `spr_tile[${tile.id}]`, 0, 0, 3, 0, 1);
      button.appendChild(swatch);
      const label = document.createElement('span');
      label.textContent = `${tile.name}${tile.walk ? '' : tile.everWalk ? ' (*)' : ' #'}`;
      button.appendChild(label);
      button.addEventListener('click', () => chooseTile(tile.id));
      box.appendChild(button);
    }
    chooseTile(state.tile);
  }

  function chooseTile(id) {
    state.tile = id;
    for (const b of $('palette').children)
      b.classList.toggle('chosen', Number(b.dataset.tile) === id);
  }

  function listRooms() {
    const list = $('rooms');
    list.textContent = '';
    for (const name of roomNames()) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name + (wasm.text(name) !== state.saved[name] ? ' *' : '');
      button.dataset.room = name;
      button.className = name === state.room ? 'open' : '';
      button.addEventListener('click', () => openRoom(name));
      item.appendChild(button);
      list.appendChild(item);
    }
    const destination = $('e-dest-room');
    const chosen = destination.value;
    destination.textContent = '';
    for (const name of roomNames())
      destination.add(new Option(name, name));
    destination.value = chosen;
  }

  function openRoom(name) {
    state.room = name;
    state.entity = -1;
    state.selected = { col: 0, row: 0 };
    state.model = wasm.room(name);
    listRooms();
    drawMap();
    showEntity();
  }

  // ---- the map's mouse ---------------------------------------------------------------

  function cellAt(event) {
    const zoom = Number($('zoom').value);
    const box = $('map').getBoundingClientRect();
    return {
      col: Math.floor((event.clientX - box.left) / (CELL * zoom)),
      row: Math.floor((event.clientY - box.top) / (CELL * zoom)),
    };
  }

  function rectOf(drag) {
    return {
      c0: Math.min(drag.from.col, drag.to.col), r0: Math.min(drag.from.row, drag.to.row),
      c1: Math.max(drag.from.col, drag.to.col), r1: Math.max(drag.from.row, drag.to.row),
    };
  }

  function entityAt(cell) {
    const list = state.model.entities;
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
    const m = state.model;
    if (m.tiles[cell.row * m.width + cell.col] === state.tile)
      return;
    edit([state.room], () => wasm.paint(state.room, cell.col, cell.row, cell.col, cell.row, state.tile));
  }

  function setUpMap() {
    const map = $('map');
    map.addEventListener('mousedown', (event) => {
      const cell = cellAt(event);
      if (cell.col < 0 || cell.row < 0 || cell.col >= state.model.width || cell.row >= state.model.height)
        return;
      state.selected = cell;
      const tool = state.tool;
      if (tool === 'paint') {
        state.drag = { from: cell, to: cell };
        paintCell(cell);
      } else if (tool === 'rect') {
        state.drag = { from: cell, to: cell };
      } else if (tool === 'pick') {
        chooseTile(state.model.tiles[cell.row * state.model.width + cell.col]);
      } else if (tool === 'select') {
        state.entity = entityAt(cell);
        if (state.entity >= 0)
          state.drag = { from: cell, to: cell, entity: state.entity };
        showEntity();
      } else if (tool === 'start') {
        state.start = { room: state.room, col: cell.col, row: cell.row };
      }
      drawMap();
    });
    map.addEventListener('mousemove', (event) => {
      if (!state.drag)
        return;
      const cell = cellAt(event);
      if (cell.col === state.drag.to.col && cell.row === state.drag.to.row)
        return;
      state.drag.to = cell;
      if (state.tool === 'paint' && cell.col >= 0 && cell.row >= 0 &&
          cell.col < state.model.width && cell.row < state.model.height)
        paintCell(cell);
      drawMap();
    });
    window.addEventListener('mouseup', () => {
      const drag = state.drag;
      state.drag = null;
      if (!drag)
        return;
      if (state.tool === 'rect') {
        const r = rectOf(drag);
        edit([state.room], () => wasm.paint(state.room, r.c0, r.r0, r.c1, r.r1, state.tile));
      } else if (state.tool === 'select' && drag.entity >= 0 &&
                 (drag.to.col !== drag.from.col || drag.to.row !== drag.from.row)) {
        const e = Object.assign({}, state.model.entities[drag.entity]);
        e.col += drag.to.col - drag.from.col;
        e.row += drag.to.row - drag.from.row;
        edit([state.room], () => wasm.entity(state.room, drag.entity, e));
      }
      drawMap();
    });
  }

  // ---- the entity form and the phrase preview ----------------------------------------

  function showEntity() {
    const form = $('entity');
    const e = state.entity >= 0 ? state.model.entities[state.entity] : null;
    form.hidden = !e;
    if (!e)
      return;
    $('entity-kind').textContent = `${e.kind} (line ${e.line})`;
    form.dataset.kind = e.kind;
    $('e-col').value = e.col;
    $('e-row').value = e.row;
    $('e-type').value = e.type;
    $('e-name').value = e.name;
    $('e-width').value = e.width;
    $('e-height').value = e.height;
    $('e-dest-room').value = e.destRoom;
    $('e-dest-door').value = e.destDoor;
    $('e-locked').checked = e.locked;
    $('e-phrases').value = e.phrases.join('\n');
    showPhrases();
  }

  function formEntity() {
    const kind = $('entity').dataset.kind;
    return {
      kind,
      col: Number($('e-col').value),
      row: Number($('e-row').value),
      type: $('e-type').value,
      name: $('e-name').value.trim(),
      width: Number($('e-width').value),
      height: Number($('e-height').value),
      destRoom: $('e-dest-room').value,
      destDoor: $('e-dest-door').value.trim(),
      locked: $('e-locked').checked,
      phrases: $('e-phrases').value.split('\n'),
    };
  }

  // The phrase under the caret in the game's text box, and every phrase's faults.
  function showPhrases() {
    const area = $('e-phrases');
    const phrases = area.value.split('\n');
    const caretLine = area.value.slice(0, area.selectionStart).split('\n').length - 1;
    const list = $('phrase-faults');
    list.textContent = '';
    phrases.forEach((phrase, i) => {
      const layout = wasm.phrase(phrase);
      for (const fault of layout.faults) {
        const item = document.createElement('li');
        item.textContent = `phrase ${i + 1}: ${fault}`;
        list.appendChild(item);
      }
    });
    drawPreview(phrases[Math.min(caretLine, phrases.length - 1)] || '');
  }

  function drawPreview(phrase) {
    const layout = wasm.phrase(phrase);
    const canvas = $('preview');
    const c = canvas.getContext('2d');
    c.imageSmoothingEnabled = false;
    c.fillStyle = '#000';
    c.fillRect(0, 0, canvas.width, canvas.height);
    const font = state.tables.sprites['spr_font[0]'];
    for (const [k, line, column, frame] of layout.glyphs) {
      const x = column * 16;
      const y = line * 16;
      const ch = phrase[k];
      const wrapped = column === 0 && line > 0 && ch === ' ';
      if (line >= layout.boxLines || wrapped || (frame === -1 && ch !== ' ')) {
        // Past the box's last line, a line begun with a space, a character the font lacks.
        c.fillStyle = 'rgba(255,40,40,0.6)';
        c.fillRect(x, Math.min(y, canvas.height - 16), 16, 16);
      }
      const f = frame === -2 ? font[Math.floor(Math.random() * font.length)] : font[frame];
      if (f && line < layout.boxLines)
        c.drawImage(state.sheets[0], f[0], f[1], 16, 16, x, y, 16, 16);
    }
    canvas.dataset.faults = layout.faults.join('\n');
  }

  function setUpForm() {
    const types = $('e-type');
    for (const t of state.tables.talkers)
      types.add(new Option(t.type, t.type));
    const area = $('e-phrases');
    for (const event of ['input', 'click', 'keyup'])
      area.addEventListener(event, showPhrases);
    $('entity').addEventListener('submit', (event) => {
      event.preventDefault();
      const e = formEntity();
      if (e.kind !== 'talker')
        e.phrases = [];
      edit([state.room], () => wasm.entity(state.room, state.entity, e));
    });
    $('delete').addEventListener('click', () => {
      if (state.entity < 0)
        return;
      const index = state.entity;
      if (edit([state.room], () => wasm.remove(state.room, index)))
        state.entity = -1;
      showEntity();
    });
    $('add-entity').addEventListener('click', () => {
      const kind = $('add-kind').value;
      const others = roomNames().filter((n) => n !== state.room);
      const e = {
        kind, col: state.selected.col, row: state.selected.row, type: 'guy', phrases: ['Hello.'],
        name: 'door' + (state.model.entities.length + 1), width: 1, height: 1,
        destRoom: others[0] || state.room, destDoor: 'door', locked: false,
      };
      if (edit([state.room], () => wasm.entity(state.room, -1, e))) {
        state.entity = state.model.entities.length - 1;
        showEntity();
      }
    });
  }

  // ---- new room ----------------------------------------------------------------------

  function setUpNewRoom() {
    const songs = $('n-song');
    for (const s of state.tables.songs)
      songs.add(new Option(s, s));
    $('new-room').addEventListener('click', () => $('new-room-dialog').showModal());
    $('new-room-dialog').addEventListener('close', () => {
      if ($('new-room-dialog').returnValue !== 'ok')
        return;
      const name = $('n-name').value.trim();
      const other = state.room;
      const made = edit([name, other], () => wasm.newRoom(name, $('n-song').value,
        Number($('n-width').value), Number($('n-height').value), other, $('n-door').value.trim(),
        state.selected.col, state.selected.row));
      if (made) {
        state.extraRooms = (state.extraRooms || []).concat([name]);
        openRoom(name);
      }
    });
  }

  // ---- saving --------------------------------------------------------------------------

  async function save() {
    const rooms = roomNames().filter((n) => n === state.room || wasm.text(n) !== state.saved[n])
      .map((name) => ({ name, text: wasm.text(name) }));
    // The room tool would refuse these; the server asks it again before writing.
    const refused = (state.lastCheck ? state.lastCheck.faults : []).filter((f) => f.tool === 'roomgen');
    if (refused.length > 0) {
      say(`Not saved: the room tool refuses ${refused[0].room}: ${refused[0].message}`);
      return false;
    }
    say('Saving...');
    const response = await fetch('api/save', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Tq-Token': token },
      body: JSON.stringify({ rooms }),
    });
    const body = await response.json();
    if (!response.ok) {
      say(`Not saved: ${body.error}`);
      return false;
    }
    for (const room of rooms)
      state.saved[room.name] = room.text;
    listRooms();
    say(`Saved ${body.saved.map((n) => n + '.room').join(', ')}.`);
    return true;
  }

  // ---- play here -----------------------------------------------------------------------

  function play() {
    let start = state.start && state.start.room === state.room ? state.start : null;
    if (!start) {
      const player = state.model.entities.find((e) => e.kind === 'player');
      start = player || { col: state.selected.col, row: state.selected.row };
    }
    const items = ($('hold-key').checked ? 1 : 0) | ($('hold-boat').checked ? 2 : 0) |
      ($('hold-crown').checked ? 4 : 0);
    $('map-wrap').hidden = true;
    $('game').hidden = false;
    const why = wasm.play(state.room, start.col, start.row, items, $('night').checked);
    if (why) {
      $('game').hidden = true;
      $('map-wrap').hidden = false;
      say(`Cannot play: ${why}`);
      return;
    }
    state.playing = true;
    $('canvas').focus();
    say(`Playing ${state.room} from (${start.col}, ${start.row}). Esc returns to editing.`);
  }

  function stopPlaying() {
    if (!state.playing)
      return;
    wasm.pause();
    state.playing = false;
    $('game').hidden = true;
    $('map-wrap').hidden = false;
    say('');
    drawMap();
  }

  // The game listens to the whole window's keys; while editing they are the author's. This
  // listener is added before the game starts, so it runs first.
  function setUpKeys() {
    const own = (event) => {
      if (state.playing) {
        if (event.code === 'Escape' && event.type === 'keydown')
          stopPlaying();
        return;
      }
      event.stopImmediatePropagation();
      const typing = /^(INPUT|TEXTAREA|SELECT)$/.test(event.target.tagName);
      if (event.type === 'keydown' && (event.ctrlKey || event.metaKey) && !typing) {
        if (event.code === 'KeyZ') {
          event.preventDefault();
          (event.shiftKey ? redo : undo)();
        } else if (event.code === 'KeyY') {
          event.preventDefault();
          redo();
        }
      }
    };
    window.addEventListener('keydown', own, true);
    window.addEventListener('keyup', own, true);
  }

  // ---- start-up --------------------------------------------------------------------------

  // The sprite sheet from the game's own data, tinted once per palette colour.
  async function loadSheets() {
    const png = Module.FS.readFile('res/ostrel.png');
    const image = await createImageBitmap(new Blob([png], { type: 'image/png' }));
    state.sheets = PALETTE.map((colour) => {
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const c = canvas.getContext('2d');
      c.drawImage(image, 0, 0);
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = colour;
      c.fillRect(0, 0, canvas.width, canvas.height);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(image, 0, 0);
      return canvas;
    });
  }

  async function start() {
    const began = window.editorStartedAt;
    const response = await fetch('api/rooms', { headers: { 'X-Tq-Token': token } });
    if (!response.ok) {
      say(`Cannot read the rooms: ${(await response.json()).error}`);
      return;
    }
    const { rooms } = await response.json();
    for (const room of rooms) {
      const why = wasm.set(room.name, room.text);
      if (why)
        say(`${room.name}: ${why}`);
      else
        state.saved[room.name] = room.text;
    }
    state.tables = wasm.tables();
    await loadSheets();
    drawPalette();
    setUpForm();
    setUpNewRoom();
    setUpMap();
    for (const radio of document.querySelectorAll('input[name="tool"]'))
      radio.addEventListener('change', () => { state.tool = radio.value; });
    for (const id of ['zoom', 'grid', 'flicker'])
      $(id).addEventListener('change', drawMap);
    $('night').addEventListener('change', () => { drawMap(); runCheck(); });
    $('undo').addEventListener('click', undo);
    $('redo').addEventListener('click', redo);
    $('save').addEventListener('click', save);
    $('play').addEventListener('click', play);
    $('back').addEventListener('click', stopPlaying);
    setInterval(() => {
      if ($('flicker').checked && !state.playing) {
        state.flickerSeed += 1;
        drawMap();
      }
    }, 100);
    openRoom(state.saved.rm_town ? 'rm_town' : Object.keys(state.saved)[0]);
    runCheck();
    state.ready = true;
    state.loadMs = performance.now() - began;
    say(`${rooms.length} rooms. Click a room to open it.`);
  }

  window.showGameMessage = function (caption, text) {
    const dialog = $('message');
    $('message-caption').textContent = caption;
    $('message-text').textContent = text;
    if (!dialog.open)
      dialog.showModal();
  };

  // The sounds come in a package of their own, the game's, one folder up
  // (web/CMakeLists.txt); "play here" is silent until they are in res/.
  const SOUNDS = 'tarviks-quest-sounds.data';
  let soundBytes = null;
  async function loadSounds() {
    const response = await fetch('../' + SOUNDS);
    if (!response.ok)
      throw new Error(`the server answered ${response.status}`);
    soundBytes = await response.arrayBuffer();
    const script = document.createElement('script');
    script.src = '../tarviks-quest-sounds.js';
    script.onload = () => { Module.lateResourcesArrived = soundBytes === null; };
    document.body.appendChild(script);
  }

  window.editorStartedAt = performance.now();
  setUpKeys();

  window.Module = {
    canvas: $('canvas'),
    // The game starts at the first "play here", in the room asked for.
    holdStart: true,
    // The game decodes its own pictures and sounds here, as on the desktop.
    noImageDecoding: true,
    noAudioDecoding: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onGameFrame: () => { window.gameFrames = (window.gameFrames || 0) + 1; },
    // The sounds' loader takes its package from here; the game's own package is fetched
    // by the program.
    getPreloadedPackage: (name, size) => {
      if (name !== SOUNDS || !soundBytes || soundBytes.byteLength !== size)
        return null;
      const bytes = soundBytes;
      soundBytes = null;
      return bytes;
    },
    onRuntimeInitialized: () => {
      start().catch((error) => say(`The editor failed to start: ${error.message}`));
      loadSounds().catch((error) =>
        console.warn(`The sounds could not be loaded (${error.message}): play here is silent.`));
    },
  };
})();
