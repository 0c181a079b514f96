// Long result lists in the program packed with full-scale synthetic data: the
// list renders only the items near its view, yet scrolling to the end, dragging
// the scroll thumb and narrowing the query show the right keys in their places;
// and quick direction switches leave only the last view's data parsed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { LONG_APP, Key, startDriver, newSession, sleep } from './harness.mjs';

let driver, session, expected;
before(async () => {
  driver = await startDriver();
  session = await newSession(driver, LONG_APP);
  // The list's order, worked out here from the data file: the lookup keys
  // (trimmed, lower-cased) in the engine's default collation.
  expected = await session.exec(async () => {
    const records = await (await fetch('/cenglishtokaren.json')).json();
    const keys = new Set();
    for (const r of records)
      if (r.word != null && r.word.trim() !== '') keys.add(r.word.trim().toLowerCase());
    return Array.from(keys).sort(
      new Intl.Collator('en', { usage: 'sort', sensitivity: 'variant' }).compare,
    );
  });
  await session.waitFor(
    'the full list',
    (n) => document.querySelector('ul > li')?.getAttribute('aria-setsize') === String(n),
    [expected.length],
    20000,
  );
});
after(async () => {
  await session?.close();
  await driver.stop();
});

// The items that can be seen in the list box now: [position, key, set size].
const inView = () =>
  session.exec(() => {
    const list = document.querySelector('ul');
    const box = list.getBoundingClientRect();
    return Array.from(list.querySelectorAll(':scope > li'))
      .filter((li) => {
        const r = li.getBoundingClientRect();
        return r.bottom > box.top + 1 && r.top < box.bottom - 1;
      })
      .map((li) => [
        Number(li.getAttribute('aria-posinset')),
        li.innerText.trim().toLowerCase(),
        Number(li.getAttribute('aria-setsize')),
      ]);
  });
const frames = (n = 3) =>
  session.exec(
    (count) =>
      new Promise((done) => {
        const step = (left) => (left === 0 ? done() : requestAnimationFrame(() => step(left - 1)));
        step(count);
      }),
    n,
  );

/** Asserts that every item in view shows the expected key of its place, and returns the places. */
async function assertPlaces(list) {
  const shown = await inView();
  assert.ok(shown.length >= 10, `only ${shown.length} items in view`);
  for (const [position, key, size] of shown) {
    assert.equal(size, list.length);
    assert.equal(key, list[position - 1], `place ${position}`);
  }
  // Consecutive places, with no gap.
  assert.deepEqual(
    shown.map(([p]) => p),
    shown.map((_, i) => shown[0][0] + i),
  );
  return shown.map(([p]) => p);
}

test('the full English list scrolled to its end shows the last key in the last place', async () => {
  assert.ok(expected.length > 10000, `${expected.length} keys`);
  await assertPlaces(expected);
  // Scroll by steps, as a wheel does, and then to the very end.
  for (let i = 0; i < 5; i++) {
    await session.exec(() => document.querySelector('ul').scrollBy(0, 3000));
    await frames();
    await assertPlaces(expected);
  }
  for (let i = 0; i < 4; i++) {
    await session.exec(() => {
      const list = document.querySelector('ul');
      list.scrollTop = list.scrollHeight;
    });
    await frames();
  }
  const places = await assertPlaces(expected);
  assert.equal(places.at(-1), expected.length);
});

test('Ctrl+End in the field reaches the last match of the full list, in view, with its card', async () => {
  await (await session.find('input')).click();
  await session.keys([Key.END], [Key.CONTROL]);
  const last = expected.length;
  await session.eventually(
    () =>
      session.exec(() => {
        const li = document.querySelector('ul > li[aria-selected="true"]');
        const list = document.querySelector('ul');
        const top = list.getBoundingClientRect().top + list.clientTop;
        const r = li?.getBoundingClientRect();
        // Wholly inside the borders.
        return (
          li && [
            Number(li.getAttribute('aria-posinset')),
            document.querySelector('div.w-2\\/3 h2')?.textContent,
            r.top >= top - 0.5 && r.bottom <= top + list.clientHeight + 0.5,
          ]
        );
      }),
    [last, expected[last - 1], true],
  );
  await session.keys([Key.HOME], [Key.CONTROL]);
});

test('the active item stays in the document at its place wherever the list is scrolled', async () => {
  await session.exec(() => (document.querySelector('ul').scrollTop = 0));
  await frames();
  await (await session.find('input')).click();
  await session.keys([Key.HOME], [Key.CONTROL]);
  await session.keys([Key.DOWN]);
  // The item the field points at: its place, key and offset in the list, and
  // the list's whole extent.
  const pointed = () =>
    session.exec(() => {
      const list = document.querySelector('ul');
      const id = document.querySelector('input').getAttribute('aria-activedescendant');
      const li = id ? document.getElementById(id) : null;
      return (
        li && {
          place: Number(li.getAttribute('aria-posinset')),
          key: li.innerText.trim().toLowerCase(),
          offset:
            li.getBoundingClientRect().top - list.getBoundingClientRect().top + list.scrollTop,
          extent: list.scrollHeight,
        }
      );
    });
  await session.eventually(async () => (await pointed())?.place, 2);
  const first = await pointed();
  assert.equal(first.key, expected[1]);
  for (const fraction of [0.5, 1]) {
    await session.exec((f) => {
      const list = document.querySelector('ul');
      list.scrollTop = (list.scrollHeight - list.clientHeight) * f;
    }, fraction);
    await frames();
    assert.deepEqual(await pointed(), first, `scrolled to ${fraction}`);
    await assertPlaces(expected);
  }

  // Every change of the pointer names an item in the document, Ctrl+End's too.
  await session.exec(() => {
    const input = document.querySelector('input');
    window.dangling = [];
    window.pointerWatch = new MutationObserver(() => {
      const id = input.getAttribute('aria-activedescendant');
      if (id && !document.getElementById(id)) window.dangling.push(id);
    });
    window.pointerWatch.observe(input, { attributeFilter: ['aria-activedescendant'] });
  });
  for (const key of [Key.HOME, Key.END, Key.HOME]) {
    await session.keys([key], [Key.CONTROL]);
    await frames();
  }
  assert.equal((await pointed()).place, 1);
  assert.deepEqual(
    await session.exec(() => (window.pointerWatch.disconnect(), window.dangling)),
    [],
  );
});

test('dragging the scroll thumb to the middle shows the keys of that place', async () => {
  await session.exec(() => (document.querySelector('ul').scrollTop = 0));
  await frames();
  const box = await session.exec(() => {
    const r = document.querySelector('ul').getBoundingClientRect();
    return { right: r.right, top: r.top, height: r.height };
  });
  // The thumb sits at the top of the bar at the box's right edge.
  const x = Math.round(box.right - 6);
  const y = Math.round(box.top + 4);
  await session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', x, y, origin: 'viewport' },
          { type: 'pointerDown', button: 0 },
          {
            type: 'pointerMove',
            x,
            y: Math.round(y + box.height / 4),
            origin: 'viewport',
            duration: 100,
          },
          {
            type: 'pointerMove',
            x,
            y: Math.round(box.top + box.height / 2),
            origin: 'viewport',
            duration: 100,
          },
          { type: 'pointerUp', button: 0 },
        ],
      },
    ],
  });
  await frames();
  const scrolled = await session.exec(() => {
    const list = document.querySelector('ul');
    return list.scrollTop / (list.scrollHeight - list.clientHeight);
  });
  assert.ok(scrolled > 0.3 && scrolled < 0.7, `the drag scrolled to ${scrolled}`);
  const places = await assertPlaces(expected);
  const middle = places[0] / expected.length;
  assert.ok(middle > 0.3 && middle < 0.7, `place ${places[0]} of ${expected.length} in view`);
});

test('a narrowing query over the full list never shows an item of the earlier query', async () => {
  // Watch every list item the engine adds while the query narrows.
  await session.exec(() => {
    window.addedItems = [];
    window.itemWatch = new MutationObserver((records) => {
      for (const r of records)
        for (const n of r.addedNodes)
          if (n.nodeName === 'LI') window.addedItems.push(n.innerText.trim().toLowerCase());
    });
    window.itemWatch.observe(document.querySelector('ul'), { childList: true });
  });
  const input = await session.setQuery('');
  for (const q of ['a', 'ab', 'abe']) {
    await input.type(q.at(-1));
    const matching = expected.filter((k) => k.includes(q));
    await session.waitFor(
      `the list for "${q}"`,
      (n) => document.querySelector('ul > li')?.getAttribute('aria-setsize') === String(n),
      [matching.length],
    );
    await frames();
    const added = await session.exec(() => window.addedItems.splice(0));
    for (const key of added) assert.ok(key.includes(q), `"${key}" shown for the query "${q}"`);
    assert.equal(
      (await inView())[0][1],
      matching.find((k) => k === q) ?? matching.find((k) => k.startsWith(q)) ?? matching[0],
    );
  }
  await session.exec(() => window.itemWatch.disconnect());
  await session.setQuery('');
});

test("quick direction switches parse only the last view's data", async () => {
  await session.exec(() => {
    window.parses = [];
    const json = Response.prototype.json;
    Response.prototype.json = function () {
      const url = new URL(this.url).pathname;
      return json.call(this).then((data) => {
        window.parses.push(url);
        return data;
      });
    };
  });
  const switches = 9;
  await session.exec(async (n) => {
    const track = document.querySelector('button[role=switch]');
    for (let i = 0; i < n; i++) {
      track.click();
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  }, switches);
  // Nine switches from English end in the Karen view.
  await session.waitFor(
    'the Karen list',
    () => document.querySelector('ul > li')?.getAttribute('aria-setsize') > 1000,
    [],
    20000,
  );
  await sleep(1000);
  assert.deepEqual(await session.exec(() => window.parses), ['/karentoenglish.json']);
});

test("an unmounted view's records are garbage once it is gone", async () => {
  await session.exec(() => {
    window.parsed = [];
    const json = Response.prototype.json;
    Response.prototype.json = function () {
      return json.call(this).then((data) => {
        window.parsed.push(new WeakRef(data));
        return data;
      });
    };
  });
  // From the Karen view to the English one, walked and scrolled, and back.
  const flip = () => session.exec(() => document.querySelector('button[role=switch]').click());
  await flip();
  await session.waitFor(
    'the English list',
    (n) => document.querySelector('ul > li')?.getAttribute('aria-setsize') === String(n),
    [expected.length],
    20000,
  );
  await (await session.find('input')).click();
  await session.keys(['a', Key.DOWN, Key.PAGE_DOWN]);
  await session.keys([Key.END], [Key.CONTROL]);
  await frames();
  await session.exec(() => document.querySelector('ul').scrollBy(0, -5000));
  await frames();
  await flip();
  await session.waitFor(
    'the Karen list',
    () => document.querySelector('ul > li')?.getAttribute('aria-setsize') > 1000,
    [],
    20000,
  );
  // Allocation makes the engine collect; the English records must go with it.
  // A deref keeps its target alive to the end of that task, so the records are
  // looked at only every tenth round, and the collector runs in between.
  const collected = await session.exec(async () => {
    const english = window.parsed[0];
    for (let round = 1; round <= 60; round++) {
      let junk = [];
      for (let i = 0; i < 200000; i++) junk.push({ i, text: 'x' + i });
      junk = null;
      await new Promise((done) => setTimeout(done, 50));
      if (round % 10 === 0 && english.deref() === undefined) return true;
    }
    return false;
  });
  assert.equal(collected, true);
});

test('the full Karen list, its lines as tall as their Karen marks, keeps every record in its place to its end', async () => {
  // The records as their rows show them, in file order.
  const karen = await session.exec(async () =>
    (await (await fetch('/karentoenglish.json')).json()).map((r) =>
      r.karen.replace(/\s+/g, ' ').trim().toLowerCase(),
    ),
  );
  await session.waitFor(
    'the full Karen list',
    (n) => document.querySelector('ul > li')?.getAttribute('aria-setsize') === String(n),
    [karen.length],
    20000,
  );
  await session.exec(() => (document.querySelector('ul').scrollTop = 0));
  await frames();
  await assertPlaces(karen);
  for (let i = 0; i < 5; i++) {
    await session.exec(() => document.querySelector('ul').scrollBy(0, 3000));
    await frames();
    await assertPlaces(karen);
  }
  for (let i = 0; i < 4; i++) {
    await session.exec(() => {
      const list = document.querySelector('ul');
      list.scrollTop = list.scrollHeight;
    });
    await frames();
  }
  assert.equal((await assertPlaces(karen)).at(-1), karen.length);
  await (await session.find('input')).click();
  await session.keys([Key.HOME], [Key.CONTROL]);
  await session.keys([Key.END], [Key.CONTROL]);
  await session.eventually(
    () =>
      session.exec(() => {
        const li = document.querySelector('ul > li[aria-selected="true"]');
        const list = document.querySelector('ul');
        const top = list.getBoundingClientRect().top + list.clientTop;
        const r = li?.getBoundingClientRect();
        return (
          li && [
            Number(li.getAttribute('aria-posinset')),
            r.top >= top - 0.5 && r.bottom <= top + list.clientHeight + 0.5,
          ]
        );
      }),
    [karen.length, true],
  );
  await assertPlaces(karen);
});
