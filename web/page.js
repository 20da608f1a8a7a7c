// The page around the game: sizes the canvas inside the safe areas, loads the game with one
// honest loading bar, pauses it while the page is hidden or a phone lies sideways, keeps the
// browser's Back key inside the game, and registers the service worker that keeps it offline.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');
  const turn = document.getElementById('turn');

  // What the site build wrote into the page: the build's version and the files' sizes.
  let build = { version: '', sizes: {} };
  try {
    build = Object.assign(build, JSON.parse(document.getElementById('build').textContent));
  } catch (e) { /* a page served straight from the compiler's output: no version */ }
  const versioned = (file) => (build.version ? file + '?v=' + build.version : file);

  // The safe areas, read through an element padded by them (CSS pixels).
  const insetProbe = document.getElementById('insets');
  function insets() {
    const s = getComputedStyle(insetProbe);
    return { t: parseFloat(s.paddingTop) || 0, r: parseFloat(s.paddingRight) || 0,
      b: parseFloat(s.paddingBottom) || 0, l: parseFloat(s.paddingLeft) || 0 };
  }

  // A phone (a coarse pointer) held sideways gets the "turn your phone" view over the paused
  // game; a desktop window of any shape gets the portrait board in its middle.
  const phone = () => matchMedia('(pointer: coarse)').matches;
  let sideways = false;

  // Portrait screens from 9:16 to 9:21.5 are filled inside the safe areas; a wider one gets
  // bars at the sides, a taller one above and below; the page's background fills the rest.
  // Registered before the game's own resize handler, which then takes this CSS size times the
  // pixel ratio as its drawing size.
  function fit() {
    const vw = window.innerWidth, vh = window.innerHeight;
    const i = insets();
    const aw = Math.max(1, vw - i.l - i.r), ah = Math.max(1, vh - i.t - i.b);
    let w = aw, h = ah;
    if (h / w < 16 / 9) w = h * 9 / 16;
    else if (h / w > 21.5 / 9) h = w * 21.5 / 9;
    w = Math.floor(w);
    h = Math.floor(h);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.round(i.l + (aw - w) / 2) + 'px';
    canvas.style.top = Math.round(i.t + (ah - h) / 2) + 'px';
    const wasSideways = sideways;
    sideways = vw > vh && phone();
    turn.classList.toggle('hidden', !sideways);
    if (sideways !== wasSideways) away();
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  // The safe areas can change without a resize (a phone's notch on turning): the padded
  // element changes size then, and the game is told as of a resize.
  if (window.ResizeObserver) {
    new ResizeObserver(() => {
      const was = canvas.style.cssText;
      fit();
      if (canvas.style.cssText !== was) window.dispatchEvent(new Event('resize'));
    }).observe(insetProbe, { box: 'border-box' });
  }

  function show(title, text, button) {
    loading.classList.add('hidden');
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    const b = document.getElementById('message-button');
    b.classList.toggle('hidden', !button);
    b.onclick = () => location.reload();
    document.getElementById('message').classList.remove('hidden');
    canvas.style.visibility = 'hidden';
  }

  // The game is built with WebAssembly tail calls; this module holds one (return_call).
  const tailCall = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 6, 1, 4, 0, 18, 0, 11]);
  let lacking = '';
  if (typeof WebAssembly !== 'object') lacking = 'WebAssembly';
  else if (!WebAssembly.validate(tailCall)) lacking = 'WebAssembly tail calls';
  if (lacking) {
    show('This browser cannot run brickvolley',
      'It lacks ' + lacking + '.\nChrome or Edge 112, Firefox 121, Safari 18.2 or newer can.', false);
    return;
  }

  // --- loading: one bar over the bytes of the wasm, the data and the js ------------------
  // Each file counts by its share of the build's bytes (decoded sizes, written by the site
  // build); the bar stops short of 100% until the game has drawn its first frame.
  const files = ['brickvolley.wasm', 'brickvolley.data', 'brickvolley.js'];
  const done = {};
  const total = files.reduce((n, f) => n + (build.sizes[f] || 1), 0);
  let ready = false;
  function showProgress() {
    let got = 0;
    for (const f of files) got += Math.min(1, done[f] || 0) * (build.sizes[f] || 1);
    const share = ready ? 1 : Math.min(0.99, got / total);
    progress.style.width = (100 * share).toFixed(1) + '%';
    status.textContent = ready ? 'Ready' : share >= 0.99 ? 'Starting…' : 'Loading… ' + Math.floor(100 * share) + '%';
    window.bvLoadShare = share;  // for the page's tests
  }
  // When each step ended, in ms since the navigation began (the page's tests print them).
  const times = window.bvTimes = {};
  const mark = (what) => { if (!(what in times)) times[what] = Math.round(performance.now()); };
  const loaded = (file, share) => {
    done[file] = share;
    if (share >= 1) mark(file);
    showProgress();
  };

  // Counts a response's body as it arrives (a copy of it: the original goes on to the compiler).
  function follow(file, response) {
    const size = build.sizes[file];
    if (!size || !response.body) return;
    const reader = response.clone().body.getReader();
    let n = 0;
    const step = ({ done: end, value }) => {
      if (end) return;
      n += value.length;
      loaded(file, n / size);
      return reader.read().then(step);
    };
    reader.read().then(step).catch(() => {});
  }

  // The wasm downloads and compiles while it streams in, from the first moment, before the js
  // that instantiates it has arrived.
  const wasm = fetch(versioned('brickvolley.wasm'), { credentials: 'same-origin' }).then((r) => {
    if (!r.ok) throw new Error('brickvolley.wasm: ' + r.status);
    follow('brickvolley.wasm', r);
    return WebAssembly.compileStreaming(r);
  }).then((module) => { mark('compiled'); return module; });

  function lookOnly(query) {
    const args = [];
    if (query.has('probe')) args.push('--probe');
    if (query.get('panel')) args.push('--panel', query.get('panel'));
    return args;
  }

  const recent = [];  // the last lines on stderr, shown if the game stops with an error
  let started = false;
  window.Module = {
    canvas: canvas,
    // Runs that keep nothing, for a look or a measure (the browser test's): ?probe opens a board
    // to measure frames on, ?panel=NAME a panel by itself.
    arguments: lookOnly(new URLSearchParams(location.search)),
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      recent.push(text);
      if (recent.length > 6) recent.shift();
    },
    locateFile: (file) => versioned(file),
    instantiateWasm: (imports, receive) => {
      wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => show('brickvolley could not load', String(e && e.message || e) + '\nCheck the connection and reload.', true));
      return {};
    },
    // The .data file's download: "Downloading data... (LOADED/TOTAL)".
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) loaded('brickvolley.data', m[1] / m[2]);
    },
    bvStarted: () => {
      mark('started');
      started = true;
      canvas.focus();
    },
    bvFirstFrame: () => {
      mark('first frame');
      ready = true;
      showProgress();
      loading.classList.add('hidden');
      away();
      registerWorker();
    },
    bvExited: (code) => {
      if (code) show('brickvolley stopped', recent.join('\n') || 'exit status ' + code, true);
      else show('brickvolley', 'See you soon.', true);
    },
    onAbort: (what) => show('brickvolley stopped', String(what), true),
  };
  fit();
  showProgress();
  const script = document.createElement('script');
  script.src = versioned('brickvolley.js');
  script.onload = () => loaded('brickvolley.js', 1);
  script.onerror = () => show('brickvolley could not load', 'brickvolley.js did not arrive; check the connection and reload.', true);
  document.body.appendChild(script);

  // --- away: hidden, closed or held sideways ----------------------------------------------
  // The game gets what a phone app gets when it goes to the background: it loses focus (the
  // play pauses under the pause panel), the sound stops, and the store is written to
  // IndexedDB at once, as the page may be killed without another word.
  const audio = () => (Module.SDL2 && Module.SDL2.audioContext) || null;
  function away() {
    if (!started || !Module._bv_page_away) return;
    const gone = document.visibilityState === 'hidden' || sideways;
    Module._bv_page_away(gone ? 1 : 0);
    const ctx = audio();
    if (ctx) {
      if (gone && ctx.state === 'running') ctx.suspend();
      else if (!gone && ctx.state === 'suspended') ctx.resume();
    }
    if (gone && Module.bvSync) Module.bvSync();
  }
  document.addEventListener('visibilitychange', away);
  window.addEventListener('pagehide', () => { if (Module.bvSync) Module.bvSync(); });

  // The sound starts at a gesture: every gesture tries again until it really runs.
  function unlock() {
    const ctx = audio();
    if (ctx && ctx.state !== 'running' && document.visibilityState === 'visible' && !sideways) ctx.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown', 'click']) window.addEventListener(type, unlock, { capture: true, passive: true });

  // --- the Back key ----------------------------------------------------------------------
  // The page keeps one history entry of its own above the one it was opened at; Back takes
  // it away, which the game gets as its back key, and the entry is put back at once, so any
  // number of Backs stays in the game (it leaves only through its own Quit).
  const mine = () => history.state && history.state.brickvolley === true;
  const arm = () => { if (!mine()) history.pushState({ brickvolley: true }, ''); };
  arm();
  // Browsers may skip an entry added before the first interaction: it is added again then.
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, arm, { capture: true, passive: true });
  window.addEventListener('popstate', () => {
    if (mine()) return;  // Forward onto our entry again: nothing to do
    arm();
    if (Module._bv_back_key) Module._bv_back_key();
    window.bvBacks = (window.bvBacks | 0) + 1;  // for the page's tests
  });

  // --- offline --------------------------------------------------------------------------
  // The service worker (sw.js, written by the site build) keeps this build's files. It is
  // registered once the game runs, so its downloads never compete with the first load; a
  // newer build it finds waits until this page has all of its own files, then takes over
  // whole for the next visit.
  function registerWorker() {
    if (!build.version || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then((reg) => {
      const take = (w) => { if (w) w.postMessage('take-over'); };
      take(reg.waiting);
      reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        w.addEventListener('statechange', () => { if (w.state === 'installed') take(w); });
      });
    }).catch((e) => console.warn('brickvolley: no offline copy: ' + e.message));
  }
})();
