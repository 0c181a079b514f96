// Benchmark of the two lookup views in the real engine: drives
// lexivane_automation (packed with full-scale synthetic data) through
// WebKitWebDriver and times, inside the page with performance.now(), how long a
// view takes from mount or from an input event to its first screenful and to
// its complete list. Prints medians of several runs as a table; goals are
// checked against the frame that first shows the new list.
//
// The lists render only the items near their view, so a list "holds" its
// matches when its items report that many (`aria-setsize`). Also measured:
// memory (PSS of the program and its engine's processes) with the full English
// list and with an empty one, 20 quick direction switches, and scrolling the
// full English list by small steps and by thumb-like jumps.
//
//   node bench/views/bench.mjs <path to lexivane_automation> [runs]
//
// DISPLAY must name an X server (run.sh starts a private Xvfb). Set
// LEXIVANE_BENCH_MODE=composited to run the program with the engine's
// composited renderer (LEXIVANE_COMPOSITED=1) instead of the shipped one, and
// LEXIVANE_BENCH_SMOKE=1 for the test command's smoke run: every part once,
// with short pauses and each scroll cut short.
import { newSession, sleep, startDriver } from '../../tests/e2e/harness.mjs';
import { treePssKib } from '../process_pss.mjs';

const app = process.argv[2];
const runs = Number(process.argv[3] ?? 7);
const composited = process.env.LEXIVANE_BENCH_MODE === 'composited';
// The data's size in multiples of the dictionary's (run.sh's second argument).
const scale = Number(process.env.LEXIVANE_BENCH_SCALE ?? 1);
const smoke = process.env.LEXIVANE_BENCH_SMOKE === '1';
// How long memory is left to settle before it is read, and how long one
// scroll from top to bottom may take.
const settleMs = smoke ? 300 : 3000;
const scrollLimitMs = smoke ? 1500 : 60000;
if (!app) {
  console.error('usage: node bench/views/bench.mjs <lexivane_automation> [runs]');
  process.exit(2);
}

// Installed once in the page. `measure` runs an action and resolves with the
// times (ms after the action started) at which the lookup list first shows the
// new content and at which it holds all `expected` items: when the DOM commit
// is seen (a MutationObserver), when it is laid out (a forced layout right
// there), and when the next animation frame starts. It also keeps the longest
// gap between animation frames while the list grows.
function installProbe() {
  const list = () => document.querySelector('ul.overflow-y-auto');
  const now = () => performance.now();
  const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s[Math.floor(s.length / 2)];
  };

  async function loadJson(path) {
    const t0 = now();
    const data = await (await fetch(path)).json();
    return { data, ms: now() - t0 };
  }

  const probe = {
    english: null,
    karen: null,

    /** Times fetch + res.json() of both files, and the one-off collator sort of the English keys. */
    async reference(times) {
      const out = { english: [], karen: [], keys: [], sort: [] };
      for (let i = 0; i < times; i++) {
        const e = await loadJson('/cenglishtokaren.json');
        out.english.push(e.ms);
        const k = await loadJson('/karentoenglish.json');
        out.karen.push(k.ms);
        let t = now();
        const keys = new Set();
        for (const r of e.data)
          if (r.word != null && r.word.trim() !== '') keys.add(r.word.trim().toLowerCase());
        out.keys.push(now() - t);
        t = now();
        const order = Array.from(keys).sort(
          new Intl.Collator('en', { usage: 'sort', sensitivity: 'variant' }).compare,
        );
        out.sort.push(now() - t);
        probe.english = order;
        probe.karen = k.data.map((r) => r.karen.toLowerCase());
      }
      return {
        english: median(out.english),
        karen: median(out.karen),
        keys: median(out.keys),
        sort: median(out.sort),
        englishKeys: probe.english.length,
        karenRecords: probe.karen.length,
      };
    },

    /** Number of items the list must end with for `query` in `view` ("english" or "karen"). */
    expected(view, query) {
      const q = query.toLowerCase();
      return probe[view].filter((text) => text.includes(q)).length;
    },

    /** How many matches the list holds now (its items' set size); -1 before there is a list. */
    count() {
      const ul = list();
      if (!ul) return -1;
      const first = ul.querySelector('li');
      return first ? Number(first.getAttribute('aria-setsize')) : 0;
    },

    /** Whether items cover the whole list box (no blank rows in view). */
    covered() {
      const ul = list();
      const items = ul.querySelectorAll(':scope > li');
      if (items.length === 0) return true;
      const box = ul.getBoundingClientRect();
      const top = box.top + ul.clientTop;
      const bottom = top + ul.clientHeight;
      const first = items[0].getBoundingClientRect();
      const last = items[items.length - 1].getBoundingClientRect();
      return (
        first.top <= top + 1 &&
        (last.bottom >= bottom - 1 || ul.scrollTop + ul.clientHeight >= ul.scrollHeight - 1)
      );
    },

    /**
     * Scrolls the list from top to bottom, one move per frame: `kind` "steps"
     * moves by `step` px (a wheel), "jumps" to `step` evenly spaced places (a
     * dragged thumb), for at most `limitMs`. Resolves with the longest gap
     * between frames and the frames that showed blank rows.
     */
    scroll(kind, step, limitMs) {
      const ul = list();
      ul.scrollTop = 0;
      return new Promise((resolve) => {
        let last = 0;
        let maxGap = 0;
        let blank = 0;
        let frames = 0;
        const t0 = now();
        const frame = () => {
          const t = now();
          if (last) maxGap = Math.max(maxGap, t - last);
          last = t;
          if (frames > 0 && !probe.covered()) blank++;
          const end = ul.scrollHeight - ul.clientHeight;
          // Bounded in time: a loaded machine draws few frames a second.
          if (ul.scrollTop >= end - 1 || now() - t0 > limitMs) {
            resolve({ maxGap, blank, frames, ms: now() - t0, reached: ul.scrollTop / end });
            return;
          }
          frames++;
          if (kind === 'steps') ul.scrollTop += step;
          else ul.scrollTop = Math.round((end * frames) / step);
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      });
    },

    /** Flips the switch `n` times, each in its own task, and times the last view's first screenful. */
    async switches(n, expected) {
      const track = document.querySelector('[role="switch"]');
      for (let i = 0; i < n - 1; i++) {
        track.click();
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
      return probe.measure('mount', () => track.click(), expected);
    },

    /**
     * Runs `action` and resolves with times in ms after it. `kind` "query": the
     * action is an input event; the view re-renders in a microtask after it,
     * so a microtask queued behind that render sees the new first screenful
     * committed (firstDom) and, after a forced layout, laid out (firstLayout).
     * The first animation frame after that is the one that paints it
     * (firstFrame). `kind` "mount": the first frame whose list holds a
     * screenful (or all `expected` items if fewer). Both: the first frame whose
     * list holds all `expected` items (complete), and the longest gap between
     * two frames meanwhile (maxGap), which is how long typing stays blocked.
     * Frames are watched with requestAnimationFrame alone: an observer of the
     * list would itself cost a record per added or removed item.
     */
    measure(kind, action, expected) {
      return new Promise((resolve, reject) => {
        const r = { expected };
        let t0 = 0;
        let lastFrame = 0;
        let maxGap = 0;
        const watchdog = setTimeout(() => {
          reject(`list stuck at ${probe.count()} of ${expected} items`);
          resolve = () => {};
        }, 30000);
        const frame = () => {
          const t = now();
          if (lastFrame) maxGap = Math.max(maxGap, t - lastFrame);
          lastFrame = t;
          const n = probe.count();
          if (r.firstFrame === undefined) {
            const shown = kind === 'query' ? r.firstDom !== undefined : n === expected;
            if (shown) {
              void list().offsetHeight;
              r.firstFrame = now() - t0;
              r.firstItems = list().childElementCount;
            }
          }
          if (r.firstFrame !== undefined && n === expected) {
            void list().offsetHeight;
            r.complete = now() - t0;
            r.maxGap = maxGap;
            r.firstText = list().firstElementChild?.textContent ?? null;
            clearTimeout(watchdog);
            resolve(r);
            return;
          }
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
        t0 = now();
        action();
        if (kind === 'query')
          void Promise.resolve().then(() => {
            r.firstDom = now() - t0;
            void list().offsetHeight;
            r.firstLayout = now() - t0;
          });
      });
    },

    /** Types `text` into the lookup field as one input event (value set, then `input` dispatched). */
    type(text, expected) {
      const input = document.querySelector('input[type="text"]');
      return probe.measure(
        'query',
        () => {
          input.value = text;
          input.dispatchEvent(new Event('input', { bubbles: true }));
        },
        expected,
      );
    },

    /** Flips the direction switch, which mounts the other view. */
    toggle(expected) {
      return probe.measure(
        'mount',
        () => document.querySelector('[role="switch"]').click(),
        expected,
      );
    },
  };
  window.__lexivaneBench = probe;
  return true;
}

const median = (xs) => {
  const s = xs.filter((x) => typeof x === 'number').sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};

// Keystroke sequences, each starting and ending on the full list. The synthetic
// words are not English: "light" matches nothing there, so "train" (26 keys)
// stands in for a five-letter word with a few dozen matches; "st" and "ၢ" are
// queries with thousands of matches. The Karen words are runs of real Sgaw
// Karen syllables: "ကာ" matches nothing in them (their ာ always carries the
// asat) and "ကစ" a few words.
const steps = {
  english: ['a', 'ab', 'abc', 'train', '', 's', 'st', ''],
  karen: ['က', 'ကာ', 'ကစ', '', 'ၢ', ''],
};
// Every other run ends a view on this query typed over its full list, so that
// the other view mounts beside an empty list instead of replacing a full one.
// Letters the synthetic data never hold, so that the list empties at any scale.
const emptying = { english: '\u00e9\u00e9', karen: '\u00e9\u00e9' };

async function main() {
  const driver = await startDriver(composited ? { LEXIVANE_COMPOSITED: '1' } : {});
  let session;
  try {
    session = await newSession(driver, app);
    session.timeoutMs = 600000;
    await session.cmd('POST', '/timeouts', { script: 600000 });
    await session.exec(installProbe);
    // The English view mounts with the page: wait for its full list.
    const ref = await session.exec((n) => window.__lexivaneBench.reference(n), runs);
    await session.waitFor(
      'the full English list',
      (n) => window.__lexivaneBench.count() === n,
      [ref.englishKeys],
      30000,
    );

    const rows = new Map();
    const record = (name, r) => {
      if (!rows.has(name)) rows.set(name, []);
      rows.get(name).push(r);
    };
    const expected = {};
    for (const view of ['english', 'karen'])
      for (const q of steps[view])
        expected[view + q] = await session.exec(
          (v, q) => window.__lexivaneBench.expected(v, q),
          view,
          q,
        );
    for (const view of ['english', 'karen']) expected[view] = expected[view + ''];

    let leaving = 'full';
    for (let run = 0; run < runs; run++) {
      for (const view of ['karen', 'english']) {
        await sleep(200);
        const mounted = await session.exec((n) => window.__lexivaneBench.toggle(n), expected[view]);
        record(`${view} mount (other list ${leaving})`, mounted);
        for (const q of steps[view]) {
          await sleep(200);
          record(
            `${view} "${q}"`,
            await session.exec((q, n) => window.__lexivaneBench.type(q, n), q, expected[view + q]),
          );
        }
        leaving = run % 2 === 0 ? 'full' : 'empty';
        if (leaving === 'empty') {
          const q = emptying[view];
          await sleep(200);
          record(
            `${view} "${q}" over the full list`,
            await session.exec((q) => window.__lexivaneBench.type(q, 0), q),
          );
        }
      }
      process.stderr.write(`run ${run + 1}/${runs}\n`);
    }

    print(ref, rows);
    rows.clear();

    // Memory, same data loaded: the full English list, then an empty one.
    const memory = { full: [], empty: [] };
    for (let run = 0; run < Math.min(runs, 3); run++) {
      await session.exec((n) => window.__lexivaneBench.type('', n), expected.english);
      await sleep(settleMs);
      memory.full.push(treePssKib(session.pid));
      await session.exec((q) => window.__lexivaneBench.type(q, 0), emptying.english);
      await sleep(settleMs);
      memory.empty.push(treePssKib(session.pid));
    }
    await session.exec((n) => window.__lexivaneBench.type('', n), expected.english);

    // Scrolling the full English list, top to bottom.
    const scrolls = new Map();
    for (let run = 0; run < Math.min(runs, 2); run++) {
      for (const [name, kind, step] of [
        // A wheel notch moves about 100 px; the whole list in notches would
        // take minutes of frames, so these are quick flicks.
        ['wheel steps of 600 px', 'steps', 600],
        ['wheel steps of 2,000 px', 'steps', 2000],
        ['thumb dragged over 120 frames', 'jumps', 120],
      ]) {
        await sleep(200);
        const r = await session.exec(
          (k, s, limit) => window.__lexivaneBench.scroll(k, s, limit),
          kind,
          step,
          scrollLimitMs,
        );
        if (!scrolls.has(name)) scrolls.set(name, []);
        scrolls.get(name).push(r);
      }
    }
    await session.exec(() => (document.querySelector('ul').scrollTop = 0));

    // 20 quick switches, starting and ending in the English view.
    for (let run = 0; run < runs; run++) {
      await sleep(500);
      record(
        '20 quick switches, then English first screenful',
        await session.exec((n) => window.__lexivaneBench.switches(20, n), expected.english),
      );
    }

    print(ref, rows, false);
    const mb = (xs) => (median(xs) / 1024).toFixed(0);
    console.log(
      `\nMemory, PSS of the program and its engine's processes (median of ${memory.full.length}): full English list (${expected.english} keys) ${mb(memory.full)} MB, empty list ${mb(memory.empty)} MB, ratio ${(median(memory.full) / median(memory.empty)).toFixed(3)}.`,
    );
    console.log(
      '\nScrolling the full English list from top to bottom (median of runs): longest frame gap, frames with blank rows, frames',
    );
    for (const [name, rs] of scrolls)
      console.log(
        `  ${name.padEnd(32)} ${median(rs.map((r) => r.maxGap))
          .toFixed(1)
          .padStart(
            7,
          )} ms  ${String(median(rs.map((r) => r.blank))).padStart(4)} blank  ${String(median(rs.map((r) => r.frames))).padStart(5)} frames  reached ${(100 * median(rs.map((r) => r.reached))).toFixed(0)} %`,
      );
    console.log(
      `\nMode: ${composited ? 'composited (LEXIVANE_COMPOSITED=1)' : 'shipped (without compositing)'}.`,
    );
  } finally {
    await session?.close();
    await driver.stop();
  }
}

function print(ref, rows, header = true) {
  const f = (x) => (Number.isNaN(x) ? '-' : x.toFixed(1));
  if (!header) return table(rows, ref, f);
  console.log(
    `\nReference (median of ${runs}): fetch + res.json() English ${f(ref.english)} ms, Karen ${f(ref.karen)} ms;`,
  );
  console.log(
    `  English keys from records ${f(ref.keys)} ms, one Intl.Collator sort of ${ref.englishKeys} keys ${f(ref.sort)} ms; ${ref.karenRecords} Karen records.`,
  );
  console.log(
    `\nms after the action, median of ${runs} runs. first dom / first layout: the new first screenful committed / laid out`,
  );
  console.log(
    '(keystrokes only); first frame: the animation frame that paints it; complete: the frame with every item; max frame gap:',
  );
  console.log('the longest time between two frames until then.');
  table(rows, ref, f);
}

function table(rows, ref, f) {
  const head = [
    'step',
    'items',
    'first dom',
    'first layout',
    'first frame',
    'complete',
    'max frame gap',
    'goal (first frame)',
    'met',
  ];
  const table = [head];
  for (const [name, rs] of rows) {
    const m = (k) => median(rs.map((r) => r[k]));
    let goal;
    // A mount's first screenful: within 1.2 x fetch + res.json() of its file
    // (at ten times the size, within 1 s after it); a keystroke: one frame
    // (50 ms at ten times the size).
    const load = name.startsWith('karen') ? ref.karen : ref.english;
    if (name.includes(' mount') || name.includes('switches'))
      goal = scale >= 10 ? load + 1000 : 1.2 * load;
    else goal = scale >= 10 ? 50 : 16;
    const first = m('firstFrame');
    table.push([
      name,
      String(rs[0].expected),
      f(m('firstDom')),
      f(m('firstLayout')),
      f(first),
      f(m('complete')),
      f(m('maxGap')),
      '<= ' + f(goal),
      first <= goal ? 'yes' : 'NO',
    ]);
  }
  const widths = head.map((_, i) => Math.max(...table.map((row) => row[i].length)));
  for (const row of table)
    console.log(
      row.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join('  '),
    );
}

await main();
