// Where the page puts the screen: 4:3, whole multiples of the screen's columns,
// on whole device pixels (half a pixel off, neighbouring columns differ in
// width), and the file panel beside it on a wide window, under it on an upright one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedBrowser } from './support.mjs';

const shared = servedBrowser();

// [width, height, device pixels to a CSS pixel, files under the screen]
const kViewports = [
  [390, 844, 1, true], [1280, 720, 1, false], [1281, 721, 1, false], [1920, 1080, 1, false],
  [3440, 1000, 1, false], [800, 2000, 1, true], [1000, 700, 1.5, false], [1280, 720, 2, false],
];

for (const [width, height, ratio, upright] of kViewports) {
  test(`${width}x${height} at ${ratio}: the screen is placed sharp and whole`, async () => {
    const context = await shared.browser.newContext({ viewport: { width, height }, deviceScaleFactor: ratio });
    const page = await context.newPage();
    await page.goto(`${shared.server.url}?time=12:00:00`);
    await page.waitForFunction(() => window.zuvenator && window.zuvenator.firstFrame > 0 &&
      document.getElementById('canvas').style.left !== '');
    const got = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
      };
      return { canvas: box(canvas), screen: box(document.getElementById('screen')),
        files: box(document.getElementById('files')), columns: canvas.width };
    });
    const { canvas, screen, files, columns } = got;
    const device = (v) => Math.round(v * ratio * 1000) / 1000;
    const what = JSON.stringify(got);
    assert.ok(Number.isInteger(device(canvas.left)) && Number.isInteger(device(canvas.top)),
      `the canvas starts on a whole device pixel: ${what}`);
    assert.equal(device(canvas.width) % columns, 0, `whole multiples of the columns: ${what}`);
    assert.ok(Math.abs(canvas.width * 3 - canvas.height * 4) <= 4 / ratio, `4:3: ${what}`);
    assert.ok(canvas.left >= screen.left && canvas.right <= screen.right + 0.01 &&
      canvas.top >= screen.top && canvas.bottom <= screen.bottom + 0.01, `inside its area: ${what}`);
    // Centred in its area, to within a device pixel.
    assert.ok(Math.abs((canvas.left - screen.left) - (screen.right - canvas.right)) <= 1 / ratio + 0.01, what);
    assert.ok(Math.abs((canvas.top - screen.top) - (screen.bottom - canvas.bottom)) <= 1 / ratio + 0.01, what);
    // The graphics screen is never shown smaller than it is where it fits.
    assert.ok(canvas.width >= Math.min(320, width), `at least one to one: ${what}`);
    if (upright) {
      assert.ok(files.top >= screen.bottom - 0.01, `the files under the screen: ${what}`);
    } else {
      assert.ok(files.left >= screen.right - 0.01, `the files beside the screen: ${what}`);
    }
    await context.close();
  });
}

test('the page has the program\'s title and an icon that draws', async () => {
  const page = await shared.browser.newPage();
  await page.goto(`${shared.server.url}?time=12:00:00`);
  assert.equal(await page.title(), 'Tha Kolix ZUVENator');
  const drawn = await page.evaluate(() => new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(image.naturalWidth > 0);
    image.onerror = () => resolve(false);
    image.src = document.querySelector('link[rel="icon"]').href;
  }));
  assert.ok(drawn, 'the icon is an image');
  await page.close();
});
