// A static server for build-web/site: node web/serve.cjs DIR [PORT] [HOST] (127.0.0.1 unless
// given). It sends the brotli or gzip copy that web/site.cjs made beside a file when the
// browser takes it (Content-Encoding, Vary), with validators (ETag, Last-Modified) that let a
// browser keep what it has: a revalidation of an unchanged file is a 304 without a body.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// The encodings a request accepts (q=0 refuses one).
function accepts(req, coding) {
  const header = String(req.headers['accept-encoding'] || '');
  return header.split(',').some((part) => {
    const [name, ...params] = part.trim().split(';');
    if (name.trim().toLowerCase() !== coding) return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// Strong validators of a file's bytes, kept while its size and time stay the same.
const tags = new Map();
function etagOf(file, st) {
  const key = `${file}:${st.size}:${st.mtimeMs}`;
  let tag = tags.get(file);
  if (!tag || tag.key !== key) {
    tag = { key, value: '"' + crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64url').slice(0, 22) + '"' };
    tags.set(file, tag);
  }
  return tag.value;
}

// Serves DIR; resolves to the listening server (port 0 picks a free one). `plain` (for the
// browser test's comparison with the page before) sends every file whole, without validators.
function serve(dir, port, host = '127.0.0.1', { plain = false } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end('method not allowed');
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end('forbidden');
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + name);
        return;
      }
      let send = file, sent = st, coding = null;
      for (const [c, ext] of [['br', '.br'], ['gzip', '.gz']]) {
        if (plain || !accepts(req, c)) continue;
        try {
          const cst = fs.statSync(file + ext);
          if (cst.isFile() && cst.mtimeMs >= st.mtimeMs) {
            send = file + ext, sent = cst, coding = c;
            break;
          }
        } catch { /* no such copy */ }
      }
      const etag = etagOf(send, sent);
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        // Every file is checked with the server before use (the service worker keeps the
        // game for offline play); an unchanged one costs a 304.
        'Cache-Control': 'no-cache',
        ETag: etag, 'Last-Modified': st.mtime.toUTCString(), Vary: 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      const match = req.headers['if-none-match'];
      const since = Date.parse(req.headers['if-modified-since'] || '');
      const same = match !== undefined
        ? match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag || t.trim() === '*')
        : Number.isFinite(since) && Math.floor(st.mtimeMs / 1000) * 1000 <= since;
      if (plain) delete headers.ETag, delete headers['Last-Modified'];
      if (same && !plain) {
        res.writeHead(304, headers).end();
        return;
      }
      if (coding) headers['Content-Encoding'] = coding;
      headers['Content-Length'] = sent.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(send).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const dir = process.argv[2] || 'build-web/site';
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '127.0.0.1';
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`brickvolley: the port must be a number from 0 to 65535, not '${process.argv[3]}'`);
    process.exit(2);
  }
  serve(dir, port, host).then((server) => {
    const shown = host.includes(':') ? `[${host}]` : host;
    console.log(`brickvolley: serving ${dir} at http://${shown}:${server.address().port}/ (Ctrl+C stops)`);
    if (host !== '127.0.0.1' && host !== 'localhost' && host !== '::1') {
      console.log('brickvolley: a phone on this network opens that address with this machine\'s address for ' + shown +
        '; it plays there, but keeps no offline copy without HTTPS (see the README)');
    }
  }, (err) => {
    console.error(`brickvolley: cannot serve on ${host}:${port}: ${err.message}`);
    process.exit(1);
  });
}
