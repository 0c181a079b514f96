// Input to pixels: drives bench/pixels/xpixels (XTest in, XDamage out) against
// Lexivane (set up through WebDriver), the bare WebKitGTK window of
// bench/floor/ showing an echo page, a static list and a filtered list (the
// floor of a keystroke that changes the list, measured in turn with Lexivane
// open beside it), and Chromium in app mode showing the same page build from
// loopback. Each target runs in its own window on the X display of the run
// (side by side where two are measured in turn); the keyboard goes to it by X focus, the
// wheel and the thumb to points of its page (CSS px from the page, times the
// device pixel ratio, placed at the bottom left of the window under the menu
// bar or title bar). Writes every sample as JSON and prints medians.
//
//   node bench/pixels/pixels.mjs CONFIG.json     (see run.sh for the fields)
//
// A target that fails is recorded as such and the others still run. With
// "smoke": true in the config (the test command's smoke run) each target
// takes only the first of its steps, each repeated step once, with short
// pauses, and a failed target fails the run.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import {
  existsSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';
import { newSession, sleep, startDriver, waitUntil } from '../../tests/e2e/harness.mjs';
import { processTree, treePssKib } from '../process_pss.mjs';

const cfg = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const runs = cfg.runs ?? 3;
const smoke = cfg.smoke === true;
// A pause for the page or the window to settle before a measurement (xpixels
// itself waits for a still window first).
const pause = (ms) => sleep(smoke ? Math.min(ms, 300) : ms);
// How many times a step is taken in a row.
const repeats = smoke ? 1 : 3;
const here = new URL('.', import.meta.url).pathname;
// PIXELS_MERGE=1 measures the targets of PIXELS_ONLY again into the figures
// already there, replacing only theirs.
const merge = process.env.PIXELS_MERGE === '1' && existsSync(cfg.results);
const results = merge
  ? JSON.parse(readFileSync(cfg.results, 'utf8'))
  : { machine: { load: loadAverage() }, samples: {} };
const log = (...a) => process.stderr.write(a.join(' ') + '\n');

function loadAverage() {
  return readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).map(Number);
}

/** One measurement; returns xpixels' JSON. */
function xpixels(win, args, options = []) {
  const out = execFileSync(cfg.xpixels, [win, ...options, ...args].map(String), {
    encoding: 'utf8',
    timeout: 60000,
  });
  return JSON.parse(out.trim().split('\n').pop());
}

function record(target, name, sample) {
  const key = `${target} | ${name}`;
  (results.samples[key] ??= []).push(sample);
  if (sample.error) log(`  ${key}: ${sample.error}`);
}

// PSS in MiB of `pid` and the engine processes below it.
const pss = (pid) => Math.round(treePssKib(pid) / 1024);

function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8', timeout: 10000 }).trim();
}

function windowOf(pid, name = null) {
  return waitUntil(`a window of process ${pid}`, () => {
    try {
      const ids = (
        name
          ? xdotool('search', '--onlyvisible', '--class', name)
          : xdotool('search', '--onlyvisible', '--pid', String(pid))
      ).split('\n');
      // The largest mapped window is the top-level one.
      let best = null;
      for (const id of ids.filter(Boolean)) {
        const g = geometry(id);
        if (g.w >= 300 && (!best || g.w * g.h > best.w * best.h)) best = { id, ...g };
      }
      return best;
    } catch {
      return null;
    }
  });
}

function geometry(id) {
  const info = execFileSync('xwininfo', ['-id', String(id)], { encoding: 'utf8' });
  const n = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]);
  return { w: n('Width'), h: n('Height') };
}

/**
 * The page's origin inside the window, in device px: the page fills the
 * window's width and its bottom (a menu bar or a title bar sits above it).
 */
function pagePoint(win, view, x, y) {
  const top = win.h - Math.round(view.innerHeight * view.dpr);
  return [Math.round(x * view.dpr), top + Math.round(y * view.dpr)];
}

/**
 * Moves a top-level window to (x, y) of the screen, and waits until it is
 * there: xpixels reads the window's pixels back from the screen, so two
 * windows measured in turn must not overlap.
 */
function place(win, x, y) {
  return waitUntil(
    `window ${win.id} at ${x},${y}`,
    async () => {
      xdotool('windowmove', '--sync', win.id, String(x), String(y));
      await sleep(200);
      const info = execFileSync('xwininfo', ['-id', String(win.id)], { encoding: 'utf8' });
      const at = (label) =>
        Number(new RegExp(`Absolute upper-left ${label}:\\s+(-?\\d+)`).exec(info)[1]);
      return at('X') === x && at('Y') === y;
    },
    10000,
  );
}

function focus(win) {
  xdotool('windowfocus', '--sync', win.id);
}

// Setup keys: typed, then waited on until the window is still, unmeasured. A
// key that changes nothing (Home at the top) waits for xpixels' timeout,
// which the smoke run keeps short.
const setupOptions = smoke ? ['--settle=250', '--timeout=1000'] : ['--settle=250'];
function setupKeys(win, keys) {
  for (const k of keys) xpixels(win.id, ['key', k], setupOptions);
}

// The query steps of bench/views/bench.mjs as keystrokes: [name, setup keys, measured key].
const STEPS = {
  english: [
    ['"a"', [], 'a'],
    ['"ab"', [], 'b'],
    ['"abc"', [], 'c'],
    ['"train" (n)', ['ctrl+a', 't', 'r', 'a', 'i'], 'n'],
    // A letter that leaves no match: the hints' "did you mean" answers.
    ['"trainq" (no match)', [], 'q'],
    ['"" (Backspace over train)', ['ctrl+a'], 'BackSpace'],
    ['"s"', [], 's'],
    ['"st"', [], 't'],
    ['"" (Backspace over st)', ['ctrl+a'], 'BackSpace'],
  ],
  karen: [
    ['"က"', [], 'U1000'],
    ['"ကာ"', [], 'U102C'],
    ['"ကစ"', ['BackSpace'], 'U1005'],
    ['"" (Backspace over ကစ)', ['ctrl+a'], 'BackSpace'],
    ['"ၢ"', [], 'U1062'],
    ['"" (Backspace over ၢ)', ['ctrl+a'], 'BackSpace'],
    // Latin letters, the layout off: the list filters by them and the
    // readings answer under it ("By sound").
    ['"k" in the Karen view', [], 'k'],
    ['"ka" in the Karen view', [], 'a'],
    ['"kah" in the Karen view', [], 'h'],
    ['"" (Backspace over kah)', ['ctrl+a'], 'BackSpace'],
  ],
};
if (smoke) {
  STEPS.english = STEPS.english.slice(0, 4);
  STEPS.karen = STEPS.karen.slice(0, 2);
}
// The same steps, cut to "a" then Backspace, for the targets
// measured only for comparison.
const ECHO_STEPS = [
  ['"a"', [], 'a'],
  ['"" (Backspace)', [], 'BackSpace'],
];

function keystrokes(target, win, steps, options = [], times = runs) {
  for (let run = 0; run < times; run++)
    for (const [name, setup, key] of steps) {
      setupKeys(win, setup);
      record(target, `key ${name}`, xpixels(win.id, ['key', key], options));
    }
}

/**
 * The xpixels option that counts the list's overlay scroll bar apart: the
 * engine shows it, and fades it out over about 3 s, when a list becomes
 * scrollable (the Karen list's first query), which is not the page drawing.
 * The strip is the box's right 24 CSS px over its greatest height (500 px).
 */
async function scrollBarStrip(session, win, view) {
  const r = await session.exec(() => {
    const b = document.querySelector('ul[role="listbox"]')?.getBoundingClientRect();
    return b ? { right: b.right, top: b.top } : null;
  });
  if (!r) return [];
  const [x, y] = pagePoint(win, view, r.right - 24, r.top);
  return [`--apart=${x},${y},${Math.round(24 * view.dpr)},${Math.round(500 * view.dpr)}`];
}

/**
 * Scrolling a list box (CSS px rectangle `box` of the page, `row` px tall
 * items): single wheel notches, a flick of 10 notches, the thumb dragged down
 * 300 px, and Page Down in the field when `pageDown` is given. After each the
 * list box is checked for bands without text taller than 1.5 rows.
 * `reset` scrolls the list back to its top.
 */
async function scrolling(target, win, view, box, row, reset, pageDown) {
  const [x0, y0] = pagePoint(win, view, box.left + 2, box.top + 2);
  // The scroll bar's strip is left out of the check.
  const blank = [
    `--blank=${x0},${y0},${Math.round((box.width - 20) * view.dpr)},${Math.round((box.height - 4) * view.dpr)}`,
  ];
  const check = (name, s) => {
    s.blank_rows = s.blank_px > 1.5 * row * view.dpr;
    record(target, name, s);
  };
  const [cx, cy] = pagePoint(win, view, box.left + box.width / 2, box.top + box.height / 2);
  for (let run = 0; run < runs; run++) {
    await reset();
    for (let n = 0; n < repeats; n++)
      check('wheel notch', xpixels(win.id, ['wheel', cx, cy, 1, 'down'], blank));
    check('wheel flick (10 notches)', xpixels(win.id, ['wheel', cx, cy, 10, 'down'], blank));
    await reset();
    const [tx, ty] = pagePoint(win, view, box.left + box.width - 5, box.top + 12);
    check(
      'thumb dragged 300 px',
      xpixels(win.id, ['drag', tx, ty, Math.round(300 * view.dpr), 30, 16], blank),
    );
    if (pageDown) {
      await reset();
      await pageDown();
      for (let n = 0; n < repeats; n++) check('Page Down', xpixels(win.id, ['key', 'Next'], blank));
    }
  }
}

// --- Lexivane ------------------------------------------------------------------

/**
 * Starts Lexivane through WebDriver and waits for its full English list; the
 * window has the keyboard focus and the field the page's.
 */
async function openLexivane(app, env) {
  const driver = await startDriver(env);
  let session;
  try {
    session = await newSession(driver, app);
    session.timeoutMs = 120000;
    const englishKeys = await session.exec(async () => {
      const data = await (await fetch('/cenglishtokaren.json')).json();
      return new Set(data.map((r) => (r.word ?? '').trim().toLowerCase()).filter(Boolean)).size;
    });
    const full = () =>
      session.waitFor(
        'the full English list',
        (n) => document.querySelector('ul > li')?.getAttribute('aria-setsize') === String(n),
        [englishKeys],
        60000,
      );
    await full();
    await pause(2000);
    const win = await windowOf(session.pid);
    const view = await session.exec(() => ({
      innerHeight: window.innerHeight,
      dpr: window.devicePixelRatio,
    }));
    focus(win);
    const focusField = () => session.exec(() => document.querySelector('input').focus());
    await focusField();
    const close = async () => {
      await session.close();
      await driver.stop();
    };
    return { session, win, view, full, focusField, close };
  } catch (error) {
    await session?.close();
    await driver.stop();
    throw error;
  }
}

async function lexivane(target, app, env, parts) {
  log(`== ${target}`);
  // PIXELS_PARTS="karen,scroll" runs only those parts of each Lexivane target.
  if (process.env.PIXELS_PARTS)
    parts = parts.filter((p) => process.env.PIXELS_PARTS.split(',').includes(p));
  const { session, win, view, full, focusField, close } = await openLexivane(app, env);
  try {
    results.samples[`${target} | PSS with the full English list (MiB)`] = [pss(session.pid)];
    results.samples[`${target} | idle 2 s (caret blink off)`] = [
      xpixels(win.id, ['idle', '2000'], ['--timeout=30000']),
    ];

    if (parts.includes('english'))
      keystrokes(target, win, STEPS.english, await scrollBarStrip(session, win, view));
    if (parts.includes('echo')) keystrokes(target, win, ECHO_STEPS);
    if (parts.includes('scroll')) {
      await session.exec(() => {
        const input = document.querySelector('input');
        input.value = '';
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
      await full();
      const box = await session.exec(() => {
        const r = document.querySelector('ul.overflow-y-auto').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
      const row = await session.exec(
        () => document.querySelector('ul.overflow-y-auto > li').getBoundingClientRect().height,
      );
      const reset = async () => {
        await session.exec(() => {
          document.querySelector('ul.overflow-y-auto').scrollTop = 0;
          document.querySelector('input').focus();
        });
        await sleep(300);
      };
      await scrolling(target, win, view, box, row, reset, async () => {
        setupKeys(win, ['ctrl+Home']);
      });
      results.samples[`${target} | scrolled by the thumb to`] = [
        await session.exec(() => document.querySelector('ul.overflow-y-auto').scrollTop),
      ];
    }
    if (parts.includes('karen')) {
      await session.exec(() => document.querySelector('[role="switch"]').click());
      await session.waitFor(
        'the Karen view',
        () => document.querySelector('[role="switch"]')?.getAttribute('aria-checked') === 'true',
      );
      await pause(1000);
      await focusField();
      keystrokes(target, win, STEPS.karen, await scrollBarStrip(session, win, view));
    }
  } finally {
    await close();
  }
}

// --- the floor ------------------------------------------------------------------

/**
 * Starts the floor window on one of ./pages (or a page build's directory); its
 * page has loaded and it has the focus.
 */
async function openFloor(page, env, args = []) {
  const dir = page.startsWith('/') ? page : join(here, 'pages', page);
  const child = spawn(cfg.floor, [`--page=${dir}`, ...args], {
    // The shipped program's renderer unless `env` says otherwise.
    env: { ...process.env, WEBKIT_FLOOR_MODE: 'never', ...env },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  let out = '';
  child.stdout.on('data', (c) => (out += c));
  const close = async () => {
    child.kill('SIGTERM');
    await new Promise((done) => child.once('exit', done));
  };
  try {
    await waitUntil('the floor page', () => out.includes('loaded'), 30000);
    await pause(2000);
    const win = await windowOf(child.pid);
    const dpr = Number(env.GDK_SCALE ?? 1);
    // The floor's view fills the whole window (no menu bar).
    const view = { innerHeight: win.h / dpr, dpr };
    focus(win);
    return { pid: child.pid, win, view, close };
  } catch (error) {
    await close();
    throw error;
  }
}

async function floor(target, page, env) {
  log(`== ${target}`);
  const { pid, win, view, close } = await openFloor(page, env);
  try {
    results.samples[`${target} | PSS (MiB)`] = [pss(pid)];
    if (page === 'echo') {
      results.samples[`${target} | idle 2 s (caret blink off)`] = [
        xpixels(win.id, ['idle', '2000'], ['--timeout=30000']),
      ];
      keystrokes(target, win, ECHO_STEPS, [], smoke ? runs : runs * 4);
    } else {
      const box = { left: 24, top: 100, width: 600, height: 500 };
      await pause(1000);
      // The page scrolls its list back to the top on Home.
      const reset = async () => setupKeys(win, ['Home']);
      await scrolling(target, win, view, box, 37, reset, null);
    }
  } finally {
    await close();
  }
}

/** CPU time in ns that the threads of `pids` have run (the scheduler's count). */
function runtimeNs(pids) {
  let total = 0;
  for (const pid of pids)
    try {
      for (const task of readdirSync(`/proc/${pid}/task`))
        total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // gone meanwhile
    }
  return total;
}

// --- keystrokes that change the list, beside their floor ---------------------------

/**
 * "a" and Backspace in Lexivane's English view and in the floor window's
 * filter page (a field that rewrites a 500 px list's screenful of rows on
 * every input), both windows open side by side and taken in turn every round
 * (which goes first alternates), so that a slow spell of the shared machine
 * falls on both alike; the ratio of their medians is the figure.
 * PIXELS_VARIANTS names a JSON file of {name: CSS} variants of Lexivane's
 * page, each taken in the same rounds with its CSS injected (and removed
 * after); PIXELS_PAGE_IN_FLOOR=1 the program's page build in the floor
 * window (no shell, no automation), and PIXELS_PAGES="name=DIR;..." other
 * page builds there (two at most), taken in the same rounds too. PIXELS_ROUNDS sets the rounds (default 4 times the runs).
 */
async function besideFilterFloor(target) {
  log(`== ${target}`);
  const rounds = Number(process.env.PIXELS_ROUNDS ?? runs * 4);
  const xServer = process.env.PIXELS_XVFB_PID ? [Number(process.env.PIXELS_XVFB_PID)] : [];
  const variants = process.env.PIXELS_VARIANTS
    ? JSON.parse(readFileSync(process.env.PIXELS_VARIANTS, 'utf8'))
    : {};
  const open = [];
  try {
    const floorWin = await openFloor('filter', {});
    open.push(floorWin);
    await place(floorWin.win, 1200, 0);
    const app = await openLexivane(cfg.app, {});
    open.push(app);
    await place(app.win, 0, 0);
    const takers = [
      { name: target, win: floorWin.win, pid: floorWin.pid, before: async () => {} },
      {
        name: 'lexivane beside the filter floor',
        win: app.win,
        pid: app.session.pid,
        before: app.focusField,
      },
    ];
    for (const [name, css] of Object.entries(variants))
      takers.push({
        name: `lexivane beside the filter floor, ${name}`,
        win: app.win,
        pid: app.session.pid,
        before: () =>
          app.session.exec((text) => {
            const style = document.createElement('style');
            style.id = 'pixels-variant';
            style.textContent = text;
            document.head.append(style);
            document.querySelector('input').focus();
          }, css),
        after: () => app.session.exec(() => document.getElementById('pixels-variant')?.remove()),
      });
    // Page builds in the floor window, in the screen's free quarters.
    const pages = (process.env.PIXELS_PAGES ?? '').split(';').filter(Boolean);
    if (process.env.PIXELS_PAGE_IN_FLOOR === '1') pages.unshift(`page build=${cfg.page}`);
    const slots = [
      [1200, 1150],
      [0, 1150],
    ];
    if (pages.length > slots.length) throw new Error(`room for ${slots.length} page builds`);
    for (const [i, spec] of pages.entries()) {
      const [name, dir] = spec.split('=');
      const f = await openFloor(dir, {}, [`--marks=${join(here, 'focus_field.js')}`]);
      open.push(f);
      await place(f.win, ...slots[i]);
      takers.push({
        name: `${name} in the floor window`,
        win: f.win,
        pid: f.pid,
        before: async () => {},
      });
    }
    // PIXELS_PERF=DIR samples each window's processes with perf over the
    // rounds, one file each (a variant shares its program's), to see where
    // their time goes.
    if (process.env.PIXELS_PERF)
      for (const t of takers.filter((t, i) => takers.findIndex((u) => u.pid === t.pid) === i)) {
        const file = join(process.env.PIXELS_PERF, `${t.name.replace(/[^a-z0-9]+/gi, '_')}.data`);
        const perf = spawn(
          'perf',
          ['record', '-F', '2999', '-o', file, '-p', processTree(t.pid).join(',')],
          {
            stdio: 'ignore',
          },
        );
        open.push({
          close: () => new Promise((done) => (perf.once('exit', done), perf.kill('SIGINT'))),
        });
      }
    for (let round = 0; round < rounds; round++) {
      const order = round % 2 === 0 ? takers : [...takers].reverse();
      for (const t of order) {
        focus(t.win);
        await t.before();
        // A variant's style repaints the page before its first step.
        await sleep(300);
        // The CPU time of the target's processes and of the X server over
        // the step (every other window is still meanwhile): the work a
        // keystroke costs, which a busy machine stretches less than the wall
        // clock.
        const pids = [...processTree(t.pid), ...xServer];
        for (const [name, setup, key] of ECHO_STEPS) {
          setupKeys(t.win, setup);
          const before = runtimeNs(pids);
          const sample = xpixels(t.win.id, ['key', key]);
          record(t.name, `key ${name}`, {
            ...sample,
            round,
            cpu: (runtimeNs(pids) - before) / 1e6,
          });
        }
        await t.after?.();
      }
    }
  } finally {
    for (const o of open.reverse()) await o.close();
  }
}

// --- Chromium -------------------------------------------------------------------

// Serves the page build on loopback with a script that posts the page's geometry back.
function pageServer(root) {
  let geometry = null;
  const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.json': 'application/json',
    '.woff2': 'font/woff2',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
  };
  const report = `<script>setInterval(() => {
    const ul = document.querySelector('ul.overflow-y-auto');
    const r = ul && ul.getBoundingClientRect();
    const li = ul && ul.querySelector('li');
    const field = document.querySelector('input').getBoundingClientRect();
    fetch('/__geometry', { method: 'POST', body: JSON.stringify({
      innerHeight, dpr: devicePixelRatio, count: li ? li.getAttribute('aria-setsize') : null,
      box: r && { left: r.left, top: r.top, width: r.width, height: r.height },
      row: li && li.getBoundingClientRect().height,
      field: { x: field.left + field.width / 2, y: field.top + field.height / 2 },
      focused: document.activeElement && document.activeElement.tagName }) });
  }, 500);</script>`;
  const server = createServer((req, res) => {
    if (req.method === 'POST') {
      let body = '';
      req.on('data', (c) => (body += c));
      req.on('end', () => {
        geometry = JSON.parse(body);
        res.writeHead(204).end();
      });
      return;
    }
    let path = join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    for (const p of [path, path + '.html', join(path, 'index.html'), join(root, 'index.html')])
      if (existsSync(p) && statSync(p).isFile()) {
        path = p;
        break;
      }
    let body = readFileSync(path);
    if (extname(path) === '.html') body = body.toString().replace('</head>', report + '</head>');
    res.writeHead(200, { 'content-type': types[extname(path)] ?? 'application/octet-stream' });
    res.end(body);
  });
  return new Promise((ok) =>
    server.listen(0, '127.0.0.1', () =>
      ok({ server, port: server.address().port, geometry: () => geometry }),
    ),
  );
}

async function chromium(target) {
  log(`== ${target}`);
  const served = await pageServer(cfg.page);
  const profile = mkdtempSync(join(tmpdir(), 'lexivane-pixels-chromium-'));
  const child = spawn(
    'chromium',
    [
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--window-size=1000,900',
      `--user-data-dir=${profile}`,
      `--app=http://127.0.0.1:${served.port}/`,
    ],
    { stdio: 'ignore', detached: true },
  );
  try {
    const g = await waitUntil(
      "Chromium's full list",
      () => {
        const g = served.geometry();
        return g && g.box && Number(g.count) > 1000 ? g : null;
      },
      60000,
    );
    const win = await windowOf(child.pid, 'chromium');
    const view = { innerHeight: g.innerHeight, dpr: g.dpr };
    focus(win);
    // Click into the field to give it the focus.
    const [fx, fy] = pagePoint(win, view, g.field.x, g.field.y);
    xdotool('mousemove', '--window', win.id, String(fx), String(fy), 'click', '1');
    await sleep(500);
    results.samples[`${target} | idle 2 s (caret blink off)`] = [
      xpixels(win.id, ['idle', '2000'], ['--timeout=30000']),
    ];
    keystrokes(target, win, STEPS.english);
    setupKeys(win, ['ctrl+a', 'BackSpace']);
    await pause(1000);
    // Ctrl+Home in the field goes to the first item, at the list's top.
    const reset = async () => setupKeys(win, ['ctrl+Home']);
    await scrolling(target, win, view, g.box, g.row, reset, reset);
  } finally {
    try {
      process.kill(-child.pid, 'SIGTERM');
    } catch {
      // gone
    }
    await sleep(1000);
    served.server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// --- the run ----------------------------------------------------------------------

const targets = {
  'floor echo': () => floor('floor echo', 'echo', {}),
  'floor list': () => floor('floor list', 'list', {}),
  'floor echo, composited': () =>
    floor('floor echo, composited', 'echo', { WEBKIT_FLOOR_MODE: 'default' }),
  'floor list, composited': () =>
    floor('floor list, composited', 'list', { WEBKIT_FLOOR_MODE: 'default' }),
  'floor echo, GDK_SCALE=2': () => floor('floor echo, GDK_SCALE=2', 'echo', { GDK_SCALE: '2' }),
  'floor filter': () => besideFilterFloor('floor filter'),
  lexivane: () => lexivane('lexivane', cfg.app, {}, ['english', 'scroll', 'karen']),
  'lexivane, composited': () =>
    lexivane('lexivane, composited', cfg.app, { LEXIVANE_COMPOSITED: '1' }, ['english', 'scroll']),
  'lexivane x10': () => lexivane('lexivane x10', cfg.app10, {}, ['english', 'scroll', 'karen']),
  'lexivane, GDK_SCALE=2': () =>
    lexivane('lexivane, GDK_SCALE=2', cfg.app, { GDK_SCALE: '2' }, ['english', 'scroll']),
  chromium: () => chromium('chromium'),
};
const only = process.env.PIXELS_ONLY?.split(';');
for (const [name, run] of Object.entries(targets)) {
  if (only && !only.includes(name)) continue;
  if (name === 'lexivane x10' && !cfg.app10) continue;
  // The filter floor's run also measures Lexivane beside it.
  const owners = name === 'floor filter' ? [name, 'lexivane beside the filter floor'] : [name];
  for (const key of Object.keys(results.samples))
    if (owners.some((o) => key.startsWith(`${o} | `) || key.startsWith(`${o}, `)))
      delete results.samples[key];
  if (merge) (results.machine.merged ??= []).push({ target: name, load: loadAverage() });
  try {
    await run();
  } catch (error) {
    log(`${name}: ${error.stack ?? error}`);
    results.samples[`${name} | failed`] = [{ error: String(error.message ?? error) }];
  }
}
if (!merge) results.machine.loadAfter = loadAverage();
writeFileSync(cfg.results, JSON.stringify(results, null, 1));
log(`samples: ${cfg.results}`);
const failed = Object.keys(results.samples).filter((key) => key.endsWith(' | failed'));
if (smoke && failed.length > 0) {
  log(`failed: ${failed.map((key) => key.slice(0, -' | failed'.length)).join(', ')}`);
  process.exitCode = 1;
}
