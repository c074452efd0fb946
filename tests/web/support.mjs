// What the browser tests share: the built page served from this process, Debian's
// Chromium driven headless, key scripts typed as real key presses, and the
// native program run headless for the same script.
import { execFileSync, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.ZUV_WEB_SITE || path.join(root, 'build/web/site');
export const nativeProgram = process.env.ZUV_HEADLESS || path.join(root, 'build/test/zuvenator');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
};

export async function serve() {
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(site, url.pathname === '/' ? 'index.html' : url.pathname);
    if (!file.startsWith(site) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.ZUV_CHROMIUM || '/usr/bin/chromium',
    // As root Chromium runs only without its sandbox.
    args: ['--no-sandbox'],
  });
}

// The built page served and a browser started for the tests of one file, both
// gone after them: `.server` and `.browser` are set once the tests run.
export function servedBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// A page of its own (its own storage), loaded and showing its first frame.
export async function openPage(context, url, query = '?time=12:00:00') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url + query);
  await page.waitForFunction(() => window.zuvenator && window.zuvenator.firstFrame > 0);
  return page;
}

const kNamed = {
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Space: ' ',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};

// Types a key script (the headless runner's language, without waits and shots)
// as key presses.
export async function typeScript(page, script) {
  for (let i = 0; i < script.length; ++i) {
    const c = script[i];
    if (c === '{' && script[i + 1] === '{') {
      await page.keyboard.type('{');
      ++i;
    } else if (c === '{') {
      const end = script.indexOf('}', i);
      const name = script.slice(i + 1, end);
      i = end;
      if (/^F\d+$/.test(name)) await page.keyboard.press(name);
      else if (/^Alt-F\d+$/.test(name)) await page.keyboard.press(`Alt+${name.slice(4)}`);
      else await page.keyboard.press(kNamed[name]);
    } else if (c === ' ') {
      await page.keyboard.press(' ');
    } else {
      await page.keyboard.type(c);
    }
  }
}

export async function waitForFiles(page, names) {
  await page.waitForFunction(
    (wanted) => wanted.every((n) => window.zuvenator.files().some((f) => f.name === n)),
    names, { timeout: 20000 });
}

export async function readPageFile(page, name) {
  return Buffer.from(await page.evaluate((n) => window.zuvenator.read(n), name));
}

// The canvas as colour numbers (its pixels are the screen's, one for one).
export async function screenPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
  });
}

export function pixelAt(screen, x, y) {
  const i = (y * screen.width + x) * 4;
  return [screen.rgba[i], screen.rgba[i + 1], screen.rgba[i + 2]];
}

export function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'zuv-web-'));
}

// The same keys through the native headless runner, in a folder of its own.
export function runHeadless(script, dir = tempDir()) {
  execFileSync(nativeProgram, ['--headless', '--keys', '-', '--time', '12:00:00'],
    { cwd: dir, input: script });
  return dir;
}

// A batch command of the native program: its status and its standard error
// (its warnings too when it succeeds).
export function runBatch(args, dir) {
  const run = spawnSync(nativeProgram, args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  if (run.error) throw run.error;
  return { status: run.status, stderr: run.stderr.toString() };
}

// A true-colour PNG of the given pixels ([r, g, b] per pixel, row by row).
export function pngBytes(width, height, pixelOf) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  const rows = Buffer.alloc(height * (1 + width * 3));
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = pixelOf(x, y);
      rows.set([r, g, b], y * (1 + width * 3) + 1 + x * 3);
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A PNG of the headless runner's (colour-type 3, palette, 1 to 8 bits a pixel):
// its size and the [r, g, b] of each pixel.
export function readPalettePng(bytes) {
  let at = 8;
  let width = 0, height = 0, depth = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      if (body[9] !== 3) throw new Error('not a palette PNG');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil((width * depth) / 8);
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i > 0 ? row[i - 1] : 0, b = previous[i], c = i > 0 ? previous[i - 1] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      row[i] = (row[i] + [0, a, b, (a + b) >> 1, paeth][filter]) & 0xff;
    }
    rows.push(row);
    previous = row;
  }
  const perByte = 8 / depth;
  const pixel = (x, y) => {
    const byte = rows[y][Math.floor(x / perByte)];
    const index = (byte >> ((perByte - 1 - (x % perByte)) * depth)) & ((1 << depth) - 1);
    return [palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]];
  };
  return { width, height, pixel };
}
