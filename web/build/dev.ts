// The development loop: builds into an output directory, serves it on
// 127.0.0.1:3000 and rebuilds whenever a page source or data file changes.
// Paths resolve as the app origin resolves them: "/" and extensionless
// routes to their ".html" document, anything unknown to the start page.
// Usage: tsx build/dev.ts [--out <dir>] [--data <dir>] [--port <n>]
import { existsSync, readFileSync, statSync, watch } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { buildSite, WEB_ROOT } from './build';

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

const { values } = parseArgs({
  options: { out: { type: 'string' }, data: { type: 'string' }, port: { type: 'string' } },
});
const outDir = resolve(values.out ?? join(WEB_ROOT, '.dev-out'));
const dataDir = values.data ? resolve(values.data) : undefined;
const port = Number(values.port ?? 3000);

async function rebuild() {
  const started = Date.now();
  try {
    await buildSite({ outDir, dataDir });
    console.log(`dev: built ${outDir} in ${Date.now() - started} ms`);
  } catch (error) {
    console.error(`dev: build failed: ${(error as Error).message}`);
  }
}

function fileFor(urlPath: string): string {
  const path = decodeURIComponent(urlPath.split('?')[0]);
  const candidates = path === '/' ? ['/index.html'] : [path, `${path}.html`, '/index.html'];
  for (const candidate of candidates) {
    const file = join(outDir, candidate);
    if (file.startsWith(outDir) && existsSync(file) && statSync(file).isFile()) return file;
  }
  return join(outDir, 'index.html');
}

await rebuild();

let timer: NodeJS.Timeout | undefined;
const schedule = () => {
  clearTimeout(timer);
  timer = setTimeout(rebuild, 100);
};
for (const dir of ['src', 'build', 'public', 'fonts']) watch(join(WEB_ROOT, dir), { recursive: true }, schedule);
watch(dataDir ?? join(WEB_ROOT, 'data'), schedule);

createServer((request, response) => {
  const file = fileFor(request.url ?? '/');
  response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
  response.end(readFileSync(file));
}).listen(port, '127.0.0.1', () => console.log(`dev: serving ${outDir} at http://127.0.0.1:${port}/`));
