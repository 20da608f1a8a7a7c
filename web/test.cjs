// The browser test: serves the site on 127.0.0.1, drives Debian's Chromium headless as a
// phone player would (touch, a high-density screen, a slow network) and checks what the
// player sees: loading, installing, playing offline, the Back key, a hidden page, the notch,
// a phone held sideways, and a new build replacing the old one; then a short play in Firefox ESR.
//   node web/test.cjs SITE_DIR SHOTS_DIR      (puppeteer-core found through NODE_PATH)
// BV_WEB_COMPARE=DIR also loads the site in DIR (a build of the page before) on the same slow
// network and prints both; a DIR without compressed copies is sent as the first server sent it
// (whole, no validators).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.cjs');
const { buildSite } = require('./site.cjs');

const site = process.argv[2] || 'build-web/site';
const shots = process.argv[3] || 'build-web/shots';
const chromium = process.env.BV_CHROMIUM || '/usr/bin/chromium';
const LAUNCH = { x: 0, y: -5.445 };  // world position of the first ball on the launch line
const compareDir = process.env.BV_WEB_COMPARE || '';

// Phones: 9:19.5 at three device pixels per CSS pixel, touch.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Slow 4G: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips, a CPU 4x slower.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const TARGET = { firstVisit: 8, secondVisit: 1.5, transfer: 1.6e6 };
// The nine-slices that are looked at for seams.
const PLAY = { name: 'Play', object: 'ButtonPlay' };
const PAUSE_PANEL = [{ name: 'Continue', object: 'ButContinue' }, { name: 'the "Paused" title', object: 'panelPause/frame/box/titleStrip' }];

const results = [];
let page;

function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'}  ${name}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls fn in the page until it returns a truthy value; null after timeoutMs.
async function waitFor(fn, timeoutMs, ...args) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await page.evaluate(fn, ...args).catch(() => null);
    if (v) return v;
    if (Date.now() > end) return null;
    await sleep(100);
  }
}

// The probes of src/platform/browser, installed in the page as bvProbe before it loads.
function installProbes() {
  const json = (fn, types, args) => JSON.parse(Module.ccall(fn, 'string', types, args));
  window.bvProbe = {
    ready: () => !!(window.Module && Module.ccall && Module.bvFrames),
    object: (name) => json('bv_probe', ['string'], [name]),
    shown: (name) => bvProbe.object(name).active === true,
    count: (prefix) => Module.ccall('bv_probe_count', 'number', ['string'], [prefix]),
    world: (x, y) => json('bv_probe_world', ['number', 'number'], [x, y]),
    controls: () => json('bv_probe_controls', [], []),
    glyphs: () => json('bv_probe_missing_glyphs', [], []),
  };
  // When a frame first showed the Play button (ms since the navigation), read at the start
  // of the next animation frame, before the game's own: work the game does after that frame
  // does not count, as the player already sees the home screen.
  window.bvPlayShownAt = 0;
  const watch = () => {
    if (bvProbe.ready() && Module.bvFrames > 0 && bvProbe.shown('ButtonPlay')) bvPlayShownAt = performance.now();
    else if (performance.now() < 120000) requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
  // The loading bar's widest width before the game's first frame.
  window.bvBarBeforeFrame = 0;
  document.addEventListener('DOMContentLoaded', () => {
    const bar = document.getElementById('progress');
    if (!bar) return;
    new MutationObserver(() => {
      if (window.Module && Module.bvFrames) return;
      window.bvBarBeforeFrame = Math.max(window.bvBarBeforeFrame, parseFloat(bar.style.width) || 0);
    }).observe(bar, { attributes: true, attributeFilter: ['style'] });
  });
}
async function probe(kind, ...args) {
  return page.evaluate((k, a) => (bvProbe.ready() ? bvProbe[k](...a) : null), kind, args);
}

async function canvasOrigin() {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, ratio: c.width / r.width };
  });
}

// The player's finger on a phone, the mouse on a desktop: press, move, release in page pixels.
let useMouse = false;
const pointer = {
  down: (x, y) => (useMouse ? page.mouse.move(x, y).then(() => page.mouse.down()) : page.touchscreen.touchStart(x, y)),
  move: (x, y) => (useMouse ? page.mouse.move(x, y) : page.touchscreen.touchMove(x, y)),
  up: () => (useMouse ? page.mouse.up() : page.touchscreen.touchEnd()),
};

// Taps the middle of the part of a UI box (screen pixels) that lies on the canvas.
async function tapBox(box) {
  const o = await canvasOrigin();
  const x0 = Math.max(box.x / o.ratio, 0), x1 = Math.min((box.x + box.w) / o.ratio, o.w);
  const y0 = Math.max(box.y / o.ratio, 0), y1 = Math.min((box.y + box.h) / o.ratio, o.h);
  if (x1 <= x0 || y1 <= y0) throw new Error('the box ' + JSON.stringify(box) + ' is off the canvas');
  await pointer.down(o.x + (x0 + x1) / 2, o.y + (y0 + y1) / 2);
  await pointer.up();
}

// A volley: press above the launch point, drag up the same line, release. True once more
// balls are on the board than before.
async function fireVolley() {
  const balls = await probe('count', 'Ball');
  const from = await probe('world', LAUNCH.x, LAUNCH.y + 0.9);
  const to = await probe('world', LAUNCH.x, LAUNCH.y + 1.8);
  const o = await canvasOrigin();
  const at = (k) => [o.x + (from.x + (to.x - from.x) * k) / o.ratio, o.y + (from.y + (to.y - from.y) * k) / o.ratio];
  await pointer.down(...at(0));
  for (let i = 1; i <= 6; ++i) {
    await pointer.move(...at(i / 6));
    await sleep(30);
  }
  await pointer.up();
  return !!(await waitFor((n) => bvProbe.count('Ball') > n, 5000, balls));
}

async function score() {
  const s = await probe('object', 'txtScore');
  return s && s.active ? Number(s.text) : NaN;
}

async function bricks() {
  return (await probe('count', 'Square')) + (await probe('count', 'Triangle'));
}

async function shot(name) {
  const file = path.join(shots, name);
  await page.screenshot({ path: file });
  console.log(`      screenshot ${file}`);
}

// Boots the page and waits for the game's frames; true when it runs.
async function open(url) {
  await page.goto(url, { waitUntil: 'load' });
  return !!(await waitFor(() => window.Module && Module.bvFrames > 10, 60000));
}

// From the home screen (when there is one), Play; then the play scene's level text.
async function playFromHome(label) {
  const home = await waitFor(() => {
    const play = bvProbe.object('ButtonPlay');
    if (play.active) return { play };
    return bvProbe.shown('txtStage') ? { stage: true } : null;
  }, 30000);
  if (!home) return check(`${label}: the home screen or a level appears`, false);
  if (home.play) {
    check(`${label}: the home screen appears with its Play button`, true);
    await sleep(600);  // let its panels settle for the picture
    if (label === 'first visit') await shot('home.png');
    await tapBox(home.play);
    // A fresh install shows how to play once before its first level; Back closes it and the level opens.
    if (await waitFor(() => bvProbe.shown('panelHowtoPlay'), 3000)) {
      await sleep(500);
      await backs(1);
    }
  } else {
    console.log(`      ${label}: no home screen in this build; the game opened a level directly`);
  }
  return true;
}

// The first level of a visit opens the cross-promotion panel after 2 s; its X closes it.
async function closeMoreGames(label) {
  if (!(await waitFor(() => bvProbe.shown('SmartMoreApp'), 10000))) {
    console.log(`      ${label}: no cross-promotion panel opened`);
    return;
  }
  await sleep(600);
  if (label === 'first visit') await shot('more-games.png');
  await tapBox(await probe('object', 'btnClose'));
  check(`${label}: the cross-promotion panel's X closes it`, !!(await waitFor(() => !bvProbe.shown('SmartMoreApp'), 5000)));
}

// --- measured visits --------------------------------------------------------------------------
const sessions = new WeakMap();
async function cdp(p = page) {
  if (!sessions.has(p)) sessions.set(p, await p.createCDPSession());
  return sessions.get(p);
}

// The slow phone network and CPU on (true) or off.
async function throttle(on) {
  const s = await cdp();
  await s.send('Network.enable');
  await s.send('Network.emulateNetworkConditions', on ? SLOW_4G : { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await s.send('Emulation.setCPUThrottlingRate', { rate: on ? 4 : 1 });
}

// Opens `url` and waits for a playable home screen (its Play button shown); the seconds from
// the navigation's start and the bytes that crossed the network for the page until then.
async function timedVisit(url) {
  const s = await cdp();
  await s.send('Network.enable');
  let bytes = 0;
  const names = {}, perFile = {};
  const named = (e) => { names[e.requestId] = new URL(e.response.url).pathname.split('/').pop() || '/'; };
  const count = (e) => {
    bytes += e.encodedDataLength;
    const n = names[e.requestId] || '?';
    perFile[n] = (perFile[n] || 0) + e.encodedDataLength;
  };
  s.on('Network.responseReceived', named);
  s.on('Network.loadingFinished', count);
  try {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const at = await waitFor(() => window.bvPlayShownAt, 120000);
    const times = await page.evaluate(() => window.bvTimes || {});
    return { seconds: at ? at / 1000 : Infinity, bytes, steps: Object.entries(times).map(([k, v]) => `${k} ${(v / 1000).toFixed(1)}`).join(', ') };
  } finally {
    s.off('Network.loadingFinished', count);
    s.off('Network.responseReceived', named);
    if (process.env.BV_WEB_VERBOSE) console.log('      bytes by file: ' + JSON.stringify(perFile));
  }
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

// Runs fn with `page` a phone page (the probes installed) in a browser context of its own, then
// puts the page before back.
async function inOwnContext(browser, fn) {
  const context = await browser.createBrowserContext();
  const mine = page;
  try {
    page = await context.newPage();
    await page.evaluateOnNewDocument(installProbes);
    await page.setViewport(PHONE);
    return await fn();
  } finally {
    page = mine;
    await context.close();
  }
}

// The page before, on the same slow network in a browser context of its own: its first and
// second visits, for the figures beside ours.
async function measureBefore(browser) {
  // A site without compressed copies is the page from before they were made: sent whole.
  const plain = !fs.existsSync(path.join(compareDir, 'brickvolley.wasm.br'));
  const server = await serve(compareDir, 0, '127.0.0.1', { plain });
  try {
    await inOwnContext(browser, async () => {
      await throttle(true);
      const url = `http://127.0.0.1:${server.address().port}/`;
      const first = await timedVisit(url);
      const second = await timedVisit(url);
      console.log(`      the page before: first visit ${first.seconds.toFixed(1)} s (${mb(first.bytes)}), ` +
        `second visit ${second.seconds.toFixed(1)} s (${mb(second.bytes)})`);
    });
  } finally {
    server.close();
  }
}

// --- the app: manifest, icons, service worker -------------------------------------------------
async function checkInstallable(url) {
  const s = await cdp();
  const { installabilityErrors: errors } = await s.send('Page.getInstallabilityErrors');
  check('Chromium finds the page installable', errors.length === 0, errors.map((e) => e.errorId).join(', ') || 'no installability errors');
  const { url: murl, data } = await s.send('Page.getAppManifest');
  let m = {};
  try { m = JSON.parse(data); } catch { /* checked below */ }
  const icons = m.icons || [];
  const has = (size, purpose) => icons.some((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes(purpose));
  check('the manifest names the app and starts it full screen in portrait',
    !!m.name && !!m.short_name && !!m.start_url && ['fullscreen', 'standalone'].includes(m.display) &&
    m.orientation === 'portrait' && !!m.theme_color && !!m.background_color &&
    has('192x192', 'any') && has('512x512', 'any') && has('512x512', 'maskable'), murl);
  // Each icon arrives as a PNG of its size (width and height from the IHDR chunk).
  const files = [...icons.map((i) => [i.src, i.sizes]), ['apple-touch-icon.png', '180x180']];
  const sizes = await page.evaluate(async (list) => Promise.all(list.map(async ([src]) => {
    const r = await fetch(src);
    const b = new DataView(await r.arrayBuffer());
    return r.ok && b.getUint32(0) === 0x89504e47 ? `${b.getUint32(16)}x${b.getUint32(20)}` : 'status ' + r.status;
  })), files);
  check('every icon loads at its size', files.every(([, size], i) => sizes[i] === size), files.map(([f], i) => `${f} ${sizes[i]}`).join(', '));
  const touchIcon = await page.evaluate(() => !!document.querySelector('link[rel="apple-touch-icon"]'));
  check('the page names an apple-touch-icon', touchIcon);
}

// The service worker's caches: { names, version of this page, the cached files' hashes }.
async function cacheState(p = page) {
  return p.evaluate(async () => {
    const reg = await Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 30000))]);
    const version = JSON.parse(document.getElementById('build').textContent).version;
    const names = (await caches.keys()).filter((k) => k.startsWith('brickvolley-'));
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      for (const req of await cache.keys()) {
        const body = await (await cache.match(req)).arrayBuffer();
        const hash = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body)), (b) => b.toString(16).padStart(2, '0')).join('');
        files[name + ' ' + new URL(req.url).pathname.split('/').pop()] = hash;
      }
    }
    return { active: !!(reg && reg.active), names, version, files };
  });
}

// Waits until the worker's caches hold exactly `version` (a worker installs a build by
// fetching and hashing every file: on a busy machine that takes a while).
async function waitForCache(version, p = page) {
  const end = Date.now() + 60000;
  let state;
  for (;;) {
    state = await cacheState(p).catch(() => null);
    if (state && state.names.length === 1 && state.names[0] === 'brickvolley-' + version) return state;
    if (Date.now() > end) return state;
    await sleep(300);
  }
}

// True when the cache named for `version` holds every file of `files` with its hash.
function cacheIsWhole(state, version, files) {
  return Object.entries(files).every(([f, hash]) => state.files[`brickvolley-${version} ${f}`] === hash);
}

const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

// A new build on a server of its own: the first replaces the cache whole, one whose files do
// not match its worker's list (a deploy caught half-way) changes nothing.
async function checkNewBuild(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brickvolley-site-'));
  const web = fs.mkdtempSync(path.join(os.tmpdir(), 'brickvolley-web-'));
  const server = await serve(dir, 0);
  const mine = page;
  try {
    fs.cpSync(site, dir, { recursive: true });
    for (const f of ['index.html', 'page.js', 'page.css', 'sw.js']) fs.copyFileSync(path.join(__dirname, f), path.join(web, f));
    const url = `http://127.0.0.1:${server.address().port}/`;
    page = await browser.newPage();
    await page.evaluateOnNewDocument(installProbes);
    await page.setViewport(PHONE);
    const v1 = JSON.parse(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const BUILD = (.*);/)[1]);
    await open(url);
    const before = await waitForCache(v1.version);
    check('the first visit keeps the whole build in the cache', !!before && cacheIsWhole(before, v1.version, v1.files),
      before ? before.names.join(', ') : 'no cache');

    // The new build: one changed page file makes a new version of everything.
    fs.appendFileSync(path.join(web, 'page.css'), '/* a new build */\n');
    const v2 = buildSite({ site: dir, web });
    await open(url);  // finds the new worker, which installs and takes over
    const after = await waitForCache(v2.version);
    check('a new build replaces the cache whole', !!after && after.names.length === 1 && cacheIsWhole(after, v2.version, v2.files),
      after ? `${v1.version} -> ${after.names.join(', ')}` : 'no cache');
    await open(url);
    const running = await page.evaluate(() => JSON.parse(document.getElementById('build').textContent).version);
    check('the next visit runs the new build', running === v2.version, running);

    // A deploy caught half-way: the worker lists a wasm the server does not have yet.
    fs.appendFileSync(path.join(web, 'page.css'), '/* another build */\n');
    buildSite({ site: dir, web });
    fs.appendFileSync(path.join(dir, 'brickvolley.data'), 'x');
    for (const ext of ['.br', '.gz']) fs.rmSync(path.join(dir, 'brickvolley.data' + ext));
    await open(url);
    await sleep(1000);
    await waitFor(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!reg && !reg.installing;
    }, 20000);
    const kept = await cacheState();
    check('a build that does not match its list leaves the cache as it was',
      kept.names.length === 1 && kept.names[0] === 'brickvolley-' + v2.version && cacheIsWhole(kept, v2.version, v2.files), kept.names.join(', '));
  } finally {
    if (page !== mine) await page.close();
    page = mine;
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(web, { recursive: true, force: true });
  }
}

// --- the Back key ------------------------------------------------------------------------------
// Presses the browser's Back `times` times with no touch between, each once the page has
// taken the one before. True when the page stayed (same document) and the game got each one.
async function backs(times) {
  await page.evaluate(() => { window.bvStays = true; });
  const start = await page.evaluate(() => window.bvBacks | 0);
  for (let i = 1; i <= times; ++i) {
    await page.evaluate(() => history.back());
    if (!(await waitFor((n) => (window.bvBacks | 0) >= n, 5000, start + i))) return false;
    await sleep(350);
  }
  return page.evaluate(() => window.bvStays === true && !!window.Module && Module.bvFrames > 0);
}

// --- a hidden page -------------------------------------------------------------------------------
// The browser hides a page (another tab, the home screen); headless it never does, so the
// page is told so as a browser tells it.
async function setHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

// Every control shown lies inside the canvas, and the canvas inside the safe areas.
async function checkSafeAreas(insets) {
  const s = await cdp();
  await s.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.setViewport(PHONE);
  await sleep(800);
  const box = await canvasOrigin();
  const inside = box.y >= insets.top && box.y + box.h <= PHONE.height - insets.bottom && box.x >= 0 && box.x + box.w <= PHONE.width;
  const controls = await probe('controls');
  const out = controls.filter((c) => c.x < -0.5 || c.y < -0.5 || c.x + c.w > box.w * box.ratio + 0.5 || c.y + c.h > box.h * box.ratio + 0.5);
  check('with a notch and a home bar the game lies inside the safe areas, every control with it',
    inside && controls.length > 0 && out.length === 0,
    `canvas ${box.w} x ${box.h} at y ${box.y} in 390 x 844 less ${insets.top} above and ${insets.bottom} below; ` +
    (out.length ? 'outside: ' + JSON.stringify(out) : `${controls.length} controls inside`));
  await shot('insets-390x844.png');
  await s.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
}

// The frames drawn in `ms` of the page's time: the wall time a frame and the game's share of it.
async function frameTime(ms) {
  const read = () => page.evaluate(() => ({ n: Module.bvFrames, ms: Module.bvFrameMs, t: performance.now() }));
  const a = await read();
  await sleep(ms);
  const b = await read();
  const frames = b.n - a.n;
  return { wall: (b.t - a.t) / frames, game: (b.ms - a.ms) / frames, frames, seconds: (b.t - a.t) / 1000 };
}
// A frame's budget at 60 frames a second, and a software frame's figures.
const FRAME_BUDGET = 16.7;
const softwareFrameText = (f) => `median ${f.game.toFixed(1)} ms of game a frame, frames ${f.frame.toFixed(1)} ms apart (${f.frames} frames)`;
const frameText = (f) => `${f.wall.toFixed(1)} ms a frame, ${f.game.toFixed(1)} ms of it in the game (${f.frames} frames in ${f.seconds.toFixed(1)} s)`;

// The pixels the player sees in a box of the canvas (its own pixels): the page's picture of that
// part, with WebGL or without. { w, h, at(x, y) -> [r, g, b] }.
async function screenPixels(box) {
  const o = await canvasOrigin();
  const clip = { x: o.x + box.x / o.ratio, y: o.y + box.y / o.ratio, width: box.w / o.ratio, height: box.h / o.ratio };
  const png = await page.screenshot({ clip, encoding: 'base64' });
  const { w, h, rgba } = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const p = g.getImageData(0, 0, c.width, c.height).data;
    let bytes = '';
    for (let i = 0; i < p.length; i += 0x8000) bytes += String.fromCharCode(...p.subarray(i, i + 0x8000));
    return { w: c.width, h: c.height, rgba: btoa(bytes) };
  }, png);
  const b = Buffer.from(rgba, 'base64');
  return { w, h, at: (x, y) => { const i = 4 * (y * w + x); return [b[i], b[i + 1], b[i + 2]]; } };
}

// The lightest pixel of a box: the least of its three channels, where that is greatest.
async function lightest(box) {
  const px = await screenPixels(box);
  let best = 0;
  for (let y = 0; y < px.h; ++y) for (let x = 0; x < px.w; ++x) best = Math.max(best, Math.min(...px.at(x, y)));
  return best;
}

// The home screen's lock (on a locked level) and the Play button's icon are drawn light, as
// their tints are: a fault that passes them a stray colour draws them black.
async function checkIconsLight(where) {
  const lock = await probe('object', 'imgLock'), play = await probe('object', 'ButtonPlay/face/icon');
  if (!lock.active || !play.active) return check(`${where}: the home screen shows a lock and the Play icon`, false);
  const seen = { lock: await lightest(lock), play: await lightest(play) };
  check(`${where}: the home screen's lock and Play icons are drawn light`, seen.lock > 170 && seen.play > 170,
    `lightest channel ${seen.lock} in the lock, ${seen.play} in the Play icon`);
}

// Thin lines across a UI box drawn as a nine-slice (a seam between its parts shows the colour
// behind): along a row near its bottom and a column near its right end, away from its label,
// a pixel that differs from both its neighbours while they agree. A box drawn black (a frame
// lost) has no seam either: its brightest channel along the row tells.
async function seamsIn(box) {
  const px = await screenPixels(box);
  const diff = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
  const seamAt = (p, q, r) => diff(q, p) > 24 && diff(q, r) > 24 && diff(p, r) < 12;
  const x0 = Math.round(0.04 * px.w), x1 = Math.round(0.96 * px.w), y0 = Math.round(0.08 * px.h), y1 = Math.round(0.92 * px.h);
  const row = Math.round(0.8 * px.h), col = Math.round(0.97 * px.w), seams = [];
  let brightest = 0;
  for (let x = x0; x < x1; ++x) brightest = Math.max(brightest, ...px.at(x, row));
  for (let x = x0 + 1; x + 1 < x1; ++x) if (seamAt(px.at(x - 1, row), px.at(x, row), px.at(x + 1, row))) seams.push('x ' + x);
  for (let y = y0 + 1; y + 1 < y1; ++y) if (seamAt(px.at(col, y - 1), px.at(col, y), px.at(col, y + 1))) seams.push('y ' + y);
  return { looked: (x1 - x0) + (y1 - y0), seams, drawn: brightest > 60 };
}

// No seam across the nine-slices on the screen shown: each { name, box }, or { name, object }
// for a UI object's box.
async function checkSeams(where, parts) {
  const found = [];
  let looked = 0;
  for (const { name, object, box: given } of parts) {
    const box = object ? await probe('object', object) : given;
    if (!box || !(box.w > 0)) {
      found.push(`${name} not shown`);
      continue;
    }
    const s = await seamsIn(box);
    looked += s.looked;
    if (!s.drawn) found.push(`${name} drawn black`);
    if (s.seams.length) found.push(`${name} at ${s.seams.slice(0, 4).join(', ')}`);
  }
  check(`${where}: no seam across ${parts.map((p) => p.name).join(', ')}`, found.length === 0 && looked > 100 * parts.length,
    `${looked} pixels looked at` + (found.length ? '; ' + found.join('; ') : ''));
}

// The banner's INSTALL button, once a banner shows (it loads a moment after the level opens).
async function bannerInstall() {
  const ad = await waitFor(() => {
    const a = JSON.parse(Module.ccall('bv_probe_ad', 'string', [], []));
    return a.install.w > 0 ? a : null;
  }, 15000);
  return { name: "the banner's INSTALL", box: ad ? ad.install : null };
}

// The game draws in software over the whole canvas at `density` pixels a point; the home
// screen's icons are light and its Play button shows no seam.
async function checkSoftwareFrame(density, where) {
  const c = await page.evaluate(() => ({ soft: !!Module.bvSoftware, w: Module.canvas.width, css: Module.canvas.clientWidth, dpr: devicePixelRatio }));
  check("... in software, drawing the whole canvas at the screen's density", c.soft && c.dpr === density && c.w === c.css * density,
    `${c.w} pixels across ${c.css} CSS pixels at ${c.dpr} pixels a point`);
  await waitFor(() => bvProbe.shown('ButtonPlay'), 30000);
  await sleep(800);
  await checkIconsLight(where);
  await checkSeams(where, [PLAY]);
}

// Without WebGL (a blocked driver or a browser setting, as the page meets it: no context) the
// game draws in software over the whole canvas at the device's pixel density, a tap on Play
// lands on Play, and the nine-slices show no seam.
async function checkWithoutWebGL(browser, url) {
  await inOwnContext(browser, async () => {
    await page.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    });
    if (!check('without WebGL the game boots', await open(url))) return;
    // A frame draws again only what changed: the home screen's idle frame (its shapes drift)
    // costs a fraction of the frame's budget. Measured before the canvas is read back (after
    // a read Chromium draws the canvas on a slower path for a while, which a player never meets).
    await waitFor(() => bvProbe.shown('ButtonPlay'), 30000);
    await sleep(800);
    const home = await medianFrames(3000);
    check(`... its home screen's frame within a frame's budget (${FRAME_BUDGET} ms)`, home.game <= FRAME_BUDGET, softwareFrameText(home));
    await checkSoftwareFrame(PHONE.deviceScaleFactor, 'without WebGL');
    await shot('no-webgl-home.png');
    // Between the figures, each frame drawn in its changed parts is drawn whole again and
    // compared (which costs a frame's time again): into a level, its panel closing, a volley,
    // the pause.
    const redrawn = { frames: 0, differ: 0, box: null };
    const checkRedraws = async (on) => {
      const c = JSON.parse(await page.evaluate((o) => Module.ccall('bv_probe_redraw_check', 'string', ['number'], [o]), on ? 1 : 0));
      if (on) return;
      redrawn.frames += c.frames || 0;
      redrawn.differ += c.differ || 0;
      if (c.differ && !redrawn.box) redrawn.box = c.box;
    };
    await checkRedraws(true);
    if (!(await playFromHome('without WebGL'))) return;
    check('... and a tap on Play lands: the level starts', !!(await waitFor(() => bvProbe.shown('txtStage'), 20000)));
    await sleep(800);
    await checkRedraws(false);
    console.log(`      without WebGL, level 1 under its first panel: ${softwareFrameText(await medianFrames(3000))}`);
    await shot('no-webgl.png');
    await checkRedraws(true);
    await closeMoreGames('without WebGL');
    await checkRedraws(false);
    console.log(`      without WebGL, level 1: ${softwareFrameText(await medianFrames(3000))}`);
    await checkSeams('without WebGL, level 1', [await bannerInstall()]);
    if (!check('... and a drag fires a volley', await fireVolley())) return;
    await sleep(300);
    console.log(`      without WebGL, a volley: ${softwareFrameText(await medianFrames(1500))}`);
    await checkRedraws(true);
    await sleep(1500);
    await backs(1);
    await waitFor(() => bvProbe.shown('panelPause'), 3000);
    await sleep(800);
    await checkRedraws(false);
    check('... and every frame drawn in its changed parts is the frame drawn whole', redrawn.frames > 0 && redrawn.differ === 0,
      `${redrawn.frames} frames checked` + (redrawn.differ ? `, ${redrawn.differ} pixels differ, first in ${redrawn.box}` : ''));
    await checkSeams('without WebGL, the pause panel', PAUSE_PANEL);
    await shot('no-webgl-pause.png');
  });
}

const median = (xs) => {
  const v = [...xs].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
};
// The median frame (the time between frames) and the game's median share of it over ms.
async function medianFrames(ms) {
  await page.evaluate(() => { Module.bvFrameLog = []; });
  await sleep(ms);
  const log = await page.evaluate(() => { const l = Module.bvFrameLog; Module.bvFrameLog = null; return l; });
  const gaps = [], game = [];
  for (let i = 0; i + 1 < log.length; i += 2) {
    game.push(log[i + 1]);
    if (i >= 2) gaps.push(log[i] - log[i - 2]);
  }
  return { frame: median(gaps), game: median(game), frames: game.length };
}

// Frames on a board of balls in flight (the page's ?probe run, which keeps nothing, in a
// browser context of its own), on the board with no ball, with 200 (the target: within 1.2x of
// the empty board's) and with 2,000; and at 200 the frame batched is the frame quad by quad.
// Each board is measured twice. Its wall time (the median time between frames, and the game's
// median share of it) follows the machine: the page waits for the GPU process most of a frame
// (the game's own thread is busy 1-2 ms of it), where SwiftShader draws on threads that any
// other load slows, and a frame done within 16.7 ms still waits for the next one (so on a quiet
// machine every board shows 16.7 ms). Its CPU time (the page's and the GPU process's, a frame)
// is the work itself, which the load changes far less.
async function framesOfVolleys(browser, url) {
  await inOwnContext(browser, async () => {
    if (!check('a probe board boots', await open(url + '?probe'))) return;
    if (await waitFor(() => bvProbe.shown('panelHowtoPlay'), 3000)) await backs(1);
    if (!check('... on level 1', !!(await waitFor(() => bvProbe.shown('txtStage'), 20000)))) return;
    await closeMoreGames('probe board');
    const system = await browser.target().createCDPSession();
    const cpu = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo
      .filter((p) => p.type === 'renderer' || p.type === 'GPU').reduce((t, p) => t + p.cpuTime, 0);
    const measure = async () => {
      const before = await cpu();
      const f = await medianFrames(3000);
      return { ...f, cpu: ((await cpu()) - before) * 1000 / f.frames };
    };
    const text = (f) => `${f.frame.toFixed(1)} ms (game ${f.game.toFixed(2)} ms, CPU ${f.cpu.toFixed(1)} ms, ${f.frames} frames)`;
    const ratios = (f) => `${(f.frame / empty.frame).toFixed(2)}x, CPU ${(f.cpu / empty.cpu).toFixed(2)}x`;
    await sleep(500);
    const empty = await measure();
    const balls = async (n) => page.evaluate((k) => Module.ccall('bv_probe_volley', 'number', ['number'], [k]), n);
    const flying = await balls(200);
    check('the probe puts 200 balls in flight', flying >= 200, `${flying} balls`);
    await sleep(500);
    const two = await measure();
    await shot('volley-200.png');
    // The same frame drawn batched (as the game draws: a few geometry calls) and quad by quad.
    const same = await page.evaluate(() => JSON.parse(Module.ccall('bv_probe_batched_pixels', 'string', [], [])));
    check('with WebGL the batched draws give the pixels of the draws one by one', same.pixels > 0 && same.differ === 0,
      `${same.differ} of ${same.pixels} pixels differ; ${same.batchedCalls} draw calls, not ${same.singleCalls}`);
    const many = await balls(1800);
    await sleep(500);
    const thousands = await measure();
    await shot('volley-2000.png');
    console.log(`      median frame at 390x844, 3 pixels a point: no ball ${text(empty)}; 200 balls ${text(two)}, ` +
      `${ratios(two)} (target 1.2x); ${many} balls ${text(thousands)}, ${ratios(thousands)}`);
    await system.detach();
  });
}

// Back during the rewarded video of the continue offer (?panel=continue, a run that keeps
// nothing): the video plays on and no press is kept for after it; the reward lets the play go
// on, and the next Back pauses it.
async function checkBackDuringVideo(browser, url) {
  await inOwnContext(browser, async () => {
    if (!check('the continue offer opens by itself', (await open(url + '?panel=continue')) &&
      !!(await waitFor(() => bvProbe.shown('ButtonContinue'), 20000)))) return;
    const ad = () => page.evaluate(() => JSON.parse(Module.ccall('bv_probe_ad', 'string', [], [])));
    // The video loads in about a second: Continue is tapped until it plays.
    let playing = false;
    for (let i = 0; i < 8 && !playing; ++i) {
      await tapBox(await probe('object', 'ButtonContinue'));
      playing = !!(await waitFor(() => JSON.parse(Module.ccall('bv_probe_ad', 'string', [], [])).rewarded, 500));
    }
    if (!check("... and its Continue plays the rewarded video", playing)) return;
    await sleep(600);
    await shot('rewarded-video.png');
    const stayed = await backs(3);
    const during = await ad();
    const pausedDuring = await probe('shown', 'panelPause');
    check('Back three times during the video keeps the page, and the video plays on',
      stayed && during.covering && during.rewarded && !pausedDuring, `${during.left.toFixed(1)} s of it left, pause panel ${pausedDuring ? 'up' : 'not up'}`);
    // The video's 15 s run on the game's clock, which a slow frame advances by at most 0.1 s.
    const over = await waitFor(() => !JSON.parse(Module.ccall('bv_probe_ad', 'string', [], [])).covering, 90000);
    await sleep(800);
    const after = {};
    for (const name of ['panelPause', 'panelContinue', 'panelEndgame']) after[name] = await probe('shown', name);
    check('... after it the play goes on: no press kept for it, no loss', !!over && !after.panelPause && !after.panelContinue && !after.panelEndgame,
      `video ${over ? 'over' : 'still on'}, ` + Object.entries(after).map(([k, v]) => `${k} ${v ? 'up' : 'not up'}`).join(', '));
    await backs(1);
    check('... and the next Back pauses the play', !!(await waitFor(() => bvProbe.shown('panelPause'), 3000)));
  });
}

// Firefox with WebGL turned off (webgl.disabled) on a screen of 3 pixels a point: the software
// frame fills the canvas at that density, a click on Play lands, and Play shows no seam.
async function checkFirefoxWithoutWebGL(url) {
  if (!fs.existsSync(firefox)) return;
  await inFirefox({ 'webgl.disabled': true, 'layout.css.devPixelsPerPx': '3' }, async () => {
    if (!check('Firefox without WebGL boots the game', await open(url))) return;
    await checkSoftwareFrame(3, 'Firefox without WebGL');
    console.log(`      Firefox without WebGL, home screen: ${softwareFrameText(await medianFrames(3000))}`);
    await page.evaluate(() => Module.ccall('bv_probe_redraw_check', 'string', ['number'], [1]));
    if (!(await playFromHome('Firefox without WebGL'))) return;
    check('... and a click on Play lands: the level starts', !!(await waitFor(() => bvProbe.shown('txtStage'), 20000)));
    await sleep(800);
    const c = JSON.parse(await page.evaluate(() => Module.ccall('bv_probe_redraw_check', 'string', ['number'], [0])));
    check('... each of its frames drawn in changed parts the frame drawn whole', c.frames > 0 && c.differ === 0,
      `${c.frames} frames checked` + (c.differ ? `, ${c.differ} pixels differ, first in ${c.box}` : ''));
    await shot('firefox-no-webgl.png');
  });
}

// The second engine: Firefox ESR (Debian's) plays the same build, driven over WebDriver BiDi
// with the mouse: load, Play, a volley, and a reload that resumes the saved play.
const firefox = process.env.BV_FIREFOX || '/usr/bin/firefox-esr';

// Runs fn(ff) with `page` a page of Firefox ESR with these preferences (a profile of its own,
// the probes installed, the phone's size in CSS pixels, the mouse as the pointer), then puts
// the page before back.
async function inFirefox(prefs, fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brickvolley-firefox-'));
  // Headless Firefox finds no GL driver here; on a display (./run gives the test one under
  // Xvfb) it has Mesa's, as a player's Firefox has the GPU's.
  const ff = await puppeteer.launch({
    browser: 'firefox', executablePath: firefox, headless: !process.env.DISPLAY, userDataDir: profile, extraPrefsFirefox: prefs,
  });
  const mine = page, mouse = useMouse;
  useMouse = true;
  try {
    page = await ff.newPage();
    await page.evaluateOnNewDocument(installProbes);
    await page.setViewport({ width: PHONE.width, height: PHONE.height });
    return await fn(ff);
  } finally {
    await ff.close();
    page = mine;
    useMouse = mouse;
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function checkFirefox(url) {
  if (!check('Firefox ESR is there', fs.existsSync(firefox), firefox)) return;
  await inFirefox({ 'webgl.force-enabled': true }, async (ff) => {
    if (!check('Firefox ESR boots the game', await open(url), await ff.version())) return;
    const soft = await page.evaluate(() => !!Module.bvSoftware);
    check('... with WebGL', !soft, soft ? 'in software: no WebGL' + (process.env.DISPLAY ? '' : ' without a display') : 'WebGL');
    if (!(await playFromHome('Firefox'))) return;
    check('Firefox: Play starts level 1', !!(await waitFor(() => bvProbe.shown('txtStage'), 20000)));
    await closeMoreGames('Firefox');
    check('Firefox: a drag fires a volley', await fireVolley());
    const kept = await waitFor(() => bvProbe.shown('Handle') && Module.bvSyncs > 0 && !Module.bvSyncing, 30000);
    const saved = { score: await score(), bricks: await bricks() };
    check('Firefox: the turn ends and the play is kept', !!kept && saved.score > 0, `score ${saved.score}, bricks ${saved.bricks}`);
    await sleep(500);
    await shot('firefox.png');
    if (!(await open(url)) || !(await playFromHome('Firefox reload'))) return;
    await closeMoreGames('Firefox reload');
    const back = await waitFor((want) => {
      const t = bvProbe.object('txtScore');
      const n = bvProbe.count('Square') + bvProbe.count('Triangle');
      return t.active && Number(t.text) === want.score && n === want.bricks;
    }, 20000, saved);
    check('Firefox: a reload resumes the saved play', !!back, `score ${await score()} (saved ${saved.score}), bricks ${await bricks()} (saved ${saved.bricks})`);
  });
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const started = Date.now();
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brickvolley-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  const problems = [];
  const problem = (what) => { problems.push(what); console.log('      problem: ' + what); };
  try {
    // A browser without WebAssembly tail calls is told so on the page.
    page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
    await page.goto(url, { waitUntil: 'load' });
    const told = await page.evaluate(() => document.getElementById('message-title').textContent);
    check('a browser lacking WebAssembly features is told so', /cannot run/.test(told), told);
    await page.close();

    if (compareDir) await measureBefore(browser);

    page = await browser.newPage();
    await page.evaluateOnNewDocument(installProbes);
    await page.setViewport(PHONE);
    page.on('console', (m) => { if (m.type() === 'error') problem('console: ' + m.text()); });
    page.on('pageerror', (e) => problem('page error: ' + e.message));
    // A request the browser itself cancelled (the next navigation began while the page before
    // was still fetching its icon, on a busy machine) is no fault of the site.
    page.on('requestfailed', (r) => {
      const why = (r.failure() || {}).errorText;
      if (why !== 'net::ERR_ABORTED') problem('request failed: ' + r.url() + ' ' + why);
    });
    const encodings = {};
    page.on('response', (r) => {
      const name = new URL(r.url()).pathname.split('/').pop();
      if (name) encodings[name] = r.headers()['content-encoding'] || 'none';
    });

    // First and second visit on a slow phone network.
    await throttle(true);
    const first = await timedVisit(url);
    // Times are figures, not checks (they follow the machine's load): printed beside their targets.
    console.log(`      first visit on slow 4G: home screen after ${first.seconds.toFixed(1)} s (target ${TARGET.firstVisit} s); ` +
      `steps: ${first.steps}`);
    check(`the first visit moves at most ${mb(TARGET.transfer)}`, first.bytes <= TARGET.transfer, mb(first.bytes));
    check('the wasm arrives compressed with brotli', encodings['brickvolley.wasm'] === 'br', 'Content-Encoding: ' + encodings['brickvolley.wasm']);
    const bar = await page.evaluate(() => ({ before: window.bvBarBeforeFrame, hidden: document.getElementById('loading').classList.contains('hidden') }));
    check('the loading bar stays below 100% until the first frame', bar.before > 0 && bar.before < 100 && bar.hidden, `at most ${bar.before}% before it`);
    const build = await page.evaluate(() => JSON.parse(document.getElementById('build').textContent).version);
    const cached = await waitForCache(build);
    check('the service worker keeps this build', !!cached && cached.active && cached.names[0] === 'brickvolley-' + build,
      cached ? cached.names.join(', ') : 'none');
    const second = await timedVisit(url);
    console.log(`      second visit on slow 4G: home screen after ${second.seconds.toFixed(1)} s (target ${TARGET.secondVisit} s), ` +
      `${mb(second.bytes)} over the network; steps: ${second.steps}`);
    await throttle(false);
    await checkInstallable(url);

    const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height, css: Module.canvas.clientWidth }));
    check('the canvas draws at the device pixel density', canvas.w === canvas.css * 3, `${canvas.w} x ${canvas.h} pixels`);
    const homeGlyphs = await probe('glyphs');
    check("the font has every character of the home screen's texts", homeGlyphs.texts > 0 && homeGlyphs.faults.length === 0,
      `${homeGlyphs.texts} texts` + (homeGlyphs.faults.length ? ': ' + JSON.stringify(homeGlyphs.faults.slice(0, 3)) : ''));

    await waitFor(() => bvProbe.shown('ButtonPlay'), 10000);
    await sleep(500);
    await checkIconsLight('with WebGL');
    await checkSeams('with WebGL, the home screen', [PLAY]);

    // Back three times on the home screen: Quit? opens, closes, opens; the page stays.
    check('Back three times on the home screen keeps the page', await backs(3));
    check('... and the game took each one (Quit? is open after the third)', !!(await waitFor(() => bvProbe.shown('panelOutGame'), 3000)));
    await backs(1);
    await waitFor(() => !bvProbe.shown('panelOutGame'), 3000);

    if (!(await playFromHome('first visit'))) return;
    const stage = await waitFor(() => {
      const s = bvProbe.object('txtStage');
      return s.active && /\b1\b/.test(s.text) ? s.text : null;
    }, 20000);
    if (!check('Play starts level 1', !!stage, stage || 'no level text')) return;
    await closeMoreGames('first visit');
    await checkSeams('with WebGL, level 1', [await bannerInstall()]);
    const playGlyphs = await probe('glyphs');
    check("the font has every character of the play screen's texts", playGlyphs.faults.length === 0,
      `${playGlyphs.texts} texts` + (playGlyphs.faults.length ? ': ' + JSON.stringify(playGlyphs.faults.slice(0, 3)) : ''));
    const corner = await probe('object', 'ButtonPause');
    check('the pause button lies wholly on the tall screen', corner.x >= 0 && corner.x + corner.w <= canvas.w,
      `x ${Math.round(corner.x)} to ${Math.round(corner.x + corner.w)} of ${canvas.w}`);
    await sleep(800);
    await shot('level.png');

    const audioBefore = await audioState();
    const before = { score: await score(), bricks: await bricks() };
    check('a drag fires a volley', await fireVolley());
    const audioAfter = await audioState();
    // Headless Chromium lets audio start before a gesture too, so only the state after one is checked.
    check('sound runs after the first touch', audioAfter === 'running', `audio ${audioBefore} -> ${audioAfter}`);

    // Frame time while the balls fly.
    console.log(`      frame time in play: ${frameText(await frameTime(3000))}`);

    const hit = await (async () => {
      const end = Date.now() + 15000;
      for (;;) {
        const s = await score(), b = await bricks();
        if (s > before.score && b < before.bricks) return { s, b };
        if (Date.now() > end) return null;
        await sleep(200);
      }
    })();
    check('a brick breaks and the score rises', !!hit,
      hit ? `score ${before.score} -> ${hit.s}, bricks ${before.bricks} -> ${hit.b}` : `score ${await score()}, bricks ${await bricks()}`);

    // The turn ends (aiming is possible again), the play is saved and written to IndexedDB.
    const turnDone = await waitFor(() => bvProbe.shown('Handle') && Module.bvSyncs > 0 && !Module.bvSyncing, 30000);
    const saved = { score: await score(), bricks: await bricks() };
    check('the turn ends, bricks stay and the play is kept in IndexedDB', !!turnDone && saved.bricks > 0, `score ${saved.score}, bricks ${saved.bricks}`);

    // A hidden page pauses the play and its sound, and writes the store out.
    const syncs = await page.evaluate(() => Module.bvSyncs | 0);
    await setHidden(true);
    const paused = await waitFor(() => bvProbe.shown('panelPause'), 5000);
    const hiddenAudio = await audioState();
    const flushed = await waitFor((n) => (Module.bvSyncs | 0) > n && !Module.bvSyncing, 5000, syncs);
    check('a hidden page pauses the play, suspends the sound and writes the store', !!paused && hiddenAudio === 'suspended' && !!flushed,
      `pause panel ${paused ? 'up' : 'not up'}, audio ${hiddenAudio}, store ${flushed ? 'written' : 'not written'}`);
    await setHidden(false);
    const backAudio = await (async () => { await sleep(500); return audioState(); })();
    check('... and on return the pause panel waits and the sound runs again', (await probe('shown', 'panelPause')) && backAudio === 'running', `audio ${backAudio}`);
    await sleep(600);
    await checkSeams('with WebGL, the pause panel', PAUSE_PANEL);
    await shot('pause.png');

    // Back three times from the pause panel: closes, opens, closes; the page stays.
    check('Back three times in a level keeps the page', await backs(3));
    check("... and the game took each one (the pause panel is closed after the third)", !!(await waitFor(() => !bvProbe.shown('panelPause'), 3000)));
    await page.keyboard.press('Escape');
    check('Escape opens the pause panel', !!(await waitFor(() => bvProbe.shown('panelPause'), 5000)));

    // The notch and the home bar; other phones; a phone held sideways.
    await checkSafeAreas({ top: 47, bottom: 34, left: 0, right: 0 });
    await page.setViewport({ ...PHONE, width: 412, height: 915 });
    await sleep(700);
    await shot('pause-412x915.png');
    await page.setViewport({ ...PHONE, width: 320, height: 568, deviceScaleFactor: 2 });
    await sleep(700);
    await shot('pause-320x568.png');
    await backs(1);  // the play goes on
    await waitFor(() => !bvProbe.shown('panelPause'), 3000);
    await page.setViewport({ ...PHONE, width: 844, height: 390 });
    const turned = await waitFor(() => !document.getElementById('turn').classList.contains('hidden') && bvProbe.shown('panelPause'), 5000);
    check('a phone held sideways shows "Turn your phone" over the paused game', !!turned);
    await sleep(600);
    await shot('landscape.png');
    await page.setViewport(PHONE);
    check('... and upright again the game is back under its pause panel',
      !!(await waitFor(() => document.getElementById('turn').classList.contains('hidden') && bvProbe.shown('panelPause'), 5000)));

    // Offline: the reload comes from the service worker and the saved play comes back.
    await page.setOfflineMode(true);
    if (!check('an offline reload boots the game', await open(url))) return;
    if (!(await playFromHome('offline visit'))) return;
    await closeMoreGames('offline visit');
    const resumed = await (async () => {
      const end = Date.now() + 20000;
      for (;;) {
        const s = await score(), b = await bricks();
        if (s === saved.score && b === saved.bricks && s > 0) return true;
        if (Date.now() > end) return false;
        await sleep(200);
      }
    })();
    check('an offline reload resumes the saved play', resumed, `score ${await score()} (saved ${saved.score}), bricks ${await bricks()} (saved ${saved.bricks})`);
    check('... and plays it: a drag fires a volley', await fireVolley());
    await sleep(500);
    await shot('resumed.png');
    await page.setOfflineMode(false);

    await checkNewBuild(browser);

    // A wide desktop window: the canvas keeps 9:16 in the middle; the mouse plays.
    useMouse = true;
    // (Leaving the phone's emulation reloads the page.)
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
    if (!check('the page boots again on a desktop', !!(await waitFor(() => bvProbe.ready() && Module.bvFrames > 10, 60000)))) return;
    const box = await canvasOrigin();
    check('a wide window letterboxes the canvas at 9:16', box.w === 405 && box.h === 720 && Math.abs(box.x - 437.5) <= 1,
      `${box.w} x ${box.h} at x ${box.x}`);
    check('a desktop window of any shape shows no "Turn your phone"', await page.evaluate(() => document.getElementById('turn').classList.contains('hidden')));
    if (!(await playFromHome('desktop'))) return;
    await closeMoreGames('desktop');
    check('a mouse drag fires a volley', await fireVolley());
    await shot('desktop.png');

    // Runs of their own: the main page's game stops first, so only one game draws at a time.
    useMouse = false;
    await page.goto('about:blank');
    await checkWithoutWebGL(browser, url);
    await framesOfVolleys(browser, url);
    await checkBackDuringVideo(browser, url);

    await checkFirefox(url);
    await checkFirefoxWithoutWebGL(url);
  } finally {
    check('nothing is written to the console as an error', problems.length === 0, problems.slice(0, 5).join('; '));
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    const failed = results.filter((r) => !r.ok).length;
    console.log(`browser test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
    console.log(`${results.length - failed} passed, ${failed} failed`);
    process.exitCode = failed ? 1 : 0;
  }
}

main().catch((e) => {
  console.error('browser test: ' + (e && e.stack || e));
  process.exit(1);
});
