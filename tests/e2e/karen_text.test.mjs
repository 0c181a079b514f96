// Karen text beside Latin in the real window, in the light and the dark
// scheme and at scale 2, measured on the screen's pixels (ink.mjs): a Karen
// consonant's ink stands at least 1.2 times as tall as a Latin x's in the
// same kind of element (list rows, both search fields, card headings, hints);
// and no mark above or below a Karen letter is cut, in list rows, both
// fields (the Karen placeholder too), card headings, the English card's Karen
// meaning, hints and the Karen keys: each text shows as much ink as a copy of
// it drawn with room to spare, inside its own box, and its lines are at least
// as tall as that ink, so that the lines of a wrapped text never meet. Also:
// the Karen face costs the first screen nothing, and Karen text is drawn in it
// from its first frame.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { APP, FIXTURE_APP, Key, startDriver, newSession, sleep } from './harness.mjs';
import { measureInk } from './ink.mjs';

const MYANMAR = /[\u1000-\u109f]/;
const listed = (session) => session.shown('ul > li');

async function openView(session, karen) {
  await session.navigate('/');
  const track = await session.waitFind('button[role=switch]');
  if (karen) await track.click();
  await session.eventually(async () => (await listed(session)).length > 0, true, 15000);
}

// Opens the card of the first match of `query`, whose heading begins with it.
async function select(session, query) {
  const input = await session.setQuery(query);
  await sleep(100);
  await input.type(Key.ENTER);
  await session.waitFor(
    `the card of ${query}`,
    (q) => document.querySelector('[role="article"] h2')?.textContent.startsWith(q),
    [query],
  );
}

// The index among `.lookup-hint`s of the first whose text holds `text`.
async function hintIndex(session, text) {
  await session.waitFor(
    `a hint with ${text}`,
    (t) =>
      Array.from(document.querySelectorAll('.lookup-hint')).some((h) => h.textContent.includes(t)),
    [text],
  );
  return (await session.texts('.lookup-hint')).findIndex((t) => t.includes(text));
}

// Measures named targets at once: [what, target, kind] → {what, kind, ...ink}.
async function inkOf(session, entries) {
  const inks = await measureInk(
    session,
    entries.map(([, target]) => target),
  );
  return entries.map(([what, , kind], i) => ({ what, kind, ...inks[i] }));
}

const field = { selector: 'input', room: 'input' };
const row = (index, chars) => ({ selector: 'ul > li', index, room: 'li', chars });
const heading = (chars) => ({ selector: '[role="article"] h2', chars });
const meaning = (index, chars) => ({ selector: '[data-field="meaning"]', index, chars });
const hint = (index, chars) => ({ selector: '.lookup-hint', index, chars });

const CONFIGS = [
  ['light', {}, null],
  ['dark', { GTK_THEME: 'Adwaita:dark' }, null],
  // The display holds a window of 1800 by 1120 device pixels.
  ['dark, scale 2', { GTK_THEME: 'Adwaita:dark', GDK_SCALE: '2' }, { width: 900, height: 560 }],
];

for (const [name, env, window] of CONFIGS) {
  describe(name, () => {
    let driver, session;
    before(async () => {
      driver = await startDriver(env);
      session = await newSession(driver, FIXTURE_APP);
      if (window) await session.cmd('POST', '/window/rect', window);
      assert.equal(
        await session.exec(() => matchMedia('(prefers-color-scheme: dark)').matches),
        name.startsWith('dark'),
      );
    });
    after(async () => {
      await session?.close();
      await driver.stop();
    });

    test("a Karen consonant's ink is at least 1.2 times a Latin x's in the same kind of element", async () => {
      const measured = {};
      const take = async (entries) => {
        for (const m of await inkOf(session, entries)) measured[m.what] = m;
      };
      await openView(session, false);
      await select(session, 'x');
      await take([
        ['row x', row(0, 'x')],
        ['English field x', field],
        ['heading x', heading('x')],
      ]);
      // "fixture gloss x"
      await take([['meaning x', meaning(0, 'x')]]);
      await select(session, 'a');
      const [karenMeaning] = await session.exec(() =>
        Array.from(document.querySelectorAll('[data-field="meaning"]'), (p) => p.textContent)
          .map((text, index) => [index, text])
          .filter(([, text]) => text.startsWith('တ (')),
      );
      await take([['meaning တ', meaning(karenMeaning[0], 'တ')]]);
      await session.setQuery('xmas');
      await take([['hint x', hint(await hintIndex(session, "x'mas"), 'x')]]);
      await session.setQuery('က');
      await take([['English field က', field]]);

      await openView(session, true);
      await session.setQuery('x');
      await take([['Karen field x', field]]);
      await select(session, 'က');
      await take([
        ['row က', row(0, 'က')],
        ['Karen field က', field],
        ['heading က', heading('က')],
      ]);
      await session.setQuery('ပစၢ');
      await take([['hint က', hint(await hintIndex(session, 'ကစၢၢ်'), 'က')]]);

      const ratios = [
        ['list row', 'row x', 'row က'],
        ['English field', 'English field x', 'English field က'],
        ['Karen field', 'Karen field x', 'Karen field က'],
        ['card heading', 'heading x', 'heading က'],
        ['card meaning', 'meaning x', 'meaning တ'],
        ['hint', 'hint x', 'hint က'],
      ].map(([what, x, ka]) => ({
        what,
        size: measured[ka].fontSize,
        x: measured[x].ink.height,
        karen: measured[ka].ink.height,
        ratio: Math.round((measured[ka].ink.height / measured[x].ink.height) * 1000) / 1000,
      }));
      console.log(`${name}: device pixels of ink, x against က`);
      console.table(ratios);
      for (const r of ratios) {
        assert.ok(r.x > 0, `${r.what}: no ink of the x`);
        assert.ok(
          r.ratio >= 1.2,
          `${r.what}: the consonant's ${r.karen} px against the x's ${r.x}`,
        );
      }
    });

    test('no mark above or below a Karen letter is cut, and lines are as tall as their marks', async () => {
      // Kinds: 'line', a text on one line; 'wraps', one that may wrap; 'key',
      // a key's label, on a line of its own height.
      const cases = [];
      const take = async (entries) => cases.push(...(await inkOf(session, entries)));
      await openView(session, true);
      // ကစၢၢ်ကဆူး: ူ below; ကစၢၢ်ပျိၢ်ခိၣ်: ျ below, ိ above; ကွဲၤလ့လိၤအဒံး: ွ ့
      // below, ဲ ိ ံ above.
      await take([
        ['row ကစၢၢ်ကဆူး', row(2), 'line'],
        ['row ကစၢၢ်ပျိၢ်ခိၣ်', row(4), 'line'],
        ['row ကွဲၤလ့လိၤအဒံး', row(6), 'line'],
        ['placeholder', field, 'line'],
      ]);
      await session.setQuery('ကွံာ် ပှၤ ကညီကျိာ်');
      await take([['Karen field', field, 'line']]);
      // The medial ြ reaches highest of all marks; a word begun with it.
      await session.setQuery('ကြ');
      await take([['Karen field, ကြ', field, 'line']]);
      await session.setQuery('ပစၢ');
      await hintIndex(session, 'ကစၢၢ်');
      const slips = (await session.texts('.lookup-hint')).flatMap((text, index) =>
        MYANMAR.test(text) ? [[`hint ${text}`, hint(index), 'line']] : [],
      );
      assert.ok(slips.length >= 3, `${slips.length} Karen hints`);
      await take(slips);
      await select(session, 'ကွဲၤ');
      await take([['heading ကွဲၤလ့လိၤအဒံး', heading('ကွဲၤလ့လိၤအဒံး'), 'line']]);
      await (await session.find('button.karen-keys-toggle')).click();
      await session.waitFind('#karen-keys');
      const keys = (await session.texts('#karen-keys .karen-key')).flatMap((text, index) =>
        MYANMAR.test(text)
          ? [[`key ${text}`, { selector: '#karen-keys .karen-key', index }, 'key']]
          : [],
      );
      assert.ok(keys.length > 20, `${keys.length} Karen keys`);
      await take(keys);
      await (await session.find('button.karen-keys-toggle')).click();

      await openView(session, false);
      await session.setQuery('ကညီကျိာ်');
      await take([['English field', field, 'line']]);
      await session.setQuery('mosquito');
      await take([['hint ပစိၤ', hint(await hintIndex(session, 'ပစိၤ')), 'line']]);
      await select(session, 'light');
      // ဖှံ,ကပီၤ, (v) ဒွဲၣ်ထီၣ်,မၤကဲၤထီၣ်, (n) တၢ်ကပီၤ: ှ ွ below, ံ ီ ဲ above;
      // it may wrap.
      const lightMeaning = (await session.texts('[data-field="meaning"]')).findIndex((t) =>
        MYANMAR.test(t),
      );
      await take([['meaning of light', meaning(lightMeaning), 'wraps']]);

      console.log(`${name}: device pixels of ink, drawn and whole, and the room around it`);
      console.table(
        cases.map((c) => ({
          what: c.what,
          drawn: c.ink.height,
          whole: c.whole.height,
          above: c.ink.above,
          below: c.ink.below,
          line: Math.round(c.lineHeight * c.scale),
        })),
      );
      const failures = cases.flatMap((c) => {
        const why = [];
        if (c.kind !== 'wraps' && Math.abs(c.ink.height - c.whole.height) > 1)
          why.push(`${c.ink.height} px of ink where the whole text has ${c.whole.height}`);
        if (c.ink.above < 1 || c.ink.below < 1)
          why.push(`ink meets its box (${c.ink.above} px above, ${c.ink.below} below)`);
        if (c.kind !== 'key' && c.lineHeight * c.scale < c.whole.height)
          why.push(`a line of ${c.lineHeight * c.scale} px for ${c.whole.height} px of ink`);
        return why.length > 0 ? [`${c.what}: ${why.join('; ')}`] : [];
      });
      assert.deepEqual(failures, []);
    });
  });
}

test('the Karen face costs the first screen nothing and draws Karen text from its first frame', async () => {
  const driver = await startDriver();
  const session = await newSession(driver, APP);
  try {
    await session.eventually(async () => (await listed(session)).length > 0, true, 15000);
    const faceStatus = () =>
      session.exec(() =>
        Array.from(document.fonts)
          .filter((f) => f.family.replace(/"/g, '') === 'Lexivane Karen')
          .map((f) => f.status),
      );
    assert.deepEqual(await faceStatus(), ['unloaded']);
    // The first Karen row as it is first laid out (the list is filled in the
    // frame after the view mounts), against the same row once all is drawn.
    const first = await session.exec(
      () =>
        new Promise((done) => {
          const watch = new MutationObserver(() => {
            const li = document.querySelector('ul > li');
            if (!li || !/[\u1000-\u109f]/.test(li.textContent)) return;
            watch.disconnect();
            const range = document.createRange();
            range.selectNodeContents(li);
            const width = range.getBoundingClientRect().width;
            const status = Array.from(document.fonts)
              .filter((f) => f.family.replace(/"/g, '') === 'Lexivane Karen')
              .map((f) => f.status);
            done({ width, status });
          });
          watch.observe(document.body, { childList: true, subtree: true });
          document.querySelector('button[role=switch]').click();
        }),
    );
    assert.deepEqual(first.status, ['loaded']);
    await sleep(500);
    const later = await session.exec(() => {
      const range = document.createRange();
      range.selectNodeContents(document.querySelector('ul > li'));
      return range.getBoundingClientRect().width;
    });
    assert.equal(first.width, later);
  } finally {
    await session.close();
    await driver.stop();
  }
});
