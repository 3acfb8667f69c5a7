// The page around the game: downloads the program and its data (with progress, and a
// plain message when that fails), fits the canvas to the screen, shows the game's
// messages, the calm colours, sound and fullscreen switches and the touch buttons, and
// remembers the player's choices in the browser.
'use strict';

const stage = document.getElementById('stage');
const screenBox = document.getElementById('screen');
const canvas = document.getElementById('canvas');
const statusBox = document.getElementById('status');
const statusText = document.getElementById('status-text');
const progressBar = document.getElementById('progress');

const GAME_WIDTH = 480;
const GAME_HEIGHT = 320;
const replayPage = new URLSearchParams(location.search).has('replay');

// ---- Fitting the picture ----------------------------------------------------------

// The 480 x 320 image as large as the space left for it allows, centred, counted in
// device pixels. A whole number of device pixels per game pixel makes every game pixel
// the same square, and is kept where it fills nearly as much as the largest factor would
// (nine tenths of it); elsewhere (a phone, whose space is rarely a whole multiple) the
// picture takes the largest factor that fits, fractions allowed, as the desktop's fill
// scale does: still nearest-neighbour, every game pixel a block of device pixels that
// differs from the others by at most one. The canvas is sized and placed on whole
// device pixels, so no block is split.
const KEEP_WHOLE = 0.9;
function pictureScale(width, height) {
  const fill = Math.min(width / GAME_WIDTH, height / GAME_HEIGHT);
  const whole = Math.floor(fill);
  return whole >= 1 && whole >= fill * KEEP_WHOLE ? whole : fill;
}

function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const box = screenBox.getBoundingClientRect();
  // The whole device pixels inside the space (the layout keeps fractions of a pixel).
  const near = (n) => Math.round(n * 64) / 64;
  const left = Math.ceil(near(box.left * ratio));
  const top = Math.ceil(near(box.top * ratio));
  const spaceWidth = Math.floor(near(box.right * ratio)) - left;
  const spaceHeight = Math.floor(near(box.bottom * ratio)) - top;
  const scale = pictureScale(spaceWidth, spaceHeight);
  const width = Math.min(Math.round(GAME_WIDTH * scale), spaceWidth);
  const height = Math.min(Math.round(GAME_HEIGHT * scale), spaceHeight);
  canvas.style.width = width / ratio + 'px';
  canvas.style.height = height / ratio + 'px';
  canvas.style.left = (left + Math.floor((spaceWidth - width) / 2)) / ratio - box.left + 'px';
  canvas.style.top = (top + Math.floor((spaceHeight - height) / 2)) / ratio - box.top + 'px';
}

// ---- Remembered choices -------------------------------------------------------------

// The browser's local storage, which may refuse (a private window, a file:// page): the
// choice then lasts for this visit only.
const remembered = {
  get(name) {
    try {
      return localStorage.getItem('tarviks-quest.' + name);
    } catch (e) {
      return null;
    }
  },
  set(name, value) {
    try {
      localStorage.setItem('tarviks-quest.' + name, value);
    } catch (e) {
      // not kept; nothing else to do
    }
  },
};

const gameReady = () => typeof Module._tq_calm === 'function';

// The calm colours switch; its label follows the game, which C switches too. A change
// the player made, by either, is remembered.
const calmButton = document.getElementById('calm');
let calmShown = false;
function showCalm() {
  const on = gameReady() && Module._tq_calm() === 1;
  if (on === calmShown)
    return;
  calmShown = on;
  calmButton.textContent = on ? 'Calm colours: on' : 'Calm colours: off';
  calmButton.setAttribute('aria-pressed', on ? 'true' : 'false');
  if (!replayPage)
    remembered.set('calm', on ? 'on' : 'off');
}
calmButton.addEventListener('click', () => {
  if (gameReady())
    Module._tq_toggle_calm();
  showCalm();
  canvas.focus();
});

// All sound off and on, by M or the button, as on the desktop.
const soundButton = document.getElementById('sound');
function showSound() {
  const muted = gameReady() && Module._tq_muted() === 1;
  soundButton.textContent = muted ? 'Sound: off' : 'Sound: on';
  soundButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
}
function toggleSound() {
  if (!gameReady())
    return;
  Module._tq_toggle_mute();
  showSound();
  if (!replayPage)
    remembered.set('sound', Module._tq_muted() === 1 ? 'off' : 'on');
}
soundButton.addEventListener('click', () => {
  toggleSound();
  canvas.focus();
});
window.addEventListener('keydown', (e) => {
  if (e.code === 'KeyM' && !e.repeat && !e.ctrlKey && !e.altKey && !e.metaKey)
    toggleSound();
});

// Before the first frame: calm colours and mute as last chosen; on a first visit, calm
// colours when the browser asks for reduced motion.
function restoreChoices() {
  const calm = remembered.get('calm');
  const startCalm = calm !== null ? calm === 'on'
    : window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  if (startCalm)
    Module._tq_set_calm(1);
  const startMuted = remembered.get('sound') === 'off';
  if (startMuted)
    Module._tq_set_muted(1);
  // As the desktop game's first line says how it starts.
  console.log(`start: sound ${startMuted ? 'off' : 'on'}, ${startCalm ? 'calm' : 'normal'} colours`);
  calmShown = startCalm;
  calmButton.textContent = startCalm ? 'Calm colours: on' : 'Calm colours: off';
  calmButton.setAttribute('aria-pressed', startCalm ? 'true' : 'false');
  showSound();
}

// A hidden tab freezes the game (the browser stops its frames); its sound stops too, and
// comes back with the tab.
document.addEventListener('visibilitychange', () => {
  if (gameReady())
    Module._tq_pause_audio(document.hidden ? 1 : 0);
});

// ---- Messages -----------------------------------------------------------------------

// The game's warnings: a dialog over the canvas; the game goes on meanwhile.
function showGameMessage(caption, text) {
  const dialog = document.getElementById('message');
  const textBox = document.getElementById('message-text');
  if (dialog.open) {
    textBox.textContent += '\n\n' + text;
    return;
  }
  document.getElementById('message-caption').textContent = caption;
  textBox.textContent = text;
  dialog.showModal();
}

// The game cannot start or go on: what happened and what to do, instead of the loading
// line. The first failure is the one that tells.
let failed = false;
function showFailure(text) {
  if (failed)
    return;
  failed = true;
  statusBox.hidden = false;
  statusBox.classList.add('failed');
  statusText.textContent = text;
  document.getElementById('reload').hidden = false;
  console.warn('The game could not start: ' + text);
}
document.getElementById('reload').addEventListener('click', () => location.reload());

// ---- Touch --------------------------------------------------------------------------

// Touch buttons play the game through the same keys as the keyboard.
function pressKey(code, down) {
  window.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup', { code: code, key: code }));
}

// `element` holds `code` down while a finger (or, for the buttons, anything) is on it.
function holdKeyWhilePressed(element, code, accepts) {
  let held = false;
  const release = () => {
    if (held)
      pressKey(code, false);
    held = false;
  };
  element.addEventListener('pointerdown', (e) => {
    if (!accepts(e))
      return;
    e.preventDefault();
    element.setPointerCapture(e.pointerId);
    held = true;
    pressKey(code, true);
  });
  element.addEventListener('pointerup', release);
  element.addEventListener('pointercancel', release);
  element.addEventListener('contextmenu', (e) => e.preventDefault());
}

const touchScreen = 'ontouchstart' in window || navigator.maxTouchPoints > 0;

function setUpTouch() {
  if (!touchScreen)
    return;
  document.body.classList.add('touch');
  document.getElementById('controls').textContent =
    'Arrow buttons: walk. Z, or a tap on the picture: start, talk, next line.';
  for (const group of ['pad', 'action'])
    document.getElementById(group).hidden = false;
  for (const button of stage.querySelectorAll('#pad button, #action button'))
    holdKeyWhilePressed(button, button.dataset.code, () => true);
}

// A tap or a click (the main mouse button) on the picture is Z, so no player is stuck
// for want of the key; it gives the canvas the keyboard too.
function setUpPicturePress() {
  holdKeyWhilePressed(canvas, 'KeyZ', (e) => e.pointerType !== 'mouse' || e.button === 0);
  canvas.addEventListener('pointerdown', () => canvas.focus());
}

// Space and Enter are Z too, whatever has the focus: a player who last used a page
// button is not stuck with a key that does nothing. A focused page button still takes
// them as its own as well (the browser's keyboard use of a button), and gives the
// keyboard back to the canvas. In the message dialog they are the dialog's alone.
const Z_KEYS = new Set(['Space', 'Enter', 'NumpadEnter']);
function setUpZKeys() {
  const forward = (e) => {
    if (!Z_KEYS.has(e.code) || e.ctrlKey || e.altKey || e.metaKey ||
      (e.target instanceof Element && e.target.closest('dialog')))
      return;
    // The game never sees the key itself, only the Z it stands for.
    e.stopImmediatePropagation();
    if (!(e.target instanceof HTMLButtonElement))
      e.preventDefault();
    if (e.type === 'keydown' && e.repeat)
      return;
    pressKey('KeyZ', e.type === 'keydown');
  };
  window.addEventListener('keydown', forward, true);
  window.addEventListener('keyup', forward, true);
}

function setUpFullscreen() {
  const button = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) {
    button.hidden = true;
    return;
  }
  button.addEventListener('click', () => {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else
      stage.requestFullscreen();
    canvas.focus();
  });
}

// ---- Loading ------------------------------------------------------------------------

class LoadFailure extends Error {}

// Bytes received per file the first frame waits for, and how many each will have when
// the server said so. It cannot for a compressed answer; then only the bytes so far are
// shown.
const downloads = {};
function showProgress() {
  if (failed)
    return;
  let received = 0;
  let total = 0;
  let known = true;
  for (const d of Object.values(downloads)) {
    received += d.received;
    total += d.total;
    known = known && d.total > 0;
  }
  const mb = (n) => (n / 1048576).toFixed(1);
  if (known) {
    statusText.textContent = `Loading... ${mb(received)} of ${mb(total)} MB`;
    progressBar.max = total;
    progressBar.value = received;
  } else {
    statusText.textContent = `Loading... ${mb(received)} MB`;
    progressBar.removeAttribute('value');
  }
}

// How long a download may go without a byte before it is told as failed; a test may set
// window.TQ_STALL_MS before the page loads to see it sooner.
const STALL_MS = window.TQ_STALL_MS > 0 ? window.TQ_STALL_MS : 30000;

// Names of the downloads that stalled: their failures say so.
const stalledFiles = new Set();

function stalledOff(name) {
  return new LoadFailure(`The download of ${name} stalled: nothing came for ` +
    `${Math.round(STALL_MS / 1000)} seconds. Check the connection and reload the page.`);
}

// The file's answer as a Response whose body is counted as it arrives (unless it is not
// `shown` in the progress); a failed request or an error status is a LoadFailure that
// names the file. A download that stalls is cut off.
async function download(name, type, shown = true) {
  const controller = new AbortController();
  let timer = 0;
  const arm = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      stalledFiles.add(name);
      controller.abort();
    }, STALL_MS);
  };
  arm();
  let response;
  try {
    response = await fetch(name, { signal: controller.signal });
  } catch (e) {
    clearTimeout(timer);
    if (stalledFiles.has(name))
      throw stalledOff(name);
    throw new LoadFailure(`Could not download ${name}: the connection failed. ` +
      'Check the connection and reload the page.');
  }
  if (!response.ok) {
    clearTimeout(timer);
    throw new LoadFailure(`Could not download ${name}: the server answered ` +
      `${response.status} ${response.statusText}. Reload the page; if this stays, ` +
      'the game is not completely on the server.');
  }
  const compressed = response.headers.has('Content-Encoding');
  const entry = { received: 0, total: compressed ? 0 : Number(response.headers.get('Content-Length')) || 0 };
  if (shown)
    downloads[name] = entry;
  const counter = new TransformStream({
    transform(chunk, stream) {
      arm();
      entry.received += chunk.byteLength;
      if (shown)
        showProgress();
      stream.enqueue(chunk);
    },
    flush() {
      clearTimeout(timer);
    },
  });
  return new Response(response.body.pipeThrough(counter), { headers: { 'Content-Type': type } });
}

function brokenOff(name) {
  if (stalledFiles.has(name))
    return stalledOff(name);
  return new LoadFailure(`The download of ${name} broke off. Check the connection and ` +
    'reload the page.');
}

function downloadBytes(name, shown) {
  return download(name, 'application/octet-stream', shown)
    .then((response) => response.arrayBuffer().catch(() => {
      throw brokenOff(name);
    }));
}

// The packed res/ folder comes in two packages (web/CMakeLists.txt): what the first frame
// needs, and the sounds, which the game starts once they are in.
const DATA = 'tarviks-quest.data';
const SOUNDS = 'tarviks-quest-sounds.data';

// The data and the program come in side by side; the program compiles while it
// downloads. The sounds follow them, so as not to share the line with them; they are not
// fetched at all when the game cannot start.
function startDownloads() {
  const data = downloadBytes(DATA, true);
  const program = download('tarviks-quest.wasm', 'application/wasm').then((response) => {
    const compile = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
      : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    return compile.catch((e) => {
      if (e instanceof WebAssembly.CompileError)
        throw new LoadFailure('The game\'s program (tarviks-quest.wasm) arrived damaged and ' +
          `cannot run (${e.message}). Reload the page; if this stays, the file on the ` +
          'server is broken.');
      throw brokenOff('tarviks-quest.wasm');
    });
  });
  const sounds = Promise.all([data, program]).then(() => downloadBytes(SOUNDS, false),
    () => new Promise(() => {}));
  return { data, program, sounds };
}

function reportFailure(error) {
  showFailure(error instanceof LoadFailure ? error.message
    : `Something went wrong: ${error && error.message || error}. Reload the page.`);
}

// The browser decodes the data's pictures (the sprite sheet) as the program starts, far
// sooner than the program's own decoder would; the game puts them into its textures as
// they are (TorvaFramework/Platform.h), with the samples as the file holds
// them. A file that is no PNG, or that the browser cannot decode, is left to the game's
// decoder, which says what is wrong with it. Each picture is kept as { source, width,
// height, bottomFirst }: a source that WebGL takes (a VideoFrame from the image decoder of
// WebCodecs where the browser has one, else an ImageBitmap made with its rows turned
// bottom first, as GL wants them).
const decodedPictures = {};
const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const EXACT = { premultiplyAlpha: 'none', colorSpaceConversion: 'none' };

async function decodePicture(bytes) {
  if (typeof ImageDecoder === 'function') {
    const decoder = new ImageDecoder({ data: bytes, type: 'image/png', ...EXACT });
    try {
      const { image } = await decoder.decode();
      return { source: image, width: image.displayWidth, height: image.displayHeight,
        bottomFirst: false };
    } finally {
      decoder.close();
    }
  }
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
    { imageOrientation: 'flipY', ...EXACT });
  return { source: bitmap, width: bitmap.width, height: bitmap.height, bottomFirst: true };
}

const pictureDecoder = {
  canHandle: (name) => /\.png$/i.test(name) &&
    (typeof ImageDecoder === 'function' || typeof createImageBitmap === 'function'),
  handle: (bytes, name, onload) => {
    const keep = () => onload(bytes);
    if (!PNG_SIGNATURE.every((b, i) => bytes[i] === b)) {
      keep();
      return;
    }
    decodePicture(bytes)
      .then((picture) => { decodedPictures[name.replace(/^\/+/, '')] = picture; }, () => {})
      .then(keep);
  },
};

// The sounds failed to come: the game plays on without them, and says so.
function reportSoundsFailure(error) {
  if (failed)
    return;
  const why = error instanceof LoadFailure ? error.message
    : `The sounds could not be unpacked (${error && error.message || error}). Reload the page.`;
  showGameMessage('Tarvik\'s Quest', `${why} Until then the game plays without sound.`);
  console.warn('The game plays without sound: ' + why);
}

const loading = startDownloads();
loading.program.catch(reportFailure);
// The packages as they arrived, each handed to its loader once, and those it took whole.
const packages = {};
const unpacked = new Set();
let runtimeStarted;
const runtimeReady = new Promise((resolve) => { runtimeStarted = resolve; });

var Module = {
  canvas: canvas,
  // The replay page starts the game itself, from its script.
  holdStart: replayPage,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // The pictures as above; the sounds are the game's own to decode.
  preloadPlugins: [pictureDecoder],
  decodedPictures,
  noImageDecoding: true,
  noAudioDecoding: true,
  // A package of res/, fetched above; its size must be the one it was packed with, or
  // the files in it would be cut.
  getPreloadedPackage: (name, size) => {
    const bytes = packages[name];
    delete packages[name];
    if (!bytes || bytes.byteLength !== size) {
      const why = `${name} arrived incomplete (${bytes ? bytes.byteLength : 0} of ${size} ` +
        'bytes). Reload the page; if this stays, the file on the server is broken.';
      if (name === SOUNDS)
        reportSoundsFailure(new LoadFailure(why));
      else
        showFailure(why);
      throw new Error(`${name}: ${bytes ? bytes.byteLength : 0} of ${size} bytes`);
    }
    unpacked.add(name);
    return bytes;
  },
  instantiateWasm: (imports, receive) => {
    loading.program
      .then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance), (error) => {
        if (!(error instanceof LoadFailure))
          reportFailure(new LoadFailure('The game\'s program could not start ' +
            `(${error.message}). Reload the page.`));
      });
    return {};
  },
  onRuntimeInitialized: () => {
    runtimeStarted();
    if (replayPage)
      statusBox.hidden = true;
    else
      restoreChoices();
    // A touch screen has no C key: the title names the page's button instead.
    if (!replayPage && touchScreen)
      Module._tq_calm_hint_names_button();
  },
  onAbort: (what) => showFailure(`The game stopped: ${what}. Reload the page.`),
  onStartFailed: () => showFailure('This browser could not start WebGL, which the game ' +
    'draws with. Turn on hardware acceleration in the browser\'s settings or try another ' +
    'browser, then reload the page.'),
  onFirstFrame: () => {
    if (!failed)
      statusBox.hidden = true;
    window.firstGameFrameAt = performance.now();
    window.gameFrames = 0;
  },
  // Counted for whoever watches the page: its tests and the benchmark.
  onGameFrame: () => {
    window.gameFrames += 1;
    showCalm();
  },
};

// A script of the game's, run once its package is in: it unpacks the package into res/
// as it starts. `failure` tells when the script itself cannot be downloaded.
function runPackageScript(name, bytes, script, failure) {
  packages[name] = bytes;
  const element = document.createElement('script');
  element.src = script;
  element.onerror = () => failure(new LoadFailure(`Could not download ${script}. Check the ` +
    'connection and reload the page.'));
  document.body.appendChild(element);
  return element;
}

loading.data.then((bytes) => runPackageScript(DATA, bytes, 'tarviks-quest.js', reportFailure),
  reportFailure);
// The sounds' loader puts the files into res/ as it runs, once the game's file system is
// there; the game takes them from the next frame on.
Promise.all([loading.sounds, runtimeReady]).then(([bytes]) => {
  const script = runPackageScript(SOUNDS, bytes, 'tarviks-quest-sounds.js', reportSoundsFailure);
  script.onload = () => {
    if (unpacked.has(SOUNDS))
      Module.lateResourcesArrived = true;
  };
}, reportSoundsFailure);

// Kept for play without a connection (web/service-worker.js) where the browser can keep a
// page's files: not from a file opened from disk, nor where the browser says no.
if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
  navigator.serviceWorker.register('service-worker.js').catch((error) =>
    console.log(`This page cannot be kept for play without a connection: ${error.message}`));

setUpTouch();
setUpPicturePress();
setUpZKeys();
setUpFullscreen();
window.addEventListener('resize', fitCanvas);
new ResizeObserver(fitCanvas).observe(screenBox);
fitCanvas();
canvas.focus();
