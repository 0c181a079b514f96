// The on-screen Karen keys of the Karen search field in the fixture program
// (tests/e2e/fixture-data): keys built from the fixture's headwords, words
// spelt by clicks filtering and selecting exactly as typed ones, selections
// replaced, the keyboard path with Escape, Escape in the field, room made
// for the panel, the field in sight while a narrow window scrolls to the
// keys, the markup while it is closed, and both colour schemes (with
// screenshots).
import { test, describe, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession, xdotool } from './harness.mjs';

const TAB = '\uE004';
const ESCAPE = '\uE00C';

const listed = (session) => session.texts('ul > li');
const card = (session) =>
  session.exec(() => {
    const box = document.querySelector('[role="article"]');
    return (
      box && {
        heading: box.querySelector('h2').textContent,
        gloss: box.querySelector('[data-field="english"]').textContent,
      }
    );
  });
const field = (session) =>
  session.exec(() => {
    const input = document.querySelector('input');
    return {
      value: input.value,
      caret: [input.selectionStart, input.selectionEnd],
      focused: document.activeElement === input,
    };
  });
const panelOpen = (session) =>
  session.exec(() => [
    document.querySelector('.karen-keys-toggle').getAttribute('aria-expanded'),
    document.querySelector('#karen-keys') !== null,
  ]);

async function karenView(driver) {
  const session = await newSession(driver, FIXTURE_APP);
  await (await session.waitFind('button[role=switch]')).click();
  await session.waitFind('ul > li');
  return session;
}

async function openPanel(session) {
  await (await session.find('button.karen-keys-toggle')).click();
  await session.eventually(() => panelOpen(session), ['true', true]);
}

/** Clicks the keys whose labels (as shown, combining signs on U+25CC) are given. */
async function clickKeys(session, labels) {
  for (const label of labels) {
    const index = await session.exec(
      (text) =>
        Array.from(document.querySelectorAll('#karen-keys button')).findIndex(
          (b) => b.textContent === text,
        ),
      label,
    );
    assert.ok(index >= 0, `a key labelled ${label}`);
    await (await session.findAll('#karen-keys button'))[index].click();
  }
}

describe('Karen keys', () => {
  let driver, session;
  before(async () => {
    driver = await startDriver();
  });
  after(async () => {
    await driver.stop();
  });
  beforeEach(async () => {
    session = await karenView(driver);
  });
  afterEach(async () => {
    await session.close();
  });

  test("the keys are the fixture's letters, then its signs on dotted circles, with their Unicode names", async () => {
    await openPanel(session);
    const rows = await session.exec(() =>
      Array.from(document.querySelectorAll('#karen-keys .karen-keys-row'), (row) =>
        Array.from(row.querySelectorAll('button'), (b) => b.textContent),
      ),
    );
    assert.deepEqual(rows, [
      ['က', 'ခ', 'ဆ', 'ဒ', 'ည', 'ပ', 'တ', 'လ', 'စ', 'ထ', 'ဘ', 'မ', 'အ'],
      ['◌ါ', '◌ိ', '◌ီ', '◌ူ', '◌ဲ', '◌ံ', '◌့', '◌း', '◌်', '◌ျ', '◌ွ', '◌ၢ', '◌ၣ', '◌ၤ'],
      ['⌫', 'Space', 'Sgaw Karen layout'],
    ]);
    // Each key is named once (no title repeating its name), and only the
    // visible character is marked as Karen.
    assert.deepEqual(
      await session.exec(() => [
        document.querySelectorAll('#karen-keys [title], #karen-keys [lang]:not(span)').length,
        document.querySelector('#karen-keys .karen-key').innerHTML,
      ]),
      [0, '<span lang="ksw">က</span>'],
    );
    const names = await session.exec(() =>
      ['က', '◌ၢ', '⌫'].map((text) =>
        Array.from(document.querySelectorAll('#karen-keys button'))
          .find((b) => b.textContent === text)
          .getAttribute('aria-label'),
      ),
    );
    assert.deepEqual(names, ['Myanmar letter ka', 'Myanmar vowel sign Sgaw Karen eu', 'Backspace']);
  });

  test('a word spelt with the keys lists and selects as the typed word does; Backspace and Space edit', async () => {
    const word = 'ကစၢၢ်';
    const input = await session.setQuery(word);
    const typedList = await session.eventually(
      () => listed(session),
      ['ကစၢၢ်', 'ကစၢၢ်ကဆူး', 'ကစၢၢ်ဒ့စ့ၤ', 'ကစၢၢ်ပျိၢ်ခိၣ်', 'ကစၢၢ်မ့ၣ်အူ'],
    );
    await input.type(Key.ENTER);
    const typedCard = await session.eventually(() => card(session), {
      heading: 'ကစၢၢ် ⎘ ',
      gloss: 'a mountain; a very high hill ⎘ ',
    });
    await (await session.find('div.relative > button')).click(); // the clear button
    await session.eventually(() => card(session), null);

    await openPanel(session);
    await input.click();
    await clickKeys(session, ['က', 'စ', '◌ၢ', '◌ၢ', '◌်']);
    assert.deepEqual(await field(session), { value: word, caret: [5, 5], focused: true });
    await session.eventually(() => listed(session), typedList);
    await session.keys([Key.ENTER]);
    await session.eventually(() => card(session), typedCard);

    await clickKeys(session, ['⌫']);
    assert.deepEqual(await field(session), { value: 'ကစၢၢ', caret: [4, 4], focused: true });
    await session.setQuery('ဒံး');
    await clickKeys(session, ['Space']);
    assert.deepEqual(await field(session), { value: 'ဒံး ', caret: [4, 4], focused: true });
    await session.eventually(() => listed(session), ['ကွဲၤလ့လိၤအဒံး ', 'ဆါဒံး ထီ', 'ညါဒံး ', 'ဒံး ', 'ဒံး ']);
  });

  test('a key replaces the selected text and leaves the caret after it', async () => {
    await openPanel(session);
    await session.setQuery('ကခၢၢ်');
    await session.exec(() => document.querySelector('input').setSelectionRange(1, 2));
    await clickKeys(session, ['စ']);
    assert.deepEqual(await field(session), { value: 'ကစၢၢ်', caret: [2, 2], focused: true });
    await session.eventually(() => listed(session).then((items) => items.length), 5);

    await session.exec(() => document.querySelector('input').select());
    await clickKeys(session, ['ခ', '◌ဲ']);
    assert.deepEqual(await field(session), { value: 'ခဲ', caret: [2, 2], focused: true });
    await session.eventually(() => listed(session), ['ခဲ']);
  });

  test('from the keyboard: Tab to the toggle and the keys, press them, Escape closes and refocuses', async () => {
    const input = await session.find('input');
    await input.click();
    await session.keys([TAB]);
    assert.equal(
      await session.exec(() => document.activeElement.getAttribute('aria-label')),
      'Karen keys',
    );
    await session.keys([Key.ENTER]);
    await session.eventually(() => panelOpen(session), ['true', true]);
    await session.keys([TAB, Key.SPACE, TAB, Key.ENTER]);
    // The focus stays on the key pressed, so the next key is a Tab away.
    assert.equal(await session.exec(() => document.activeElement.textContent), 'ခ');
    assert.equal((await field(session)).value, 'ကခ');
    await session.eventually(() => listed(session), []);
    await session.keys([ESCAPE]);
    await session.eventually(() => panelOpen(session), ['false', false]);
    assert.equal((await field(session)).focused, true);
    // Typing goes on in the field.
    await session.keys([Key.BACKSPACE]);
    assert.equal((await field(session)).value, 'က');
  });

  test('Escape in the field clears the query first, then closes the panel', async () => {
    await openPanel(session);
    await (await session.find('input')).click();
    await clickKeys(session, ['က']);
    await session.keys([ESCAPE]);
    assert.deepEqual(await field(session), { value: '', caret: [0, 0], focused: true });
    assert.deepEqual(await panelOpen(session), ['true', true]);
    await session.keys([ESCAPE]);
    await session.eventually(() => panelOpen(session), ['false', false]);
    assert.equal((await field(session)).focused, true);
  });

  test('the open panel pushes the list down instead of covering it, and is closed again after a switch', async () => {
    await openPanel(session);
    const layout = await session.exec(() => {
      const panel = document.querySelector('#karen-keys').getBoundingClientRect();
      const field = document.querySelector('input').getBoundingClientRect();
      const list = document.querySelector('ul').getBoundingClientRect();
      const first = document.querySelector('ul > li').getBoundingClientRect();
      const hit = document.elementFromPoint(first.left + 5, first.top + first.height / 2);
      return {
        belowField: panel.top >= field.bottom,
        aboveList: panel.bottom <= list.top,
        firstRowShown: hit?.tagName,
      };
    });
    assert.deepEqual(layout, { belowField: true, aboveList: true, firstRowShown: 'LI' });

    const toggle = await session.find('button[role=switch]');
    await toggle.click();
    await session.waitFor(
      'the English view',
      () => document.querySelector('.karen-keys-toggle') === null,
    );
    await toggle.click();
    await session.waitFind('.karen-keys-toggle');
    assert.deepEqual(await panelOpen(session), ['false', false]);
  });

  test("while closed, the card's markup is the view's own plus the toggle after the field", async () => {
    await openPanel(session);
    await (await session.find('button.karen-keys-toggle')).click();
    await session.eventually(() => panelOpen(session), ['false', false]);
    const column = await session.exec(() => {
      const copy = document.querySelector('div.w-2\\/4').cloneNode(true);
      const toggle = copy.querySelector('div.relative > input + button');
      const added = toggle && [
        toggle.className,
        toggle.getAttribute('aria-label'),
        toggle.getAttribute('aria-expanded'),
      ];
      toggle?.remove();
      copy.querySelector('ul').replaceChildren();
      // The lookup hints' live region (empty here) has tests of its own.
      copy.querySelector('[aria-live]')?.remove();
      // The list's accessibility and placement attributes come with the list,
      // not the panel: compare the specified markup without them.
      for (const element of [copy, ...copy.querySelectorAll('*')]) {
        for (const name of element.getAttributeNames()) {
          if (/^(role|id|style|aria-.*|data-.*)$/.test(name)) element.removeAttribute(name);
        }
      }
      return { added, rest: copy.outerHTML };
    });
    assert.deepEqual(column, {
      added: ['karen-keys-toggle', 'Karen keys', 'false'],
      rest:
        '<div class="w-2/4 p-4 h-full"><div class="relative mb-4">' +
        '<input type="text" placeholder="ကွၢ်ချု..." class="p-4 border border-gray-300 rounded-full w-full shadow-sm focus:outline-none focus:ring-2 focus:ring-blue-500">' +
        '</div><div class="rounded-2xl"><ul class="bg-white border border-gray-300 rounded shadow-md max-h-[500px] overflow-y-auto"></ul></div></div>',
    });
  });

  test('in a narrow window the field stays in sight while the page scrolls to the keys, and a clicked key stays under the pointer', async () => {
    await session.cmd('POST', '/window/rect', { width: 400, height: 600 });
    await openPanel(session);
    await session.exec(() => document.querySelector('input').focus());
    const view = () =>
      session.exec(() => {
        const input = document.querySelector('input');
        const r = input.getBoundingClientRect();
        return {
          scroll: [scrollX, scrollY],
          // Its text's start is what the page shows there.
          fieldShown:
            r.top >= 0 &&
            r.bottom <= innerHeight &&
            document.elementFromPoint(r.left + 12, r.top + r.height / 2) === input,
          value: input.value,
        };
      });
    // The wheel, over the panel, down to the keys at its foot.
    const panel = await session.exec(() => {
      const r = document.querySelector('#karen-keys').getBoundingClientRect();
      return [r.left + 10, Math.min(r.bottom, innerHeight) - 10];
    });
    await session.pointerTo(...panel);
    xdotool('click', '--repeat', '8', '--delay', '20', '5');
    await session.waitFor('the page to scroll', () => scrollY > 300);
    // The wheel's scrolling eases out: wait until it has stopped.
    await session.waitFor(
      'the scrolling to end',
      () =>
        new Promise((done) => {
          const from = scrollY;
          setTimeout(() => done(scrollY === from), 300);
        }),
    );
    const scrolled = await view();
    assert.equal(scrolled.fieldShown, true, `the field out of sight at ${scrolled.scroll}`);

    // A letter's key in sight below the field, pressed with the pointer twice.
    const key = await session.exec(() => {
      const below = document.querySelector('input').getBoundingClientRect().bottom;
      const b = Array.from(document.querySelectorAll('#karen-keys button.karen-key')).findLast(
        (k) => {
          const r = k.getBoundingClientRect();
          return [...k.textContent].length === 1 && r.top > below + 20 && r.bottom < innerHeight;
        },
      );
      const r = b.getBoundingClientRect();
      return { text: b.textContent, at: [r.left + r.width / 2, r.top + r.height / 2] };
    });
    await session.pointerTo(...key.at);
    xdotool('click', '1');
    await session.eventually(() => view(), { ...scrolled, value: key.text });
    xdotool('click', '1');
    await session.eventually(() => view(), { ...scrolled, value: key.text + key.text });
  });

  test('screenshot of the open panel with a spelt word', async () => {
    await openPanel(session);
    await (await session.find('input')).click();
    await clickKeys(session, ['က', 'စ', '◌ၢ', '◌ၢ', '◌်']);
    await session.eventually(() => listed(session).then((items) => items.length), 5);
    await session.screenshot('karen-keys');
  });
});

describe('Karen keys in the dark scheme', () => {
  let driver, session;
  before(async () => {
    driver = await startDriver({ GTK_THEME: 'Adwaita:dark' });
    session = await karenView(driver);
  });
  after(async () => {
    await session?.close();
    await driver.stop();
  });

  test('the panel and its keys stay dark on white like the field, the toggle dark on the white field', async () => {
    assert.equal(
      await session.exec(() => matchMedia('(prefers-color-scheme: dark)').matches),
      true,
    );
    const colours = () =>
      session.exec(() =>
        ['button.karen-keys-toggle', '#karen-keys', '#karen-keys button'].map((sel) => {
          const e = document.querySelector(sel);
          return e && `${getComputedStyle(e).color} on ${getComputedStyle(e).backgroundColor}`;
        }),
      );
    assert.deepEqual(await colours(), ['rgb(55, 65, 81) on rgba(0, 0, 0, 0)', null, null]);
    await openPanel(session);
    await (await session.find('input')).click();
    await session.exec(() => document.activeElement.blur());
    assert.deepEqual(await colours(), [
      'rgb(255, 255, 255) on rgb(37, 99, 235)',
      'rgb(23, 23, 23) on rgb(255, 255, 255)',
      'rgb(23, 23, 23) on rgb(255, 255, 255)',
    ]);
    await session.screenshot('karen-keys-dark');
  });
});
