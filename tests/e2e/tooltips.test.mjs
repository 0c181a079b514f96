// The tooltips of the Listen button and of the Karen keys toggle, in the
// fixture program under the display's real pointer (the toolkit shows the web
// view's own tooltips only for it): after the pointer rests on the control the
// page draws its tooltip beside it, clear of the control and of what the
// control is about (the heading and pronunciation it speaks; the field, its
// query and the keys it opens), and the toolkit shows no tooltip window of
// its own over them. Where the tooltip is drawn is read from the screen: the
// pixels that change when the pointer comes, outside the control itself.
// In the light scheme at scale 1 and in the dark scheme at scale 2.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession, sleep, xdotool } from './harness.mjs';

// Rectangles in CSS pixels of the page: [left, top, right, bottom].
const rectsOf = (session, selectors) =>
  session.exec(
    (sels) =>
      Object.fromEntries(
        sels.map((sel) => {
          const e = document.querySelector(sel);
          if (!e) return [sel, null];
          const r = e.getBoundingClientRect();
          return [sel, [r.left, r.top, r.right, r.bottom]];
        }),
      ),
    selectors,
  );
const meet = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

/**
 * Rests the pointer on `control` and returns the box of what it changed on
 * the screen outside the control (its own hover colour aside), in CSS pixels,
 * or null when nothing changed there within 10 s.
 */
async function tooltipBox(session, control) {
  // Away from anything that reacts to it, and no caret blinking in a field.
  await session.exec(() => document.activeElement?.blur());
  await session.pointerTo(2, 2);
  await sleep(300);
  const before = await session.settledPixels();
  const { [control]: rect } = await rectsOf(session, [control]);
  await session.pointerTo((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2);
  const { width, height, scale } = before;
  const own = rect.map((v) => v * scale);
  const changed = (after) => {
    let box = null;
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) {
        if (x >= own[0] - 1 && x <= own[2] + 1 && y >= own[1] - 1 && y <= own[3] + 1) continue;
        const i = (y * width + x) * 3;
        if (
          before.data[i] === after.data[i] &&
          before.data[i + 1] === after.data[i + 1] &&
          before.data[i + 2] === after.data[i + 2]
        )
          continue;
        box = box
          ? [
              Math.min(box[0], x),
              Math.min(box[1], y),
              Math.max(box[2], x + 1),
              Math.max(box[3], y + 1),
            ]
          : [x, y, x + 1, y + 1];
      }
    return box && box.map((v) => v / scale);
  };
  // The tooltip comes after half a second at rest; the control's hover
  // colour may reach the screen well before it on a loaded machine.
  const deadline = Date.now() + 10000;
  for (;;) {
    const box = changed(await session.settledPixels({ unlike: before }));
    if (box || Date.now() > deadline) return box;
  }
}

// The program's visible X windows: the main one, and any tooltip window.
const windowsOf = (session) =>
  xdotool('search', '--onlyvisible', '--pid', String(session.pid)).split('\n').length;

for (const [name, env, window] of [
  ['light, scale 1', {}, null],
  ['dark, scale 2', { GTK_THEME: 'Adwaita:dark', GDK_SCALE: '2' }, { width: 900, height: 560 }],
]) {
  test(`${name}: Listen's and the Karen keys' tooltips sit beside their controls, over nothing they describe`, async () => {
    const driver = await startDriver(env);
    const session = await newSession(driver, FIXTURE_APP);
    try {
      if (window) await session.cmd('POST', '/window/rect', window);
      await session.waitFind('ul > li');
      // A pointer move shows the page's overlay scrollbar, which fades in
      // and, two seconds later, out again: on a loaded machine two pictures
      // in a row can be the same mid-fade, and the next one not. The bar
      // takes no room and the controls are in sight unscrolled, so taking
      // it away moves nothing here.
      await session.exec(() => {
        document.documentElement.style.overflow = 'hidden';
      });
      const windows = await windowsOf(session);

      const listen = 'button[aria-label^="Listen to"]';
      await session.setQuery('light');
      await session.keys([Key.ENTER]);
      await session.waitFind('[data-pronunciation]');
      await session.waitFind(listen);
      const card = {
        ...(await rectsOf(session, [listen, '[role="article"] [role="list"]'])),
        ...(await session.exec(() => {
          // What is written: the key before the button, the pronunciation line's text.
          const textOf = (node) => {
            const range = document.createRange();
            range.selectNodeContents(node);
            const r = range.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];
          };
          return {
            'the heading': textOf(document.querySelector('[role="article"] h2').firstChild),
            'the pronunciation': textOf(document.querySelector('[data-pronunciation]')),
          };
        })),
      };
      const tip = await tooltipBox(session, listen);
      assert.ok(tip, 'no tooltip drawn for Listen');
      for (const [sel, rect] of Object.entries(card))
        assert.ok(!meet(tip, rect), `Listen's tooltip ${tip} covers ${sel} ${rect}`);
      // Right of the button, on its line.
      assert.ok(tip[0] >= card[listen][2] && tip[1] < card[listen][3] && tip[3] > card[listen][1]);
      assert.equal(await windowsOf(session), windows, 'a tooltip window of the toolkit');
      await session.screenshot(`tooltip-listen-${name.replace(/\W+/g, '-')}`);

      // The Karen view with a query and its keys open.
      await (await session.find('button[role=switch]')).click();
      await session.waitFind('ul > li');
      await session.setQuery('\u1000');
      await (await session.find('button.karen-keys-toggle')).click();
      await session.waitFind('#karen-keys');
      const toggle = 'button.karen-keys-toggle';
      const field = await rectsOf(session, [
        toggle,
        'input',
        'input + button',
        '#karen-keys',
        'ul[role=listbox]',
      ]);
      // The query's text: the field inside its padding.
      const padding = await session.exec(() =>
        parseFloat(getComputedStyle(document.querySelector('input')).paddingTop),
      );
      const text = field.input.map((v, i) => v + (i < 2 ? padding : -padding));
      const keysTip = await tooltipBox(session, toggle);
      assert.ok(keysTip, 'no tooltip drawn for the Karen keys');
      for (const [sel, rect] of Object.entries({ ...field, 'the query': text, input: undefined }))
        if (rect)
          assert.ok(!meet(keysTip, rect), `the toggle's tooltip ${keysTip} covers ${sel} ${rect}`);
      // Above the toggle.
      assert.ok(keysTip[3] <= field[toggle][1]);
      assert.equal(await windowsOf(session), windows, 'a tooltip window of the toolkit');
      await session.screenshot(`tooltip-karen-keys-${name.replace(/\W+/g, '-')}`);
    } finally {
      await session.close();
      await driver.stop();
    }
  });
}
