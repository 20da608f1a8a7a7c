// The browser test: serves the site on 127.0.0.1, drives Debian's Chromium headless as a
// phone player would (touch, a high-density screen) and checks what the player sees.
//   node web/test.cjs SITE_DIR SHOTS_DIR      (puppeteer-core found through NODE_PATH)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.cjs');

const site = process.argv[2] || 'build-web/site';
const shots = process.argv[3] || 'build-web/shots';
const chromium = process.env.BV_CHROMIUM || '/usr/bin/chromium';
const LAUNCH = { x: 0, y: -5.445 };  // world position of the first ball on the launch line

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
  };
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
  try {
    // A browser without WebAssembly tail calls is told so on the page.
    page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; });
    await page.goto(url, { waitUntil: 'load' });
    const told = await page.evaluate(() => document.getElementById('message-title').textContent);
    check('a browser lacking WebAssembly features is told so', /cannot run/.test(told), told);
    await page.close();

    page = await browser.newPage();
    await page.evaluateOnNewDocument(installProbes);
    // A phone in portrait: 9:19.5 at three device pixels per CSS pixel.
    await page.setViewport({ width: 360, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));

    if (!check('the page boots the game', await open(url))) return;
    const canvas = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height, css: Module.canvas.clientWidth }));
    check('the canvas draws at the device pixel density', canvas.w === canvas.css * 3, `${canvas.w} x ${canvas.h} pixels`);

    if (!(await playFromHome('first visit'))) return;
    const stage = await waitFor(() => {
      const s = bvProbe.object('txtStage');
      return s.active && /\b1\b/.test(s.text) ? s.text : null;
    }, 20000);
    if (!check('Play starts level 1', !!stage, stage || 'no level text')) return;
    await closeMoreGames('first visit');
    const corner = await probe('object', 'ButtonPause');
    check('the pause button lies wholly on the tall screen', corner.x >= 0 && corner.x + corner.w <= canvas.w,
      `x ${Math.round(corner.x)} to ${Math.round(corner.x + corner.w)} of ${canvas.w}`);
    await sleep(800);
    await shot('level.png');

    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const audioBefore = await audio();

    const before = { score: await score(), bricks: await bricks() };
    check('a drag fires a volley', await fireVolley());
    const audioAfter = await audio();
    // Headless Chromium lets audio start before a gesture too, so only the state after one is checked.
    check('sound runs after the first touch', audioAfter === 'running', `audio ${audioBefore} -> ${audioAfter}`);

    // Frame time while the balls fly.
    const f0 = await page.evaluate(() => ({ n: Module.bvFrames, ms: Module.bvFrameMs, t: performance.now() }));
    await sleep(3000);
    const f1 = await page.evaluate(() => ({ n: Module.bvFrames, ms: Module.bvFrameMs, t: performance.now() }));
    const frames = f1.n - f0.n;
    console.log(`      frame time in play: ${((f1.t - f0.t) / frames).toFixed(1)} ms a frame, ` +
      `${((f1.ms - f0.ms) / frames).toFixed(1)} ms of it in the game (${frames} frames in ${((f1.t - f0.t) / 1000).toFixed(1)} s)`);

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

    const pause = await probe('object', 'ButtonPause');
    if (pause && pause.active) {
      await tapBox(pause);
      const panel = await waitFor(() => bvProbe.shown('panelPause'), 5000);
      check('the pause button opens the pause panel', !!panel);
      await sleep(600);
      await shot('pause.png');
      // The browser's Back is the game's back key (it resumes), Escape too (it pauses again).
      await page.evaluate(() => history.back());
      check("the browser's Back key closes the pause panel", !!(await waitFor(() => !bvProbe.shown('panelPause'), 5000)));
      await page.keyboard.press('Escape');
      check('Escape opens it again', !!(await waitFor(() => bvProbe.shown('panelPause'), 5000)));
    }

    // Reload: the saved play comes back.
    if (!check('the reloaded page boots again', await open(url))) return;
    if (!(await playFromHome('second visit'))) return;
    await closeMoreGames('second visit');
    const resumed = await (async () => {
      const end = Date.now() + 20000;
      for (;;) {
        const s = await score(), b = await bricks();
        if (s === saved.score && b === saved.bricks && s > 0) return true;
        if (Date.now() > end) return false;
        await sleep(200);
      }
    })();
    check('a reload resumes the saved play', resumed, `score ${await score()} (saved ${saved.score}), bricks ${await bricks()} (saved ${saved.bricks})`);
    await sleep(500);
    await shot('resumed.png');

    // A wide desktop window: the canvas keeps 9:16 in the middle; the mouse plays.
    useMouse = true;
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
    if (!check('the page boots again on a desktop', !!(await waitFor(() => bvProbe.ready() && Module.bvFrames > 10, 60000)))) return;
    const box = await canvasOrigin();
    check('a wide window letterboxes the canvas at 9:16', box.w === 405 && box.h === 720 && Math.abs(box.x - 437.5) <= 1,
      `${box.w} x ${box.h} at x ${box.x}`);
    if (!(await playFromHome('desktop'))) return;
    await closeMoreGames('desktop');
    check('a mouse drag fires a volley', await fireVolley());
    await shot('desktop.png');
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
