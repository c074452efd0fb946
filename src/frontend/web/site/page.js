// The page around the program: the canvas it is shown on, the keys it is
// typed at, and the files of its directory, kept in the browser's storage.
import createZuvenator from './zuvenator.js';

const kDirectory = '/zuv';
// Files written since the last time the storage took them, held where a page
// that is going away can still put them (the storage itself answers too late).
const kJournal = 'zuvenator-journal';
const params = new URLSearchParams(location.search);

const canvas = document.getElementById('canvas');
const screen = document.getElementById('screen');
// A canvas of its own, off the page's compositing: a frame put on it is shown
// without redrawing the page around it, which is most of an idle page's cost.
const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
const fileList = document.getElementById('file-list');
const message = document.getElementById('message');

// What the tests and the benchmarks read.
const stats = (window.zuvenator = {
  firstFrame: 0, frames: 0, ended: null, latencies: [], keysAt: [], synced: 0,
  files: () => (Module ? entries() : []),
  read: (name) => Array.from(Module.FS.readFile(`${kDirectory}/${name}`)),
  write: (name, bytes) => Module.FS.writeFile(`${kDirectory}/${name}`, new Uint8Array(bytes)),
  remove: (name) => Module.FS.unlink(`${kDirectory}/${name}`),
  rename: (from, to) => Module.FS.rename(`${kDirectory}/${from}`, `${kDirectory}/${to}`),
  sync: (done) => Module.FS.syncfs(false, () => done()),
});

let palette = new Uint32Array(16);
let image = null;
let pixels32 = null;
let wake = null;
const channel = new MessageChannel();
let onMessage = null;
channel.port1.onmessage = () => { if (onMessage) onMessage(); };

// The largest 4:3 box that fits, then the widest whole multiple of the screen in
// it; rows are sampled to the nearest, as in the window. The canvas starts on a
// whole device pixel: from half a pixel off, every column would not be as wide
// as the next.
function place() {
  const ratio = window.devicePixelRatio || 1;
  const area = screen.getBoundingClientRect();
  const width = Math.floor(area.width * ratio);
  const height = Math.floor(area.height * ratio);
  const box = Math.min(width, Math.floor((height * 4) / 3));
  const scale = Math.floor(box / canvas.width);
  const placedWidth = scale > 0 ? scale * canvas.width : box;
  const placedHeight = Math.min(height, Math.floor((placedWidth * 3) / 4));
  const left = Math.round(area.left * ratio + (width - placedWidth) / 2) / ratio - area.left;
  const top = Math.round(area.top * ratio + (height - placedHeight) / 2) / ratio - area.top;
  canvas.style.width = `${placedWidth / ratio}px`;
  canvas.style.height = `${placedHeight / ratio}px`;
  canvas.style.left = `${left}px`;
  canvas.style.top = `${top}px`;
}
new ResizeObserver(place).observe(screen);
// A zoom of the page changes the device pixel without always resizing the screen.
window.addEventListener('resize', place);

const page = {
  started(rgb) {
    for (let i = 0; i < 16; ++i) {
      palette[i] = 0xff000000 | (rgb[i * 3 + 2] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3];
    }
  },
  paint(indexed, width, height, top, bottom, keyShown) {
    const now = performance.now();
    if (top < bottom) {
      if (canvas.width !== width || canvas.height !== height || !image) {
        canvas.width = width;
        canvas.height = height;
        image = context.createImageData(width, height);
        pixels32 = new Uint32Array(image.data.buffer);
        place();
      }
      // Only the rows that changed are coloured and put on the canvas.
      for (let i = top * width, end = bottom * width; i < end; ++i) pixels32[i] = palette[indexed[i] & 15];
      context.putImageData(image, 0, 0, 0, top, width, bottom - top);
      stats.frames++;
      if (!stats.firstFrame) stats.firstFrame = now;
    }
    if (keyShown) {
      for (const at of stats.keysAt) stats.latencies.push(now - at);
      stats.keysAt = [];
    }
  },
  // The program sleeps: it is woken after `milliseconds`, or at once when a key
  // arrives or the page goes (with 1 then), and runs until it sleeps again.
  wait(milliseconds, wakeUp) {
    let timer = 0;
    const done = (byKey) => {
      clearTimeout(timer);
      wake = null;
      onMessage = null;
      wakeUp(byKey ? 1 : 0);
    };
    wake = () => done(true);
    if (milliseconds <= 0) {
      // Sooner than any timer: the browser only takes its turn.
      onMessage = () => done(false);
      channel.port2.postMessage(0);
    } else {
      timer = setTimeout(() => done(false), milliseconds);
    }
  },
  ended(status, why, text) {
    stats.ended = { status, message: why, screen: text };
    if (closing) return;
    document.getElementById('ended').style.display = 'block';
    // Enter or a blank starts it again: the keys are the page's own now.
    document.getElementById('restart').focus();
    if (why) say(why);
    syncSoon();
  },
};

function say(text) {
  message.textContent = text;
}

// ---- keys -----------------------------------------------------------------

let keyText = 0;
function keyEvent(down, e) {
  if (!Module || e.isComposing || stats.ended) return;
  const key = e.key || '';
  const code = e.code || '';
  const flags = (e.altKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) |
      (e.getModifierState && e.getModifierState('AltGraph') ? 4 : 0) | (e.repeat ? 8 : 0);
  const keyBytes = Module.lengthBytesUTF8(key) + 1;
  const codeBytes = Module.lengthBytesUTF8(code) + 1;
  if (!keyText) keyText = Module._malloc(512);
  if (keyBytes + codeBytes > 512) return;
  Module.stringToUTF8(key, keyText, keyBytes);
  Module.stringToUTF8(code, keyText + keyBytes, codeBytes);
  if (down) stats.keysAt.push(e.timeStamp);
  const answer = Module._zuv_key(down ? 1 : 0, keyText, keyText + keyBytes, flags);
  if (answer & 1) e.preventDefault();
  if (answer & 2) toggleFullScreen();
  // The program takes the key in its own turn, not inside the browser's handler.
  if (wake) setTimeout(() => { if (wake) wake(); }, 0);
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else screen.requestFullscreen().catch(() => {});
}

window.addEventListener('keydown', (e) => keyEvent(true, e), true);
window.addEventListener('keyup', (e) => keyEvent(false, e), true);

// ---- files ------------------------------------------------------------------

function entries() {
  const list = [];
  for (const name of Module.FS.readdir(kDirectory)) {
    if (name === '.' || name === '..') continue;
    const st = Module.FS.stat(`${kDirectory}/${name}`);
    if (Module.FS.isFile(st.mode)) list.push({ name, size: st.size, mtime: +st.mtime });
  }
  return list.sort((a, b) => a.name.localeCompare(b.name));
}

let shownSignature = '';
let syncedState = new Map();
let syncing = false;

function showFiles(list) {
  fileList.textContent = '';
  for (const { name, size } of list) {
    const row = fileList.insertRow();
    const link = document.createElement('a');
    link.textContent = name;
    link.href = '#';
    link.addEventListener('click', (e) => {
      e.preventDefault();
      download(name);
    });
    row.insertCell().appendChild(link);
    const cell = row.insertCell();
    cell.className = 'size';
    cell.textContent = size.toLocaleString('en');
  }
}

function download(name) {
  const bytes = Module.FS.readFile(`${kDirectory}/${name}`);
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// Looks at the directory; what changed is shown and handed to the storage.
function syncSoon() {
  if (!Module) return;
  const list = entries();
  const signature = JSON.stringify(list);
  if (signature === shownSignature) return;
  shownSignature = signature;
  showFiles(list);
  // Without the storage the journal alone keeps the files, written as the page goes.
  if (syncing || !storage) return;
  syncing = true;
  Module.FS.syncfs(false, (err) => {
    syncing = false;
    if (err) {
      // Nothing tells the user otherwise that a reload would lose the files.
      say(`Tha browser did not keep tha fiylz (${err.message || err}): download what you want to keep.`);
      return;
    }
    syncedState = new Map(list.map((f) => [f.name, `${f.size}/${f.mtime}`]));
    stats.synced++;
    localStorage.removeItem(kJournal);
    // Something may have changed while the storage worked.
    if (JSON.stringify(entries()) !== signature) {
      shownSignature = '';
      syncSoon();
    }
  });
}
setInterval(syncSoon, 1000);

function bytesToBase64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

function base64ToBytes(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

// The files the storage has not taken yet go where a closing page can still
// put them, with the names of all there are: a file renamed or removed since
// (a save's temporary file renamed over the picture) is not brought back by
// the storage's older copy. The next start puts them back.
function writeJournal() {
  const files = {};
  const list = entries();
  for (const f of list) {
    if (syncedState.get(f.name) === `${f.size}/${f.mtime}`) continue;
    files[f.name] = bytesToBase64(Module.FS.readFile(`${kDirectory}/${f.name}`));
  }
  const names = list.map((f) => f.name);
  const unchanged = Object.keys(files).length === 0 && names.length === syncedState.size &&
      names.every((n) => syncedState.has(n));
  if (unchanged) return;
  try {
    localStorage.setItem(kJournal, JSON.stringify({ files, names }));
  } catch (e) {
    // No room: the storage's own copy is what there is.
  }
}

function readJournal(fs) {
  try {
    const text = localStorage.getItem(kJournal);
    if (text) {
      const journal = JSON.parse(text);
      for (const [name, data] of Object.entries(journal.files || {})) {
        fs.writeFile(`${kDirectory}/${name}`, base64ToBytes(data));
      }
      if (Array.isArray(journal.names)) {
        const kept = new Set(journal.names);
        for (const name of fs.readdir(kDirectory)) {
          if (kept.has(name) || !fs.isFile(fs.stat(`${kDirectory}/${name}`).mode)) continue;
          fs.unlink(`${kDirectory}/${name}`);
        }
      }
    }
  } catch (e) {
    localStorage.removeItem(kJournal);
  }
}

// A file written waits for the storage to take it (the program sleeps there).
// A call of the page's own cannot sleep: its files are handed to the storage
// afterwards instead.
function withoutWaiting(call) {
  const idbfs = Module.FS.filesystems.IDBFS;
  const sync = idbfs.syncfs;
  idbfs.syncfs = (mount, populate, done) => done(null);
  try {
    return call();
  } finally {
    idbfs.syncfs = sync;
  }
}

// What the program writes to its standard error while it takes an upload in: the
// warnings of the command line (cells left out, characters drawn as blocks).
let notes = null;
const kLargestUpload = 64 << 20;

function withName(text, call) {
  const bytes = Module.lengthBytesUTF8(text) + 1;
  const at = Module._malloc(bytes);
  Module.stringToUTF8(text, at, bytes);
  try {
    return call(at);
  } finally {
    Module._free(at);
  }
}

// Takes one file in; what became of it, in a line or a few.
async function upload(file) {
  // Larger than any picture the program reads: a file dropped by mistake.
  if (file.size > kLargestUpload) {
    return `${file.name}: too big (${file.size.toLocaleString('en')} bytes); nothing was taken`;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const data = Module._malloc(Math.max(bytes.length, 1));
  if (!data) return `${file.name}: no room to take it in; nothing was taken`;
  Module.HEAPU8.set(bytes, data);
  let answer;
  try {
    // A file of the program's that an upload would write over is replaced only
    // when the user says so: it may be a picture drawn here.
    const existing = withName(file.name, (name) =>
      Module.UTF8ToString(Module._zuv_upload_replaces(name, data, bytes.length)))
      .split('\n').filter((n) => n);
    if (existing.length > 0 &&
        !window.confirm(`${file.name} would replace ${existing.join(' and ')}. Replace?`)) {
      return `${file.name}: not taken, ${existing.join(' and ')} kept`;
    }
    notes = [];
    answer = withName(file.name, (name) =>
      Module.UTF8ToString(withoutWaiting(() => Module._zuv_upload(name, data, bytes.length))));
  } finally {
    Module._free(data);
  }
  const warnings = notes;
  notes = null;
  if (answer[0] === '-') return answer.slice(1);
  const written = answer.slice(1).split('\n').filter((n) => n);
  syncSoon();
  return [`${file.name}: ${written.join(' and ')}`, ...warnings].join('\n');
}

async function uploadAll(files) {
  if (!Module || files.length === 0) return;
  const said = [];
  for (const file of files) said.push(await upload(file));
  say(said.join('\n'));
  screen.focus();
}

document.getElementById('upload').addEventListener('change', (e) => {
  uploadAll([...e.target.files]);
  e.target.value = '';
});
window.addEventListener('dragover', (e) => {
  e.preventDefault();
  document.body.classList.add('dragging');
});
window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
window.addEventListener('drop', (e) => {
  e.preventDefault();
  document.body.classList.remove('dragging');
  uploadAll([...e.dataTransfer.files]);
});

// ---- closing ----------------------------------------------------------------

// The backups are written while the program waits, and they and every file the
// storage has not taken yet go where a closing page can still put them.
let closing = false;
window.addEventListener('pagehide', () => {
  if (!Module || closing) return;
  closing = true;
  // A page going away cannot wait for the storage: the journal keeps the files.
  withoutWaiting(() => {
    Module._zuv_close();
    if (wake) wake();
  });
  writeJournal();
  Module.FS.syncfs(false, () => {});
});

document.getElementById('restart').addEventListener('click', () => location.reload());

// ---- start --------------------------------------------------------------------

let Module = null;
// Some browsers give a private window no IndexedDB.
let storage = true;
try {
  storage = !!window.indexedDB;
} catch (e) {
  storage = false;
}
const args = [];
if (params.has('time')) args.push('--time', params.get('time'));

function run() {
  createZuvenator({
    arguments: args,
    zuvPage: page,
    printErr: (line) => {
      if (notes) notes.push(line);
      else console.warn(line);
    },
    preRun: [
      (mod) => {
        const fs = mod.FS;
        fs.mkdir(kDirectory);
        if (!storage) {
          say('Tha browser givz no storage here: fiylz are kept only az long az there iz room ' +
              'fer them beside tha page. Download what you want to keep.');
          readJournal(fs);
          return;
        }
        fs.mount(mod.IDBFS || fs.filesystems.IDBFS, {}, kDirectory);
        mod.addRunDependency('storage');
        fs.syncfs(true, () => {
          readJournal(fs);
          mod.removeRunDependency('storage');
        });
      },
    ],
    onRuntimeInitialized() {
      Module = this;
      screen.focus();
      syncSoon();
    },
  }).then((mod) => {
    Module = mod;
  }, (e) => say(`Tha ZUVENator could not start in this browser: ${e.message || e}`));
}

// Two pages of the program would each hold a copy of the files, and the one
// handing its copy to the storage last would take away what the other saved: the
// program runs in one page at a time, and a second page starts once the first is
// gone (a reload waits the moment the page before it takes to go).
if (navigator.locks) {
  let started = false;
  const waiting = setTimeout(() => {
    if (!started) say('Tha ZUVENator iz open in another tab. It startz here when that tab iz closed.');
  }, 1000);
  navigator.locks.request('zuvenator', () => {
    started = true;
    clearTimeout(waiting);
    if (message.textContent.includes('another tab')) say('');
    run();
    // Held for as long as the page is open.
    return new Promise(() => {});
  });
} else {
  run();
}
