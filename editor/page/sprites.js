// The game's own sprite sheet, tinted once per palette colour, and a sprite of it drawn at
// a cell.
import { view } from './view.js';

let sheets = []; // one canvas per palette colour

export async function loadSheets() {
  const png = Module.FS.readFile('res/ostrel.png');
  const image = await createImageBitmap(new Blob([png], { type: 'image/png' }));
  sheets = view.tables.palette.map((colour) => {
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

export function sheet(colour) {
  return sheets[colour];
}

export function frameOf(name, frame) {
  const frames = view.tables.sprites[name];
  return frames ? frames[frame % frames.length] : null;
}

// A sprite in a palette colour at a cell, scaled by `scale`.
export function drawSprite(context, name, col, row, colour, frame, scale) {
  const f = frameOf(name, frame);
  if (!f)
    return;
  const cell = view.tables.cellSize * scale;
  context.drawImage(sheets[colour], f[0], f[1], f[2], f[3], col * cell, row * cell,
    f[2] * scale, f[3] * scale);
}
