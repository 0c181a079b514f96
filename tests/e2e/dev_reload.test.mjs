// The development server's live reload in the real engine: the program shows
// a page served by the development server (run on a copy of the page sources),
// a page module is saved as editors save (a new file renamed over the old),
// and the open page reloads itself with the new text, nobody navigating.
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

let root, server, driver, session;
let output = '';
before(async () => {
  root = mkdtempSync(join(tmpdir(), 'lexivane-dev-reload-'));
  const web = join(root, 'web');
  for (const dir of ['src', 'build', 'public', 'fonts', 'data'])
    cpSync(join(WEB, dir), join(web, dir), { recursive: true });
  for (const file of ['package.json', 'tsconfig.json']) cpSync(join(WEB, file), join(web, file));
  symlinkSync(join(WEB, 'node_modules'), join(web, 'node_modules'));
  server = spawn(
    process.execPath,
    ['--import', 'tsx', 'build/dev.ts', '--port', '0', '--out', join(root, 'out')],
    {
      cwd: web,
      stdio: ['ignore', 'pipe', 'pipe'],
    },
  );
  server.stdout.on('data', (chunk) => (output += chunk));
  server.stderr.on('data', (chunk) => (output += chunk));
  driver = await startDriver();
  session = await newSession(driver, APP);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  if (server && server.exitCode === null) {
    const exited = new Promise((done) => server.once('exit', done));
    server.kill('SIGTERM');
    await exited;
  }
  rmSync(root, { recursive: true, force: true });
});

test('an open page reloads itself once the server has rebuilt', async () => {
  const origin = await waitUntil(
    'the development server',
    () => /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(output)?.[1],
    120000,
    200,
  );
  await session.cmd('POST', '/url', { url: `${origin}/coffee` });
  const text = () => session.exec(() => document.body.innerText.trim());
  assert.equal(await text(), 'Made With ❤️ in Kawthoolei.');
  // Marks this document: a reload replaces it.
  await session.exec(() => (window.__before_reload = true));

  const page = join(root, 'web/src/pages/coffee.tsx');
  const saved = `${page}.save`;
  writeFileSync(
    saved,
    readFileSync(page, 'utf8').replace(/>[^<>]*<\/p>/, '>Edited while open</p>'),
  );
  renameSync(saved, page);

  await waitUntil(
    'the page to reload with the new text',
    async () => (await text()) === 'Edited while open',
    120000,
    200,
  );
  assert.equal(await session.exec(() => window.__before_reload ?? false), false);
  assert.equal(await session.url(), `${origin}/coffee`);
});
