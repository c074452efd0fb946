// The program in a web page, in headless Chromium: what it shows, that keys typed
// into the page give the files the same keys give headless, that its files
// outlive a reload and a closed tab, and what uploads become.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  nativeProgram, openPage, pixelAt, pngBytes, readPageFile, readPalettePng, runBatch,
  runHeadless, screenPixels, servedBrowser, tempDir, typeScript, waitForFiles,
} from './support.mjs';
import { execFileSync } from 'node:child_process';

const kWhite = [255, 255, 255];
const kLightRed = [255, 85, 85];
// The Canvas's frame (colour 12) and a point of the white Canvas.
const kFrame = [118, 8];
const kInside = [130, 20];

const shared = servedBrowser();

async function freshPage() {
  const context = await shared.browser.newContext();
  const page = await openPage(context, shared.server.url);
  return { context, page };
}

async function waitForCanvas(page, width) {
  await page.waitForFunction((w) => document.getElementById('canvas').width === w, width);
}

describe('start-up', () => {
  test('the title, the notice and the working screen appear', async () => {
    const { context, page } = await freshPage();
    let screen = await screenPixels(page);
    assert.equal(screen.width, 320, 'the title picture is on the graphics screen');
    const title = new Set();
    for (let i = 0; i < screen.rgba.length; i += 4 * 97) title.add(screen.rgba.slice(i, i + 3).join());
    assert.ok(title.size > 2, 'the title picture has colours');

    await typeScript(page, ' ');
    await waitForCanvas(page, 640);
    screen = await screenPixels(page);
    assert.equal(screen.height, 400, 'the notice is on the 80 x 25 text screen');

    await typeScript(page, ' ');
    await waitForCanvas(page, 320);
    screen = await screenPixels(page);
    assert.deepEqual(pixelAt(screen, ...kFrame), kLightRed);
    assert.deepEqual(pixelAt(screen, ...kInside), kWhite);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('the canvas keeps 4:3 with whole-number columns', async () => {
    const { context, page } = await freshPage();
    for (const [width, height] of [[1280, 720], [1000, 900], [700, 500]]) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(100);
      const box = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { w: c.getBoundingClientRect().width, h: c.getBoundingClientRect().height, cw: c.width };
      });
      assert.equal(box.w % box.cw, 0, `${width}x${height}: ${box.w} columns`);
      assert.ok(Math.abs(box.w * 3 - box.h * 4) <= 4, `${width}x${height}: ${box.w}x${box.h}`);
    }
    await context.close();
  });
});

describe('the canvas', () => {
  // Frames after the first hand over only the rows that changed: whatever the
  // keys change, the canvas ends up as the whole screen the headless runner shows.
  const scripts = [
    ['the cursor moved a step at a time', '  {Right}{Right}{Down}{Right}{Up}{Left}'],
    ['the step grown and the cursor sent across', '  ++++{Right}{Right}{Down}{Down}{Home}{PgDn}-{End}{End}'],
    ['the cursor at the corners', '  {Home}{PgUp}{Right}{End}{PgDn}{Left}'],
  ];
  async function matchesHeadless(script) {
    const dir = tempDir();
    execFileSync(nativeProgram, ['--headless', '--keys', '-', '--shots', dir, '--time', '12:00:00'],
      { cwd: dir, input: `${script}{shot end}` });
    const expected = readPalettePng(fs.readFileSync(path.join(dir, 'end.png')));
    const { context, page } = await freshPage();
    await typeScript(page, script);
    // Quiet: no frame for a while after the last key.
    let frames = -1;
    for (;;) {
      await page.waitForTimeout(300);
      const now = await page.evaluate(() => window.zuvenator.frames);
      if (now === frames) break;
      frames = now;
    }
    const screen = await screenPixels(page);
    assert.deepEqual([screen.width, screen.height], [expected.width, expected.height]);
    let differing = 0;
    for (let y = 0; y < screen.height; ++y) {
      for (let x = 0; x < screen.width; ++x) {
        if (pixelAt(screen, x, y).join() !== expected.pixel(x, y).join()) ++differing;
      }
    }
    assert.equal(differing, 0, `${differing} pixels differ from the headless shot`);
    assert.deepEqual(page.errors, []);
    await context.close();
  }

  for (const [name, script] of scripts) {
    test(`shows what the headless runner shows: ${name}`, () => matchesHeadless(script));
  }

  // Each command's own loops wait for keys too, and the program stops and goes on
  // inside every one of them: each command, opened and left, gives the headless
  // runner's screen.
  const commands = [
    ['a', '{Esc}{Esc}'], ['b', '{Esc}{Esc}'], ['c', '{Esc}{Esc}'], ['e', '{Esc}{Esc}'],
    ['f', '{Esc}{Esc}'], ['g', '{Esc}{Esc}'], ['i', '{Esc}{Esc}'], ['j', '{Esc}{Esc}'],
    ['l', '{Esc}{Esc}'], ['m', '{Esc}{Esc}'], ['n', '{Esc}{Esc}'], ['p', '{Esc}{Esc}'],
    ['r', '{Esc}{Esc}'], ['s', '{Esc}{Esc}'], ['u', '{Esc}{Esc}'], ['x', '{Esc}{Esc}'],
    ['z', '{Esc}{Esc}'], ['*', '{Esc}{Esc}'],
  ];
  // Screens the program waits on, compared while they are up.
  const shown = [
    ['the command list', '  h'], ['the help page of B', '  hb'], ['the next help page', '  hbx'],
    ['the settings', '  v'], ['the text menu', '  t'], ['the picture menu', '  p'],
  ];
  for (const [name, script] of shown) {
    test(`shows what the headless runner shows: ${name}`, () => matchesHeadless(script));
  }

  for (const [key, leave] of commands) {
    test(`the command ${key} opened and left gives the headless runner's screen`, () =>
      matchesHeadless(`  ${key}${leave}`));
  }
});

describe('keys typed into the page', () => {
  // Paints, zooms the top of the picture into text, saves the text layer and the
  // picture, and converts it to ANSI with its tag lines.
  const script = '  ++++{Right}{Right}{Right}{Down}{Down}{Home}{PgDn}-{End}{End}' +
    't8{Enter}{Enter}{Enter}t4{Enter}LAYER{Enter}p1{Enter}ART{Enter}p4{Enter}ART{Enter}{Enter}{Enter}';

  test('give the same .ZUV, .ZTX and .ANS files as the headless runner', async () => {
    const dir = runHeadless(script);
    const { context, page } = await freshPage();
    await typeScript(page, script);
    const names = ['LAYER.ZTX', 'ART.ZUV', 'ART.ANS'];
    await waitForFiles(page, names);
    for (const name of names) {
      const expected = fs.readFileSync(path.join(dir, name));
      assert.ok((await readPageFile(page, name)).equals(expected), `${name} differs`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a burst of keys handed over at once is not lost while the program waits', async () => {
    // The browser hands over every key typed while the page waited for its turn
    // in one go, more than the keyboard buffer holds: on the real clock, into
    // the text editor.
    const burst = 'abcdefghijklmnopqrstuvwxyz0123456789ABCD';
    const open = 't{Down}{Down}{Enter}5{Enter}60{Enter}{Enter}{Enter}';
    const save = '{F8}yt4{Enter}BURST{Enter}';
    const dir = runHeadless(`  ${open}${burst}${save}`);
    const context = await shared.browser.newContext();
    const page = await openPage(context, shared.server.url, '');
    await typeScript(page, ' ');
    await waitForCanvas(page, 640);
    await typeScript(page, ' ');
    await waitForCanvas(page, 320);
    await typeScript(page, open);
    // The editor's screen is up and waits for keys.
    await waitForCanvas(page, 640);
    await page.waitForFunction(() => window.zuvenator.keysAt.length === 0);
    await page.evaluate((keys) => {
      for (const key of keys) {
        const code = /[0-9]/.test(key) ? `Digit${key}` : `Key${key.toUpperCase()}`;
        window.dispatchEvent(new KeyboardEvent('keydown', { key, code }));
        window.dispatchEvent(new KeyboardEvent('keyup', { key, code }));
      }
    }, burst);
    await typeScript(page, save);
    await waitForFiles(page, ['BURST.ZTX']);
    assert.ok((await readPageFile(page, 'BURST.ZTX')).equals(fs.readFileSync(path.join(dir, 'BURST.ZTX'))),
      'the text layer has every key of the burst');
    await context.close();
  });

  test('O says there is no shell and comes back after a key', async () => {
    const { context, page } = await freshPage();
    await typeScript(page, '  o');
    await waitForCanvas(page, 640);
    await typeScript(page, 'x');
    await waitForCanvas(page, 320);
    const screen = await screenPixels(page);
    assert.deepEqual(pixelAt(screen, ...kFrame), kLightRed);
    await context.close();
  });

  test('Q ends the program with the credits, and the page offers to start again', async () => {
    const { context, page } = await freshPage();
    await typeScript(page, '  qy');
    await page.waitForFunction(() => window.zuvenator.ended !== null);
    const ended = await page.evaluate(() => window.zuvenator.ended);
    assert.equal(ended.status, 0);
    // The credits stay on the screen: the last frame is shown, however soon after
    // the one before it came.
    assert.match(ended.screen, /Thanx fer uzin Tha ZUVENator!/);
    const screen = await screenPixels(page);
    assert.deepEqual([screen.width, screen.height], [640, 400], 'the credits are on the text screen');
    let lit = 0;
    for (let i = 0; i < screen.rgba.length; i += 4) if (screen.rgba[i] + screen.rgba[i + 1] + screen.rgba[i + 2] > 0) ++lit;
    assert.ok(lit > 2000, `${lit} pixels of the credits lit`);
    assert.ok(await page.isVisible('#restart'));
    // The keyboard reaches the button now.
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.zuvenator && window.zuvenator.firstFrame > 0);
    assert.equal(await page.evaluate(() => window.zuvenator.ended), null);
    await context.close();
  });

  test('a failed save reaches the choice screen, and c writes the backups', async () => {
    const { context, page } = await freshPage();
    await typeScript(page, '  ++{Right}{Right}p{Enter}NODIR\\PIC{Enter}');
    await page.waitForFunction(() => {
      const c = document.getElementById('canvas');
      const d = c.getContext('2d').getImageData(118, 8, 1, 1).data;
      return c.width === 320 && d[0] === 0 && d[1] === 0 && d[2] === 0;
    });
    // "An undetectable Error haz occurd." on the first row, white on black.
    const screen = await screenPixels(page);
    let white = 0;
    for (let x = 0; x < 264; ++x) {
      for (let y = 0; y < 8; ++y) if (pixelAt(screen, x, y).join() === kWhite.join()) ++white;
    }
    assert.ok(white > 100, `${white} white pixels on the first row`);
    await typeScript(page, 'c');
    await waitForFiles(page, ['BAKUP.ZUV', 'BAKUP.ZTX']);
    await page.waitForFunction(() => window.zuvenator.ended !== null);
    await context.close();
  });
});

describe('files in the browser storage', () => {
  test('a picture saved is there after a reload and loads again', async () => {
    const { context, page } = await freshPage();
    // A line in colour 4 (red) from the middle of the Canvas to the right.
    await typeScript(page, '  ++++' + '{Right}'.repeat(8) + 'p1{Enter}KEEP{Enter}');
    await waitForFiles(page, ['KEEP.ZUV']);
    const saved = await readPageFile(page, 'KEEP.ZUV');
    await page.waitForFunction(() => window.zuvenator.synced > 0 &&
      document.getElementById('file-list').textContent.includes('KEEP.ZUV'));
    await page.reload();
    await page.waitForFunction(() => window.zuvenator && window.zuvenator.firstFrame > 0);
    await waitForFiles(page, ['KEEP.ZUV']);
    assert.ok((await readPageFile(page, 'KEEP.ZUV')).equals(saved));
    assert.match(await page.textContent('#file-list'), /KEEP\.ZUV\s*8,000/);

    await typeScript(page, '  p2{Enter}KEEP{Enter}');
    await page.waitForFunction(() => {
      const d = document.getElementById('canvas').getContext('2d').getImageData(165, 85, 1, 1).data;
      return d[0] === 170 && d[1] === 0 && d[2] === 0;
    });
    await context.close();
  });

  test('a reload keeps what was renamed and removed, and no save\'s temporary file', async () => {
    const { context, page } = await freshPage();
    await typeScript(page, '  p1{Enter}QUICK{Enter}');
    await waitForFiles(page, ['QUICK.ZUV']);
    // In the storage: a save's temporary file, as the storage takes it while the
    // save waits, and a file; then, with no time for the storage to hear of it,
    // the temporary file renamed over its picture and the file taken away.
    await page.evaluate(() => new Promise((resolve) => {
      window.zuvenator.write('.zuv-7-0.tmp', [1, 2, 3]);
      window.zuvenator.write('GONE.ZUV', [4, 5, 6]);
      window.zuvenator.sync(resolve);
    }));
    await page.evaluate(() => {
      window.zuvenator.rename('.zuv-7-0.tmp', 'SAVED.ZUV');
      window.zuvenator.remove('GONE.ZUV');
    });
    await page.reload();
    await page.waitForFunction(() => window.zuvenator && window.zuvenator.firstFrame > 0);
    await waitForFiles(page, ['QUICK.ZUV', 'SAVED.ZUV']);
    const names = (await page.evaluate(() => window.zuvenator.files())).map((f) => f.name);
    assert.deepEqual(names.filter((n) => n !== 'BAKUP.ZUV' && n !== 'BAKUP.ZTX'), ['QUICK.ZUV', 'SAVED.ZUV']);
    assert.deepEqual([...await readPageFile(page, 'SAVED.ZUV')], [1, 2, 3]);
    await page.waitForFunction(() => !document.getElementById('file-list').textContent.includes('.tmp'));
    await context.close();
  });

  test('without IndexedDB the program still starts, says so, and keeps its files over a reload', async () => {
    const context = await shared.browser.newContext();
    // As in a private window of some browsers.
    await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    const page = await openPage(context, shared.server.url);
    assert.match(await page.textContent('#message'), /no storage here/);
    await typeScript(page, '  ++++{Right}{Right}p1{Enter}NOIDB{Enter}');
    await waitForFiles(page, ['NOIDB.ZUV']);
    const saved = await readPageFile(page, 'NOIDB.ZUV');
    await page.reload();
    await page.waitForFunction(() => window.zuvenator && window.zuvenator.firstFrame > 0);
    await waitForFiles(page, ['NOIDB.ZUV']);
    assert.ok((await readPageFile(page, 'NOIDB.ZUV')).equals(saved));
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('closing the tab leaves the backups', async () => {
    const context = await shared.browser.newContext();
    const page = await openPage(context, shared.server.url, '');
    // Backups are written only once the working screen is up: each start-up
    // screen is waited for, so no key reaches one before it waits for it.
    await typeScript(page, ' ');
    await waitForCanvas(page, 640);
    await typeScript(page, ' ');
    await waitForCanvas(page, 320);
    await typeScript(page, '++++' + '{Right}'.repeat(8));
    await page.waitForTimeout(300);
    await page.close({ runBeforeUnload: true });
    const again = await openPage(context, shared.server.url, '');
    await waitForFiles(again, ['BAKUP.ZUV', 'BAKUP.ZTX']);
    const sizes = Object.fromEntries((await again.evaluate(() => window.zuvenator.files()))
      .map((f) => [f.name, f.size]));
    assert.equal(sizes['BAKUP.ZUV'], 8042);
    assert.equal(sizes['BAKUP.ZTX'], 23407);
    await context.close();
  });
});

describe('closing the tab in the middle of a command', () => {
  // The backups hold the picture as it was between commands, whatever was open
  // (past the picture BAKUP.ZUV holds what its buffer last held, as it always has).
  const paint = '  ++++' + '{Right}'.repeat(8);
  const open = [
    ['nothing', ''], ['the box menu', 'b'], ['the file-name prompt', 'p1{Enter}NA'],
    ['the text editor', 't{Down}{Down}{Enter}5{Enter}60{Enter}{Enter}{Enter}Hi'], ['the help', 'hb'],
  ];
  let expected = null;
  for (const [name, keys] of open) {
    test(`with ${name} open leaves the backups of the picture`, async () => {
      const context = await shared.browser.newContext();
      const page = await openPage(context, shared.server.url);
      await typeScript(page, paint + keys);
      // Every key taken and its effect on the screen.
      await page.waitForFunction(() => window.zuvenator.keysAt.length === 0);
      await page.close({ runBeforeUnload: true });
      const again = await openPage(context, shared.server.url);
      await waitForFiles(again, ['BAKUP.ZUV', 'BAKUP.ZTX']);
      const backup = await readPageFile(again, 'BAKUP.ZUV');
      assert.equal(backup.length, 8042);
      const dir = tempDir();
      fs.writeFileSync(path.join(dir, 'BAKUP.ZUV'), backup);
      assert.equal(runBatch(['export', 'BAKUP.ZUV', '-o', 'BAKUP.png'], dir).status, 0);
      const picture = fs.readFileSync(path.join(dir, 'BAKUP.png'));
      if (expected === null) expected = picture;
      else assert.ok(picture.equals(expected), 'the same picture as closed between commands');
      await context.close();
    });
  }
});

describe('uploads', () => {
  // Two lines of half blocks and a word, in code page 437.
  const art = Buffer.concat([
    Buffer.from('\x1b[0;31;44m'), Buffer.from([0xdf, 0xdc, 0xdb, 0x20, 0xdf]),
    Buffer.from('\x1b[0m\r\n\x1b[1;33mHi!\x1b[0m\r\n'),
  ]);
  const picture = pngBytes(40, 30, (x, y) => [x * 6, y * 8, (x + y) * 3]);
  const cases = [
    { name: 'art.ans', bytes: art, command: ['open', 'art.ans', '-o', 'ART.ZUV', '--text', 'ART.ZTX'],
      files: ['art.ZUV', 'art.ZTX'] },
    { name: 'photo.png', bytes: picture, command: ['import', 'photo.png', '-o', 'PHOTO.ZUV'],
      files: ['photo.ZUV'] },
    { name: 'very long name.png', bytes: picture,
      command: ['import', 'very long name.png', '-o', 'very lon.ZUV'], files: ['very_lon.ZUV'] },
  ];
  for (const c of cases) {
    test(`${c.name} becomes ${c.files.join(' and ')} as the command line makes them`, async () => {
      const dir = tempDir();
      fs.writeFileSync(path.join(dir, c.name), c.bytes);
      assert.equal(runBatch(c.command, dir).status, 0);
      const { context, page } = await freshPage();
      await page.setInputFiles('#upload', { name: c.name, mimeType: 'application/octet-stream', buffer: c.bytes });
      await waitForFiles(page, c.files);
      assert.equal(await page.textContent('#message'), `${c.name}: ${c.files.join(' and ')}`);
      const made = fs.readdirSync(dir).filter((n) => n !== c.name).sort();
      assert.equal(made.length, c.files.length);
      for (let i = 0; i < c.files.length; ++i) {
        const expected = fs.readFileSync(path.join(dir, made.find((n) => n.toUpperCase().endsWith(c.files[i].slice(-4)))));
        assert.ok((await readPageFile(page, c.files[i])).equals(expected), `${c.files[i]} differs`);
      }
      await context.close();
    });
  }

  const refused = [
    { name: 'notes.png', bytes: Buffer.from('these are words, not an image\n'), command: 'import' },
    { name: 'photo.ans', bytes: picture, command: 'open' },
  ];
  for (const c of refused) {
    test(`${c.name} is refused with the command line's message`, async () => {
      const dir = tempDir();
      fs.writeFileSync(path.join(dir, c.name), c.bytes);
      const cli = runBatch([c.command, c.name], dir);
      assert.equal(cli.status, 1);
      const { context, page } = await freshPage();
      await page.setInputFiles('#upload', { name: c.name, mimeType: 'application/octet-stream', buffer: c.bytes });
      await page.waitForFunction(() => document.getElementById('message').textContent !== '');
      assert.equal(await page.textContent('#message'), cli.stderr.trim());
      assert.deepEqual(await page.evaluate(() => window.zuvenator.files()), []);
      await context.close();
    });
  }

  test('an upload asks before it replaces a file, and keeps it when told no', async () => {
    const { context, page } = await freshPage();
    const upload = async (bytes) => {
      await page.evaluate(() => { document.getElementById('message').textContent = ''; });
      await page.setInputFiles('#upload', { name: 'photo.png', mimeType: 'image/png', buffer: bytes });
      await page.waitForFunction(() => document.getElementById('message').textContent !== '');
      return page.textContent('#message');
    };
    assert.equal(await upload(picture), 'photo.png: photo.ZUV');
    await page.waitForFunction(() => document.getElementById('file-list').textContent.includes('photo.ZUV'));
    const first = await readPageFile(page, 'photo.ZUV');
    const other = pngBytes(40, 30, (x, y) => [255 - x * 6, y * 8, 0]);
    const asked = [];
    const answer = (yes) => page.once('dialog', (d) => {
      asked.push(d.message());
      return yes ? d.accept() : d.dismiss();
    });
    answer(false);
    assert.equal(await upload(other), 'photo.png: not taken, photo.ZUV kept');
    assert.ok((await readPageFile(page, 'photo.ZUV')).equals(first), 'the picture is kept');
    answer(true);
    assert.equal(await upload(other), 'photo.png: photo.ZUV');
    assert.ok(!(await readPageFile(page, 'photo.ZUV')).equals(first), 'the picture is replaced');
    assert.deepEqual(asked, Array(2).fill('photo.png would replace photo.ZUV. Replace?'));
    await context.close();
  });

  test('the warnings of the command line are shown with what the upload became', async () => {
    // A line wider than the Canvas and characters code page 437 has no form for.
    const wide = Buffer.from(`\x1b[1;32m${'\u259e\u259a\u2598'.repeat(10)}\x1b[0m\r\n${'#'.repeat(200)}\r\n`);
    const dir = tempDir();
    fs.writeFileSync(path.join(dir, 'wide.ans'), wide);
    const cli = runBatch(['open', 'wide.ans'], dir);
    assert.equal(cli.status, 0);
    assert.equal(cli.stderr.trim().split('\n').length, 2, cli.stderr);
    const { context, page } = await freshPage();
    await page.setInputFiles('#upload', { name: 'wide.ans', mimeType: 'application/octet-stream', buffer: wide });
    await waitForFiles(page, ['wide.ZUV', 'wide.ZTX']);
    assert.equal(await page.textContent('#message'), `wide.ans: wide.ZUV and wide.ZTX\n${cli.stderr.trim()}`);
    await context.close();
  });

  test('a file too big for any picture is refused before it is read', async () => {
    const { context, page } = await freshPage();
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array((64 << 20) + 1)], 'film.png'));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => document.getElementById('message').textContent !== '');
    assert.equal(await page.textContent('#message'), 'film.png: too big (67,108,865 bytes); nothing was taken');
    assert.deepEqual(await page.evaluate(() => window.zuvenator.files()), []);
    await context.close();
  });

  test('a dropped file is kept under a name the program can read', async () => {
    const { context, page } = await freshPage();
    const bytes = Buffer.from([0xfd, 0, 0, 0, 0, 0, 0]);
    await page.evaluate((data) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(data)], 'My Picture.ZUV'));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [...bytes]);
    await waitForFiles(page, ['My_Pictu.ZUV']);
    assert.ok((await readPageFile(page, 'My_Pictu.ZUV')).equals(bytes));
    await context.close();
  });
});
