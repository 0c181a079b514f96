// The keyboard the Karen key panel draws while the Sgaw Karen layout is on,
// in the fixture program, measured on the screen: turning the layout on
// leaves the search column's width and the card's lines as they were, each
// key's Karen text stays inside its key and clear of its Latin legend (the
// marks below a consonant, ှ ျ ့ ု ူ and the tail of ည, come nearest), on
// the unshifted and the shifted layer, at scale 1 in the usual window and in
// one too narrow for fourteen keys abreast (where each row splits between
// the hands), and at scale 2.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession } from './harness.mjs';

const SHIFT = '\uE008';
// The least gap between a key's Karen ink and its legend's, in CSS pixels.
const GAP = 2;
// A pixel is ink where some channel changes by more than this many levels.
// The engine antialiases a rounded border up to some 8 levels apart
// depending on the region it repaints it with, and so on what else it
// repainted in that frame and earlier; a text's ink changes them by 150 and
// more.
const INK = 32;

// The search column's width, the card's place on the page and the lines of
// the card's text.
const layoutOfCard = (session) =>
  session.exec(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left + scrollX, r.top + scrollY, r.width, r.height];
    };
    const card = document.querySelector('[role="article"]');
    const lines = (e) => {
      const range = document.createRange();
      range.selectNodeContents(e);
      return new Set(Array.from(range.getClientRects(), (r) => Math.round(r.top))).size;
    };
    return {
      column: box(document.querySelector('div.w-2\\/4')).slice(2, 3),
      card: box(card),
      lines: Array.from(card.querySelectorAll('h2, p'), lines),
      scrollWidth: document.documentElement.scrollWidth,
    };
  });

// Keys whose Karen text reaches past its key's edges (its box scaled as drawn).
const labelsOutside = (session) =>
  session.exec(() =>
    Array.from(document.querySelectorAll('#karen-keys .karen-layout-key[data-code]'))
      .filter((key) => {
        const cap = key.getBoundingClientRect();
        const label = key.querySelector('.karen-layout-out').getBoundingClientRect();
        return label.width > 0 && (label.left < cap.left || label.right > cap.right);
      })
      .map((key) => key.dataset.code),
  );

/**
 * The keys whose Karen ink comes within GAP CSS pixels of their Latin
 * legend's ink. The ink of each is what changes on the screen when it alone
 * is shown: three pictures, one with neither, one with the Karen texts, one
 * with the legends (hidden by visibility, so nothing moves). When keys meet,
 * the pictures are saved as `name`-bare, -karen and -latin.
 */
async function legendsMet(session, name) {
  const keys = await session.exec(() => {
    document.querySelector('.karen-keyboard').scrollIntoView({ block: 'center' });
    return Array.from(
      document.querySelectorAll('#karen-keys .karen-layout-key[data-code]'),
      (k) => {
        const r = k.getBoundingClientRect();
        const shown = k.contains(document.elementFromPoint(r.left + r.width / 2, r.top + 2));
        return {
          code: k.dataset.code,
          shown,
          left: r.left,
          top: r.top,
          right: r.right,
          bottom: r.bottom,
        };
      },
    );
  });
  assert.deepEqual(
    keys.filter((key) => !key.shown).map((key) => key.code),
    [],
    'keys out of sight',
  );
  // Nothing hovered, and each picture taken once the keys have settled on
  // the new state: a hover or a repaint still due would otherwise count as
  // ink, or a picture still show the state before.
  await session.pointerTo(2, 2);
  const within = [
    Math.min(...keys.map((key) => key.left)),
    Math.min(...keys.map((key) => key.top)),
    Math.max(...keys.map((key) => key.right)),
    Math.max(...keys.map((key) => key.bottom)),
  ];
  let shownBefore = await session.settledPixels({ within });
  const showOnly = async (shown) => {
    await session.exec((show) => {
      for (const part of ['karen-layout-out', 'karen-layout-latin'])
        for (const e of document.querySelectorAll(`#karen-keys .${part}`))
          e.style.visibility = show.includes(part) ? '' : 'hidden';
    }, shown);
    shownBefore = await session.settledPixels({ unlike: shownBefore, within });
    return shownBefore;
  };
  const bare = await showOnly([]);
  const karen = await showOnly(['karen-layout-out']);
  const latin = await showOnly(['karen-layout-latin']);
  await showOnly(['karen-layout-out', 'karen-layout-latin']);
  const { width, scale, data } = bare;
  const inked = (picture, x, y) => {
    const i = (y * width + x) * 3;
    return (
      Math.abs(picture.data[i] - data[i]) > INK ||
      Math.abs(picture.data[i + 1] - data[i + 1]) > INK ||
      Math.abs(picture.data[i + 2] - data[i + 2]) > INK
    );
  };
  const reach = Math.round(GAP * scale);
  const met = [];
  for (const key of keys) {
    const [x0, x1] = [Math.ceil(key.left * scale), Math.floor(key.right * scale)];
    const [y0, y1] = [Math.ceil(key.top * scale), Math.floor(key.bottom * scale)];
    const latinInk = [];
    for (let y = y0; y < y1; y++)
      for (let x = x0; x < x1; x++) if (inked(latin, x, y)) latinInk.push([x, y]);
    assert.ok(latinInk.length > 0, `${key.code}: no legend drawn`);
    const near = latinInk.some(([lx, ly]) => {
      for (let y = Math.max(y0, ly - reach); y <= Math.min(y1 - 1, ly + reach); y++)
        for (let x = Math.max(x0, lx - reach); x <= Math.min(x1 - 1, lx + reach); x++)
          if (inked(karen, x, y)) return true;
      return false;
    });
    if (near) met.push(key.code);
  }
  if (met.length > 0)
    for (const [part, picture] of Object.entries({ bare, karen, latin }))
      session.savePixels(`${name}-${part}`, picture);
  return met;
}

const holdShift = (session, down) =>
  session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [{ type: down ? 'keyDown' : 'keyUp', value: SHIFT }],
      },
    ],
  });

for (const [name, env, window, split] of [
  ['scale 1, the usual window', {}, null, false],
  ['scale 1, a window 700px wide', {}, { width: 700, height: 900 }, true],
  // The display holds a window of 1800 by 1120 device pixels.
  ['scale 2', { GDK_SCALE: '2' }, { width: 900, height: 560 }, false],
]) {
  test(`${name}: the layout keeps the column and the card as they were, and every key its text apart from its legend`, async () => {
    const driver = await startDriver(env);
    const session = await newSession(driver, FIXTURE_APP);
    try {
      if (window) await session.cmd('POST', '/window/rect', window);
      await (await session.waitFind('button[role=switch]')).click();
      await session.waitFind('ul > li');
      // The card of the first record, whose gloss takes more than one line.
      await (await session.find('input')).type(Key.ENTER);
      await session.waitFind('[role="article"]');
      const before = await layoutOfCard(session);
      assert.ok(
        before.lines.some((n) => n > 1),
        `the gloss wraps: ${before.lines}`,
      );

      await (await session.find('button.karen-keys-toggle')).click();
      await (await session.waitFind('#karen-keys .karen-layout-switch')).click();
      await session.waitFind('.karen-keyboard');
      assert.deepEqual(await layoutOfCard(session), before);

      const splits = await session.exec(() => {
        const top = (code) =>
          document.querySelector(`[data-code="${code}"]`).getBoundingClientRect().top;
        return top('KeyY') > top('KeyT');
      });
      assert.equal(splits, split, 'rows split between the hands');

      for (const layer of ['base', 'shift']) {
        if (layer === 'shift') {
          await holdShift(session, true);
          await session.waitFind('.karen-keyboard[data-layer="shift"]');
        }
        assert.deepEqual(await labelsOutside(session), [], `${layer}: texts outside their keys`);
        assert.deepEqual(
          await legendsMet(session, `layout-keyboard-${name.replace(/\W+/g, '-')}-${layer}`),
          [],
          `${layer}: texts that meet their legends`,
        );
      }
      await holdShift(session, false);
      await session.screenshot(`layout-keyboard-${name.replace(/\W+/g, '-')}`);
    } finally {
      await session.close();
      await driver.stop();
    }
  });
}
