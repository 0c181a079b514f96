// The English card's pronunciation line in a linkedom document with a
// stand-in fetch: loaded once, when the first card is shown, and drawn from
// the packed table. (The Listen button needs the engine's speech synthesis:
// the end-to-end suite tests it in the real window.)
import { test, type TestContext } from 'node:test';
import assert from 'node:assert/strict';
import { h } from 'preact';
import { EnglishToKarenView } from '../src/views/EnglishToKarenView';
import {
  installDom,
  mount,
  pressEnter,
  settle,
  stubFetch,
  typeInto,
  type Dom,
} from './views_support';

const records = [
  'a ',
  'a bone to pick ',
  'light ',
  'ှstain ',
  'read ',
  'close [z] ',
  'read / lead ',
].map((word) => ({
  word,
  verb: '',
  meaning: '',
  const: ' ',
  source: '',
}));
const table = {
  a: 'ə',
  bone: 'boʊn',
  pick: 'pɪk',
  light: 'laɪt',
  read: ['rɛd', 'rid'],
  lead: ['lɛd', 'lid'],
  close: ['kloʊs', 'kloʊz'],
};

async function loaded(t: TestContext, pronunciations: () => Response): Promise<[Dom, string[]]> {
  const dom = installDom();
  const requested = stubFetch(async () =>
    requested.at(-1) === '/pronunciation.json'
      ? pronunciations()
      : new Response(JSON.stringify(records)),
  );
  t.after(() => mount(dom, null));
  await mount(dom, h(EnglishToKarenView, {}));
  await settle();
  return [dom, requested];
}

async function select(dom: Dom, query: string): Promise<string | null> {
  const field = dom.root.querySelector('input');
  await typeInto(dom, field, query);
  await pressEnter(dom, field);
  await settle();
  assert.equal(dom.root.querySelector('h2').textContent, query);
  const line = dom.root.querySelector('[data-pronunciation]');
  return line === null ? null : line.textContent;
}

// The files a query's hints load (the word forms, the Karen glosses) are
// another matter: left out here.
const ownFiles = (requested: string[]) =>
  requested.filter((path) => path === '/cenglishtokaren.json' || path === '/pronunciation.json');

test('the pronunciations load with the first card, once, and show for the words the table has', async (t) => {
  const [dom, requested] = await loaded(t, () => new Response(JSON.stringify(table)));
  assert.deepEqual(ownFiles(requested), ['/cenglishtokaren.json']);

  assert.equal(await select(dom, 'light'), '/laɪt/');
  const line = dom.root.querySelector('[data-pronunciation]');
  assert.equal(line.getAttribute('aria-label'), 'US pronunciation');
  assert.equal(line.previousElementSibling.tagName, 'H2');
  assert.equal(await select(dom, 'a bone to pick'), 'a /ə/ · bone /boʊn/ · pick /pɪk/');
  assert.equal(await select(dom, 'ှstain'), null);
  assert.equal(await select(dom, 'a'), '/ə/');
  // Every way a word is said, or the one its note names; each a piece of its own.
  assert.equal(await select(dom, 'read'), '/rɛd/, /rid/');
  assert.equal(dom.root.querySelectorAll('[data-pronunciation] span[lang]').length, 2);
  assert.equal(await select(dom, 'close [z]'), '/kloʊz/');
  assert.equal(await select(dom, 'read / lead'), 'read /rɛd/, /rid/ · lead /lɛd/, /lid/');
  assert.deepEqual(ownFiles(requested), ['/cenglishtokaren.json', '/pronunciation.json']);
});

test('a failed load shows no pronunciation and names the failure in the console', async (t) => {
  const errors: unknown[][] = [];
  t.mock.method(console, 'error', (...args: unknown[]) => errors.push(args));
  for (const answer of [
    () => new Response('not found', { status: 404 }),
    () => new Response('[1, 2]'),
  ]) {
    const [dom] = await loaded(t, answer);
    assert.equal(await select(dom, 'light'), null);
    await mount(dom, null);
  }
  assert.deepEqual(
    errors
      .map(([what, err]) => `${what} ${(err as Error).message}`)
      .filter((text) => text.includes('pronunciation')),
    [
      'Error fetching pronunciations: /pronunciation.json: status 404',
      'Error fetching pronunciations: /pronunciation.json: not an object of word to pronunciation',
    ],
  );
});
