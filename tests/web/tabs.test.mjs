// The program in two tabs of one browser: each page holds its own copy of the
// files, so the second waits until the first is gone and then starts with what
// the first saved; nothing either saved is lost.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, servedBrowser, typeScript, waitForFiles } from './support.mjs';

const shared = servedBrowser();

async function saveAndSync(page, keys, name) {
  await typeScript(page, keys);
  await waitForFiles(page, [name]);
  // Shown in the panel, which hands it to the storage.
  await page.waitForFunction((n) => document.getElementById('file-list').textContent.includes(n), name);
}

test('a second tab starts when the first is closed, with the files the first saved', async () => {
  const context = await shared.browser.newContext();
  const first = await openPage(context, shared.server.url);
  const second = await context.newPage();
  await second.goto(`${shared.server.url}?time=12:00:00`);
  await second.waitForFunction(() =>
    document.getElementById('message').textContent.includes('open in another tab'));
  assert.equal(await second.evaluate(() => window.zuvenator.firstFrame), 0, 'the second tab waits');

  await saveAndSync(first, '  ++++{Right}{Right}p1{Enter}MINE{Enter}', 'MINE.ZUV');
  await first.close({ runBeforeUnload: true });
  await second.waitForFunction(() => window.zuvenator.firstFrame > 0);
  assert.equal(await second.textContent('#message'), '');
  await waitForFiles(second, ['MINE.ZUV']);

  await saveAndSync(second, '  p1{Enter}OTHER{Enter}', 'OTHER.ZUV');
  await second.close({ runBeforeUnload: true });
  const third = await openPage(context, shared.server.url);
  await waitForFiles(third, ['MINE.ZUV', 'OTHER.ZUV']);
  assert.deepEqual(third.errors, []);
  await context.close();
});
