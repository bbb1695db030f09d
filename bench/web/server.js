// A static file server on the loopback interface for the benchmark's page: it serves the page and
// the engine that the web build made for it, cross-origin isolated (COOP/COEP), so that the page's
// performance.now() keeps its fine grain instead of the 100 us steps of an ordinary page.
'use strict';

const fs = require('node:fs/promises');
const http = require('node:http');
const path = require('node:path');

const repository = path.resolve(__dirname, '..', '..');
const servedFolders = ['bench/web/', 'build/web/bench/'];
const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

async function respond(request, response) {
  const relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
  const file = path.resolve(repository, relative);
  const allowed = servedFolders.some((folder) => file.startsWith(path.join(repository, folder)));
  try {
    if (!allowed) throw new Error('not served');
    const body = await fs.readFile(file);
    response.writeHead(200, {
      'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    });
    response.end(body);
  } catch {
    response.writeHead(404, {'Content-Type': 'text/plain'});
    response.end('not found');
  }
}

// Starts serving; resolves to {origin, close()}.
async function startServer() {
  const server = http.createServer((request, response) => void respond(request, response));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

module.exports = {startServer};
