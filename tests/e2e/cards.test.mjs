// The cards' forms line, definitions and links in the real window, over
// tests/e2e/cards-data (real words, with the definitions and word forms the
// build takes from WordNet): the English card's forms and "More"; a word of a
// definition opens its card, and Alt+Left (real X keys, through GTK and its
// menu accelerators) and the mouse's back and forward buttons (the real
// pointer) go back and forward; a Karen meaning opens its Karen record's card
// and a word of a Karen gloss an English card, in either view, the switch
// untouched; the keyboard reaches the links and screen readers hear them as
// links.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  CARDS_APP,
  Key,
  newSession,
  sleep,
  startDriver,
  waitUntil,
  xdotool,
  xWindows,
} from './harness.mjs';

const heading = (session) =>
  session.exec(
    () => document.querySelector('[role="article"] h2')?.firstChild.textContent.trim() ?? null,
  );
// The links of the card's part `within`, by their text.
const links = (session, within) =>
  session.exec(
    (css) => Array.from(document.querySelectorAll(`${css} [role="link"]`), (a) => a.textContent),
    within,
  );
// An id for the first link of `within` that reads `text`, to click or focus it.
const linkId = (session, within, text) =>
  session.exec(
    (css, wanted) => {
      const found = Array.from(document.querySelectorAll(`${css} [role="link"]`)).find(
        (a) => a.textContent === wanted,
      );
      if (!found) return null;
      found.id ||= `link-${Math.random().toString(36).slice(2)}`;
      return found.id;
    },
    within,
    text,
  );
async function follow(session, within, text) {
  const id = await waitUntil(`a link "${text}" in ${within}`, () => linkId(session, within, text));
  await (await session.find(`#${id}`)).click();
}
async function choose(session, query) {
  const input = await session.setQuery(query);
  await input.type(Key.ENTER);
  await session.eventually(() => heading(session), query);
}

describe('the cards of the English view', () => {
  let driver, session, window;
  const press = (...keys) =>
    xdotool('windowfocus', '--sync', window, 'key', '--clearmodifiers', ...keys);
  before(async () => {
    driver = await startDriver();
    session = await newSession(driver, CARDS_APP);
    window = await waitUntil("the program's window", () => xWindows('^Lexivane$', session.pid)[0]);
    await session.waitFind('ul > li');
  });
  after(async () => {
    await session?.close();
    await driver.stop();
  });

  test('the forms line, and the senses of a part of speech past three behind "More"', async () => {
    await choose(session, 'go');
    await session.eventually(
      () => session.texts('[data-word-forms]'),
      ['go \u2014 went, gone, going, goes'],
    );
    const parts = () =>
      session.exec(() =>
        Array.from(document.querySelectorAll('[data-definitions] .card-part'), (part) => [
          part.querySelector('h4').textContent,
          part.querySelectorAll('li').length,
          part.querySelector('button')?.getAttribute('aria-expanded') ?? null,
        ]),
      );
    // "go" is labelled a verb: WordNet's verb senses only, thirty of them.
    await session.eventually(parts, [['verb', 3, 'false']]);
    await (await session.find('[data-definitions] button.card-more')).click();
    await session.eventually(parts, [['verb', 30, 'true']]);
    // A noun's plural, an adjective's comparative and superlative.
    await choose(session, 'child');
    await session.eventually(() => session.texts('[data-word-forms]'), ['child \u2014 children']);
    await choose(session, 'big');
    await session.eventually(
      () => session.texts('[data-word-forms]'),
      ['big \u2014 bigger, biggest'],
    );
  });

  test('a word of a definition opens its card; Alt+Left, Alt+Right and the side buttons go back and forward', async () => {
    const address = await session.url();
    await choose(session, 'go');
    await follow(session, '[data-definitions]', 'travel');
    await session.eventually(() => heading(session), 'travel');
    // A click leaves the focus in the field.
    assert.equal(await session.exec(() => document.activeElement.tagName), 'INPUT');

    // Real keys: GTK's accelerators see them first, the field keeps its text.
    press('alt+Left');
    await session.eventually(() => heading(session), 'go');
    press('alt+Right');
    await session.eventually(() => heading(session), 'travel');
    assert.equal(await session.exec(() => document.querySelector('input').value), 'go');

    // The real pointer over the card, and the mouse's side buttons.
    const [x, y] = await session.exec(() => {
      const box = document.querySelector('[role="article"] h2').getBoundingClientRect();
      return [box.left + 5, box.top + 5];
    });
    await session.pointerTo(x, y);
    xdotool('click', '8');
    await session.eventually(() => heading(session), 'go');
    xdotool('click', '9');
    await session.eventually(() => heading(session), 'travel');
    // Nowhere further: the page has not navigated.
    xdotool('click', '9');
    await sleep(300);
    assert.equal(await heading(session), 'travel');
    assert.equal(await session.url(), address);
  });

  test("a Karen meaning opens its record's card in place, whose gloss leads back to English", async () => {
    await choose(session, 'light');
    // ကပီၤ is a record, ဖှံ and the rest of the meaning are not.
    await session.eventually(() => links(session, '[data-field="meaning"]'), ['ကပီၤ']);
    await follow(session, '[data-field="meaning"]', 'ကပီၤ');
    await session.eventually(() => heading(session), 'ကပီၤ');
    assert.equal(
      await session.exec(() => document.querySelector('button[role=switch]').ariaChecked),
      'false',
    );
    // "bright; giving out light. e.g. The fire is bright": the example's words too.
    assert.deepEqual(await links(session, '[data-field="english"]'), ['light', 'fire']);
    await follow(session, '[data-field="english"]', 'fire');
    await session.eventually(() => heading(session), 'fire');
    press('alt+Left');
    await session.eventually(() => heading(session), 'ကပီၤ');
    press('alt+Left');
    await session.eventually(() => heading(session), 'light');
  });

  test('the keyboard reaches the links, Enter follows one and the focus goes to the new card; they are links to a screen reader', async () => {
    await choose(session, 'go');
    const id = await waitUntil('the link "travel"', () =>
      linkId(session, '[data-definitions]', 'travel'),
    );
    const link = await session.find(`#${id}`);
    assert.equal(await link.cmd('GET', '/computedrole'), 'link');
    // Tab from the field runs through the card's controls to the link.
    await session.exec(() => document.querySelector('input').focus());
    for (let tabs = 0; tabs < 60; tabs++) {
      if (await session.exec((wanted) => document.activeElement.id === wanted, id)) break;
      await session.keys([Key.TAB]);
    }
    assert.equal(await session.exec(() => document.activeElement.id), id);
    await session.keys([Key.ENTER]);
    await session.eventually(() => heading(session), 'travel');
    assert.equal(await session.exec(() => document.activeElement.getAttribute('role')), 'article');
    // Back from inside the card: the focus stays with the card.
    press('alt+Left');
    await session.eventually(() => heading(session), 'go');
    assert.equal(await session.exec(() => document.activeElement.getAttribute('role')), 'article');
  });
});

test("the Karen view: a gloss's word opens its English card in place, whose meaning leads back", async () => {
  const driver = await startDriver();
  const session = await newSession(driver, CARDS_APP);
  try {
    await session.waitFind('ul > li');
    await (await session.find('button[role=switch]')).click();
    await session.eventually(
      () => session.exec(() => document.querySelectorAll('ul > li').length),
      5,
    );
    // Enter on the empty query: the first record, and its gloss's English keys.
    await (await session.find('input')).type(Key.ENTER);
    await session.eventually(() => heading(session), 'ကစၢၢ်');
    await session.eventually(() => links(session, '[data-field="english"]'), ['mountain', 'hill']);
    await follow(session, '[data-field="english"]', 'hill');
    await session.eventually(() => heading(session), 'hill');
    assert.equal(
      await session.exec(() => document.querySelector('button[role=switch]').ariaChecked),
      'true',
    );
    await follow(session, '[data-field="meaning"]', 'ကစၢၢ်');
    await session.eventually(() => heading(session), 'ကစၢၢ်');
  } finally {
    await session.close();
    await driver.stop();
  }
});
