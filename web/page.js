// The page around the game: sizes the canvas, shows loading and errors, and turns the
// browser's Back key into the game's back key.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');

  // Portrait screens from 9:16 to 9:21.5 are filled; a wider one gets bars at the sides,
  // a taller one above and below. Registered before the game's own resize handler, which
  // then takes this CSS size times the pixel ratio as its drawing size.
  function fit() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = vh;
    if (h / w < 16 / 9) w = h * 9 / 16;
    else if (h / w > 21.5 / 9) h = w * 21.5 / 9;
    canvas.style.width = Math.floor(w) + 'px';
    canvas.style.height = Math.floor(h) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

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

  const recent = [];  // the last lines on stderr, shown if the game stops with an error
  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      recent.push(text);
      if (recent.length > 6) recent.shift();
    },
    // The .data file's download: "Downloading data... (LOADED/TOTAL)".
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) {
        progress.style.width = Math.min(100, 100 * m[1] / m[2]).toFixed(1) + '%';
        status.textContent = 'Loading… ' + Math.round(100 * m[1] / m[2]) + '%';
      }
    },
    bvStarted: () => {
      progress.style.width = '100%';
      loading.classList.add('hidden');
      canvas.focus();
    },
    bvExited: (code) => {
      if (code) show('brickvolley stopped', recent.join('\n') || 'exit status ' + code, true);
      else show('brickvolley', 'See you soon.', true);
    },
    onAbort: (what) => show('brickvolley stopped', String(what), true),
  };
  const script = document.createElement('script');
  script.src = 'brickvolley.js';
  script.onerror = () => show('brickvolley could not load', 'brickvolley.js did not arrive; check the connection and reload.', true);
  document.body.appendChild(script);

  // The Back key: a history entry of ours, added on a touch or key press (browsers skip
  // entries added without one), is taken back as the game's back key.
  let armed = false;
  const arm = () => {
    if (armed) return;
    armed = true;
    history.pushState({ brickvolley: true }, '');
  };
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, arm, { capture: true, passive: true });
  window.addEventListener('popstate', () => {
    if (!armed) return;
    armed = false;
    if (window.Module._bv_back_key) window.Module._bv_back_key();
  });
})();
