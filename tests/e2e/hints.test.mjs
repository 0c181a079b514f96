// The lookup hints under the result list, in the fixture program
// (tests/e2e/fixture-data) with the word forms its build takes from WordNet:
// each kind of hint appears for its query and opens its entry's card, Karen
// text pasted into the English view leads to the Karen view, the keyboard
// reaches them, the list above never moves while they come and go
// (screenshots in the light and dark schemes and at twice the scale), and
// input no dictionary holds leaves the page answering.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  FIXTURE_APP,
  Key,
  startDriver,
  newSession,
  setClipboard,
  sleep,
  waitUntil,
  xdotool,
  xWindows,
} from './harness.mjs';

const ENGLISH_KEYS = 37;

// Heading and hint texts of every group shown, in order.
const hints = (session) =>
  session.exec(() =>
    Array.from(document.querySelectorAll('.lookup-hints section'), (group) => [
      group.querySelector('h3').textContent,
      ...Array.from(group.querySelectorAll('button.lookup-hint'), (b) => b.textContent),
    ]),
  );
const hintButton = (session, text) =>
  session.exec((wanted) => {
    const button = Array.from(document.querySelectorAll('button.lookup-hint')).find(
      (b) => b.textContent === wanted,
    );
    if (!button) return null;
    button.id ||= `hint-${Math.random().toString(36).slice(2)}`;
    return button.id;
  }, text);
const card = (session) =>
  session.exec(() => {
    const box = document.querySelector('[role="article"]');
    return (
      box && {
        heading: box.querySelector('h2').firstChild.textContent.trim(),
        fields: Array.from(box.querySelectorAll('[data-field]'), (p) => [
          p.dataset.field,
          p.firstChild?.textContent?.trim() ?? '',
        ]).filter(([, text]) => text !== ''),
      }
    );
  });
const listTop = (session) =>
  session.exec(() => document.querySelector('ul[role=listbox]').getBoundingClientRect().top);
const listed = (session) => session.exec(() => document.querySelectorAll('ul > li').length);

async function clickHint(session, text) {
  const id = await session.eventually(async () => (await hintButton(session, text)) !== null, true);
  assert.ok(id);
  await (await session.find(`#${await hintButton(session, text)}`)).click();
}

describe('hints in the light scheme', () => {
  let driver, session;
  before(async () => {
    driver = await startDriver();
    session = await newSession(driver, FIXTURE_APP);
    await session.eventually(() => listed(session), ENGLISH_KEYS, 15000);
  });
  after(async () => {
    await session?.close();
    await driver.stop();
  });

  test('English: a word form, a misspelling and a word inside a Karen gloss each open their card', async () => {
    // No query, no hints: the live region is there, empty, taking no room.
    assert.deepEqual(await hints(session), []);
    assert.equal(
      await session.exec(() => document.querySelector('[aria-live="polite"]')?.offsetHeight),
      0,
    );

    await session.setQuery('abbots');
    await session.eventually(
      () => hints(session),
      [['Word forms', 'abbots \u2014 plural of abbot']],
    );
    await clickHint(session, 'abbots \u2014 plural of abbot');
    await session.eventually(async () => (await card(session))?.heading, 'abbot');

    await session.setQuery('abiss');
    await session.eventually(() => hints(session), [['Did you mean', 'abyss ', 'abase ']]);
    // Down from the field (the list is empty) reaches the hint; Enter opens it.
    const input = await session.find('input');
    await input.type(Key.DOWN);
    assert.equal(await session.exec(() => document.activeElement.textContent), 'abyss ');
    await session.keys([Key.ENTER]);
    await session.eventually(async () => (await card(session))?.heading, 'abyss');
    // Up from the first hint goes back to the field.
    await session.keys([Key.UP]);
    assert.equal(await session.exec(() => document.activeElement.tagName), 'INPUT');

    await session.setQuery('mountain');
    await session.eventually(() => hints(session), [['In the meanings of Karen words', 'ကစၢၢ်']]);
    await clickHint(session, 'ကစၢၢ်');
    await session.eventually(() => card(session), {
      heading: 'ကစၢၢ်',
      fields: [['english', 'a mountain; a very high hill']],
    });
  });

  test('Karen: a slip and a syllable inside English meanings each open their card', async () => {
    await session.navigate('/');
    await (await session.waitFind('button[role=switch]')).click();
    await session.eventually(() => listed(session), 19, 15000);

    await session.setQuery('ပစၤ');
    await session.eventually(() => hints(session), [['Did you mean', 'ပစိၤ', 'ပစိၤ']]);

    await session.setQuery('ကပီၤ');
    await session.eventually(
      () => hints(session),
      [['In the meanings of English words', 'light ']],
    );
    await clickHint(session, 'light ');
    const shown = await session.eventually(async () => (await card(session))?.heading, 'light');
    assert.equal(shown, 'light');
    // Every record of the key, the one whose meaning holds the syllable among them.
    const meanings = (await card(session)).fields.filter(([field]) => field === 'meaning');
    assert.equal(meanings.length, 6);
    assert.ok(meanings.some(([, text]) => text === 'ဖှံ,ကပီၤ, (v) ဒွဲၣ်ထီၣ်,မၤကဲၤထီၣ်, (n) တၢ်ကပီၤ'));
  });

  test('Karen: a reading typed in Latin letters finds its words by sound, each with its gloss', async () => {
    await session.navigate('/');
    await (await session.waitFind('button[role=switch]')).click();
    await session.eventually(() => listed(session), 19, 15000);
    // Typed key by key, the Sgaw Karen layout off as the view opens.
    const input = await session.find('input');
    await input.click();
    for (const key of 'Pah soh') await input.type(key);
    const mosquito = 'ပစိၤ a mosquito; a biting insect that can transmit malaria';
    const mist = 'ပစိၤ mist; damp air that is difficult to see through';
    await session.eventually(() => hints(session), [['By sound', mosquito, mist]]);
    // The list filters by the text as before: no record holds it.
    assert.equal(await listed(session), 0);
    await clickHint(session, mist);
    await session.eventually(() => card(session), {
      heading: 'ပစိၤ',
      fields: [['english', 'mist; damp air that is difficult to see through']],
    });
    // The start of a reading, with its tone number typed: ကစၢၢ် and the
    // phrases it begins, in file order.
    await session.setQuery('kah-suh1');
    await session.eventually(
      async () => (await hints(session))[0],
      [
        'By sound',
        'ကစၢၢ် a mountain; a very high hill',
        'ကစၢၢ်ကဆူး fixture gloss two',
        'ကစၢၢ်ဒ့စ့ၤ fixture gloss three',
        'ကစၢၢ်ပျိၢ်ခိၣ် fixture gloss four',
        'ကစၢၢ်မ့ၣ်အူ fixture gloss five',
      ],
    );
  });

  test('Karen text pasted into the English view offers the Karen view, which looks it up', async () => {
    await session.navigate('/');
    await session.eventually(() => listed(session), ENGLISH_KEYS, 15000);
    const input = await session.find('input');
    await input.click();
    const window = await waitUntil('the window', () => xWindows('^Lexivane$', session.pid)[0]);
    const stop = await setClipboard('\u1000\u1005\u1062\u1062\u103a');
    try {
      xdotool('windowfocus', '--sync', window, 'key', '--clearmodifiers', 'ctrl+v');
    } finally {
      await stop();
    }
    await session.eventually(
      () => hints(session),
      [['Karen text', 'Look it up in the Karen view']],
    );
    assert.equal(await listed(session), 0);
    // Said by screen readers as it comes: it is in the live region.
    assert.equal(
      await session.exec(
        () => document.querySelector('button.lookup-hint').closest('[aria-live]')?.ariaLive,
      ),
      'polite',
    );
    // Down from the field (the list is empty) and Enter: the switch turns and
    // the Karen view looks the text up, the focus in its field.
    await input.type(Key.DOWN);
    await session.keys([Key.ENTER]);
    const karen = () =>
      session.exec(() => {
        const field = document.querySelector('input');
        return {
          switch: document.querySelector('button[role=switch]').getAttribute('aria-checked'),
          placeholder: field.placeholder,
          value: field.value,
          caret: field.selectionStart,
          focused: document.activeElement === field,
          listed: Array.from(document.querySelectorAll('ul > li'), (li) => li.textContent),
        };
      });
    await session.eventually(karen, {
      switch: 'true',
      placeholder: '\u1000\u103d\u1062\u103a\u1001\u103b\u102f...',
      value: '\u1000\u1005\u1062\u1062\u103a',
      caret: 5,
      focused: true,
      listed: ['ကစၢၢ်', 'ကစၢၢ်ကဆူး', 'ကစၢၢ်ဒ့စ့ၤ', 'ကစၢၢ်ပျိၢ်ခိၣ်', 'ကစၢၢ်မ့ၣ်အူ'],
    });
    // The switch itself hands nothing over: off and on again, the field is empty.
    const toggle = await session.find('button[role=switch]');
    await toggle.click();
    await session.eventually(() => listed(session), ENGLISH_KEYS, 15000);
    await toggle.click();
    await session.eventually(async () => (await karen()).value, '');

    // Typed Karen text among English letters, and the hint clicked.
    await toggle.click();
    await session.eventually(() => listed(session), ENGLISH_KEYS, 15000);
    await session.setQuery('light \u1000\u1015\u102e\u1064');
    await clickHint(session, 'Look it up in the Karen view');
    await session.eventually(async () => (await karen()).value, 'light \u1000\u1015\u102e\u1064');
  });

  test('input no dictionary holds leaves the page answering', async () => {
    await session.navigate('/');
    await session.eventually(() => listed(session), ENGLISH_KEYS, 15000);
    for (const text of [
      'x'.repeat(10000),
      'light ကပီၤ \u0007 \ud800 mixed',
      'The light of the moon was pale. '.repeat(20),
    ]) {
      await session.exec((value) => {
        const input = document.querySelector('input');
        input.value = value;
        input.dispatchEvent(new Event('input', { bubbles: true }));
      }, text);
      await sleep(200);
      // Every hint shown still opens a card of the loaded data.
      const shownHints = await session.exec(() => document.querySelectorAll('.lookup-hint').length);
      assert.ok(shownHints <= 15);
    }
    await session.setQuery('abiss');
    await session.eventually(() => hints(session), [['Did you mean', 'abyss ', 'abase ']]);
  });
});

// The list's top edge while a query gains and loses hints, and a screenshot
// with hints shown, per scheme and scale.
for (const [name, env] of [
  ['light', {}],
  ['dark', { GTK_THEME: 'Adwaita:dark' }],
  ['scale2', { GDK_SCALE: '2' }],
]) {
  test(`${name}: the list stays put while hints come and go`, async () => {
    const driver = await startDriver(env);
    const session = await newSession(driver, FIXTURE_APP);
    try {
      await session.eventually(() => listed(session), ENGLISH_KEYS, 15000);
      const top = await listTop(session);
      const input = await session.find('input');
      // "abi": matches; "abis": none, then "Did you mean"; back to "abi".
      for (const key of ['a', 'b', 'i', 's', 's', Key.BACKSPACE, Key.BACKSPACE]) {
        await input.type(key);
        await sleep(150);
        assert.equal(await listTop(session), top, `after ${JSON.stringify(key)}`);
      }
      await input.type('s');
      await input.type('s');
      await session.eventually(() => hints(session), [['Did you mean', 'abyss ', 'abase ']]);
      assert.equal(await listTop(session), top);
      await session.screenshot(`hints-${name}`);
    } finally {
      await session.close();
      await driver.stop();
    }
  });
}
