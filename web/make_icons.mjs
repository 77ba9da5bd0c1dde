// Draws the page's icons from the game's own look: the field's grass under the sky's horizon
// blue, the flag pole with its gold top, the allied flag up and a gold token in front.
// Usage: node web/make_icons.mjs OUT_DIR
// Writes icon-192.png, icon-512.png, icon-maskable-512.png, apple-touch-icon.png (180) and
// favicon.png (32). Pure Node (zlib for the PNG), so the build needs nothing more.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

// The game's colours (src/models/models.cpp, web/index.html).
const SKY = [0x9c, 0xbc, 0xd6];
const SKY_TOP = [0x6f, 0x9c, 0xc4];
const GRASS = [0x78, 0xa1, 0x54];  // Rgb(0.47, 0.63, 0.33)
const GRASS_DARK = [0x5b, 0x82, 0x3e];
const POLE = [0xc7, 0xc9, 0xcc];
const GOLD = [0xff, 0xc7, 0x2e];
const GOLD_LIGHT = [0xff, 0xe6, 0x73];
const GOLD_DEEP = [0xdb, 0x8f, 0x1a];
const ALLIED = [0x2f, 0x6f, 0xd1];
const ALLIED_LIGHT = [0x5b, 0x93, 0xe8];

const clamp01 = (x) => Math.min(1, Math.max(0, x));
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// The picture in unit coordinates (0..1, y down), `inset` shrinking the motif towards the centre
// so a maskable icon keeps it inside the safe circle.
function scene(x, y, inset) {
  const u = 0.5 + (x - 0.5) / inset, v = 0.5 + (y - 0.5) / inset;
  const horizon = 0.64;
  let c = y < 0.5 + (horizon - 0.5) * inset ? mix(SKY_TOP, SKY, clamp01(y / (0.5 + (horizon - 0.5) * inset))) : mix(GRASS, GRASS_DARK, clamp01((v - horizon) / 0.5));
  // The flag pole and its base.
  if (Math.abs(u - 0.34) < 0.022 && v > 0.16 && v < 0.76) c = mix(POLE, [0xff, 0xff, 0xff], clamp01((0.34 - u) * 10 + 0.3));
  if (Math.hypot(u - 0.34, v - 0.15) < 0.045) c = GOLD;
  // The allied flag, waving a little.
  const fx = (u - 0.36) / 0.38, wave = 0.025 * Math.sin(fx * Math.PI * 2);
  if (fx >= 0 && fx <= 1 && v > 0.19 + wave && v < 0.45 + wave) c = v < 0.32 + wave ? ALLIED_LIGHT : ALLIED;
  // A token lying in front, seen from above at an angle.
  const tx = (u - 0.66) / 0.2, ty = (v - 0.74) / 0.11, r = Math.hypot(tx, ty);
  if (r < 1) c = r < 0.72 ? (Math.abs(Math.abs(tx) - Math.abs(ty)) < 0.12 && r < 0.5 ? GOLD_DEEP : GOLD_LIGHT) : GOLD;
  return c;
}

// Rounded square (the plain icons) or full bleed (maskable: the launcher cuts its own shape).
function draw(size, { rounded, inset }) {
  const px = Buffer.alloc(size * size * 4);
  const n = 4;  // 4 x 4 samples a pixel: smooth edges
  for (let j = 0; j < size; ++j) {
    for (let i = 0; i < size; ++i) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sj = 0; sj < n; ++sj) {
        for (let si = 0; si < n; ++si) {
          const x = (i + (si + 0.5) / n) / size, y = (j + (sj + 0.5) / n) / size;
          if (rounded) {
            const k = 0.2, dx = Math.max(0, Math.abs(x - 0.5) - (0.5 - k)), dy = Math.max(0, Math.abs(y - 0.5) - (0.5 - k));
            if (Math.hypot(dx, dy) > k) continue;
          }
          const c = scene(x, y, inset);
          r += c[0]; g += c[1]; b += c[2]; a += 255;
        }
      }
      const o = (j * size + i) * 4, count = n * n, cover = a / 255;
      px[o] = cover ? Math.round(r / cover) : 0;
      px[o + 1] = cover ? Math.round(g / cover) : 0;
      px[o + 2] = cover ? Math.round(b / cover) : 0;
      px[o + 3] = Math.round(a / count);
    }
  }
  return png(size, size, px);
}

const CRC = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(buf) {
  let c = -1;
  for (const byte of buf) c = CRC[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
function png(w, h, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc((w * 4 + 1) * h);
  for (let y = 0; y < h; ++y) rgba.copy(rows, y * (w * 4 + 1) + 1, y * w * 4, (y + 1) * w * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node web/make_icons.mjs OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const icons = [
  ['icon-192.png', 192, { rounded: true, inset: 1 }],
  ['icon-512.png', 512, { rounded: true, inset: 1 }],
  // The launcher's mask may cut down to the central circle of 80 %: the motif fits inside it.
  ['icon-maskable-512.png', 512, { rounded: false, inset: 0.78 }],
  // iOS rounds the corners itself and shows transparency as black.
  ['apple-touch-icon.png', 180, { rounded: false, inset: 0.9 }],
  ['favicon.png', 32, { rounded: true, inset: 1 }],
];
for (const [name, size, style] of icons) writeFileSync(join(out, name), draw(size, style));
