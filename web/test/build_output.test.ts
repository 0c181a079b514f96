// The built output directory: exactly the packed paths, the pre-rendered
// documents of every route, their page trees, the copied and drawn files.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { before, describe, test } from 'node:test';
import { inflateSync } from 'node:zlib';
import { parseHTML } from 'linkedom';
import { WEB_ROOT } from '../build/build';
import { geistWoffs } from '../build/fonts';
import { OUTPUT_PATHS, SCRIPTS } from '../build/paths';
import { builtSite } from './helpers/build';

let out: string;
before(async () => {
  out = await builtSite();
});

const read = (path: string) => readFileSync(join(out, path));
const parse = (path: string) => parseHTML(read(path).toString('utf8')).document;

function listFiles(dir: string): string[] {
  return readdirSync(dir, { recursive: true, encoding: 'utf8' })
    .filter((p) => statSync(join(dir, p)).isFile())
    .map((p) => `/${relative(dir, join(dir, p))}`)
    .sort();
}

const classesOf = (element: Element | null) => element?.getAttribute('class') ?? null;

test('the output holds exactly the 43 packed paths', () => {
  assert.equal(OUTPUT_PATHS.length, 43);
  assert.deepEqual(listFiles(out), [...OUTPUT_PATHS]);
});

test("the pronunciations packed are those of the shipped keys' words", () => {
  // The keys are "a", "close [s]" and "light"; "a" and "close" are said two ways.
  assert.deepEqual(JSON.parse(read('/pronunciation.json').toString('utf8')), {
    a: ['ə', 'eɪ'],
    close: ['kloʊs', 'kloʊz'],
    light: 'laɪt',
  });
});

test("the word forms packed are every form of the shipped keys' headwords, one a line", () => {
  // "a" is labelled a determiner, "close [s]" and "light" adjectives: no
  // verb forms ("lit"), and the note stays on the key the hint opens.
  const text = read('/word_forms.json').toString('utf8');
  assert.deepEqual(text.split('\n'), [
    '{',
    '"closer":"6\\tclose [s]\\tclose",',
    '"closest":"7\\tclose [s]\\tclose",',
    '"lighter":"6\\tlight",',
    '"lightest":"7\\tlight"',
    '}',
    '',
  ]);
  assert.deepEqual(Object.keys(JSON.parse(text)), ['closer', 'closest', 'lighter', 'lightest']);
});

describe('document head', () => {
  for (const page of ['/index.html', '/dictionary.html', '/coffee.html']) {
    test(`${page} has the common head and async scripts that exist`, () => {
      const document = parse(page);
      assert.equal(document.documentElement.getAttribute('lang'), 'en');
      assert.equal(document.querySelector('meta[charset]')!.getAttribute('charset'), 'utf-8');
      assert.equal(
        document.querySelector('meta[name="viewport"]')!.getAttribute('content'),
        'width=device-width, initial-scale=1',
      );
      assert.deepEqual(
        [...document.querySelectorAll('title')].map((t) => t.textContent),
        ['Lexivane'],
      );
      assert.equal(
        document.querySelector('meta[name="description"]')!.getAttribute('content'),
        'English to Lexivane',
      );
      const icon = document.querySelector('link[rel="icon"]')!;
      assert.deepEqual(
        ['href', 'type', 'sizes'].map((a) => icon.getAttribute(a)),
        ['/favicon.ico', 'image/x-icon', '256x256'],
      );
      assert.equal(
        document.querySelector('link[rel="stylesheet"]')!.getAttribute('href'),
        '/_next/static/css/49396bcd04a4d33b.css',
      );
      const preloads = [...document.querySelectorAll('link[rel="preload"]')];
      assert.deepEqual(
        preloads.map((l) => [
          l.getAttribute('href'),
          l.getAttribute('as'),
          l.getAttribute('type'),
          l.getAttribute('crossorigin'),
        ]),
        [
          ['/_next/static/media/4473ecc91f70f139-s.p.woff', 'font', 'font/woff', ''],
          ['/_next/static/media/463dafcda517f24f-s.p.woff', 'font', 'font/woff', ''],
        ],
      );
      const scripts = [...document.querySelectorAll('script[src]')];
      assert.ok(scripts.length > 0);
      for (const script of scripts) {
        assert.ok(script.hasAttribute('async'), `${script.getAttribute('src')} is async`);
        assert.ok(OUTPUT_PATHS.includes(script.getAttribute('src')!));
      }
      assert.equal(
        classesOf(document.body),
        '__variable_geist_sans __variable_geist_mono antialiased',
      );
    });
  }

  test('the switch script is loaded by "/" and "/dictionary" only; unloaded roles by none', () => {
    const loads = (page: string, src: string) =>
      parse(page).querySelector(`script[src="${src}"]`) !== null;
    assert.ok(loads('/index.html', SCRIPTS.panel));
    assert.ok(loads('/dictionary.html', SCRIPTS.panel));
    assert.ok(!loads('/coffee.html', SCRIPTS.panel));
    for (const role of [
      'notFoundPage',
      'layout',
      'framework',
      'main',
      'pagesApp',
      'pagesError',
      'buildManifest',
      'ssgManifest',
    ] as const) {
      for (const page of ['/index.html', '/dictionary.html', '/coffee.html'])
        assert.ok(!loads(page, SCRIPTS[role]));
    }
  });
});

// The panel's initial markup, shared by "/" and "/dictionary".
function assertPanel(panel: Element) {
  assert.equal(classesOf(panel), 'container mx-auto p-2');
  const [band, row, view] = [...panel.children];
  assert.equal(classesOf(band), 'p-1 bg-blue-950');
  assert.equal(band.childNodes.length, 0);
  assert.equal(classesOf(row), 'flex justify-start p-4 bg-red-950');
  assert.equal(classesOf(row.firstElementChild), 'flex items-center');
  const [button, label] = [...row.firstElementChild!.children];
  assert.equal(button.localName, 'button');
  for (const [name, value] of [
    ['type', 'button'],
    ['role', 'switch'],
    ['tabindex', '0'],
    ['aria-checked', 'false'],
  ]) {
    assert.equal(button.getAttribute(name), value, name);
  }
  assert.ok(button.getAttribute('id'));
  assert.equal(button.getAttribute('aria-label'), 'Karen to English');
  assert.equal(
    classesOf(button),
    'relative inline-flex h-6 w-11 shrink-0 cursor-pointer rounded-full border-2 border-transparent transition-colors duration-200 ease-in-out focus:outline-none focus:ring-2 focus:ring-indigo-600 focus:ring-offset-2 bg-gray-200',
  );
  const knob = button.firstElementChild!;
  assert.equal(knob.localName, 'span');
  assert.equal(knob.getAttribute('aria-hidden'), 'true');
  assert.equal(
    classesOf(knob),
    'pointer-events-none inline-block h-5 w-5 transform rounded-full bg-white shadow ring-0 transition duration-200 ease-in-out translate-x-0',
  );
  assert.equal(label.localName, 'span');
  assert.equal(classesOf(label), 'ml-3 text-sm');
  assert.equal(classesOf(label.firstElementChild), 'font-medium text-white font-bokor');
  assert.equal(label.textContent, 'English To Karen');
  assert.equal(view.outerHTML, '<div>Loading...</div>');
}

describe('route markup', () => {
  test('"/" is the frame around the panel', () => {
    const body = parse('/index.html').body;
    const frame = body.firstElementChild!;
    assert.equal(classesOf(frame), 'flex flex-col min-h-screen');
    const [header, main, footer1, footer2] = [...frame.children];
    assert.equal(classesOf(header), 'p-3 bg-blue-950');
    const heading = header.firstElementChild!;
    assert.equal(heading.localName, 'h2');
    assert.equal(
      classesOf(heading),
      'text-4xl font-bold mb-4 text-center text-white font-bokor p-2',
    );
    assert.equal(heading.textContent, 'The Lexivane');
    assert.equal(main.localName, 'main');
    assert.equal(classesOf(main), 'flex-grow');
    assertPanel(main.firstElementChild!);
    for (const [band, classes, text] of [
      [footer1, 'p-2 bg-red-950', 'Made With ❤️ in Kawthoolei.'],
      [footer2, 'p-1 bg-blue-950', 'Version 1.0'],
    ] as const) {
      assert.equal(classesOf(band), classes);
      assert.equal(band.firstElementChild!.localName, 'p');
      assert.equal(classesOf(band.firstElementChild), 'text-white text-center font-bokor');
      assert.equal(band.textContent, text);
    }
  });

  test('"/dictionary" is the panel alone as the first body element', () => {
    const body = parse('/dictionary.html').body;
    assertPanel(body.firstElementChild!);
    assert.equal(body.querySelector('main'), null);
    assert.equal(body.querySelector('h2'), null);
  });

  test('"/coffee" is its one line', () => {
    const first = parse('/coffee.html').body.firstElementChild!;
    assert.equal(first.outerHTML, '<p class="text-sm">Made With ❤️ in Kawthoolei.</p>');
  });

  test('the not-found page has its own head, inline styles and only the shared scripts', () => {
    const document = parse('/404.html');
    assert.equal(document.documentElement.getAttribute('lang'), 'en');
    assert.equal(document.querySelector('meta[name="robots"]')!.getAttribute('content'), 'noindex');
    assert.deepEqual(
      [...document.querySelectorAll('title')].map((t) => t.textContent),
      ['404: This page could not be found.', 'Lexivane'],
    );
    assert.equal(
      document.querySelector('meta[name="description"]')!.getAttribute('content'),
      'English to Lexivane',
    );
    assert.equal(document.querySelector('link[rel="icon"]'), null);
    assert.equal(document.querySelectorAll('link[rel="stylesheet"]').length, 1);
    assert.equal(document.querySelectorAll('link[rel="preload"][as="font"]').length, 2);
    assert.deepEqual(
      [...document.querySelectorAll('script')].map((s) => [
        s.getAttribute('src'),
        s.hasAttribute('async'),
      ]),
      [SCRIPTS.loader, SCRIPTS.runtime, SCRIPTS.hooks, SCRIPTS.startup, SCRIPTS.polyfills].map(
        (src) => [src, true],
      ),
    );
    assert.equal(
      classesOf(document.body),
      '__variable_geist_sans __variable_geist_mono antialiased',
    );

    const outer = document.body.firstElementChild!;
    assert.equal(
      outer.getAttribute('style'),
      'font-family:system-ui,"Segoe UI",Roboto,Helvetica,Arial,sans-serif,"Apple Color Emoji","Segoe UI Emoji";height:100vh;text-align:center;display:flex;flex-direction:column;align-items:center;justify-content:center',
    );
    const [style, h1, lineBox] = [...outer.firstElementChild!.children];
    assert.equal(style.localName, 'style');
    assert.equal(h1.localName, 'h1');
    assert.equal(h1.textContent, '404');
    assert.equal(
      h1.getAttribute('style'),
      'display:inline-block;margin:0 20px 0 0;padding:0 23px 0 0;font-size:24px;font-weight:500;vertical-align:top;line-height:49px',
    );
    assert.equal(lineBox.getAttribute('style'), 'display:inline-block');
    const h2 = lineBox.firstElementChild!;
    assert.equal(h2.textContent, 'This page could not be found.');
    assert.equal(
      h2.getAttribute('style'),
      'font-size:14px;font-weight:400;line-height:49px;margin:0',
    );
    // The heading's own class carries the rule and its dark-scheme variant.
    const heading = `.${h1.getAttribute('class')}`;
    const css = style.textContent!;
    assert.ok(css.includes('body{color:#000;background:#fff;margin:0}'));
    assert.ok(css.includes(`${heading}{border-right:1px solid rgba(0,0,0,.3)}`));
    assert.ok(
      css.includes(
        `@media (prefers-color-scheme:dark){body{color:#fff;background:#000}${heading}{border-right:1px solid rgba(255,255,255,.3)}}`,
      ),
    );
  });
});

test('each route carries its page tree inline and in its .txt file', () => {
  for (const [page, txt, route] of [
    ['/index.html', '/index.txt', '/'],
    ['/dictionary.html', '/dictionary.txt', '/dictionary'],
    ['/coffee.html', '/coffee.txt', '/coffee'],
  ]) {
    const document = parse(page);
    const inline = document.body.lastElementChild!;
    assert.equal(inline.localName, 'script');
    const tree = JSON.parse(inline.textContent!);
    assert.deepEqual(tree, JSON.parse(read(txt).toString('utf8')));
    assert.equal(tree.route, route);
    // The tree describes the pre-rendered element before it.
    const first = document.body.firstElementChild!;
    assert.equal(tree.tree[0][0], first.localName);
    assert.equal(tree.tree[0][1].class, first.getAttribute('class'));
  }
});

// The weight axis of a WOFF font's fvar table, read from the file itself.
function weightAxis(woff: Buffer): { min: number; max: number } | undefined {
  const tables = woff.readUInt16BE(12);
  for (let i = 0; i < tables; i++) {
    const entry = 44 + 20 * i;
    if (woff.subarray(entry, entry + 4).toString('latin1') !== 'fvar') continue;
    const [offset, stored, size] = [4, 8, 12].map((at) => woff.readUInt32BE(entry + at));
    const raw = woff.subarray(offset, offset + stored);
    const fvar = stored < size ? inflateSync(raw) : raw;
    const [axesAt, count, axisSize] = [4, 8, 10].map((at) => fvar.readUInt16BE(at));
    for (let a = 0; a < count; a++) {
      const axis = axesAt + a * axisSize;
      if (fvar.subarray(axis, axis + 4).toString('latin1') === 'wght')
        return {
          min: fvar.readInt32BE(axis + 4) / 65536,
          max: fvar.readInt32BE(axis + 12) / 65536,
        };
    }
  }
  return undefined;
}

test('fonts: variable Geist faces as TrueType-flavoured WOFF, once under both names; data files byte for byte', () => {
  const faces: [string, string][] = [
    ['/fonts/GeistVF.woff', '/_next/static/media/4473ecc91f70f139-s.p.woff'],
    ['/fonts/GeistMonoVF.woff', '/_next/static/media/463dafcda517f24f-s.p.woff'],
  ];
  for (const [name, preloaded] of faces) {
    assert.deepEqual(read(name), read(preloaded));
    // The WOFF row of the origin's sniff table: "wOFF" and the TrueType flavour.
    assert.equal(read(name).subarray(0, 8).toString('hex'), '774f464600010000', name);
    // The weights the style sheet declares, 100 to 900, come from the font.
    assert.deepEqual(weightAxis(read(name)), { min: 100, max: 900 }, name);
  }
  assert.notDeepEqual(read('/fonts/GeistVF.woff'), read('/fonts/GeistMonoVF.woff'));
  assert.equal(read('/fonts/Bokor-Regular.ttf').readUInt32BE(0), 0x00010000);
  for (const name of ['cenglishtokaren.json', 'karentoenglish.json', 'dictionary.json']) {
    assert.deepEqual(read(`/${name}`), readFileSync(new URL(`../data/${name}`, import.meta.url)));
  }
});

test('the font conversion gives the same bytes on every run', () => {
  const again = geistWoffs(WEB_ROOT);
  assert.deepEqual(again.sans, read('/fonts/GeistVF.woff'));
  assert.deepEqual(again.mono, read('/fonts/GeistMonoVF.woff'));
});

test('favicon is an ICO with one 256x256 32-bit PNG image of the navy square', () => {
  const ico = read('/favicon.ico');
  assert.deepEqual([ico.readUInt16LE(0), ico.readUInt16LE(2), ico.readUInt16LE(4)], [0, 1, 1]);
  assert.deepEqual([ico[6], ico[7], ico.readUInt16LE(12)], [0, 0, 32]); // 0 means 256
  const size = ico.readUInt32LE(14);
  const offset = ico.readUInt32LE(18);
  assert.equal(offset + size, ico.length);
  const png = ico.subarray(offset);
  assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
  assert.deepEqual(
    [png.readUInt32BE(16), png.readUInt32BE(20), png[24], png[25]],
    [256, 256, 8, 6],
  );

  // Decode the image data: the centre column at the top is opaque navy.
  const idat: Buffer[] = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.subarray(at + 4, at + 8).toString('latin1') === 'IDAT')
      idat.push(png.subarray(at + 8, at + 8 + length));
    at += length + 12;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const pixel = (x: number, y: number) => [
    ...raw.subarray(y * 1025 + 1 + x * 4, y * 1025 + 1 + x * 4 + 4),
  ];
  assert.deepEqual(pixel(128, 20), [1, 26, 59, 255]);
  assert.equal(pixel(0, 0)[3], 0, 'rounded corner is transparent');
});
