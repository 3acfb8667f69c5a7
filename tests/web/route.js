// The world checker's shortest winning route, asked for at test time, so the tests
// follow the world as it stands. Also runs the desktop replay runner for comparison.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { NATIVE_BUILD } = require('./harness.js');

function winningRoute() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-route-'));
  const file = path.join(dir, 'route.txt');
  try {
    execFileSync(path.join(NATIVE_BUILD, 'tarvik-roomcheck'), ['--route', file, NATIVE_BUILD],
      { stdio: 'pipe' });
    return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.length > 0);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The whole game by the route, as the desktop's playthrough test plays it: Z twice on
// the title, one move every nine frames, then enough Z to close the farewell phrases.
function playthroughScript(moves) {
  const lines = ['seed 5', 'hour 12', 'at 20 press Z', 'at 30 press Z'];
  let frame = 40;
  for (const move of moves) {
    lines.push(`at ${frame} press ${move}`);
    frame += 9;
  }
  const ending = frame + 10;
  for (let k = 0; k < 12; ++k)
    lines.push(`at ${ending + 40 + 12 * k} press Z`);
  lines.push(`frames ${ending + 40 + 12 * 12 + 40}`);
  return lines.join('\n') + '\n';
}

// The "replay:" lines of the desktop replay runner for `script` (needs a display).
function desktopReplay(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tq-replay-'));
  const file = path.join(dir, 'script.txt');
  try {
    fs.writeFileSync(file, script);
    const out = execFileSync(path.join(NATIVE_BUILD, 'tarvik-replay'), [file],
      { cwd: NATIVE_BUILD, stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 256 << 20 });
    return out.toString().split('\n').filter((l) => l.startsWith('replay:'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { winningRoute, playthroughScript, desktopReplay };
