// The typed letter first, as the screen shows it, over full-scale synthetic
// data: a keystroke that changes the list draws the field's new text in one
// frame and the list in a later one, in the English view, in the Karen view,
// from the Karen keys panel and through the Sgaw Karen layout. An X damage
// watcher (shell/tests/damage_watch.c) reports, in order, every area of the
// window that was drawn; the first to reach the field box must leave the list
// box alone, and a later one reach it. The X server orders the reports, so no
// timing is judged. The engine may put both changes in one frame now and
// then (when a frame of the toolkit comes late), so a step is tried a few
// times; the list must never change before the field. Keys that empty the
// field are left out: for those the engine repaints the whole view (the
// caret's node leaves the document), field and list at once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  FIXTURE_APP,
  Key,
  LONG_APP,
  newSession,
  sleep,
  startDriver,
  waitUntil,
  xdotool,
} from './harness.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const DAMAGE_WATCH =
  process.env.LEXIVANE_E2E_DAMAGE_WATCH ?? join(repo, 'build/e2e/shell/shell_damage_watch');
const TRIES = 4;

// The areas drawn in the program's window, in order, between marks.
class DamageWatch {
  constructor(windowId) {
    this.lines = [];
    this.child = spawn(DAMAGE_WATCH, [windowId], { stdio: ['ignore', 'pipe', 'inherit'] });
    let rest = '';
    this.child.stdout.on('data', (chunk) => {
      const parts = (rest + chunk).split('\n');
      rest = parts.pop();
      this.lines.push(...parts);
    });
  }
  ready() {
    return waitUntil('the damage watcher', () => this.lines.includes('ready'), 10000);
  }
  // Waits until nothing has been drawn for a while: the window stands still.
  async still() {
    let seen = -1;
    await waitUntil('a still window', async () => {
      const now = this.lines.length;
      const quiet = now === seen;
      seen = now;
      if (!quiet) await sleep(500);
      return quiet;
    });
  }
  // Sets the root window's mark; every area drawn before it is reported by then.
  async mark() {
    const marks = () => this.lines.filter((line) => line === 'mark').length;
    const wanted = marks() + 1;
    execFileSync('xprop', ['-root', '-f', 'LEXIVANE_MARK', '32c', '-set', 'LEXIVANE_MARK', '1']);
    await waitUntil('the mark', () => marks() === wanted, 10000);
    return this.lines.length;
  }
  // The areas drawn between two marks, as {x, y, w, h}.
  between(from, to) {
    return this.lines
      .slice(from, to)
      .filter((line) => line.startsWith('damage '))
      .map((line) => {
        const [x, y, w, h] = line.split(' ').slice(1).map(Number);
        return { x, y, w, h };
      });
  }
  stop() {
    this.child.kill();
  }
}

const meets = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

let driver;
let session;
let win;
let watch;
let settings;

// Opens `app` and watches its window; the window has the focus.
async function open(app) {
  watch?.stop();
  await session?.close();
  session = await newSession(driver, app);
  await session.waitFind('ul > li');
  const ids = xdotool('search', '--onlyvisible', '--pid', String(session.pid)).split('\n');
  const sizes = ids.map((id) => {
    const [, w, h] = /(\d+)x(\d+)/.exec(xdotool('getwindowgeometry', id));
    return { id, w: Number(w), h: Number(h) };
  });
  win = sizes.reduce((a, b) => (b.w * b.h > a.w * a.h ? b : a));
  xdotool('windowfocus', '--sync', win.id);
  watch = new DamageWatch(win.id);
  await watch.ready();
}

before(async () => {
  // No caret blink: it would draw in the field on its own.
  settings = mkdtempSync(join(tmpdir(), 'lexivane-typed-first-'));
  mkdirSync(join(settings, 'gtk-3.0'));
  writeFileSync(join(settings, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-cursor-blink=false\n');
  driver = await startDriver({ XDG_CONFIG_HOME: settings });
});

after(async () => {
  watch?.stop();
  await session?.close();
  await driver?.stop();
  rmSync(settings, { recursive: true, force: true });
});

// The field box and the list box in the window's pixels (the page sits at
// the bottom of the window, under the menu bar).
async function boxes() {
  const page = await session.exec(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    };
    return {
      height: innerHeight,
      scale: devicePixelRatio,
      field: box(document.querySelector('input').parentElement),
      list: box(document.querySelector('ul[role="listbox"]')),
    };
  });
  const top = win.h - Math.round(page.height * page.scale);
  const place = ({ x, y, w, h }) => ({
    x: Math.round(x * page.scale),
    y: top + Math.round(y * page.scale),
    w: Math.round(w * page.scale),
    h: Math.round(h * page.scale),
  });
  return { field: place(page.field), list: place(page.list) };
}

const listShown = () =>
  session.exec(() => {
    const first = document.querySelector('ul > li');
    return `${first?.getAttribute('aria-setsize')} ${first?.textContent}`;
  });

// Takes `press(n)` (the n-th try, after `prepare(n)`) until one draws the
// field before the list.
async function fieldBeforeList(what, press, prepare = async () => {}) {
  const tries = [];
  for (let n = 0; n < TRIES; n++) {
    await prepare(n);
    const { field, list } = await boxes();
    await watch.still();
    const from = await watch.mark();
    const shown = await listShown();
    await press(n);
    await session.waitFor(
      'the list to change',
      (was) => {
        const first = document.querySelector('ul > li');
        return `${first?.getAttribute('aria-setsize')} ${first?.textContent}` !== was;
      },
      [shown],
    );
    await watch.still();
    const drawn = watch.between(from, await watch.mark());
    const fieldAt = drawn.findIndex((area) => meets(area, field));
    const listAt = drawn.findIndex((area) => meets(area, list));
    assert.ok(
      fieldAt >= 0 && listAt >= 0,
      `${what}: field and list drawn: ${JSON.stringify(drawn)}`,
    );
    assert.ok(listAt >= fieldAt, `${what}: the list changed before the field`);
    tries.push(drawn);
    if (listAt > fieldAt && !meets(drawn[fieldAt], list)) return;
  }
  assert.fail(`${what}: no try drew the field before the list: ${JSON.stringify(tries)}`);
}

test('English view: the letter is drawn before the list of 14,745 keys changes', async () => {
  await open(LONG_APP);
  await session.waitFor(
    'the full English list',
    () => Number(document.querySelector('ul > li')?.getAttribute('aria-setsize') ?? 0) > 10000,
  );
  await session.keys(['a']);
  await fieldBeforeList('English', (n) => session.keys([n % 2 === 0 ? 'b' : Key.BACKSPACE]));
});

test('Karen view: the Karen letter is drawn before the list of 6,342 records changes', async () => {
  await (await session.find('[role="switch"]')).click();
  await session.waitFor('the Karen list', () => document.querySelectorAll('ul > li').length > 0);
  await session.exec(() => document.querySelector('input').focus());
  await session.keys(['\u1000']);
  await fieldBeforeList('typed', (n) => session.keys([n % 2 === 0 ? '\u1062' : Key.BACKSPACE]));
});

// The panel of the full-scale data's keys is taller than the window; the
// fixture's leaves the list in sight.
test('Karen keys panel and layout: the letter is drawn before the list changes', async () => {
  await open(FIXTURE_APP);
  await (await session.find('[role="switch"]')).click();
  await session.waitFor('the Karen list', () => document.querySelectorAll('ul > li').length > 0);
  await (await session.find('button.karen-keys-toggle')).click();
  await session.waitFind('#karen-keys button[aria-label="Backspace"]');
  const keyAt = (label) =>
    session.exec((text) => {
      const key = Array.from(document.querySelectorAll('#karen-keys button')).find(
        (b) => b.getAttribute('aria-label') === text,
      );
      const r = key.getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    }, label);
  // A key clicked with the display's pointer, which rests on it first.
  const [cx, cy] = await keyAt('Myanmar letter ca');
  const [bx, by] = await keyAt('Backspace');
  await session.setQuery('\u1000');
  await fieldBeforeList(
    'from the panel',
    () => xdotool('click', '1'),
    (n) => (n % 2 === 0 ? session.pointerTo(cx, cy) : session.pointerTo(bx, by)),
  );

  // Through the layout the physical key P types စ.
  await (await session.find('#karen-keys .karen-layout-switch')).click();
  await session.waitFind('#karen-keys .karen-keyboard');
  await session.setQuery('\u1000');
  xdotool('mousemove', '1900', '1150');
  await fieldBeforeList('through the layout', (n) =>
    xdotool('key', n % 2 === 0 ? 'p' : 'BackSpace'),
  );
});
