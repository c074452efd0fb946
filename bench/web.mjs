// The browser build's figures: sizes, the first frame, key-to-screen latency and
// the idle page's CPU use, in Debian's headless Chromium. Run by bench/web.sh.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openPage, serve, site } from '../tests/web/support.mjs';

const kib = (n) => `${(n / 1024).toFixed(0)} KB`;
const wasm = fs.readFileSync(path.join(site, 'zuvenator.wasm'));
let page = 0;
for (const name of fs.readdirSync(site)) page += fs.statSync(path.join(site, name)).size;
console.log(`wasm: ${kib(wasm.length)} (goal 600 KB), gzipped ${kib(zlib.gzipSync(wasm, { level: 9 }).length)} (goal 200 KB)`);
console.log(`page with all it loads: ${kib(page)} (goal 800 KB)`);

const server = await serve();
const browser = await launch();

// Navigation to the first frame on the canvas, 10 loads.
const starts = [];
for (let i = 0; i < 10; ++i) {
  const context = await browser.newContext();
  const p = await openPage(context, server.url, '');
  starts.push(await p.evaluate(() => window.zuvenator.firstFrame));
  await context.close();
}
starts.sort((a, b) => a - b);
console.log(`first frame: median ${starts[5].toFixed(0)} ms, worst ${starts[9].toFixed(0)} ms (goal 400 ms)`);

// 200 keys at a person's pace, each timed from its event to the frame that shows it.
const context = await browser.newContext();
const p = await openPage(context, server.url, '');
await p.keyboard.press(' ');
await p.waitForTimeout(300);
await p.keyboard.press(' ');
await p.waitForTimeout(500);
await p.evaluate(() => { window.zuvenator.latencies = []; });
const moves = ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', '+', '-'];
for (let i = 0; i < 200; ++i) {
  await p.keyboard.press(moves[i % moves.length]);
  await p.waitForTimeout(40);
}
await p.waitForTimeout(200);
const latencies = (await p.evaluate(() => window.zuvenator.latencies)).sort((a, b) => a - b);
const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))];
console.log(`key to screen over ${latencies.length} keys: median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, worst ${latencies[latencies.length - 1].toFixed(1)} ms (goals p90 16 ms, worst 33 ms)`);

// The idle main loop for 10 s: the renderer's CPU time.
const cdp = await browser.newBrowserCDPSession();
const rendererTime = async () => {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((q) => q.type === 'renderer').reduce((sum, q) => sum + q.cpuTime, 0);
};
await p.waitForTimeout(1000);
const before = await rendererTime();
await p.waitForTimeout(10000);
const used = (await rendererTime()) - before;
console.log(`idle renderer: ${((used / 10) * 100).toFixed(1)} % of a core over 10 s (goal 3 %)`);

await browser.close();
server.close();
