// A static server on loopback for the built web folder, as any static host would serve it: the
// right types (the wasm must be application/wasm to be compiled while it streams), gzip where the
// browser asks for it, an ETag so that a file the browser holds is answered "not modified", and a
// count of the bytes each response put on the wire.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
  '.otf': 'font/otf',
  '.ttf': 'font/ttf',
  '.svg': 'image/svg+xml',
};
// Pictures and sounds are compressed already; gzip would only cost time.
const COMPRESSED = new Set(['.png', '.jpg', '.mp3']);

// Serves `root` on 127.0.0.1 (a free port). Returns { url, port, log, close(), cut(), mend() }:
// `log` holds one entry per response { path, status, bytes }; cut() makes the server drop every
// connection (a network that is gone), mend() serves again.
//
// As the game's host it also answers the game's login service at its path with an answer that
// configures no ads, and serves config.json pointing the game at itself: so the game's one request
// per start is answered on loopback, and no run depends on an outside address.
export const LOGIN_PATH = '/tarno/post/post_android.php';

export async function serveFolder(root, { gzip = true, answerLogin = true } = {}) {
  const log = [];
  const cache = new Map();
  let cutOff = false;
  const server = createServer(async (req, res) => {
    if (cutOff) {
      req.socket.destroy();
      return;
    }
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (answerLogin && path === LOGIN_PATH) {
      req.resume();
      const body = Buffer.from('{}');
      res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': body.length }).end(body);
      log.push({ path, status: 200, bytes: body.length, login: true });
      return;
    }
    if (answerLogin && path === '/config.json') {
      const body = Buffer.from(JSON.stringify({ 'service.host': `http://127.0.0.1:${server.address().port}` }));
      res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      res.end(body);
      log.push({ path, status: 200, bytes: body.length });
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) {
      res.writeHead(403).end();
      log.push({ path, status: 403, bytes: 0 });
      return;
    }
    let body;
    let etag;
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, { ETag: etag }).end();
        log.push({ path, status: 304, bytes: 0 });
        return;
      }
      body = await readFile(file);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      log.push({ path, status: 404, bytes: 9 });
      return;
    }
    const ext = extname(file);
    const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
    if (gzip && !COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const key = `${file}:${etag}`;
      if (!cache.has(key)) cache.set(key, gzipSync(body, { level: 9 }));
      body = cache.get(key);
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    log.push({ path, status: 200, bytes: body.length });
  });
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    port,
    log,
    cut() {
      cutOff = true;
      for (const s of sockets) s.destroy();
    },
    mend() {
      cutOff = false;
    },
    close() {
      for (const s of sockets) s.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
