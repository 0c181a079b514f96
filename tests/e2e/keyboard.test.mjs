// Keyboard and screen-reader use of both lookup views in the fixture program:
// the arrow, page and Ctrl+Home/End keys walk the list from the search field
// with the card following, Enter, Escape and typing after a walk, and the
// roles, states and names the page exposes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession } from './harness.mjs';

// The fixture's English keys in list order, and the Karen records' text.
const ENGLISH = [
  '(a name) to conjure with',
  'a',
  'a bone to pick',
  'aback',
  'abandon / abandonment',
  'abase',
  'abbot',
  'abyss',
  'acceptable',
  'alight',
  'blight',
  'cast light on',
  'delight',
  'demigod',
  'dishonour',
  'god',
  'honor / honour',
  '\u1037honour',
  'light',
  'lighten',
  'lighter',
  'march',
  'non --',
  'time-honoured',
  'to keep tab on',
  'unenlightened',
  'vulnerable',
  'wabble / wobble',
  'water table',
  'x',
  'x-ray',
  "x'mas",
  'xantheine',
  'xchromosome',
  'zoo',
  '\u103estain',
  '\u103estare',
];
const KAREN_FIRST = ['က', 'ကစၢၢ်', 'ကစၢၢ်ကဆူး'];
const KAREN_COUNT = 19;

let driver, session;
before(async () => {
  driver = await startDriver();
  session = await newSession(driver, FIXTURE_APP);
});
after(async () => {
  await session?.close();
  await driver.stop();
});

// What the keyboard walk shows: the active item (place and text, if any), the
// field's pointer to it, the card's heading, where the focus is, and whether
// the active item lies wholly inside the list box's borders.
const state = () =>
  session.exec(() => {
    const input = document.querySelector('input');
    const active = document.querySelectorAll('ul > li[aria-selected="true"]');
    const li = active[0];
    const list = document.querySelector('ul');
    const top = list.getBoundingClientRect().top + list.clientTop;
    const r = li?.getBoundingClientRect();
    return {
      active: li
        ? [Number(li.getAttribute('aria-posinset')), li.innerText.replace(/\s+/g, ' ').trim()]
        : null,
      count: active.length,
      pointsAtIt: li
        ? input.getAttribute('aria-activedescendant') === li.id
        : !input.hasAttribute('aria-activedescendant'),
      // The heading's own text, without its copy button.
      heading:
        document
          .querySelector('div.w-2\\/3 h2')
          ?.firstChild.textContent.replace(/\s+/g, ' ')
          .trim() ?? null,
      focused: document.activeElement === input,
      inView: li ? r.top >= top - 0.5 && r.bottom <= top + list.clientHeight + 0.5 : null,
    };
  });
const walked = (place, text, heading) => ({
  active: [place, text],
  count: 1,
  pointsAtIt: true,
  heading,
  focused: true,
  inView: true,
});

test('the arrow keys walk the English list with the card following; Enter, typing and Escape', async () => {
  await session.eventually(
    () => session.exec(() => document.querySelectorAll('ul > li').length),
    ENGLISH.length,
  );
  const input = await session.find('input');
  await input.click();
  assert.deepEqual(await state(), {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: null,
    focused: true,
    inView: null,
  });

  await session.keys([Key.DOWN]);
  await session.eventually(
    state,
    walked(1, '(a name) to conjure with', '(a name) to conjure with'),
  );
  await session.keys([Key.DOWN, Key.DOWN]);
  await session.eventually(state, walked(3, 'a bone to pick', 'a bone to pick'));
  await session.keys([Key.UP]);
  await session.eventually(state, walked(2, 'a', 'a'));
  await session.keys([Key.END], [Key.CONTROL]);
  await session.eventually(state, walked(ENGLISH.length, '\u103estare', '\u103estare'));
  await session.keys([Key.HOME], [Key.CONTROL]);
  await session.eventually(
    state,
    walked(1, '(a name) to conjure with', '(a name) to conjure with'),
  );
  // Down past the bottom of the view scrolls the item wholly into it.
  await session.keys(Array(13).fill(Key.DOWN));
  await session.eventually(state, walked(14, ENGLISH[13], ENGLISH[13]));
  await session.keys([Key.HOME], [Key.CONTROL]);
  await session.eventually(
    state,
    walked(1, '(a name) to conjure with', '(a name) to conjure with'),
  );
  // Up from the first item goes back to none; the card stays.
  await session.keys([Key.UP]);
  await session.eventually(state, {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: '(a name) to conjure with',
    focused: true,
    inView: null,
  });

  // Page Down moves by a screenful: the item it reaches is in view.
  await session.keys([Key.PAGE_DOWN]);
  const paged = await state();
  assert.ok(paged.active[0] > 5, `Page Down reached place ${paged.active[0]}`);
  assert.deepEqual(
    paged,
    walked(paged.active[0], ENGLISH[paged.active[0] - 1], ENGLISH[paged.active[0] - 1]),
  );
  await session.keys([Key.PAGE_UP]);
  await session.eventually(
    state,
    walked(1, '(a name) to conjure with', '(a name) to conjure with'),
  );

  // Enter selects the active item.
  await session.keys([Key.DOWN, Key.DOWN, Key.DOWN]);
  await session.eventually(state, walked(4, 'aback', 'aback'));
  await session.keys([Key.ENTER]);
  await session.eventually(state, walked(4, 'aback', 'aback'));

  // Typing goes on in the field and drops the active item; Enter is then the
  // plain Enter: the first match.
  await session.keys(['a', 'b', 'b']);
  await session.eventually(() => session.exec(() => document.querySelector('input').value), 'abb');
  await session.eventually(state, {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: 'aback',
    focused: true,
    inView: null,
  });
  await session.keys([Key.ENTER]);
  await session.eventually(state, {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: 'abbot',
    focused: true,
    inView: null,
  });

  // Escape is the clear button: the full list back, the English card kept.
  await session.keys([Key.DOWN]);
  await session.eventually(state, walked(1, 'abbot', 'abbot'));
  await session.keys([Key.ESCAPE]);
  await session.eventually(
    () =>
      session.exec(() => [
        document.querySelector('input').value,
        document.querySelector('ul > li').getAttribute('aria-setsize'),
        !!document.querySelector('div.relative > button'),
      ]),
    ['', String(ENGLISH.length), false],
  );
  assert.deepEqual(await state(), {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: 'abbot',
    focused: true,
    inView: null,
  });

  // Without arrows, Enter still selects the first item.
  await session.keys(['l', 'i', 'g', 'h', 't', Key.ENTER]);
  await session.eventually(state, {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: 'light',
    focused: true,
    inView: null,
  });
  await session.setQuery('');
});

test('the field, the list, its items, the copy buttons and the switch carry their roles and names', async () => {
  const input = await session.find('input');
  await input.click();
  await session.keys([Key.DOWN, Key.DOWN]);
  await session.eventually(state, walked(2, 'a', 'a'));
  const roles = await session.exec(() => {
    const input = document.querySelector('input');
    const list = document.querySelector('ul');
    const items = Array.from(list.querySelectorAll('li'));
    return {
      field: [
        input.getAttribute('role'),
        input.getAttribute('aria-controls') === list.id,
        input.getAttribute('aria-expanded'),
      ],
      list: [list.getAttribute('role'), list.getAttribute('aria-label')],
      items: [
        items.every((li) => li.getAttribute('role') === 'option'),
        items.map((li) => li.getAttribute('aria-selected')).slice(0, 3),
      ],
      // The heading's Listen button, then one copy button per record block.
      copy: [
        ...new Set(
          Array.from(document.querySelectorAll('div.w-2\\/3 button'), (b) =>
            b.getAttribute('aria-label'),
          ),
        ),
      ],
      switchName: document.querySelector('button[role=switch]').getAttribute('aria-label'),
    };
  });
  assert.deepEqual(roles, {
    field: ['combobox', true, 'true'],
    list: ['listbox', 'English words'],
    items: [true, ['false', 'true', 'false']],
    copy: ['Listen to a', 'Copy Karen'],
    switchName: 'Karen to English',
  });
});

test('a clicked item is where the arrows start, with the focus kept in the field; so the clear button', async () => {
  await session.setQuery('');
  // From the field, and from elsewhere on the page (a copy button).
  await (await session.find('ul > li[aria-posinset="5"]')).click();
  await session.eventually(state, walked(5, ENGLISH[4], ENGLISH[4]));
  await session.keys([Key.DOWN]);
  await session.eventually(state, walked(6, ENGLISH[5], ENGLISH[5]));
  await session.exec(() => document.querySelector('div.w-2\\/3 button').focus());
  await (await session.find('ul > li[aria-posinset="3"]')).click();
  await session.eventually(state, walked(3, ENGLISH[2], ENGLISH[2]));
  await session.keys([Key.UP]);
  await session.eventually(state, walked(2, ENGLISH[1], ENGLISH[1]));

  // The clear button, pressed from the keyboard, goes with the query: the
  // focus returns to the field, not to the page.
  await session.keys(['a', 'b']);
  await session.exec(() => document.querySelector('div.relative > button').focus());
  await session.keys([Key.ENTER]);
  await session.eventually(
    () =>
      session.exec(() => [
        document.querySelector('input').value,
        document.activeElement === document.querySelector('input'),
      ]),
    ['', true],
  );
});

test("Enter and Escape of an input method's composition are left to it", async () => {
  const input = await session.find('input');
  await input.click();
  await session.keys(['a', 'b', 'b']);
  await session.eventually(() => session.exec(() => document.querySelector('input').value), 'abb');
  const before = await state();
  const after = await session.exec(async () => {
    const input = document.querySelector('input');
    for (const key of ['Enter', 'Escape', 'ArrowDown']) {
      // In the middle of a composition, and the key that ends one, which can
      // come with isComposing already false but keyCode 229.
      input.dispatchEvent(
        new KeyboardEvent('keydown', { key, isComposing: true, bubbles: true, cancelable: true }),
      );
      const ending = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
      Object.defineProperty(ending, 'keyCode', { value: 229 });
      input.dispatchEvent(ending);
    }
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    return input.value;
  });
  assert.equal(after, 'abb');
  assert.deepEqual(await state(), before);
  await session.setQuery('');
});

test('Page Down and Page Up move by the items in view, wrapped ones included', async () => {
  // A narrow list box wraps most keys onto two or three lines.
  await session.exec(() => {
    const style = document.createElement('style');
    style.id = 'narrow-list';
    style.textContent = 'ul[role=listbox] { width: 90px; }';
    document.head.append(style);
  });
  const input = await session.find('input');
  await input.click();
  // Where the active item lies: the last item wholly in view, and the list
  // box's scroll offset.
  const page = () =>
    session.exec(async () => {
      // After the frames that deliver resizes and finish a scroll.
      for (let i = 0; i < 3; i++) await new Promise((done) => requestAnimationFrame(done));
      const list = document.querySelector('ul');
      const top = list.getBoundingClientRect().top + list.clientTop;
      const whole = Array.from(list.querySelectorAll(':scope > li')).filter((li) => {
        const r = li.getBoundingClientRect();
        return r.top >= top - 0.5 && r.bottom <= top + list.clientHeight + 0.5;
      });
      return {
        active: Number(
          list.querySelector('li[aria-selected="true"]')?.getAttribute('aria-posinset'),
        ),
        firstInView: Number(whole[0].getAttribute('aria-posinset')),
        lastInView: Number(whole.at(-1).getAttribute('aria-posinset')),
        wrapped: whole.filter((li) => li.getBoundingClientRect().height > 45).length,
        scrollTop: list.scrollTop,
      };
    });
  const start = await page();
  assert.ok(start.wrapped >= 2, JSON.stringify(start));
  assert.ok(start.lastInView < 12, `${start.lastInView} items in view`);
  // From none, at the top: the last item wholly in view, without scrolling.
  await session.keys([Key.PAGE_DOWN]);
  await session.eventually(page, { ...start, active: start.lastInView });
  // Again: the item a screenful further, the list scrolled to show it at the
  // bottom, with the earlier active item still wholly in view at the top.
  await session.keys([Key.PAGE_DOWN]);
  const second = await page();
  assert.equal(second.active, second.lastInView);
  assert.ok(second.firstInView <= start.lastInView, JSON.stringify(second));
  assert.ok(second.active > start.lastInView + 2, JSON.stringify(second));
  // Page Up comes back by the items in view above it.
  await session.keys([Key.PAGE_UP]);
  const back = await page();
  assert.equal(back.active, back.firstInView);
  assert.ok(
    back.active >= start.lastInView - 1 && back.active < second.active,
    JSON.stringify(back),
  );
  await session.exec(() => document.getElementById('narrow-list').remove());
});

test('the arrow keys walk the Karen list with the card following; Escape clears it', async () => {
  await (await session.find('button[role=switch]')).click();
  await session.eventually(
    () => session.exec(() => document.querySelector('ul > li')?.getAttribute('aria-setsize')),
    String(KAREN_COUNT),
  );
  const input = await session.find('input');
  await input.click();
  await session.keys([Key.DOWN]);
  await session.eventually(state, walked(1, KAREN_FIRST[0], `${KAREN_FIRST[0]}`));
  await session.keys([Key.DOWN, Key.DOWN]);
  await session.eventually(state, walked(3, KAREN_FIRST[2], KAREN_FIRST[2]));
  await session.keys([Key.UP, Key.ENTER]);
  await session.eventually(state, walked(2, KAREN_FIRST[1], KAREN_FIRST[1]));
  await session.keys([Key.END], [Key.CONTROL]);
  await session.eventually(state, walked(KAREN_COUNT, 'လၢ ထီ', 'လၢ ထီ'));
  assert.deepEqual(
    await session.exec(() =>
      Array.from(document.querySelectorAll('div.w-2\\/3 button'), (b) =>
        b.getAttribute('aria-label'),
      ),
    ),
    ['Copy Karen', 'Copy English'],
  );

  // Typing drops the active item; Escape then clears the query and the card.
  await session.keys(['ပ']);
  await session.eventually(state, {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: 'လၢ ထီ',
    focused: true,
    inView: null,
  });
  await session.keys([Key.DOWN, Key.DOWN]);
  await session.eventually(state, walked(2, 'ပစိၤ', 'ပစိၤ'));
  await session.keys([Key.ESCAPE]);
  await session.eventually(state, {
    active: null,
    count: 0,
    pointsAtIt: true,
    heading: null,
    focused: true,
    inView: null,
  });
  assert.equal(await session.exec(() => document.querySelector('input').value), '');
});
