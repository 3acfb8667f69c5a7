// The document: the rooms' sources (held by the session), the texts as they are on disk,
// the rooms made since, and the edits with their history. No view in it: the views listen.
import { session } from './bridge.js';

// Room name -> its text as on disk. A Map: a room may be called anything a name allows,
// "__proto__" too.
const saved = new Map();
const made = []; // rooms made in this session, listed until they are gone
const listeners = [];
let inStroke = false;

// `final` is false for the edits inside a stroke: the views that are dear to redraw wait
// for its end. `saved`: texts were written to disk.
function tell(change) {
  for (const listener of listeners)
    listener(change);
}

export const doc = {
  // fn({ refused }) or fn({ final }) after every edit, undo and redo; fn({ saved }).
  listen(fn) {
    listeners.push(fn);
  },

  // Rooms as read from disk; the reasons the session refused any, one a room.
  open(rooms) {
    const refused = [];
    for (const room of rooms) {
      const why = session.open(room.name, room.text);
      if (why)
        refused.push(`${room.name}: ${why}`);
      else
        saved.set(room.name, room.text);
    }
    return refused;
  },

  names() {
    return [...saved.keys()].concat(made).filter((n, i, all) =>
      all.indexOf(n) === i && session.text(n)).sort();
  },
  has: (name) => session.text(name) !== '',
  text: (name) => session.text(name),
  room: (name) => session.room(name),
  changed: (name) => session.text(name) !== saved.get(name),
  savedNames: () => [...saved.keys()],
  // The room's text as the editor last read or wrote it on disk; null for a room not there.
  onDisk: (name) => (saved.has(name) ? saved.get(name) : null),
  markSaved(rooms) {
    for (const room of rooms)
      saved.set(room.name, room.text);
    tell({ saved: true });
  },

  // The rooms whose text differs from the disk's.
  unsaved() {
    return this.names().filter((n) => this.changed(n));
  },
  made: () => made.slice(),

  // What the browser keeps of the work, and putting it back: '' or why not.
  kept() {
    return { state: session.state(), made: made.slice(), unsaved: this.unsaved() };
  },
  restore(record) {
    const why = session.restore(record.state);
    if (why)
      return why;
    for (const name of Array.isArray(record.made) ? record.made : [])
      if (typeof name === 'string' && !made.includes(name))
        made.push(name);
    tell({ final: true });
    return '';
  },

  // The disk's text taken in place of the editor's for a room (the author chose theirs).
  takeDisk(name, text) {
    const why = session.open(name, text);
    if (!why) {
      saved.set(name, text);
      tell({ final: true });
    }
    return why;
  },
  // The disk's text as what the editor read, so that the next save writes over it (the
  // author chose theirs to go).
  readAgain(name, text) {
    if (text === null)
      saved.delete(name);
    else
      saved.set(name, text);
  },

  // Runs one edit of the session; '' or why it was refused.
  edit(change) {
    const why = change();
    if (why) {
      tell({ refused: why });
      return why;
    }
    tell({ final: !inStroke });
    return '';
  },

  // A room an edit made under a new name (a rename, a copy), listed while it is there.
  track(name) {
    if (!made.includes(name))
      made.push(name);
  },
  // Rooms on disk that the session no longer has: a save removes their files.
  gone: () => [...saved.keys()].filter((n) => !session.text(n)),
  markRemoved(names) {
    for (const name of names)
      saved.delete(name);
  },

  // The edits between the two are one step of the history, and one final change.
  beginStroke() {
    inStroke = true;
    session.beginStroke();
  },
  endStroke() {
    if (!inStroke)
      return;
    inStroke = false;
    session.endStroke();
    tell({ final: true });
  },

  undo() {
    if (session.undo())
      tell({ final: true });
  },
  redo() {
    if (session.redo())
      tell({ final: true });
  },
};
