// Contrast of every visible text in the real engine, in the light and the dark
// scheme (GTK_THEME=Adwaita:dark makes WebKitGTK report a dark preference):
// each route, and both lookup views with a record's card shown. Each text node
// (and the text in a filled search field) is measured against what is painted
// behind it: the backgrounds of the elements under its centre, from the
// canvas up, each composited with its alpha and the opacity of its element
// and their ancestors; the text's colour is composited the same way. The
// Karen key panel is measured open, and with the Sgaw Karen layout drawn on
// it (a key lit, the vowel sign E waiting, the shifted layer), and the lookup
// hints of both views. WCAG's ratio must reach 4.5:1, or 3:1 for large text
// (24px, or 18.66px bold). All failures of a scheme are reported together.
// The key panel and the hints stand beside the search field and the list,
// which stay white with dark text in the dark scheme: each of their texts must
// look the same in both schemes, on the same white.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession, sleep } from './harness.mjs';

// Runs in the page: one row per visible text, with its contrast.
function measureContrast() {
  const parse = (value) => {
    const m = /rgba?\(([^)]+)\)/.exec(value);
    if (!m) return [0, 0, 0, 0];
    const [r, g, b, a = 1] = m[1]
      .split(/[ ,/]+/)
      .filter(Boolean)
      .map(Number);
    return [r, g, b, a];
  };
  // Source over destination, both as [r, g, b, a] with the destination opaque.
  const over = ([r, g, b, a], [R, G, B]) => [
    r * a + R * (1 - a),
    g * a + G * (1 - a),
    b * a + B * (1 - a),
    1,
  ];
  const opacityOf = (element) => {
    let o = 1;
    for (let e = element; e; e = e.parentElement) o *= Number(getComputedStyle(e).opacity);
    return o;
  };
  const luminance = ([r, g, b]) => {
    const lin = (c) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  };
  const ratio = (x, y) => {
    const [l1, l2] = [luminance(x), luminance(y)].sort((p, q) => q - p);
    return (l1 + 0.05) / (l2 + 0.05);
  };
  const visibleRect = (rects) => Array.from(rects).find((r) => r.width > 0 && r.height > 0);

  const items = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (/\S/.test(node.data) && !['SCRIPT', 'STYLE'].includes(node.parentElement.tagName)) {
      items.push({
        element: node.parentElement,
        text: node.data,
        rectsOf: () => {
          const r = document.createRange();
          r.selectNodeContents(node);
          return r.getClientRects();
        },
      });
    }
  }
  for (const input of document.querySelectorAll('input')) {
    if (input.value !== '')
      items.push({ element: input, text: input.value, rectsOf: () => input.getClientRects() });
  }

  const rows = [];
  for (const { element, text, rectsOf } of items) {
    const style = getComputedStyle(element);
    if (style.visibility !== 'visible' || !visibleRect(rectsOf())) continue;
    let rect = visibleRect(rectsOf());
    let x = rect.left + rect.width / 2;
    let y = rect.top + rect.height / 2;
    let stack = document.elementsFromPoint(x, y);
    if (!stack.includes(element)) {
      element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      rect = visibleRect(rectsOf());
      x = rect.left + rect.width / 2;
      y = rect.top + rect.height / 2;
      stack = document.elementsFromPoint(x, y);
    }
    if (!stack.includes(element)) continue; // covered or clipped: not visible
    // Painted behind the text: the element itself and everything under it.
    const behind = stack.slice(stack.indexOf(element)).reverse();
    let background = [255, 255, 255, 1]; // the web view's own background
    for (const e of behind) {
      const [r, g, b, a] = parse(getComputedStyle(e).backgroundColor);
      if (a > 0) background = over([r, g, b, a * opacityOf(e)], background);
    }
    const [r, g, b, a] = parse(style.color);
    const foreground = over([r, g, b, a * opacityOf(element)], background);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    rows.push({
      // The additions that keep the light scheme's colours in the dark one.
      region: element.closest('#karen-keys')
        ? 'key panel'
        : element.closest('.lookup-hints')
          ? 'hints'
          : null,
      text: text.trim().slice(0, 40),
      where:
        element.tagName.toLowerCase() +
        (element.className ? `.${String(element.className).split(' ').join('.')}` : ''),
      color: style.color,
      background: `rgb(${background.slice(0, 3).map(Math.round).join(', ')})`,
      ratio: Math.round(ratio(foreground, background) * 100) / 100,
      need: large ? 3 : 4.5,
    });
  }
  return rows;
}

const listed = (session) => session.shown('ul > li');
const card = (session) => session.texts('[role="article"] h2');

// [what, how to reach it]; each leaves the page in the state to measure.
const STATES = [
  [
    '/ English-to-Karen, card of "god" shown',
    async (s) => {
      await s.navigate('/');
      await s.eventually(async () => (await listed(s)).length > 0, true, 15000);
      const input = await s.setQuery('god');
      await sleep(100);
      await input.type(Key.ENTER);
      await s.eventually(() => card(s), ['god']);
    },
  ],
  [
    '/ English-to-Karen, a hint shown and focused',
    async (s) => {
      const input = await s.setQuery('abiss');
      await s.waitFind('button.lookup-hint');
      await input.type(Key.DOWN);
    },
  ],
  [
    '/ Karen-to-English, a hint shown',
    async (s) => {
      await (await s.find('button[role=switch]')).click();
      await s.eventually(async () => (await listed(s)).length > 0, true, 15000);
      await s.setQuery('\u1015\u1005\u1064');
      await s.waitFind('button.lookup-hint');
    },
  ],
  [
    '/ Karen-to-English, card shown',
    async (s) => {
      await s.navigate('/');
      await (await s.waitFind('button[role=switch]')).click();
      await s.eventually(async () => (await listed(s)).length > 0, true, 15000);
      const input = await s.setQuery('\u1000');
      await sleep(100);
      await input.type(Key.ENTER);
      await s.eventually(async () => (await card(s)).length, 1);
    },
  ],
  [
    '/ Karen-to-English, card with a Latin reading and its tone legend open',
    async (s) => {
      const input = await s.setQuery('ကစၢၢ်');
      await sleep(100);
      await input.type(Key.ENTER);
      await (await s.waitFind('[role="article"] button.karen-reading-help')).click();
      await s.waitFind('[role="article"] button.karen-reading-help[aria-expanded="true"]');
    },
  ],
  [
    '/dictionary English-to-Karen, card of "light" shown',
    async (s) => {
      await s.navigate('/dictionary');
      await s.eventually(async () => (await listed(s)).length > 0, true, 15000);
      const input = await s.setQuery('light');
      await sleep(100);
      await input.type(Key.ENTER);
      await s.eventually(() => card(s), ['light']);
    },
  ],
  ['/coffee', (s) => s.navigate('/coffee')],
  ['not-found page', (s) => s.navigate('/404')],
  [
    '/ Karen-to-English, Karen keys open',
    async (s) => {
      await s.navigate('/');
      await (await s.waitFind('button[role=switch]')).click();
      await (await s.waitFind('button.karen-keys-toggle')).click();
      await s.waitFind('#karen-keys');
    },
  ],
  // Last, since the keys stay held until the session ends.
  [
    '/ Karen-to-English, Sgaw Karen layout on, a vowel sign E waiting, Shift and U held',
    async (s) => {
      await (await s.find('#karen-keys .karen-layout-switch')).click();
      await s.waitFind('#karen-keys .karen-keyboard');
      await s.keys(['e'], ['\uE008']);
      const held = ['\uE008', 'u'].map((value) => ({ type: 'keyDown', value }));
      await s.cmd('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions: held }],
      });
      await s.waitFind('#karen-keys .karen-key-down');
      await s.waitFind('#karen-keys .karen-key-pending');
    },
  ],
];

// Scheme → state → the key panel's and the hints' texts with their colours.
const regionLooks = {};

for (const [scheme, env] of [
  ['light', {}],
  ['dark', { GTK_THEME: 'Adwaita:dark' }],
]) {
  describe(`${scheme} scheme`, () => {
    let driver, session;
    before(async () => {
      driver = await startDriver(env);
      session = await newSession(driver, FIXTURE_APP);
      assert.equal(
        await session.exec(() => matchMedia('(prefers-color-scheme: dark)').matches),
        scheme === 'dark',
      );
    });
    after(async () => {
      await session?.close();
      await driver.stop();
    });

    test('every visible text reaches 4.5:1 against what is painted behind it (3:1 when large)', async () => {
      const failures = [];
      const looks = (regionLooks[scheme] = {});
      for (const [state, reach] of STATES) {
        await reach(session);
        const rows = await session.exec(measureContrast);
        assert.ok(rows.length > 0, `${state}: no text measured`);
        for (const row of rows) if (row.ratio < row.need) failures.push({ state, ...row });
        const inRegions = rows.filter((row) => row.region !== null);
        if (inRegions.length > 0)
          looks[state] = inRegions.map(
            (r) => `${r.region}: ${r.text} | ${r.color} on ${r.background}`,
          );
        console.log(
          `${scheme}, ${state}: ${rows.length} texts, lowest ${Math.min(...rows.map((r) => r.ratio))}:1`,
        );
      }
      assert.deepEqual(failures, []);
    });

    test('the key panel and the hints are white with dark text, as the field and the list are', async () => {
      const looks = regionLooks[scheme];
      assert.deepEqual(Object.keys(looks), [
        '/ English-to-Karen, a hint shown and focused',
        '/ Karen-to-English, a hint shown',
        '/ Karen-to-English, card shown',
        '/ Karen-to-English, Karen keys open',
        '/ Karen-to-English, Sgaw Karen layout on, a vowel sign E waiting, Shift and U held',
      ]);
      // A hint's heading and text, a key's text, its legend and the panel's status line.
      const plain = Object.values(looks)
        .flat()
        .filter((look) => look.endsWith('on rgb(255, 255, 255)'));
      for (const colour of ['rgb(23, 23, 23)', 'rgb(75, 85, 99)'])
        assert.ok(
          plain.some((look) => look.includes(`| ${colour} on`)),
          colour,
        );
      if (scheme === 'dark') assert.deepEqual(looks, regionLooks.light);
    });
  });
}
