// Page marks for the performance report, injected at document start into the
// page that Lexivane, the bare WebKit window and Chromium show. Every mark is a
// wall-clock time (ms since the epoch, from performance.timeOrigin), so the
// harness can set it against the time it started the process. Marks go to the
// native side through a WebKit script message handler named "bench", or, in a
// browser, to the loopback server that serves the page (POST /__bench/mark).
//   load   the document's load event
//   first  the first animation frame whose lookup list holds a screenful
//   full   the frame from which the list stopped changing for a second
// It also offers window.__bench for the harness: one direction switch, the
// in-page time from request to parsed data, and whether parsed data files are
// still reachable once their view is gone.
(() => {
  if (window.top !== window) return;
  const SCREENFUL = 12; // items a 500px list box shows
  const SETTLED_MS = 1000;
  const now = () => performance.timeOrigin + performance.now();

  function send(name, time, extra = {}) {
    const message = JSON.stringify({ name, time, ...extra });
    const handler = window.webkit?.messageHandlers?.bench;
    if (handler) handler.postMessage(message);
    else navigator.sendBeacon('/__bench/mark', message);
  }

  // The lookup list is the list element with the most items.
  function listCount() {
    return biggestList()?.childElementCount ?? -1;
  }
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));

  // The list element with the most items, and that number.
  function biggestList() {
    let list = null;
    for (const ul of document.querySelectorAll('ul'))
      if (!list || ul.childElementCount > list.childElementCount) list = ul;
    return list;
  }

  // Resolves at the first frame whose list holds a screenful (when `settle` is
  // false), or at the frame from which its count held for SETTLED_MS; `onFirst`
  // gets the first time.
  async function watchList(onFirst, settle = true, timeoutMs = 60000) {
    const start = now();
    let first = 0;
    let count = -1;
    let since = 0;
    for (;;) {
      await frame();
      const t = now();
      const n = listCount();
      if (!first && n >= SCREENFUL) {
        first = t;
        onFirst?.(t, n);
        if (!settle) return { first, full: 0, items: n };
      }
      if (n !== count) {
        count = n;
        since = t;
      } else if (first && t - since >= SETTLED_MS) {
        return { first, full: since, items: count };
      }
      if (t - start > timeoutMs) return { first, full: 0, items: count };
    }
  }

  // Parsed data files, held weakly: the array and its first, middle and last
  // records (a view may keep the records in an index of its own and drop the
  // array). A view that drops its data lets them all go.
  const parsed = [];
  const json = Response.prototype.json;
  Response.prototype.json = async function () {
    const value = await json.call(this);
    if (value && typeof value === 'object') {
      const held = [value];
      if (Array.isArray(value) && value.length)
        held.push(value[0], value[value.length >> 1], value[value.length - 1]);
      const refs = held.filter((v) => v && typeof v === 'object').map((v) => new WeakRef(v));
      parsed.push({ url: new URL(this.url).pathname, refs });
    }
    return value;
  };

  addEventListener('load', () => {
    send('load', now());
    // The English view mounts with the start page.
    void watchList((t, n) => send('first', t, { items: n })).then((r) =>
      send('full', r.full, { items: r.items }),
    );
  });

  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  window.__bench = {
    /** Flips the direction switch and resolves once the new view shows a screenful. */
    async switchOnce() {
      const old = biggestList();
      const before = now();
      document.querySelector('[role="switch"]').click();
      // The old view's list goes first; then the new one fills.
      for (let i = 0; i < 600 && old?.isConnected && old.childElementCount >= SCREENFUL; i++)
        await frame();
      const r = await watchList(null, false, 30000);
      if (!r.first) throw new Error(`the new view shows ${r.items} items`);
      return { ms: r.first - before, items: r.items };
    },

    /** Median ms from request to parsed data of each file, over `times` loads. */
    async requestToParsed(paths, times) {
      const out = {};
      for (const path of paths) {
        const ms = [];
        for (let i = 0; i < times; i++) {
          const t0 = performance.now();
          const data = await json.call(await fetch(path, { cache: 'no-store' }));
          ms.push(performance.now() - t0);
          if (!data) throw new Error(`${path}: no data`);
        }
        out[path] = median(ms);
      }
      return out;
    },

    /**
     * Counts the parsed copies of `path` of which anything (the array or one of
     * the sampled records) is still reachable after allocation churn (which
     * makes the collector run), how many were made, and after how many rounds
     * of churn the count was taken. The copies are looked at every tenth round
     * only, up to 60 (a look keeps what it finds alive to the end of that
     * task), and the churn stops once none is left: a young collection does
     * not take what has grown old, so a few rounds can find garbage still
     * uncollected.
     */
    async reachable(path) {
      const mine = parsed.filter((p) => p.url === path);
      const alive = () => mine.filter((p) => p.refs.some((r) => r.deref() !== undefined)).length;
      let left = mine.length;
      let round = 0;
      while (round < 60 && left > 0) {
        round++;
        let junk = [];
        for (let i = 0; i < 200000; i++) junk.push({ i, s: 'x' + i });
        junk = null;
        await new Promise((resolve) => setTimeout(resolve, 50));
        if (round % 10 === 0) left = alive();
      }
      return { made: mine.length, alive: left, rounds: round };
    },
  };
})();
