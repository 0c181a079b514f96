// The development server: request paths resolved as the app origin resolves
// them (candidates, lenient decoding, containment), and the loop itself run
// as a developer runs it, on a copy of the page sources: editors that save by
// renaming a new file over the old one, documents rendered again from the
// changed page module, and the build announced to the pages' reload script.
import assert from 'node:assert/strict';
import { spawn, type ChildProcess } from 'node:child_process';
import {
  cpSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  renameSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { get, type IncomingMessage } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';
import { decodeRequestPath, isInside, resolveRequest } from '../build/dev_paths';

const WEB_ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');

describe('request paths', () => {
  const root = mkdtempSync(join(tmpdir(), 'lexivane-dev-paths-'));
  const out = join(root, 'out');
  before(() => {
    for (const file of ['index.html', 'dictionary.html', 'p/index.html', 'data.json', 'a b.txt']) {
      mkdirSync(dirname(join(out, file)), { recursive: true });
      writeFileSync(join(out, file), file);
    }
    // A sibling whose name begins with the output directory's.
    mkdirSync(join(root, 'out-secret'));
    writeFileSync(join(root, 'out-secret/secret.html'), 'secret');
  });
  after(() => rmSync(root, { recursive: true, force: true }));

  test('resolve through the candidates to a file inside the output directory, else the start page', () => {
    const rows: [string, string][] = [
      ['/', '/index.html'],
      ['', '/index.html'],
      ['/dictionary', '/dictionary.html'],
      ['/dictionary/', '/dictionary.html'],
      ['/dictionary.html', '/dictionary.html'],
      ['/d%69ctionary', '/dictionary.html'],
      ['/p', '/p/index.html'],
      ['/p/', '/p/index.html'],
      ['/data.json?x=1#top', '/data.json'],
      ['/a%20b.txt', '/a b.txt'],
      ['http://127.0.0.1:3000/dictionary', '/dictionary.html'],
      ['/missing.json', '/index.html'],
      // Malformed escapes and bytes that are not UTF-8: served, never thrown.
      ['/%', '/index.html'],
      ['/%zz', '/index.html'],
      ['/%E0%A4', '/index.html'],
      ['/a%00b', '/index.html'],
      // Nothing outside the output directory, the sibling of the same prefix included.
      ['/../out-secret/secret.html', '/index.html'],
      ['/%2e%2e/out-secret/secret.html', '/index.html'],
      ['/..%2fout-secret%2fsecret', '/index.html'],
      ['/p/../dictionary.html', '/index.html'],
      // A file taken for a directory.
      ['/index.html/x', '/index.html'],
    ];
    for (const [target, key] of rows) {
      const resolved = resolveRequest(out, target);
      assert.equal(resolved?.key, key, target);
      assert.equal(readFileSync(resolved!.file, 'utf8'), key.slice(1), target);
    }
    assert.equal(resolveRequest(join(root, 'absent'), '/'), undefined);
  });

  test('decoding is lenient and replaces each ill-formed sequence with one U+FFFD', () => {
    const rows: [string, string][] = [
      ['/%E2%8E%98', '/\u2398'],
      ['/%e2%8e%98', '/\u2398'],
      ['/%', '/%'],
      ['/%4', '/%4'],
      ['/%G0', '/%G0'],
      ['/%FF', '/\uFFFD'],
      ['/%E0%A4x', '/\uFFFDx'],
      ['/%C0%AF', '/\uFFFD\uFFFD'],
      ['/\u1000', '/\u1000'],
    ];
    for (const [path, decoded] of rows) assert.equal(decodeRequestPath(path), decoded, path);
  });

  test('containment compares whole path segments', () => {
    assert.equal(isInside('/w/out', '/w/out/a/b'), true);
    assert.equal(isInside('/w/out', '/w/out'), true);
    assert.equal(isInside('/w/out', '/w/out-secret/a'), false);
    assert.equal(isInside('/w/out', '/w/out/../x'), false);
    assert.equal(isInside('/w/out', '/w/out/..x'), true);
  });
});

// ---- The loop, on a copy of the sources --------------------------------------

function fetchText(url: string): Promise<{ status: number; type: string; body: string }> {
  return new Promise((done, fail) => {
    get(url, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () =>
        done({
          status: response.statusCode!,
          type: String(response.headers['content-type']),
          body,
        }),
      );
    }).on('error', fail);
  });
}

async function until<T>(
  what: string,
  probe: () => Promise<T | undefined>,
  timeoutMs = 90000,
): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(200);
  }
}

// Saves as sed -i and many editors do: a new file in the same directory, renamed over the old one.
function renameOverSave(file: string, edit: (text: string) => string) {
  const temporary = join(dirname(file), `.save-${process.pid}.tmp`);
  writeFileSync(temporary, edit(readFileSync(file, 'utf8')));
  renameSync(temporary, file);
}

// A copy of the page sources, with the installed packages linked in.
function copySources(web: string) {
  for (const dir of ['src', 'build', 'public', 'fonts', 'data'])
    cpSync(join(WEB_ROOT, dir), join(web, dir), { recursive: true });
  for (const file of ['package.json', 'tsconfig.json'])
    cpSync(join(WEB_ROOT, file), join(web, file));
  symlinkSync(join(WEB_ROOT, 'node_modules'), join(web, 'node_modules'));
}

interface DevServer {
  origin: string;
  /** What the server printed so far. */
  output: () => string;
  stop: () => Promise<void>;
}

// Starts the server as `npm run dev` does, on a free port; resolves once it listens.
async function startServer(web: string, out: string): Promise<DevServer> {
  const server = spawn(
    process.execPath,
    ['--import', 'tsx', 'build/dev.ts', '--port', '0', '--out', out],
    { cwd: web, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let output = '';
  server.stdout!.on('data', (chunk) => (output += chunk));
  server.stderr!.on('data', (chunk) => (output += chunk));
  const origin = await until(
    'the server to listen',
    async () => /serving .* at (http:\/\/127\.0\.0\.1:\d+)\//.exec(output)?.[1],
  );
  const stop = async () => {
    if (server.exitCode !== null) return;
    const exited = new Promise((done) => server.once('exit', done));
    server.kill('SIGTERM');
    await exited;
  };
  return { origin, output: () => output, stop };
}

// The server-sent events of a stream at `url`, handed to `onEvent` as they arrive.
function readEvents(
  url: string,
  onEvent: (type: string, data: string) => void,
): Promise<IncomingMessage> {
  return new Promise((ready, fail) => {
    get(url, (response) => {
      response.setEncoding('utf8');
      let pending = '';
      response.on('data', (chunk: string) => {
        pending += chunk;
        let end;
        while ((end = pending.indexOf('\n\n')) >= 0) {
          const message = pending.slice(0, end);
          pending = pending.slice(end + 2);
          const type = /^event: (.*)$/m.exec(message)?.[1] ?? 'message';
          const data = /^data: (.*)$/m.exec(message);
          if (data) onEvent(type, data[1]);
        }
      });
      ready(response);
    }).on('error', fail);
  });
}

describe('the development loop', () => {
  const root = mkdtempSync(join(tmpdir(), 'lexivane-dev-loop-'));
  const web = join(root, 'web');
  let dev: DevServer;
  let origin = '';
  const builds: string[] = [];
  let events: IncomingMessage | undefined;

  before(async () => {
    copySources(web);
    dev = await startServer(web, join(root, 'out'));
    origin = dev.origin;
    events = await readEvents(`${origin}/__lexivane_dev/events`, (type, data) => {
      if (type === 'build') builds.push(data);
    });
  });
  after(async () => {
    events?.destroy();
    await dev?.stop();
    rmSync(root, { recursive: true, force: true });
  });

  test('serves the build, a malformed escape included, with the reload script in documents only', async () => {
    await until('the first build announced', async () => (builds.length > 0 ? true : undefined));
    for (const target of ['/%', '/%zz/', '/']) {
      const page = await fetchText(origin + target);
      assert.equal(page.status, 200, target);
      const tag =
        /<script src="\/__lexivane_dev\/reload\.js" data-build="([^"]+)" async><\/script><\/head>/.exec(
          page.body,
        );
      assert.equal(tag?.[1], builds.at(-1), target);
    }
    const data = await fetchText(`${origin}/dictionary.json`);
    assert.equal(data.type, 'application/json');
    assert.equal(data.body, readFileSync(join(web, 'data/dictionary.json'), 'utf8'));
    const script = await fetchText(`${origin}/__lexivane_dev/reload.js`);
    assert.match(script.body, /new EventSource\("\/__lexivane_dev\/events"\)/);
    assert.match(script.body, /location\.reload\(\)/);
  });

  test('a page module saved by rename, twice, is rendered again each time and each build is announced', async () => {
    const page = join(web, 'src/pages/coffee.tsx');
    for (const [round, text] of ['First edit', 'Second edit'].entries()) {
      const before = builds.length;
      renameOverSave(page, (source) => source.replace(/>[^<>]*<\/p>/, `>${text}</p>`));
      await until(`"${text}" on /coffee`, async () =>
        (await fetchText(`${origin}/coffee`)).body.includes(`>${text}</p>`) ? true : undefined,
      );
      await until(`build ${round + 2} announced`, async () =>
        builds.length > before ? true : undefined,
      );
      assert.notEqual(builds.at(-1), builds[before - 1]);
    }
  });

  test('a data file saved by rename is served anew', async () => {
    renameOverSave(join(web, 'data/dictionary.json'), (text) =>
      text.replace(/\}\s*$/, ',\n  "dev loop": "fresh"\n}\n'),
    );
    await until('the new data file', async () =>
      (await fetchText(`${origin}/dictionary.json`)).body.includes('"dev loop"') ? true : undefined,
    );
  });
});

// The page's reload script as served, run as a page runs it: `currentScript`
// carries the build the document was served with, and its EventSource reads
// the server's own event stream over HTTP. `reloaded()` tells whether the
// script has reloaded the page.
async function runReloadScript(origin: string, documentBuild: string) {
  const code = (await fetchText(`${origin}/__lexivane_dev/reload.js`)).body;
  let reloaded = false;
  const streams: Promise<IncomingMessage>[] = [];
  type Listener = (event: { data: string }) => void;
  class EventSource {
    private listeners = new Map<string, Listener[]>();
    constructor(path: string) {
      streams.push(
        readEvents(origin + path, (type, data) =>
          this.listeners.get(type)?.forEach((listener) => listener({ data })),
        ),
      );
    }
    addEventListener(type: string, listener: Listener) {
      this.listeners.set(type, [...(this.listeners.get(type) ?? []), listener]);
    }
  }
  runInNewContext(code, {
    document: { currentScript: { dataset: { build: documentBuild } } },
    EventSource,
    location: { reload: () => (reloaded = true) },
  });
  await Promise.all(streams);
  return {
    reloaded: () => reloaded,
    close: async () => (await Promise.all(streams)).forEach((stream) => stream.destroy()),
  };
}

describe('the development loop after a failed first build', () => {
  const root = mkdtempSync(join(tmpdir(), 'lexivane-dev-failed-'));
  const web = join(root, 'web');
  const page = join(web, 'src/pages/coffee.tsx');
  let dev: DevServer;
  let source = '';

  before(async () => {
    copySources(web);
    source = readFileSync(page, 'utf8');
    writeFileSync(page, `throw new Error('broken on purpose');\n${source}`);
    dev = await startServer(web, join(root, 'out'));
    await until('the failed build', async () =>
      dev.output().includes('dev: build failed') ? true : undefined,
    );
  });
  after(async () => {
    await dev?.stop();
    rmSync(root, { recursive: true, force: true });
  });

  test('a page served before any good build says so and reloads on the first good build', async () => {
    const waiting = await fetchText(`${dev.origin}/`);
    assert.equal(waiting.status, 503);
    assert.equal(waiting.type, 'text/html; charset=utf-8');
    assert.match(waiting.body, /No page build has succeeded yet/);
    const build = /<script src="\/__lexivane_dev\/reload\.js" data-build="([^"]*)" async>/.exec(
      waiting.body,
    )?.[1];
    assert.equal(build, '');

    const client = await runReloadScript(dev.origin, build!);
    try {
      renameOverSave(page, () => source);
      await until('the page to reload', async () => (client.reloaded() ? true : undefined));
    } finally {
      await client.close();
    }
    const served = await fetchText(`${dev.origin}/`);
    assert.equal(served.status, 200);
    assert.match(served.body, /data-build="[^"]+"/);
  });
});
