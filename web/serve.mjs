// Serves the built page on this machine only (127.0.0.1), compressed the way web hosts send it:
// brotli when the browser takes it, else gzip. Usage: node web/serve.mjs SITE_DIR [PORT]
// Prints "outpost: the game is at http://127.0.0.1:PORT/" once it listens; PORT 0 picks a free one.
import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { createHash } from 'node:crypto';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

// Every file of the site, read and compressed once, up front, so no request waits on it.
export function loadSite(dir) {
  const root = resolve(dir);
  const files = new Map();
  const walk = (d) => {
    for (const name of readdirSync(d)) {
      const full = join(d, name);
      if (statSync(full).isDirectory()) { walk(full); continue; }
      const body = readFileSync(full);
      files.set('/' + full.slice(root.length + 1).split(sep).join('/'), {
        body,
        br: brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
        gzip: gzipSync(body, { level: 9 }),
        type: TYPES[extname(name)] || 'application/octet-stream',
        etag: '"' + createHash('sha1').update(body).digest('base64url') + '"',
      });
    }
  };
  walk(root);
  if (!files.has('/index.html')) throw new Error(`${root} holds no index.html; build the page first (./play --web --build-only)`);
  return files;
}

// `prefix` serves the site from a folder of the host ('/games/outpost/'), as a static host may.
export function startServer(dir, port, host = '127.0.0.1', prefix = '/') {
  const files = loadSite(dir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = path.startsWith(prefix) ? files.get('/' + path.slice(prefix.length)) : undefined;
    if (!file || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(file ? 405 : 404, { 'Content-Type': 'text/plain' }).end(file ? 'method not allowed\n' : 'not found\n');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null;
    const body = encoding ? file[encoding] : file.body;
    // As static hosts do: every request revalidates, and an unchanged file costs a 304, not its bytes.
    const etag = encoding ? file.etag.slice(0, -1) + '-' + encoding + '"' : file.etag;
    if (String(req.headers['if-none-match'] || '').split(/,\s*/).includes(etag)) {
      res.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' }).end();
      return;
    }
    const headers = { 'Content-Type': file.type, 'Content-Length': body.length, 'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding' };
    if (encoding) headers['Content-Encoding'] = encoding;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done({ server, files, url: `http://${host}:${server.address().port}${prefix}` }));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, portText = '8000'] = process.argv.slice(2);
  const port = Number(portText);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  startServer(dir, port).then(({ url, files }) => {
    let raw = 0, br = 0, gz = 0;
    for (const f of files.values()) { raw += f.body.length; br += f.br.length; gz += f.gzip.length; }
    const kb = (n) => (n / 1024).toFixed(0) + ' KB';
    console.log(`outpost: the page weighs ${kb(raw)} (${kb(br)} with brotli, ${kb(gz)} with gzip)`);
    console.log(`outpost: the game is at ${url} (Ctrl+C stops the server)`);
  }, (e) => {
    console.error(`outpost: cannot serve the page: ${e.message}`);
    process.exit(1);
  });
}
