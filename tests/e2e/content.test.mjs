// Serving of app://localhost as the page sees it: requests made with fetch
// from inside the shipped program's start page go through WebKitGTK to the
// real handler and the real table. Each case checks status, header fields and
// which stored file answered (by the SHA-256 of the body).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { APP, ORIGIN, startDriver, newSession } from './harness.mjs';

let driver, session;
before(async () => {
  driver = await startDriver();
  session = await newSession(driver, APP);
});
after(async () => {
  await session?.close();
  await driver.stop();
});

// Fetches each URL from the page; gives status, header fields and body digest.
function fetchAll(requests) {
  return session.exec(async (requests) => {
    const hex = (buf) =>
      Array.from(new Uint8Array(buf), (b) => b.toString(16).padStart(2, '0')).join('');
    const out = [];
    for (const { url, init } of requests) {
      try {
        const response = await fetch(url, init);
        const body = await response.arrayBuffer();
        out.push({
          status: response.status,
          headers: Object.fromEntries(response.headers),
          length: body.byteLength,
          sha: hex(await crypto.subtle.digest('SHA-256', body)),
          head: new TextDecoder().decode(body.slice(0, 200)),
        });
      } catch (error) {
        out.push({ error: String(error) });
      }
    }
    return out;
  }, requests);
}

// [request path, file that must answer, content type]
const cases = [
  ['', '/index.html', 'text/html'],
  ['/', '/index.html', 'text/html'],
  ['/index.html', '/index.html', 'text/html'],
  ['/dictionary', '/dictionary.html', 'text/html'],
  ['/dictionary/', '/dictionary.html', 'text/html'],
  ['/dictionary//', '/index.html', 'text/html'],
  ['/coffee?x=1', '/coffee.html', 'text/html'],
  ['/coffee#top', '/coffee.html', 'text/html'],
  ['/index.txt?_rsc=1a2b3', '/index.txt', 'text/plain'],
  ['/coffee.txt?_rsc=abc', '/coffee.txt', 'text/plain'],
  ['/cenglishtokaren.json', '/cenglishtokaren.json', 'application/json'],
  ['/karentoenglish.json', '/karentoenglish.json', 'application/json'],
  ['/_next/static/chunks/app/page-c5ee27018cc951c6.js', null, 'text/javascript'],
  ['/_next/static/css/49396bcd04a4d33b.css', null, 'text/css'],
  ['/_next/static/media/4473ecc91f70f139-s.p.woff', null, 'application/font-woff'],
  ['/fonts/Bokor-Regular.ttf', null, 'application/font-sfnt'],
  ['/favicon.ico', null, 'image/vnd.microsoft.icon'],
  ['/next.svg', null, 'image/svg+xml'],
  ['/404', '/404.html', 'text/html'],
  ['/404.html', '/404.html', 'text/html'],
  ['/no/such/page', '/index.html', 'text/html'],
  ['/missing.js', '/index.html', 'text/html'],
  ['/dictionary%2Ejson', '/dictionary.json', 'application/json'],
  // A "%" without two hexadecimal digits is ordinary text, not a malformed request.
  ['/100%', '/index.html', 'text/html'],
  ['/a%zz?q=5%', '/index.html', 'text/html'],
  // Another host of the same scheme has an empty path: the start page.
  ['app://elsewhere/cenglishtokaren.json', '/index.html', 'text/html'],
];
const url = (path) => (path.startsWith('app:') ? path : ORIGIN + path);

test('paths resolve through the fallbacks to the right file, type and header fields', async () => {
  const requested = cases.map(([path]) => ({ url: url(path) }));
  const references = [...new Set(cases.map(([, file]) => file).filter(Boolean))];
  const answers = await fetchAll(requested);
  const stored = Object.fromEntries(
    (await fetchAll(references.map((file) => ({ url: ORIGIN + file })))).map((a, i) => [
      references[i],
      a,
    ]),
  );
  cases.forEach(([path, file, type], i) => {
    const a = answers[i];
    const label = `request ${JSON.stringify(path)}`;
    assert.equal(a.error, undefined, `${label}: ${a.error}`);
    assert.equal(a.status, 200, label);
    assert.equal(a.headers['content-type'], type, label);
    assert.equal(a.headers['content-length'], String(a.length), label);
    // A cross-origin response shows the page only the safelisted header fields.
    if (!path.startsWith('app:')) {
      assert.deepEqual(
        Object.keys(a.headers).sort(),
        ['access-control-allow-origin', 'content-length', 'content-type'],
        label,
      );
      assert.equal(a.headers['access-control-allow-origin'], ORIGIN, label);
    }
    assert.ok(a.length > 0, label);
    if (file) assert.equal(a.sha, stored[file].sha, `${label} should be answered by ${file}`);
  });
  // The pages and the not-found document are what they claim to be.
  assert.match(stored['/index.html'].head, /^<!DOCTYPE html>/i);
  assert.notEqual(stored['/404.html'].sha, stored['/index.html'].sha);
  assert.notEqual(stored['/dictionary.html'].sha, stored['/index.html'].sha);
});

test('method and range do not change the answer', async () => {
  const url = `${ORIGIN}/karentoenglish.json`;
  const [get, post, ranged] = await fetchAll([
    { url },
    { url, init: { method: 'POST', body: 'x' } },
    { url, init: { headers: { range: 'bytes=0-9' } } },
  ]);
  for (const other of [post, ranged]) {
    assert.equal(other.status, 200);
    assert.equal(other.sha, get.sha);
    assert.equal(other.headers['content-length'], get.headers['content-length']);
  }
  const [head] = await fetchAll([{ url, init: { method: 'HEAD' } }]);
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], get.headers['content-length']);
  assert.equal(head.headers['content-type'], 'application/json');
});
