// The page on the screen it has: the side panels fold away for a small one (and start
// folded on a narrow one), and whatever depends on the free stage's size (the map at the
// "fit" zoom, the game's canvas) is sized again when the window changes.
import { $ } from './view.js';

const NARROW = 900; // window pixels below which the panels start folded

const resizers = [];

// fn() after every change of the stage's size: the window's, or the panels folding.
export function onStageResize(fn) {
  resizers.push(fn);
}

function stageResized() {
  for (const fn of resizers)
    fn();
}

export function setFolded(folded) {
  document.body.classList.toggle('folded', folded);
  $('fold').setAttribute('aria-pressed', String(folded));
  stageResized();
}

export function setUpLayout() {
  $('fold').addEventListener('click', () =>
    setFolded(!document.body.classList.contains('folded')));
  window.addEventListener('resize', stageResized);
  if (window.innerWidth < NARROW)
    setFolded(true);
}
