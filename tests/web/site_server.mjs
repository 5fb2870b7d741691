// Serves the built page (build/web/site) on 127.0.0.1 for the browser tests, and the
// committed replays under /replays/ (tests/app/replays), each with its proper type.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The file below root that an address names, or null when it leaves root.
function fileUnder(root, pathname) {
  const file = normalize(join(root, decodeURIComponent(pathname)));
  return file === root || file.startsWith(root + sep) ? file : null;
}

export async function startSiteServer({site, replays}) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const [root, path] = url.pathname.startsWith('/replays/')
      ? [replays, url.pathname.slice('/replays'.length)]
      : [site, url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname];
    const file = fileUnder(root, path);
    try {
      if (!file || !(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, {'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
                               'Cache-Control': 'no-cache'});
      response.end(body);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r))};
}
