// Benchmark of the two lookup views in the real engine: drives
// lexivane_automation (packed with full-scale synthetic data) through
// WebKitWebDriver and times, inside the page with performance.now(), how long a
// view takes from mount or from an input event to its first screenful and to
// its complete list. Prints medians of several runs as a table; goals are
// checked against the frame that first shows the new list.
//
//   node bench/views/bench.mjs <path to lexivane_automation> [runs]
//
// DISPLAY must name an X server (run.sh starts a private Xvfb).
import { newSession, sleep, startDriver } from "../../tests/e2e/harness.mjs";

const app = process.argv[2];
const runs = Number(process.argv[3] ?? 7);
if (!app) {
  console.error("usage: node bench/views/bench.mjs <lexivane_automation> [runs]");
  process.exit(2);
}

// Installed once in the page. `measure` runs an action and resolves with the
// times (ms after the action started) at which the lookup list first shows the
// new content and at which it holds all `expected` items: when the DOM commit
// is seen (a MutationObserver), when it is laid out (a forced layout right
// there), and when the next animation frame starts. It also keeps the longest
// gap between animation frames while the list grows.
function installProbe() {
  const FIRST_SCREEN = 12; // items a 500px list box shows
  const list = () => document.querySelector("ul.overflow-y-auto");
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
        const e = await loadJson("/cenglishtokaren.json");
        out.english.push(e.ms);
        const k = await loadJson("/karentoenglish.json");
        out.karen.push(k.ms);
        let t = now();
        const keys = new Set();
        for (const r of e.data) if (r.word != null && r.word.trim() !== "") keys.add(r.word.trim().toLowerCase());
        out.keys.push(now() - t);
        t = now();
        const order = Array.from(keys).sort(new Intl.Collator("en").compare);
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

    count() {
      const ul = list();
      return ul ? ul.childElementCount : -1;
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
            const shown = kind === "query" ? r.firstDom !== undefined : n >= Math.min(expected, FIRST_SCREEN);
            if (shown) {
              void list().offsetHeight;
              r.firstFrame = now() - t0;
              r.firstItems = n;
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
        if (kind === "query")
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
        "query",
        () => {
          input.value = text;
          input.dispatchEvent(new Event("input", { bubbles: true }));
        },
        expected,
      );
    },

    /** Flips the direction switch, which mounts the other view. */
    toggle(expected) {
      return probe.measure("mount", () => document.querySelector('[role="switch"]').click(), expected);
    },
  };
  window.__lexivaneBench = probe;
  return true;
}

const median = (xs) => {
  const s = xs.filter((x) => typeof x === "number").sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};

// Keystroke sequences, each starting and ending on the full list. The synthetic
// words are not English: "light" matches nothing there, so "train" (26 keys)
// stands in for a five-letter word with a few dozen matches; "st" and "ၢ" are
// queries with thousands of matches; "ကစ" matches nothing in the synthetic data.
const steps = {
  english: ["a", "ab", "abc", "train", "", "s", "st", ""],
  karen: ["က", "ကာ", "ကစ", "", "ၢ", ""],
};
// Every other run ends a view on this query typed over its full list, so that
// the other view mounts beside an empty list instead of replacing a full one.
const emptying = { english: "abc", karen: "ကစ" };

async function main() {
  const driver = await startDriver();
  let session;
  try {
    session = await newSession(driver, app);
    await session.cmd("POST", "/timeouts", { script: 300000 });
    await session.exec(installProbe);
    // The English view mounts with the page: wait for its full list.
    const ref = await session.exec((n) => window.__lexivaneBench.reference(n), runs);
    await session.waitFor("the full English list", (n) => window.__lexivaneBench.count() === n, [ref.englishKeys], 30000);

    const rows = new Map();
    const record = (name, r) => {
      if (!rows.has(name)) rows.set(name, []);
      rows.get(name).push(r);
    };
    const expected = {};
    for (const view of ["english", "karen"])
      for (const q of steps[view]) expected[view + q] = await session.exec((v, q) => window.__lexivaneBench.expected(v, q), view, q);
    for (const view of ["english", "karen"]) expected[view] = expected[view + ""];

    let leaving = "full";
    for (let run = 0; run < runs; run++) {
      for (const view of ["karen", "english"]) {
        await sleep(200);
        const mounted = await session.exec((n) => window.__lexivaneBench.toggle(n), expected[view]);
        record(`${view} mount (other list ${leaving})`, mounted);
        for (const q of steps[view]) {
          await sleep(200);
          record(`${view} "${q}"`, await session.exec((q, n) => window.__lexivaneBench.type(q, n), q, expected[view + q]));
        }
        leaving = run % 2 === 0 ? "full" : "empty";
        if (leaving === "empty") {
          const q = emptying[view];
          await sleep(200);
          record(`${view} "${q}" over the full list`, await session.exec((q) => window.__lexivaneBench.type(q, 0), q));
        }
      }
      process.stderr.write(`run ${run + 1}/${runs}\n`);
    }

    print(ref, rows);
  } finally {
    await session?.close();
    await driver.stop();
  }
}

function print(ref, rows) {
  const f = (x) => (Number.isNaN(x) ? "-" : x.toFixed(1));
  console.log(`\nReference (median of ${runs}): fetch + res.json() English ${f(ref.english)} ms, Karen ${f(ref.karen)} ms;`);
  console.log(
    `  English keys from records ${f(ref.keys)} ms, one Intl.Collator sort of ${ref.englishKeys} keys ${f(ref.sort)} ms; ${ref.karenRecords} Karen records.`,
  );
  console.log(`\nms after the action, median of ${runs} runs. first dom / first layout: the new first screenful committed / laid out`);
  console.log("(keystrokes only); first frame: the animation frame that paints it; complete: the frame with every item; max frame gap:");
  console.log("the longest time between two frames until then.");
  const head = ["step", "items", "first dom", "first layout", "first frame", "complete", "max frame gap", "goal (first frame)", "met"];
  const table = [head];
  for (const [name, rs] of rows) {
    const m = (k) => median(rs.map((r) => r[k]));
    let goal;
    if (name.includes(" mount")) goal = 2 * (name.startsWith("english") ? ref.english : ref.karen);
    else {
      const q = name.slice(name.indexOf('"') + 1, name.lastIndexOf('"'));
      goal = [...q].length >= 2 ? 16 : 50;
    }
    const first = m("firstFrame");
    table.push([name, String(rs[0].expected), f(m("firstDom")), f(m("firstLayout")), f(first), f(m("complete")), f(m("maxGap")), "<= " + f(goal), first <= goal ? "yes" : "NO"]);
  }
  const widths = head.map((_, i) => Math.max(...table.map((row) => row[i].length)));
  for (const row of table) console.log(row.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join("  "));
}

await main();
