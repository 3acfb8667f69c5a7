#!/usr/bin/env node
// Writes the service worker of a web build: web/service-worker.js with the build's
// version, a digest of the files it keeps, so that every build that changes a file has a
// worker of its own (and only such a build).
//   node scripts/stamp-web.js SOURCE_WORKER WEB_BUILD FILE...
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [source, folder, ...files] = process.argv.slice(2);
const digest = crypto.createHash('sha256');
for (const file of files) {
  digest.update(file);
  digest.update(fs.readFileSync(path.join(folder, file)));
}
const version = digest.digest('hex').slice(0, 16);
const worker = fs.readFileSync(source, 'utf8').replace("'TQ_BUILD_VERSION'", `'${version}'`);
fs.writeFileSync(path.join(folder, 'service-worker.js'), worker);
