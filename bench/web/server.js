// The benchmark's page server: the test server (tests/web/support/server.js) serving the page and
// the engine that the web build made for it, cross-origin isolated (COOP/COEP), so that the page's
// performance.now() keeps its fine grain instead of the 100 us steps of an ordinary page.
'use strict';

const testServer = require('../../tests/web/support/server');

function startServer() {
  return testServer.startServer({
    folders: ['bench/web/', 'build/web/bench/'],
    headers: {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    },
  });
}

module.exports = {startServer};
