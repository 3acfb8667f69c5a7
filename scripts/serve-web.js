#!/usr/bin/env node
// A static file server for the web version, on 127.0.0.1 only.
//   node scripts/serve-web.js [FOLDER] [PORT]     (defaults: build-web, 8000)
// Port 0 picks a free port. The tests require() it and call serve(); the room editor's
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
};

// A request handler for the files under folder; every file is read fresh, so a rebuild
// shows at the next reload. Nothing outside the folder is ever read.
function staticFiles(folder) {
  const root = path.resolve(folder);
  return (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length,
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : data);
    });
  };
}

// Resolves with the listening server. before(request, response), when given, sees every
// request first and returns true for the ones it answered itself.
function serve(folder, port, before) {
  const files = staticFiles(folder);
  const server = http.createServer((request, response) => {
    if (before && before(request, response))
      return;
    files(request, response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve, staticFiles };

if (require.main === module) {
  const folder = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8000);
  serve(folder, port).then(
    (server) => {
      console.log(`Serving ${folder} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    },
    (error) => {
      console.error(`Cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
