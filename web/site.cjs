// Finishes the browser build's site after the link: the page (index.html, page.js, page.css),
// the app's manifest and icons, the service worker with this build's version and file hashes,
// and brotli and gzip copies of every file that compresses, for the server to send as they are.
//   node web/site.cjs SITE_DIR ICONS_DIR
// The version is a hash of every file's content, so any change to any file is a new build.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const GAME = ['brickvolley.js', 'brickvolley.wasm', 'brickvolley.data'];
const ICONS = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png'];
const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.data', '.webmanifest', '.json']);

const sha256 = (buf) => crypto.createHash('sha256').update(buf).digest('hex');

const MANIFEST = {
  id: './',
  name: 'brickvolley',
  short_name: 'brickvolley',
  description: 'Aim, fire a volley of balls and break every brick before it reaches the bottom.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'portrait',
  theme_color: '#0b0d14',
  background_color: '#0b0d14',
  categories: ['games'],
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};

function write(file, content) {
  const old = fs.existsSync(file) ? fs.readFileSync(file) : null;
  if (!old || !old.equals(Buffer.from(content))) fs.writeFileSync(file, content);
}

// .br and .gz beside `file`, made again only when the file changed since they were made.
function compress(site, name, marks) {
  const file = path.join(site, name);
  const data = fs.readFileSync(file);
  const hash = sha256(data);
  const fresh = marks[name] === hash && fs.existsSync(file + '.br') && fs.existsSync(file + '.gz');
  if (!fresh) {
    fs.writeFileSync(file + '.br', zlib.brotliCompressSync(data, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
    }));
    fs.writeFileSync(file + '.gz', zlib.gzipSync(data, { level: 9 }));
    marks[name] = hash;
  } else {
    // The same bytes written again (a relink): the copies stay, dated after the file, as the
    // server sends a copy only when it is not older than its file.
    const now = new Date();
    for (const ext of ['.br', '.gz']) fs.utimesSync(file + ext, now, now);
  }
  return { raw: data.length, br: fs.statSync(file + '.br').size, gz: fs.statSync(file + '.gz').size };
}

// Builds the site in `site` from the page sources in `web` (this folder unless given); icons
// come from `icons` (when given) or are already in the site.
function buildSite({ site, icons, web = __dirname }) {
  for (const f of GAME) {
    if (!fs.existsSync(path.join(site, f))) throw new Error(`site: ${f} is missing in ${site}; build the game first`);
  }
  if (icons) for (const f of ICONS) fs.copyFileSync(path.join(icons, f), path.join(site, f));
  write(path.join(site, 'manifest.webmanifest'), JSON.stringify(MANIFEST, null, 2) + '\n');
  for (const f of ['page.js', 'page.css']) write(path.join(site, f), fs.readFileSync(path.join(web, f)));

  // The version: every file the build is made of, the page's template and the worker's.
  const template = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
  const worker = fs.readFileSync(path.join(web, 'sw.js'), 'utf8');
  const parts = [...GAME, ...ICONS, 'manifest.webmanifest', 'page.js', 'page.css'];
  const hashes = {};
  for (const f of parts) hashes[f] = sha256(fs.readFileSync(path.join(site, f)));
  const version = sha256(JSON.stringify([hashes, sha256(template), sha256(worker)])).slice(0, 16);

  const sizes = {};
  for (const f of GAME) sizes[f] = fs.statSync(path.join(site, f)).size;
  const index = template.replaceAll('@VERSION@', version)
    .replace('<script id="build" type="application/json">{}</script>',
      `<script id="build" type="application/json">${JSON.stringify({ version, sizes })}</script>`);
  if (index === template.replaceAll('@VERSION@', version)) throw new Error('site: index.html has no build script element');
  write(path.join(site, 'index.html'), index);
  hashes['index.html'] = sha256(Buffer.from(index));

  const files = {};
  for (const f of Object.keys(hashes).sort()) files[f] = hashes[f];
  const sw = worker.replace('const BUILD = {};', `const BUILD = ${JSON.stringify({ version, files })};`);
  if (sw === worker) throw new Error('site: sw.js has no BUILD line');
  write(path.join(site, 'sw.js'), sw);

  const marksFile = path.join(site, '.compressed.json');
  let marks = {};
  try { marks = JSON.parse(fs.readFileSync(marksFile, 'utf8')); } catch { /* none yet */ }
  const transfer = { raw: 0, br: 0, gz: 0 };
  for (const f of [...Object.keys(files), 'sw.js']) {
    if (!COMPRESSED.has(path.extname(f))) {
      const n = fs.statSync(path.join(site, f)).size;
      transfer.raw += n, transfer.br += n, transfer.gz += n;
      continue;
    }
    const c = compress(site, f, marks);
    transfer.raw += c.raw, transfer.br += c.br, transfer.gz += c.gz;
  }
  fs.writeFileSync(marksFile, JSON.stringify(marks));
  return { version, files, transfer };
}

module.exports = { buildSite, GAME, ICONS };

if (require.main === module) {
  const [site, icons] = process.argv.slice(2);
  if (!site || !icons) {
    console.error('usage: node web/site.cjs SITE_DIR ICONS_DIR');
    process.exit(2);
  }
  try {
    const { version, transfer } = buildSite({ site, icons });
    const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
    console.log(`site: build ${version}: ${mb(transfer.raw)}, ${mb(transfer.br)} with brotli, ${mb(transfer.gz)} with gzip`);
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}
