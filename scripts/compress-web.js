#!/usr/bin/env node
// Writes FILE.gz and FILE.br beside each named file of FOLDER, for servers that send a
// browser the compressed copy it asks for. A copy that would save less than a tenth is
// not kept (the sounds and the sheet in the data are compressed already), so such a
// file is always sent as it is.
//   node scripts/compress-web.js FOLDER FILE...
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [folder, ...names] = process.argv.slice(2);
if (!folder || names.length === 0) {
  console.error('usage: compress-web.js FOLDER FILE...');
  process.exit(2);
}

const ways = {
  '.gz': (data) => zlib.gzipSync(data, { level: 9 }),
  '.br': (data) => zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  }),
};

for (const name of names) {
  const file = path.join(folder, name);
  const data = fs.readFileSync(file);
  for (const [suffix, compress] of Object.entries(ways)) {
    const packed = compress(data);
    if (packed.length < data.length * 0.9)
      fs.writeFileSync(file + suffix, packed);
    else
      fs.rmSync(file + suffix, { force: true });
  }
}
