// The end-to-end harness: starts WebKitWebDriver on a free loopback port, on
// an X display and an accessibility bus of its own (a private Xvfb and
// dbus-daemon, so that a test sees no other test's windows, focus or
// clipboard, and its program finds no other run's accessibility bus), opens
// WebDriver sessions on the real program (run under record_exit.sh, so that
// its process id and exit status are known and no two sessions' programs
// overlap), and offers the few W3C WebDriver commands the tests use, plus the
// X clipboard through xclip and screenshots saved under build/e2e-screenshots/.
// Everything started here is stopped by its own process id.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:net';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { isDeepStrictEqual } from 'node:util';
import assert from 'node:assert/strict';

const here = dirname(fileURLToPath(import.meta.url));
const WRAPPER = join(here, 'record_exit.sh');
const repo = resolve(here, '../..');

/** The shipped table's program and the one packed from tests/e2e/fixture-data. */
export const APP =
  process.env.LEXIVANE_E2E_APP ?? join(repo, 'build/e2e/shell/lexivane_automation');
export const FIXTURE_APP =
  process.env.LEXIVANE_E2E_FIXTURE_APP ??
  join(repo, 'build/e2e/tests/e2e/lexivane_automation_fixture');
/** The program packed with the data that `npm run import` writes from web/test/fixtures/import. */
export const IMPORTED_APP =
  process.env.LEXIVANE_E2E_IMPORTED_APP ??
  join(repo, 'build/e2e/tests/e2e/lexivane_automation_imported');
/** The same program over full-scale synthetic data (14,745 English keys, 6,342 Karen records). */
export const LONG_APP =
  process.env.LEXIVANE_E2E_LONG_APP ?? join(repo, 'build/e2e/tests/e2e/lexivane_automation_long');
/** The program packed with tests/e2e/layout-data, words typed with the Sgaw Karen layout. */
export const LAYOUT_APP =
  process.env.LEXIVANE_E2E_LAYOUT_APP ??
  join(repo, 'build/e2e/tests/e2e/lexivane_automation_layout');
export const SCREENSHOT_DIR =
  process.env.LEXIVANE_E2E_SCREENSHOTS ?? join(repo, 'build/e2e-screenshots');
export const ORIGIN = 'app://localhost';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

/** WebDriver key codes for the keys the tests press. */
export const Key = {
  ENTER: '\uE007',
  BACKSPACE: '\uE003',
  CONTROL: '\uE009',
  SPACE: ' ',
  ESCAPE: '\uE00C',
  PAGE_UP: '\uE00E',
  PAGE_DOWN: '\uE00F',
  END: '\uE010',
  HOME: '\uE011',
  UP: '\uE013',
  DOWN: '\uE015',
};

function freePort() {
  return new Promise((ok, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => ok(port));
    });
  });
}

async function waitUntil(what, probe, timeoutMs = 15000, intervalMs = 50) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
      last = value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end)
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what} (last: ${last})`);
    await sleep(intervalMs);
  }
}

// A private X server on a display number it picks itself and writes to fd 3
// (-displayfd), so that harnesses starting at once cannot pick the same one.
// It does not reset when its last client leaves (-noreset), as one session
// ends and the next starts.
function startXvfb() {
  const child = spawn(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] },
  );
  return new Promise((ok, fail) => {
    let text = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      fail(new Error('Xvfb did not start within 10 s'));
    }, 10000);
    child.once('error', (error) => {
      clearTimeout(timer);
      fail(new Error(`Xvfb: ${error.message}`));
    });
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (!text.includes('\n')) return;
      clearTimeout(timer);
      child.stdio[3].destroy();
      ok([child, `:${text.trim()}`]);
    });
  });
}

// A private accessibility bus: a dbus-daemon with the accessibility bus's own
// configuration, on a socket in a directory of its own (see scripts/xvfb.sh).
// The registry it starts finds the bus through AT_SPI_BUS_ADDRESS, as the
// program does.
async function startA11yBus() {
  const dir = mkdtempSync(join(tmpdir(), 'lexivane-a11y-'));
  const address = `unix:path=${join(dir, 'bus')}`;
  const child = spawn(
    'dbus-daemon',
    [
      '--config-file=/usr/share/defaults/at-spi2/accessibility.conf',
      `--address=${address}`,
      '--nofork',
    ],
    { stdio: 'ignore', env: { ...process.env, AT_SPI_BUS_ADDRESS: address } },
  );
  try {
    await waitUntil(
      'the accessibility bus (dbus-daemon)',
      () => existsSync(join(dir, 'bus')),
      10000,
    );
  } catch (error) {
    await stopChild(child);
    rmSync(dir, { recursive: true, force: true });
    throw error;
  }
  return {
    address,
    async stop() {
      await stopChild(child);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

function stopChild(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    const force = setTimeout(() => child.kill('SIGKILL'), 5000);
    child.once('exit', () => {
      clearTimeout(force);
      done();
    });
    child.kill('SIGTERM');
  });
}

/**
 * Starts the driver on a display and an accessibility bus of its own, and
 * points this process's DISPLAY at that display until stop(); `env` is added
 * to the driver's environment, which the program inherits. Programs run under
 * record_exit.sh, which reports their process id and exit status through
 * `state`.
 */
export async function startDriver(env = {}) {
  const [xvfb, display] = await startXvfb();
  const previousDisplay = process.env.DISPLAY;
  let a11yBus = null;
  let child = null;
  let state = null;
  // The last session's program, if a test left it running, ends before its
  // display does.
  const stop = async () => {
    await stopChild(child);
    if (state) {
      await new Session('', state).kill();
      rmSync(state, { recursive: true, force: true });
    }
    await a11yBus?.stop();
    await stopChild(xvfb);
    if (previousDisplay === undefined) delete process.env.DISPLAY;
    else process.env.DISPLAY = previousDisplay;
  };
  try {
    a11yBus = await startA11yBus();
    process.env.DISPLAY = display;
    delete process.env.WAYLAND_DISPLAY;
    const port = await freePort();
    state = mkdtempSync(join(tmpdir(), 'lexivane-e2e-'));
    // The program runs in the locale of the run (CI has C.UTF-8); a test that
    // needs another passes LANG in `env` (undefined leaves it unset).
    const driverEnv = {
      ...process.env,
      AT_SPI_BUS_ADDRESS: a11yBus.address,
      ...env,
      LEXIVANE_E2E_STATE: state,
    };
    for (const name of ['LC_ALL', 'LC_MESSAGES', 'LANGUAGE']) delete driverEnv[name];
    child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: driverEnv,
    });
    let log = '';
    child.stderr.on('data', (chunk) => (log += chunk));
    const url = `http://127.0.0.1:${port}`;
    await waitUntil('WebKitWebDriver', async () => (await fetch(`${url}/status`)).ok, 15000);
    return {
      url,
      state,
      get log() {
        return log;
      },
      stop,
    };
  } catch (error) {
    // Nothing started here outlives a start that failed.
    await stop();
    throw error;
  }
}

class WebDriverError extends Error {
  constructor(status, value) {
    super(`${value?.error ?? status}: ${value?.message ?? ''}`);
    this.error = value?.error;
  }
}

// No command takes long; a program that cannot start must not hang the run.
async function call(method, url, body, timeoutMs = 60000) {
  const response = await fetch(url, {
    method,
    signal: AbortSignal.timeout(timeoutMs),
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  }).catch((error) => {
    throw new Error(`WebDriver ${method} ${new URL(url).pathname}: ${error.message}`);
  });
  const { value } = await response.json();
  if (!response.ok) throw new WebDriverError(response.status, value);
  return value;
}

/**
 * Opens a session on `binary` (its page loaded). A start that gets no answer
 * within 30 s is ended by the program's process id and tried once more: on a
 * loaded machine WebKitWebDriver very rarely never hears from a new program.
 */
export async function newSession(driver, binary = APP, args = []) {
  for (let attempt = 1; ; attempt++) {
    for (const name of ['pid', 'status']) rmSync(join(driver.state, name), { force: true });
    writeFileSync(join(driver.state, 'binary'), binary);
    try {
      const value = await call(
        'POST',
        `${driver.url}/session`,
        {
          capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: WRAPPER, args } } },
        },
        30000,
      );
      const session = new Session(`${driver.url}/session/${value.sessionId}`, driver.state);
      session.pid = Number(readFileSync(join(driver.state, 'pid'), 'utf8'));
      return session;
    } catch (error) {
      const stuck = new Session('', driver.state);
      await stuck.kill();
      if (attempt === 2)
        throw new Error(`${error.message}\ndriver log:\n${driver.log.slice(-4000)}`);
      console.log(`session start got no answer (${error.message}); trying once more`);
    }
  }
}

export class Session {
  constructor(base, state) {
    this.base = base;
    this.state = state;
    // How long one command may take (a benchmark's page scripts take longer).
    this.timeoutMs = 60000;
  }

  cmd(method, path, body) {
    return call(method, `${this.base}${path}`, body, this.timeoutMs);
  }

  /** The program's exit status, once it has ended. */
  exitStatus(timeoutMs = 15000) {
    const file = join(this.state, 'status');
    return waitUntil(
      'the program to exit',
      () => existsSync(file) && readFileSync(file, 'utf8').trim(),
      timeoutMs,
    );
  }

  /** Ends the program by its process id, if it is still running. */
  async kill() {
    const file = join(this.state, 'pid');
    if (!existsSync(file) || existsSync(join(this.state, 'status'))) return;
    try {
      process.kill(Number(readFileSync(file, 'utf8')), 'SIGKILL');
    } catch {
      // already gone
    }
    await this.exitStatus(5000).catch(() => {});
  }

  /**
   * Ends the session: the program closes its window and exits. Waits until
   * it has, so that the next session never overlaps it. A session already
   * gone is fine.
   */
  async close() {
    await this.cmd('DELETE', '').catch(() => {});
    await this.exitStatus().catch(() => this.kill());
  }

  title() {
    return this.cmd('GET', '/title');
  }
  url() {
    return this.cmd('GET', '/url');
  }
  navigate(path) {
    return this.cmd('POST', '/url', { url: ORIGIN + path });
  }
  windowRect() {
    return this.cmd('GET', '/window/rect');
  }
  windowHandles() {
    return this.cmd('GET', '/window/handles');
  }

  /** Runs `fn` (a function, sent as source) in the page with `args`; an async function is awaited. */
  exec(fn, ...args) {
    return this.cmd('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))
          .then(done, (e) => done({ __error: String(e && e.stack || e) }));`,
      args,
    }).then((value) => {
      if (value && typeof value === 'object' && '__error' in value)
        throw new Error(`page script: ${value.__error}`);
      return value;
    });
  }

  async find(css) {
    return new Element(
      this,
      (await this.cmd('POST', '/element', { using: 'css selector', value: css }))[ELEMENT],
    );
  }
  async findAll(css) {
    const found = await this.cmd('POST', '/elements', { using: 'css selector', value: css });
    return found.map((ref) => new Element(this, ref[ELEMENT]));
  }
  /** Waits until `css` matches an element and returns it. */
  waitFind(css, timeoutMs) {
    return waitUntil(`element ${css}`, () => this.find(css), timeoutMs);
  }
  /** Waits until `fn` (run in the page) gives a truthy value and returns it. */
  waitFor(what, fn, args = [], timeoutMs) {
    return waitUntil(what, () => this.exec(fn, ...args), timeoutMs);
  }

  /**
   * Polls `probe` until its value deep-equals `expected`, then asserts on the
   * last value, so a failure shows what the page settled on.
   */
  async eventually(probe, expected, timeoutMs = 5000) {
    const end = Date.now() + timeoutMs;
    let value;
    for (;;) {
      value = await Promise.resolve()
        .then(probe)
        .catch((error) => `probe failed: ${error.message}`);
      if (isDeepStrictEqual(value, expected) || Date.now() > end) break;
      await sleep(50);
    }
    assert.deepEqual(value, expected);
    return value;
  }

  /** Replaces the search field's text by typing over all of it (Backspace for ""). */
  async setQuery(text) {
    const input = await this.find('input');
    await this.exec(() => document.querySelector('input').select());
    await input.type(text === '' ? Key.BACKSPACE : text);
    return input;
  }

  /** Text contents (as stored, spaces and line breaks kept) of every element matching `css`. */
  texts(css) {
    return this.exec(
      (sel) => Array.from(document.querySelectorAll(sel), (e) => e.textContent),
      css,
    );
  }

  /** Rendered text (what the user reads) of every element matching `css`. */
  shown(css) {
    return this.exec((sel) => Array.from(document.querySelectorAll(sel), (e) => e.innerText), css);
  }

  /** Presses and releases each key in turn on whatever has the focus; `held` are held down around them. */
  keys(keys, held = []) {
    const actions = [
      ...held.map((value) => ({ type: 'keyDown', value })),
      ...keys.flatMap((value) => [
        { type: 'keyDown', value },
        { type: 'keyUp', value },
      ]),
      ...held.map((value) => ({ type: 'keyUp', value })),
    ];
    return this.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  /**
   * Saves a PNG of the page under build/e2e-screenshots/ and prints its path.
   * Taken from the X server, after two drawn frames: WebDriver's own
   * screenshot never completes for a page shorter than the window when the
   * view renders without compositing, as the program does.
   */
  async screenshot(name) {
    const { image: png } = windowImage(this.pid, await this.drawnView(), 'png');
    mkdirSync(SCREENSHOT_DIR, { recursive: true });
    const path = join(SCREENSHOT_DIR, `${name}.png`);
    writeFileSync(path, png);
    console.log(`screenshot: ${path}`);
    return png;
  }

  /**
   * The page's pixels as the screen shows them, taken like screenshot():
   * `data` holds 3 bytes (red, green, blue) per device pixel, row by row;
   * `scale` device pixels make one CSS pixel.
   */
  async pixels() {
    const view = await this.drawnView();
    const { image, width, height } = windowImage(this.pid, view, 'rgb');
    return { width, height, scale: view.scale, data: image };
  }

  /**
   * The page's pixels once the screen has settled: two pictures in a row the
   * same, and, when `unlike` is given, not that picture. A frame the engine
   * has made may reach the display later on a loaded machine, so a picture
   * taken at once can still show the state before. With `within` (a
   * rectangle [left, top, right, bottom] in CSS pixels) only that part of the
   * picture counts, so that a change elsewhere (a caret, a scrollbar fading)
   * neither ends the wait nor holds it.
   */
  async settledPixels({ unlike = null, within = null, timeoutMs = 10000 } = {}) {
    const same = (a, b) => {
      if (!within) return Buffer.from(a.data).equals(Buffer.from(b.data));
      const [x0, y0] = within.slice(0, 2).map((v) => Math.max(0, Math.floor(v * a.scale)));
      const x1 = Math.min(a.width, Math.ceil(within[2] * a.scale));
      const y1 = Math.min(a.height, Math.ceil(within[3] * a.scale));
      for (let y = y0; y < y1; y++) {
        const [start, end] = [(y * a.width + x0) * 3, (y * a.width + x1) * 3];
        if (Buffer.compare(a.data.subarray(start, end), b.data.subarray(start, end)) !== 0)
          return false;
      }
      return true;
    };
    const deadline = Date.now() + timeoutMs;
    let before = await this.pixels();
    for (;;) {
      const now = await this.pixels();
      if (same(now, before) && (unlike === null || !same(now, unlike))) return now;
      if (Date.now() > deadline)
        throw new Error(
          `the screen did not settle${unlike ? ' on a new picture' : ''} within ${timeoutMs} ms`,
        );
      before = now;
    }
  }

  /** Saves `picture` (as pixels() gives it) as a PNG under build/e2e-screenshots/. */
  savePixels(name, picture) {
    const png = execFileSync(
      'convert',
      ['-size', `${picture.width}x${picture.height}`, '-depth', '8', 'rgb:-', 'png:-'],
      { input: Buffer.from(picture.data), timeout: 30000, maxBuffer: 64 << 20 },
    );
    mkdirSync(SCREENSHOT_DIR, { recursive: true });
    const path = join(SCREENSHOT_DIR, `${name}.png`);
    writeFileSync(path, png);
    console.log(`screenshot: ${path}`);
  }

  // The page's size once two more frames are drawn.
  drawnView() {
    return this.exec(
      () =>
        new Promise((done) =>
          requestAnimationFrame(() =>
            requestAnimationFrame(() =>
              done({ width: innerWidth, height: innerHeight, scale: devicePixelRatio }),
            ),
          ),
        ),
    );
  }

  /**
   * Moves the display's real pointer to the point (x, y) of the page, in CSS
   * pixels: the engine hovers what is there and shows its tooltips, as for a
   * person's mouse (WebDriver's pointer actions move no pointer on the display).
   */
  async pointerTo(x, y) {
    const view = await this.drawnView();
    const { id, h } = largestWindow(this.pid);
    const top = h - Math.round(view.height * view.scale);
    xdotool(
      'mousemove',
      '--window',
      id,
      String(Math.round(x * view.scale)),
      String(top + Math.round(y * view.scale)),
    );
  }
}

// The largest visible window of process `pid`: the program's main window.
function largestWindow(pid) {
  const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(pid)], {
    encoding: 'utf8',
    timeout: 10000,
  })
    .split('\n')
    .filter(Boolean);
  let best = null;
  for (const id of ids) {
    const info = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8', timeout: 10000 });
    const size = (label) => Number(new RegExp(`${label}:\\s+(\\d+)`).exec(info)[1]);
    const w = size('Width');
    const h = size('Height');
    if (!best || w * h > best.w * best.h) best = { id, w, h };
  }
  if (!best) throw new Error(`no visible window of process ${pid}`);
  return best;
}

/**
 * The page's pixels read from the X server, as PNG (`format` "png") or as
 * 8-bit RGB triples ("rgb"), with their size: the program's main window, cut
 * to the web view (the page's size in device pixels, at the bottom of the
 * window under the menu bar).
 */
function windowImage(pid, view, format) {
  const best = largestWindow(pid);
  const width = Math.min(best.w, Math.round(view.width * view.scale));
  const height = Math.min(best.h, Math.round(view.height * view.scale));
  const image = execFileSync(
    'import',
    [
      '-window',
      best.id,
      '-crop',
      `${width}x${height}+0+${best.h - height}`,
      '+repage',
      '-depth',
      '8',
      `${format}:-`,
    ],
    { timeout: 30000, maxBuffer: 64 << 20 },
  );
  return { image, width, height };
}

export class Element {
  constructor(session, id) {
    this.session = session;
    this.id = id;
  }
  cmd(method, path, body) {
    return this.session.cmd(method, `/element/${this.id}${path}`, body);
  }
  click() {
    return this.cmd('POST', '/click', {});
  }
  type(text) {
    return this.cmd('POST', '/value', { text });
  }
  clear() {
    return this.cmd('POST', '/clear', {});
  }
  text() {
    return this.cmd('GET', '/text');
  }
  attribute(name) {
    return this.cmd('GET', `/attribute/${name}`);
  }
  property(name) {
    return this.cmd('GET', `/property/${name}`);
  }
}

/** Runs xdotool with `args` and returns what it prints. */
export function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8', timeout: 10000 }).trim();
}

/** The visible X windows whose name matches `name` (a regular expression), of process `pid` if given. */
export function xWindows(name, pid) {
  const filter = pid === undefined ? [] : ['--pid', String(pid)];
  try {
    return xdotool('search', '--onlyvisible', ...filter, '--name', name)
      .split('\n')
      .filter(Boolean);
  } catch {
    // xdotool search exits 1 when it finds nothing.
    return [];
  }
}

/** The text on the X clipboard (the display's CLIPBOARD selection). */
export function readClipboard() {
  return execFileSync('xclip', ['-selection', 'clipboard', '-o'], {
    timeout: 5000,
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'pipe'],
  });
}

/**
 * Puts `text` on the X clipboard. xclip serves the selection until it is
 * stopped; the returned function stops it by its process id.
 */
export async function setClipboard(text) {
  const child = spawn('xclip', ['-selection', 'clipboard', '-i', '-quiet'], {
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  child.stdin.end(text);
  await waitUntil('xclip to own the clipboard', () => readClipboard() === text, 5000);
  return () => stopChild(child);
}

export { sleep, waitUntil };
