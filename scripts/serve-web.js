#!/usr/bin/env node
// A static file server for the web version, on 127.0.0.1 only.
//   node scripts/serve-web.js [FOLDER] [PORT]     (defaults: build-web, 8000)
// Port 0 picks a free port; without a port, a busy 8000 gives way to a free one. The tests require() it and call serve(); the room editor's
// server puts its own routes in front of the same static files (serve's `before`).
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// A request handler for the page's own files under folder: only the kinds of file a page
// is made of (so nothing else of a build folder, CMake's cache or the compile commands, is
// ever sent), never through a link out of the folder, and each streamed, not read whole.
// Every file is read fresh, so a rebuild shows at the next reload. A file is sent
// compressed when the browser takes that and the build made a compressed copy.
function staticFiles(folder) {
  const root = path.resolve(folder);
  let realRoot = null;
  return (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.includes('\0')) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !TYPES[path.extname(file)]) {
      response.writeHead(404).end();
      return;
    }
    const encoding = compressedCopy(file, request.headers['accept-encoding']);
    const sent = encoding ? file + encoding.suffix : file;
    fs.realpath(sent, (error, real) => {
      try {
        realRoot = realRoot || fs.realpathSync(root);
      } catch (e) {
        realRoot = root;
      }
      if (error || !real.startsWith(realRoot + path.sep)) {
        response.writeHead(404).end();
        return;
      }
      fs.stat(real, (statError, info) => {
        if (statError || !info.isFile()) {
          response.writeHead(404).end();
          return;
        }
        const headers = {
          'Content-Type': TYPES[path.extname(file)],
          'Content-Length': info.size,
          'Cache-Control': 'no-cache',
          'Vary': 'Accept-Encoding',
        };
        if (encoding)
          headers['Content-Encoding'] = encoding.name;
        if (request.method === 'HEAD') {
          response.writeHead(200, headers).end();
          return;
        }
        const stream = fs.createReadStream(real);
        stream.once('open', () => {
          response.writeHead(200, headers);
          stream.pipe(response);
        });
        stream.once('error', () => {
          if (response.headersSent)
            response.destroy();
          else
            response.writeHead(404).end();
        });
      });
    });
  };
}

// Whether the request names this server by the names it has: a page of another site that
// a name of its own resolves to this machine is answered nothing.
function ownHost(request) {
  const port = request.socket.localPort;
  return [`127.0.0.1:${port}`, `localhost:${port}`].includes(request.headers.host);
}

// The build keeps a brotli (.br) and a gzip (.gz) copy beside each file that they make
// smaller (scripts/compress-web.js). The best one the browser accepts is sent, if it is
// at least as new as the file itself: a copy left from an older build is never sent.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

function compressedCopy(file, acceptEncoding) {
  const accepted = String(acceptEncoding || '').split(',').map((e) => e.trim().split(';')[0]);
  let plain;
  try {
    plain = fs.statSync(file);
  } catch (e) {
    return null;
  }
  for (const encoding of ENCODINGS) {
    if (!accepted.includes(encoding.name))
      continue;
    try {
      if (fs.statSync(file + encoding.suffix).mtimeMs >= plain.mtimeMs)
        return encoding;
    } catch (e) {
      // no such copy
    }
  }
  return null;
}

// Resolves with the listening server. before(request, response), when given, sees every
// request first and returns true for the ones it answered itself.
// Whatever a request holds, it gets an answer and the server goes on; a connection that
// sends nothing for a while is closed, and there are only so many at once.
function serve(folder, port, before) {
  const files = staticFiles(folder);
  const server = http.createServer((request, response) => {
    try {
      if (!ownHost(request)) {
        response.writeHead(403).end();
        return;
      }
      if (before && before(request, response))
        return;
      files(request, response);
    } catch (error) {
      if (!response.headersSent)
        response.writeHead(400).end();
      else
        response.destroy();
    }
  });
  server.headersTimeout = 20000;
  server.requestTimeout = 120000;
  server.keepAliveTimeout = 5000;
  server.maxConnections = 256;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

const DEFAULT_PORT = 8000;

// Listens with listen(port) on the port given (a text from the command line), or on
// DEFAULT_PORT when none is given, and then, if that one is busy, on a free one, saying so.
async function listenOnChosenPort(given, listen) {
  if (given !== undefined && given !== '') {
    const port = Number(given);
    if (!Number.isInteger(port) || port < 0 || port > 65535)
      throw new Error(`'${given}' is not a port number`);
    return listen(port);
  }
  try {
    return await listen(DEFAULT_PORT);
  } catch (error) {
    if (error.code !== 'EADDRINUSE')
      throw error;
    const server = await listen(0);
    console.log(`Port ${DEFAULT_PORT} is busy, so port ${server.address().port} it is.`);
    return server;
  }
}

module.exports = { serve, staticFiles, listenOnChosenPort };

if (require.main === module) {
  const folder = process.argv[2] || 'build-web';
  listenOnChosenPort(process.argv[3], (port) => serve(folder, port)).then(
    (server) => {
      console.log(`Serving ${folder} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    },
    (error) => {
      console.error(`Cannot serve on 127.0.0.1: ${error.message}`);
      process.exit(1);
    });
}
