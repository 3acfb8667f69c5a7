// The entity form: the selected entity's fields, sent back as the room tool's own
// statement; a talker's phrases laid out in the game's text box as they are typed, with
// every phrase's faults.
import { $, view, say } from './view.js';
import { doc } from './document.js';
import { session } from './bridge.js';
import { sheet } from './sprites.js';
import { addDoor, setUpDoorForm, showDoorTarget } from './door-form.js';

// The entity as a room source states it: its statement line and a talker's "say" lines.
function sourceOf(e) {
  const at = `${e.col} ${e.row}`;
  if (e.kind === 'talker') {
    // A last empty line of the phrases box is no phrase.
    const phrases = e.phrases.length > 1 && e.phrases[e.phrases.length - 1] === ''
      ? e.phrases.slice(0, -1) : e.phrases;
    return [`talker ${e.type} ${at}`].concat(phrases.map((p) => `say ${p}`)).join('\n');
  }
  if (e.kind === 'door') {
    return `door ${e.name} ${at} ${e.width}x${e.height} -> ${e.destRoom} ${e.destDoor}` +
      (e.locked ? ' locked' : '');
  }
  return `${e.kind} ${at}`;
}

// Each of these is one word of the statement: a space in one would shift the rest.
function spaceFault(e) {
  const words = e.kind === 'talker' ? [e.type] : e.kind === 'door'
    ? [e.name, e.destRoom, e.destDoor] : [];
  const spaced = words.find((w) => /\s/.test(w));
  return spaced === undefined ? '' : `'${spaced}' may not hold a space`;
}

// The entity the form shows ({ room, index, source }): what it applies to, and what it
// read when shown, so that anything typed since is known.
let shown = null;
let applying = false;

// Whether the form holds typing not yet applied.
export function formDirty() {
  return shown !== null && !$('entity').hidden && sourceOf(formEntity()) !== shown.source;
}

// The form's fields as an edit of the entity they came from; '' or why it was refused.
function applyForm() {
  const e = formEntity();
  const target = shown;
  applying = true;
  // A door renamed takes the doors that led to it along.
  const set = e.kind === 'door' ? session.setDoor : session.setEntity;
  const why = doc.edit(() => spaceFault(e) || set(target.room, target.index, sourceOf(e)));
  applying = false;
  return why;
}

export function showEntity() {
  const form = $('entity');
  // Typing is never dropped: it is applied before the form shows anything else, and when
  // it cannot be, the form keeps it (and its entity) and says why.
  if (!applying && formDirty()) {
    const why = applyForm();
    if (why) {
      $('entity-kind').textContent = `${form.dataset.kind} of ${shown.room}: not applied yet`;
      say(`Not done: ${why}. What you typed is still in the form.`);
      return;
    }
  }
  const e = view.entity >= 0 ? view.model.entities[view.entity] : null;
  form.hidden = !e;
  shown = null;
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
  if (e.kind === 'door')
    showDoorTarget(e);
  $('e-locked').checked = e.locked;
  $('e-phrases').value = e.phrases.join('\n');
  shown = { room: view.room, index: view.entity, source: sourceOf(formEntity()) };
  showPhrases();
}

function formEntity() {
  return {
    kind: $('entity').dataset.kind,
    col: Number($('e-col').value),
    row: Number($('e-row').value),
    type: $('e-type').value,
    name: $('e-name').value.trim(),
    width: Number($('e-width').value),
    height: Number($('e-height').value),
    destRoom: $('e-dest-room').value,
    destDoor: $('e-dest-door').value,
    locked: $('e-locked').checked,
    phrases: $('e-phrases').value.split('\n'),
  };
}

// A mend shown in the preview, with the buttons that accept it or keep the phrase.
function offerMend(line, mend) {
  const box = $('phrase-mend');
  box.textContent = '';
  const accept = document.createElement('button');
  accept.type = 'button';
  accept.className = 'accept';
  accept.textContent = `Accept the mend of phrase ${line + 1}`;
  accept.addEventListener('click', () => {
    const phrases = $('e-phrases').value.split('\n');
    phrases[line] = mend;
    $('e-phrases').value = phrases.join('\n');
    $('entity').requestSubmit();
  });
  const keep = document.createElement('button');
  keep.type = 'button';
  keep.className = 'keep';
  keep.textContent = 'Keep it as it is';
  keep.addEventListener('click', showPhrases);
  box.append(accept, keep);
  drawPreview(mend);
}

// The phrase under the caret in the game's text box, and every fault of every phrase,
// with a Mend where a small change clears one.
function showPhrases() {
  const area = $('e-phrases');
  const phrases = area.value.split('\n');
  const caretLine = area.value.slice(0, area.selectionStart).split('\n').length - 1;
  const list = $('phrase-faults');
  const mends = $('phrase-mend');
  list.textContent = '';
  mends.textContent = '';
  phrases.forEach((phrase, i) => {
    for (const fault of session.phrase(phrase).faults) {
      const item = document.createElement('li');
      item.textContent = `phrase ${i + 1}: ${fault.message}`;
      item.dataset.level = fault.level;
      item.title = fault.how;
      list.appendChild(item);
      if (fault.mend) {
        const mend = document.createElement('button');
        mend.type = 'button';
        mend.textContent = `Mend phrase ${i + 1}`;
        mend.title = fault.how;
        mend.dataset.phrase = i + 1;
        mend.addEventListener('click', () => offerMend(i, fault.mend));
        mends.appendChild(mend);
      }
    }
  });
  drawPreview(phrases[Math.min(caretLine, phrases.length - 1)] || '');
}

// The phrase in the game's text box; the cells of its faults tinted red.
function drawPreview(phrase) {
  const layout = session.phrase(phrase);
  const canvas = $('preview');
  const c = canvas.getContext('2d');
  const size = view.tables.glyphSize;
  c.imageSmoothingEnabled = false;
  c.fillStyle = '#000';
  c.fillRect(0, 0, canvas.width, canvas.height);
  const font = view.tables.sprites[view.tables.font];
  // The characters of the phrase's faults: a line begun with a space, a cut word, a
  // character the font lacks.
  const faulty = new Map();
  for (const fault of layout.faults)
    for (let k = fault.at; k < fault.at + fault.length; ++k)
      faulty.set(k, faulty.get(k) === 'error' ? 'error' : fault.level);
  for (const [k, line, column, frame] of layout.glyphs) {
    const x = column * size;
    const y = line * size;
    const error = line >= layout.boxLines || (frame === -1 && phrase[k] !== ' ');
    if (error || faulty.has(k)) {
      // Past the box's last line, a character the font lacks, a fault's character: red
      // for what breaks the game, amber for what only looks imperfect.
      c.fillStyle = error || faulty.get(k) === 'error' ? 'rgba(255,40,40,0.6)'
        : 'rgba(255,170,40,0.6)';
      c.fillRect(x, Math.min(y, canvas.height - size), size, size);
    }
    const f = frame === -2 ? font[Math.floor(Math.random() * font.length)] : font[frame];
    if (f && line < layout.boxLines)
      c.drawImage(sheet(0), f[0], f[1], size, size, x, y, size, size);
  }
  canvas.dataset.phrase = phrase;
  canvas.dataset.faults = layout.faults.map((f) => f.message).join('\n');
}

export function setUpForm() {
  for (const kind of view.tables.kinds)
    $('add-kind').add(new Option(kind, kind));
  const box = view.tables.textBox;
  $('preview').width = box.columns * view.tables.glyphSize;
  $('preview').height = box.lines * view.tables.glyphSize;
  const types = $('e-type');
  for (const t of view.tables.talkers)
    types.add(new Option(t.type, t.type));
  const area = $('e-phrases');
  for (const event of ['input', 'click', 'keyup'])
    area.addEventListener(event, showPhrases);
  $('entity').addEventListener('submit', (event) => {
    event.preventDefault();
    if (shown)
      applyForm();
  });
  // A field left (a phrase typed, then a click elsewhere) is applied as it is left.
  $('entity').addEventListener('change', () => {
    if (formDirty())
      applyForm();
  });
  $('delete').addEventListener('click', () => {
    if (!shown)
      return;
    const { room, index } = shown;
    shown = null; // what was typed goes with the entity
    if (!doc.edit(() => session.remove(room, index)))
      view.entity = -1;
    showEntity();
  });
  setUpDoorForm();
  for (const [id, delta] of [['e-up', -1], ['e-down', 1]]) {
    $(id).addEventListener('click', () => {
      const index = view.entity;
      if (!doc.edit(() => session.reorder(view.room, index, delta))) {
        view.entity = index + delta;
        showEntity();
      }
    });
  }
  $('add-entity').addEventListener('click', async () => {
    const kind = $('add-kind').value;
    if (kind === 'door') {
      if (await addDoor()) {
        view.entity = view.model.entities.length - 1;
        showEntity();
      }
      return;
    }
    const e = { kind, col: view.selected.col, row: view.selected.row, type: 'guy', phrases: ['Hello.'] };
    if (!doc.edit(() => session.setEntity(view.room, -1, sourceOf(e)))) {
      view.entity = view.model.entities.length - 1;
      showEntity();
    }
  });
}
