// The development loop: builds into an output directory, serves it on
// 127.0.0.1 (port 3000 unless told otherwise) and rebuilds whenever a page
// source or data file changes. Request paths resolve as the app origin
// resolves them (build/dev_paths.ts).
//
// Each build runs the page build in a new process, so every document is
// rendered again from the page modules as they are now; a process that had
// imported them once would keep rendering the old ones. Sources are watched
// by directory, so a file that an editor replaces by renaming a new file over
// it is still seen. Every document served gets a small script that listens on
// an event stream and reloads the page once another build than its own is
// ready (or the server was restarted); a failed build keeps the last good
// output, and before the first good build every path answers a page that
// says so and reloads once one succeeds.
// Usage: tsx build/dev.ts [--out <dir>] [--data <dir>] [--port <n>]
import { spawn, type ChildProcess } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { watch } from 'chokidar';
import { resolveRequest } from './dev_paths';

const WEB_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
};

const EVENTS_PATH = '/__lexivane_dev/events';
const CLIENT_PATH = '/__lexivane_dev/reload.js';

// Reloads the page when the server announces a build other than the one the
// document came from (named on the script element, so that a build finished
// before the stream connected is not missed). A document served before any
// build succeeded names the empty build, so the first good build reloads it.
// EventSource reconnects by itself after a server restart, whose builds
// differ too.
const CLIENT_SCRIPT = `(() => {
  const script = document.currentScript;
  let seen = script ? script.dataset.build : undefined;
  const events = new EventSource(${JSON.stringify(EVENTS_PATH)});
  events.addEventListener("build", (event) => {
    if (seen !== undefined && event.data !== seen) location.reload();
    seen = event.data;
  });
})();
`;
const clientTag = (build: string) =>
  `<script src="${CLIENT_PATH}" data-build="${build}" async></script>`;

// Served for every path while no build output exists (the first build failed
// or has not finished); it reloads itself once a build succeeds.
const waitingPage = () => `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Lexivane: no build yet</title>${clientTag(buildId)}</head>
<body><p>No page build has succeeded yet: the terminal running <code>npm run dev</code> shows why.
This page reloads by itself when a build succeeds.</p></body></html>
`;

const { values } = parseArgs({
  options: { out: { type: 'string' }, data: { type: 'string' }, port: { type: 'string' } },
});
const outDir = resolve(values.out ?? join(WEB_ROOT, '.dev-out'));
const dataDir = values.data ? resolve(values.data) : undefined;
const port = Number(values.port ?? 3000);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`dev: --port ${values.port} is not a port number`);
  process.exit(2);
}

// Builds: one at a time; changes during a build ask for one more after it.
let buildId = '';
let builds = 0;
let running: ChildProcess | undefined;
let again = false;
const listeners = new Set<ServerResponse>();

function announce(response: ServerResponse) {
  response.write(`event: build\ndata: ${buildId}\n\n`);
}

function build(): Promise<void> {
  if (running) {
    again = true;
    return Promise.resolve();
  }
  const started = Date.now();
  const args = ['--import', 'tsx', join(WEB_ROOT, 'build/build.ts'), '--out', outDir];
  if (dataDir) args.push('--data', dataDir);
  const child = spawn(process.execPath, args, {
    cwd: WEB_ROOT,
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  running = child;
  return new Promise((done) => {
    child.once('error', (error) => {
      console.error(`dev: cannot start the build: ${error.message}`);
    });
    child.once('close', (code, signal) => {
      running = undefined;
      if (code === 0) {
        buildId = `${process.pid}-${++builds}`;
        console.log(`dev: built ${outDir} in ${Date.now() - started} ms`);
        for (const response of listeners) announce(response);
      } else {
        console.error(
          `dev: build failed (${signal ?? `status ${code}`}); still serving the last good output`,
        );
      }
      if (again) {
        again = false;
        void build();
      }
      done();
    });
  });
}

let timer: NodeJS.Timeout | undefined;
function schedule() {
  clearTimeout(timer);
  timer = setTimeout(() => void build(), 100);
}

await build();

const watched = ['src', 'build', 'public', 'fonts'].map((dir) => join(WEB_ROOT, dir));
watched.push(dataDir ?? join(WEB_ROOT, 'data'));
const watcher = watch(watched, { ignoreInitial: true });
watcher.on('all', schedule);
watcher.on('error', (error) => console.error(`dev: watching: ${(error as Error).message}`));

const server = createServer((request, response) => {
  try {
    const target = request.url ?? '/';
    if (target.split('?')[0] === EVENTS_PATH) {
      response.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store' });
      response.write('retry: 500\n\n');
      if (buildId !== '') announce(response);
      listeners.add(response);
      request.once('close', () => listeners.delete(response));
      return;
    }
    if (target.split('?')[0] === CLIENT_PATH) {
      response.writeHead(200, { 'Content-Type': TYPES['.js'], 'Cache-Control': 'no-store' });
      response.end(CLIENT_SCRIPT);
      return;
    }
    const resolved = resolveRequest(outDir, target);
    if (!resolved) {
      response.writeHead(503, { 'Content-Type': TYPES['.html'], 'Cache-Control': 'no-store' });
      response.end(waitingPage());
      return;
    }
    let body: Buffer | string = readFileSync(resolved.file);
    const type = TYPES[extname(resolved.file)] ?? 'application/octet-stream';
    if (extname(resolved.file) === '.html') {
      body = body.toString('utf8').replace('</head>', `${clientTag(buildId)}</head>`);
      console.log(`dev: ${target} -> ${resolved.key}`);
    }
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
    response.end(body);
  } catch (error) {
    // A file replaced mid-read and the like: answer, and keep serving.
    if (!response.headersSent)
      response.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
    response.end(`dev: ${(error as Error).message}\n`);
  }
});

server.once('error', (error) => {
  console.error(`dev: cannot serve on 127.0.0.1:${port}: ${error.message}`);
  process.exit(1);
});
// Serve only once the watcher has read its directories: a file saved during
// that first scan raises no event, and its change would wait for the next one.
watcher.once('ready', () =>
  server.listen(port, '127.0.0.1', () => {
    const { port: bound } = server.address() as AddressInfo;
    console.log(`dev: serving ${outDir} at http://127.0.0.1:${bound}/`);
  }),
);

function stop() {
  clearTimeout(timer);
  running?.kill();
  for (const response of listeners) response.end();
  void watcher.close();
  server.close(() => process.exit(0));
}
process.once('SIGINT', stop);
process.once('SIGTERM', stop);
