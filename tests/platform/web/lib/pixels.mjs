// Two pictures of the same screen compared pixel by pixel, with the places where text is written
// (the scene's labels) counted apart: text is drawn by the browser's font engine in the page and by
// FreeType in the headless shell, so the glyphs' edges may differ while nothing else may.
import { execFileSync } from 'node:child_process';

// { width, height, data: RGBA bytes } of a PNG, read with ImageMagick.
export function readPicture(path) {
  const [width, height] = execFileSync('identify', ['-format', '%w %h', path], { encoding: 'utf8' })
    .trim()
    .split(' ')
    .map(Number);
  const data = execFileSync('convert', [path, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 28 });
  return { width, height, data };
}

// Compares `a` and `b` (same size). `textBoxes` are rectangles in the pictures' pixels
// { x, y, w, h } (top-left origin) where text is written. A pixel "differs" when one of its
// channels differs by more than `threshold` (0..255). Returns the counts outside and inside the
// text boxes, each with the number of pixels looked at, and the mean channel difference in text.
export function compare(a, b, textBoxes, threshold = 0) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`pictures of different sizes: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  const inText = new Uint8Array(a.width * a.height);
  for (const r of textBoxes) {
    const x0 = Math.max(0, Math.floor(r.x));
    const y0 = Math.max(0, Math.floor(r.y));
    const x1 = Math.min(a.width, Math.ceil(r.x + r.w));
    const y1 = Math.min(a.height, Math.ceil(r.y + r.h));
    for (let y = y0; y < y1; y++) inText.fill(1, y * a.width + x0, y * a.width + x1);
  }
  const out = { outside: { pixels: 0, differing: 0 }, text: { pixels: 0, differing: 0, meanDifference: 0 } };
  let textSum = 0;
  for (let i = 0; i < a.width * a.height; i++) {
    let worst = 0;
    let sum = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]);
      sum += d;
      if (d > worst) worst = d;
    }
    const where = inText[i] ? out.text : out.outside;
    where.pixels++;
    if (worst > threshold) where.differing++;
    if (inText[i]) textSum += sum / 3;
  }
  out.text.meanDifference = out.text.pixels ? textSum / out.text.pixels : 0;
  return out;
}

// The rectangles, in pixels of a picture of `width` x `height` showing the dump's visible area,
// of every shown text label of a scene dump, grown by `margin` pixels on each side.
export function textBoxes(dump, width, height, margin = 3) {
  const [ox, oy] = dump.visibleOrigin || [0, 0];
  const [vw, vh] = dump.visibleSize;
  const sx = width / vw;
  const sy = height / vh;
  const boxes = [];
  const walk = (n) => {
    if (!n || n.shown === false) return;
    if ((n.kind === 'Label' || n.kind === 'CustomLabel') && n.worldBox && n.text !== '') {
      const [x, y, w, h] = n.worldBox;
      boxes.push({ x: (x - ox) * sx - margin, y: (vh - (y - oy) - h) * sy - margin, w: w * sx + 2 * margin, h: h * sy + 2 * margin });
    }
    for (const c of n.children || []) walk(c);
  };
  walk(dump.root);
  return boxes;
}
