// Draws the page icon: a dark navy rounded square with a white emblem (an
// open book) at the left and white lettering ("LX") at the right, 256 x 256
// pixels of 32-bit RGBA, stored as PNG inside an ICO container.
import { deflateSync } from 'node:zlib';
import CRC32 from 'crc-32';

const SIZE = 256;
const NAVY: [number, number, number] = [1, 26, 59];
const SAMPLES = 4; // per axis, for smooth edges

type Shape = (x: number, y: number) => boolean;

function roundedRect(x0: number, y0: number, x1: number, y1: number, r: number): Shape {
  return (x, y) => {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const cx = Math.min(Math.max(x, x0 + r), x1 - r);
    const cy = Math.min(Math.max(y, y0 + r), y1 - r);
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
  };
}

function rect(x0: number, y0: number, x1: number, y1: number): Shape {
  return (x, y) => x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// A thick segment from (ax, ay) to (bx, by).
function stroke(ax: number, ay: number, bx: number, by: number, width: number): Shape {
  const dx = bx - ax;
  const dy = by - ay;
  const length2 = dx * dx + dy * dy;
  return (x, y) => {
    const t = Math.min(1, Math.max(0, ((x - ax) * dx + (y - ay) * dy) / length2));
    return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2;
  };
}

const background = roundedRect(0, 0, SIZE, SIZE, 48);
// Open book: two pages meeting at a spine, and a few text lines cut out.
const bookPages: Shape = (x, y) => {
  const left = x >= 28 && x <= 78 && y >= 84 - (78 - x) * 0.15 && y <= 172 - (78 - x) * 0.1;
  const right = x >= 82 && x <= 132 && y >= 84 - (x - 82) * 0.15 && y <= 172 - (x - 82) * 0.1;
  return left || right;
};
const bookLines: Shape = (x, y) =>
  [104, 124, 144].some(
    (line) =>
      (x >= 38 && x <= 70 && Math.abs(y - line) <= 2) ||
      (x >= 90 && x <= 122 && Math.abs(y - line) <= 2),
  );
const letterL: Shape = (x, y) => rect(148, 88, 162, 168)(x, y) || rect(148, 154, 184, 168)(x, y);
const letterX: Shape = (x, y) =>
  stroke(192, 92, 226, 164, 14)(x, y) || stroke(226, 92, 192, 164, 14)(x, y);

function white(x: number, y: number): boolean {
  return (bookPages(x, y) && !bookLines(x, y)) || letterL(x, y) || letterX(x, y);
}

function pixels(): Buffer {
  const rgba = Buffer.alloc(SIZE * SIZE * 4);
  for (let py = 0; py < SIZE; py++) {
    for (let px = 0; px < SIZE; px++) {
      let cover = 0;
      let light = 0;
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const x = px + (sx + 0.5) / SAMPLES;
          const y = py + (sy + 0.5) / SAMPLES;
          if (!background(x, y)) continue;
          cover++;
          if (white(x, y)) light++;
        }
      }
      const i = (py * SIZE + px) * 4;
      const mix = cover ? light / cover : 0;
      for (let c = 0; c < 3; c++) rgba[i + c] = Math.round(NAVY[c] + (255 - NAVY[c]) * mix);
      rgba[i + 3] = Math.round((255 * cover) / (SAMPLES * SAMPLES));
    }
  }
  return rgba;
}

function chunk(type: string, data: Buffer): Buffer {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeInt32BE(CRC32.buf(Buffer.concat([head.subarray(4), data])), 0); // crc-32 gives it signed
  return Buffer.concat([head, data, crc]);
}

export function encodePng(width: number, height: number, rgba: Buffer): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++)
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

export function drawFavicon(): Buffer {
  const png = encodePng(SIZE, SIZE, pixels());
  const dir = Buffer.alloc(6 + 16);
  dir.writeUInt16LE(0, 0); // reserved
  dir.writeUInt16LE(1, 2); // icon
  dir.writeUInt16LE(1, 4); // one image
  dir[6] = 0; // width 256
  dir[7] = 0; // height 256
  dir[8] = 0; // no palette
  dir[9] = 0;
  dir.writeUInt16LE(1, 10); // colour planes
  dir.writeUInt16LE(32, 12); // bits per pixel
  dir.writeUInt32LE(png.length, 14);
  dir.writeUInt32LE(dir.length, 18);
  return Buffer.concat([dir, png]);
}
