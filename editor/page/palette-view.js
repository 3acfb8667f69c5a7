// The tile palette: every tile a room may use, in the game's picture, with how Tarvik
// fares on it.
import { $, view } from './view.js';
import { drawSprite } from './sprites.js';

export function chooseTile(id) {
  view.tile = id;
  for (const b of $('palette').children)
    b.classList.toggle('chosen', Number(b.dataset.tile) === id);
}

export function drawPalette() {
  const box = $('palette');
  box.textContent = '';
  const cell = view.tables.cellSize;
  for (const tile of view.tables.tiles) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.tile = tile.id;
    button.title = `${tile.id}: ${tile.name}` + (tile.walk ? ', walkable'
      : tile.everWalk ? `, walkable with the ${tile.needs}` : ', solid');
    const swatch = document.createElement('canvas');
    swatch.width = swatch.height = cell;
    const c = swatch.getContext('2d');
    c.fillStyle = '#000';
    c.fillRect(0, 0, cell, cell);
    if (tile.sprite)
      drawSprite(c, tile.sprite, 0, 0, 3, 0, 1);
    button.appendChild(swatch);
    const label = document.createElement('span');
    label.textContent = `${tile.name}${tile.walk ? '' : tile.everWalk ? ' (*)' : ' #'}`;
    button.appendChild(label);
    button.addEventListener('click', () => chooseTile(tile.id));
    box.appendChild(button);
  }
  chooseTile(view.tile);
}
