// The room editor's start-up. Every room source lives in the editor's session in the
// WebAssembly (the room tool's reader, writer and checks and the world checker, the same
// C++ as the command-line tools); these modules draw what it answers and turn the author's
// clicks into its commands. This one sets up the game's Module, loads the rooms and joins
// the views to the document.
import { $, view, say } from './view.js';
import { session } from './bridge.js';
import { doc } from './document.js';
import { loadSheets } from './sprites.js';
import { drawMap, scrollTo } from './map-view.js';
import { drawPalette } from './palette-view.js';
import { listRooms, openRoom, setUpNewRoom } from './rooms-view.js';
import { setUpForm, showEntity } from './entity-form.js';
import { checks, runCheck, setUpChecks } from './checks-view.js';
import { setUpTools } from './tools.js';
import { setUpRoomPanel } from './room-panel.js';
import { fetchRooms, save } from './files.js';
import { isPlaying, play, setUpKeys, stopPlaying } from './play.js';
import { startKeeping, whenKept } from './keeping.js';
import { isListening } from './listen.js';
import { onStageResize, setUpLayout } from './layout.js';
import { setUpWorld, worldPlaces } from './world-map.js';
import { setUpFind } from './find.js';

const startedAt = performance.now();
let ready = false;
let loadMs = 0;

// What the page's tests and benchmark read; nothing else of the page is theirs.
window.editor = Object.freeze({
  get ready() { return ready; },
  get room() { return view.room; },
  get loadMs() { return loadMs; },
  checkTimes: () => checks.times.slice(),
  text: (name) => session.text(name),
  hero: () => session.hero(),
  whenKept: () => whenKept(),
  listening: () => isListening(),
  world: () => worldPlaces(),
  session,
});

// After every change of the document: the open room drawn again, and, once an edit is
// whole (a stroke ended), the room list and the whole-world check.
function changed(change) {
  if (change.refused) {
    say(`Not done: ${change.refused}`);
    return;
  }
  if (change.saved)
    return;
  say('');
  if (!doc.has(view.room))
    view.room = view.tables.startRoom;
  view.model = doc.room(view.room);
  if (view.entity >= view.model.entities.length)
    view.entity = -1;
  drawMap();
  if (!change.final)
    return;
  listRooms();
  showEntity();
  runCheck();
}

function showPlace(fault) {
  if (fault.room && fault.room !== view.room && doc.has(fault.room))
    openRoom(fault.room);
  if (fault.col >= 0) {
    view.selected = { col: fault.col, row: fault.row };
    const index = view.model.entities.findIndex((e) => e.col === fault.col && e.row === fault.row);
    if (index >= 0)
      view.entity = index;
    showEntity();
    drawMap();
    scrollTo(fault.col, fault.row);
  }
}

async function start() {
  const opened = await fetchRooms();
  if (!opened)
    return;
  const rooms = opened.rooms;
  for (const why of doc.open(rooms))
    say(why);
  view.tables = session.tables();
  view.tile = view.tables.tiles.find((t) => t.walk && t.sprite).id;
  await loadSheets();
  drawPalette();
  setUpForm();
  setUpNewRoom();
  setUpRoomPanel(openRoom);
  setUpTools();
  setUpChecks(showPlace);
  setUpWorld();
  setUpFind();
  setUpLayout();
  // The "fit" zoom follows the stage.
  onStageResize(() => {
    if ($('zoom').value === 'fit')
      drawMap();
  });
  doc.listen(changed);
  for (const id of ['zoom', 'grid', 'flicker'])
    $(id).addEventListener('change', drawMap);
  $('night').addEventListener('change', () => { drawMap(); runCheck(); });
  $('undo').addEventListener('click', () => doc.undo());
  $('redo').addEventListener('click', () => doc.redo());
  $('save').addEventListener('click', save);
  $('play').addEventListener('click', play);
  $('back').addEventListener('click', stopPlaying);
  setInterval(() => {
    if ($('flicker').checked && !isPlaying()) {
      view.flickerSeed += 1;
      drawMap();
    }
  }, 100);
  const saved = doc.savedNames();
  openRoom(saved.includes(view.tables.startRoom) ? view.tables.startRoom : saved[0]);
  runCheck();
  await startKeeping(opened.world);
  ready = true;
  loadMs = performance.now() - startedAt;
  const leftOut = opened.refused.map((r) => r.why);
  say(`${rooms.length} rooms. Click a room to open it.` +
    (leftOut.length > 0 ? ` Not opened: ${leftOut.join('; ')}.` : ''));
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

setUpKeys(() => doc.undo(), () => doc.redo());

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

// The program comes after its Module (it has been fetching since the page began: see the
// preload in index.html).
const program = document.createElement('script');
program.src = 'tarviks-quest-editor.js';
document.body.appendChild(program);
