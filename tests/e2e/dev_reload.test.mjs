// The development server's live reload in the real engine: the program shows
// a page served by the development server (run on a copy of the page sources),
// a page module is saved as editors save (a new file renamed over the old),
// and the open page reloads itself with the new text, nobody navigating; and
// the same after a first build that failed, from the page that says so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import {
  cpSync,
  mkdtempSync,
  readFileSync,
  renameSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { APP, startDriver, newSession, waitUntil } from './harness.mjs';

const WEB = join(dirname(fileURLToPath(import.meta.url)), '../../web');

let root, driver, session;
const servers = [];

// Every wait of this file draws on one budget that ends inside the file's
// CTest limit (180 s), leaving time to stop the driver and the servers.
const deadline = Date.now() + 165000;
const left = () => Math.max(0, deadline - Date.now());

// Starts the development server on its own copy of the page sources, after
// `prepare` has had its way with the copy; resolves to the server's origin
// and the path of the copy.
async function startServer(name, prepare = () => {}) {
  const web = join(root, name);
  for (const dir of ['src', 'build', 'public', 'fonts', 'data'])
    cpSync(join(WEB, dir), join(web, dir), { recursive: true });
  for (const file of ['package.json', 'tsconfig.json']) cpSync(join(WEB, file), join(web, file));
  symlinkSync(join(WEB, 'node_modules'), join(web, 'node_modules'));
  prepare(web);
  const server = spawn(
    process.execPath,
    ['--import', 'tsx', 'build/dev.ts', '--port', '0', '--out', join(root, `${name}-out`)],
    { cwd: web, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let output = '';
  server.stdout.on('data', (chunk) => (output += chunk));
  server.stderr.on('data', (chunk) => (output += chunk));
  servers.push(server);
  const origin = await waitUntil(
    'the development server',
    () => /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(output)?.[1],
    left(),
    200,
  );
  return { origin, web, output: () => output };
}

// Saves as editors do: a new file renamed over the old one.
function save(file, text) {
  writeFileSync(`${file}.save`, text);
  renameSync(`${file}.save`, file);
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'lexivane-dev-reload-'));
  driver = await startDriver();
  session = await newSession(driver, APP);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  for (const server of servers) {
    if (server.exitCode !== null) continue;
    const exited = new Promise((done) => server.once('exit', done));
    server.kill('SIGTERM');
    await exited;
  }
  rmSync(root, { recursive: true, force: true });
});

test('an open page reloads itself once the server has rebuilt', async () => {
  const { origin, web } = await startServer('web');
  await session.cmd('POST', '/url', { url: `${origin}/coffee` });
  const text = () => session.exec(() => document.body.innerText.trim());
  assert.equal(await text(), 'Made With ❤️ in Kawthoolei.');
  // Marks this document: a reload replaces it.
  await session.exec(() => (window.__before_reload = true));

  const page = join(web, 'src/pages/coffee.tsx');
  save(page, readFileSync(page, 'utf8').replace(/>[^<>]*<\/p>/, '>Edited while open</p>'));

  await waitUntil(
    'the page to reload with the new text',
    async () => (await text()) === 'Edited while open',
    left(),
    200,
  );
  assert.equal(await session.exec(() => window.__before_reload ?? false), false);
  assert.equal(await session.url(), `${origin}/coffee`);
});

test('a page opened before any build succeeded reloads itself on the first good build', async () => {
  let source = '';
  const { origin, web, output } = await startServer('broken', (copy) => {
    const page = join(copy, 'src/pages/coffee.tsx');
    source = readFileSync(page, 'utf8');
    writeFileSync(page, `throw new Error('broken on purpose');\n${source}`);
  });
  await waitUntil('the failed build', () => output().includes('dev: build failed'), left(), 200);
  await session.cmd('POST', '/url', { url: `${origin}/coffee` });
  const text = () => session.exec(() => document.body.innerText.trim());
  assert.match(await text(), /^No page build has succeeded yet/);

  save(join(web, 'src/pages/coffee.tsx'), source);
  await waitUntil(
    'the page to reload with the built page',
    async () => (await text()) === 'Made With ❤️ in Kawthoolei.',
    left(),
    200,
  );
  assert.equal(await session.url(), `${origin}/coffee`);
});
