// Benchmark of the Latin reading of Karen text in the real engine: drives
// lexivane_automation (packed with full-scale synthetic data) through
// WebKitWebDriver and prints, as medians of several runs:
//   - the cost of one reading (web/src/lookup/karen_reading.ts, bundled by
//     esbuild as the page build bundles it and run in the page's own script
//     context): every Karen record's text and every English meaning, first
//     pass and warm, and bad input (a 10,000-character text, a pasted
//     paragraph with a stray mark at its end);
//   - how many of the texts get a reading;
//   - "By sound" (web/src/lookup/by_sound.ts, bundled with it): building the
//     index over the Karen records and over them ten times over, and one
//     query at each size, by its length in letters, and bad input;
//   - Enter to a card with its reading (commit, layout, next frame), the
//     first and a later one in the English view and then the Karen view (a
//     program built without readings can be timed the same way, for
//     comparison: the first card of a window pays for the fonts it is the
//     first to use).
// Prints the figures; checks nothing.
//
//   node bench/karen_reading/bench.mjs <path to lexivane_automation> [runs]
//
// DISPLAY must name an X server (run.sh starts a private Xvfb).
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Key, newSession, startDriver } from '../../tests/e2e/harness.mjs';

const app = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
if (!app) {
  console.error('usage: node bench/karen_reading/bench.mjs <lexivane_automation> [runs]');
  process.exit(2);
}
const web = resolve(dirname(fileURLToPath(import.meta.url)), '../../web');
// The page's own esbuild, from web/node_modules.
const esbuild = createRequire(resolve(web, 'package.json'))('esbuild');

// The modules as the page build bundles them (same target, minified), as a
// script that defines `lexivaneKarenReading` on the window.
const { outputFiles } = await esbuild.build({
  stdin: {
    contents: [
      "export * from './src/lookup/karen_reading.ts';",
      "export * from './src/lookup/by_sound.ts';",
    ].join('\n'),
    resolveDir: web,
    loader: 'ts',
  },
  bundle: true,
  write: false,
  format: 'iife',
  globalName: 'lexivaneKarenReading',
  target: 'es2020',
  minify: true,
  legalComments: 'none',
  absWorkingDir: web,
});
const moduleScript = `${outputFiles[0].text}\nwindow.lexivaneKarenReading = lexivaneKarenReading;`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Runs in the page: times karenReading over the data files' texts. The
// engine's clock counts whole milliseconds, so each figure is the time of
// many passes divided by the texts read.
async function timeReadings() {
  const { karenReading } = window.lexivaneKarenReading;
  const karen = (await (await fetch('/karentoenglish.json')).json()).map((r) => r.karen ?? '');
  const meanings = (await (await fetch('/cenglishtokaren.json')).json()).map(
    (r) => r.meaning ?? '',
  );
  const pass = (texts) => {
    const t0 = performance.now();
    let read = 0;
    for (const text of texts) if (karenReading(text) !== null) read++;
    return { ms: performance.now() - t0, read };
  };
  // Passes over `texts` until `ms` have gone by, five times: the median time
  // of one text.
  const perText = (texts, ms = 100) => {
    const times = [];
    for (let round = 0; round < 5; round++) {
      const t0 = performance.now();
      let passes = 0;
      do {
        pass(texts);
        passes++;
      } while (performance.now() - t0 < ms);
      times.push((performance.now() - t0) / (passes * texts.length));
    }
    times.sort((a, b) => a - b);
    return times[2];
  };
  const first = pass(karen);
  const out = {
    karenFirstPassMs: first.ms,
    karenRecords: karen.length,
    karenRead: first.read,
    meanings: meanings.length,
    meaningsRead: pass(meanings).read,
    karenWarm: perText(karen),
    meaningsWarm: perText(meanings),
  };
  // The longest texts, each on its own.
  const longest = [...karen, ...meanings].sort((a, b) => b.length - a.length).slice(0, 20);
  out.longestChars = longest[0].length;
  out.longestWarm = perText(longest);
  // Bad input: a long run of real syllables, and a paragraph that only its
  // last character makes unreadable (the whole text is read before it fails).
  const syllables = karen.filter((k) => karenReading(k) !== null && !/\s/.test(k)).join('');
  const long = syllables.slice(0, 10000);
  out.long = { chars: long.length, ms: perText([long]), read: karenReading(long) !== null };
  const readable = karen.filter((k) => karenReading(k) !== null);
  const paragraph = readable.join(' ').slice(0, 9999).trimEnd() + '\u1039';
  out.paragraph = {
    chars: paragraph.length,
    ms: perText([paragraph]),
    read: karenReading(paragraph) !== null,
  };
  return out;
}

// Runs in the page: times the "By sound" index and its queries over the
// Karen records, and over them ten times over (the same share of records
// then begins each query, ten times as many).
async function timeBySound() {
  const { buildSoundIndex, recordsBySound, recordSoundForm, soundIndexSteps } =
    window.lexivaneKarenReading;
  const karen = await (await fetch('/karentoenglish.json')).json();
  // The median of five rounds of `run` repeated for at least `ms`, per call.
  const perCall = (run, ms = 100) => {
    const times = [];
    for (let round = 0; round < 5; round++) {
      const t0 = performance.now();
      let calls = 0;
      do {
        calls += run();
      } while (performance.now() - t0 < ms);
      times.push((performance.now() - t0) / calls);
    }
    times.sort((a, b) => a - b);
    return times[2];
  };
  // Queries: the starts of the forms of every 25th record, by length.
  const forms = karen.map((r) => recordSoundForm(r.karen)).filter((f) => f !== null);
  const picked = forms.filter((_, i) => i % 25 === 0);
  const lengths = [1, 2, 3, 4, 6, 10];
  const out = { forms: forms.length };
  for (const scale of [1, 10]) {
    const entries = scale === 1 ? karen : Array.from({ length: scale }, () => karen).flat();
    const t0 = performance.now();
    let index = buildSoundIndex(entries);
    const first = performance.now() - t0;
    const warm = perCall(() => {
      index = buildSoundIndex(entries);
      return 1;
    }, 300);
    // The view builds it a step a task: the longest of them.
    const steps = soundIndexSteps(entries);
    let longestStep = 0;
    for (let done = false; !done;) {
      const s0 = performance.now();
      done = steps.next().done;
      longestStep = Math.max(longestStep, performance.now() - s0);
    }
    const queries = {};
    for (const length of lengths) {
      const qs = picked.filter((f) => f.length >= length).map((f) => f.slice(0, length));
      let found = 0;
      queries[length] = {
        ms: perCall(() => {
          for (const q of qs) found += recordsBySound(index, q, 10).length;
          return qs.length;
        }),
        found: found > 0,
      };
    }
    const bad = {};
    for (const [name, q] of [
      ['10,000 letters', 'k'.repeat(10000)],
      ['10,000 digits', '1'.repeat(10000)],
      ['10,000 apostrophes', "'".repeat(10000)],
    ])
      bad[name] = perCall(() => (recordsBySound(index, q, 10), 1));
    out[scale] = { records: entries.length, first, warm, longestStep, queries, bad };
  }
  return out;
}

// Sets window.cardMs to the ms from the next key-down in the field to the
// card's commit (a heading that begins with `heading` is in the document), to
// its layout (forced right there) and to the next animation frame, and
// window.cardRead to whether that card shows a reading (a build without
// readings is timed the same way, for comparison).
function timeCard(heading) {
  window.cardMs = null;
  const field = document.querySelector('input');
  let t0;
  const observer = new MutationObserver(() => {
    const card = document.querySelector('[role="article"]');
    if (!card?.querySelector('h2')?.textContent.trim().startsWith(heading)) return;
    observer.disconnect();
    const commit = performance.now() - t0;
    document.body.offsetHeight;
    const layout = performance.now() - t0;
    window.cardRead = card.querySelector('[data-karen-reading]') !== null;
    requestAnimationFrame(() => (window.cardMs = [commit, layout, performance.now() - t0]));
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  field.addEventListener('keydown', () => (t0 = performance.now()), { once: true, capture: true });
}

// Sets window.keyMs to the ms from the next key-down in the field to the
// next animation frame after its input (the view, card included, renders in
// a microtask of the input, before that frame).
function timeKeystroke() {
  window.keyMs = null;
  const field = document.querySelector('input');
  let t0;
  field.addEventListener('keydown', () => (t0 = performance.now()), { once: true, capture: true });
  field.addEventListener(
    'input',
    () => requestAnimationFrame(() => (window.keyMs = performance.now() - t0)),
    { once: true },
  );
}

// Three Backspaces at the end of the query with a card shown (the card
// stays while the field holds text): their median ms.
async function typeWithCard(session) {
  const times = [];
  for (const key of [Key.BACKSPACE, Key.BACKSPACE, Key.BACKSPACE]) {
    await session.exec(timeKeystroke);
    await (await session.find('input')).type(key);
    times.push(await session.waitFor('the list', () => window.keyMs));
  }
  return median(times);
}

// Two queries for the Karen view: the first words of the first two listed
// records that have a reading, each word longer than four code points.
function readableKaren() {
  const { karenReading } = window.lexivaneKarenReading;
  const items = [...document.querySelectorAll('ul > li')].map((li) => li.textContent.trim());
  return items
    .map((t) => t.split(' ')[0])
    .filter((t) => t.length > 4 && karenReading(t) !== null)
    .slice(0, 2);
}

async function typeQuery(session, text) {
  await session.exec(() => document.querySelector('input').select());
  await (await session.find('input')).type(text);
}

async function openCard(session, query, heading) {
  await typeQuery(session, query);
  await session.waitFor('the list', () => document.querySelectorAll('ul > li').length > 0);
  await session.exec(timeCard, heading);
  await (await session.find('input')).type(Key.ENTER);
  const ms = await session.waitFor('the card', () => window.cardMs);
  shownWithReading.add(await session.exec(() => window.cardRead));
  return ms;
}

const shownWithReading = new Set();

const rows = {
  reading: [],
  bySound: [],
  karenCard: [],
  karenLater: [],
  karenTyping: [],
  englishCard: [],
  englishLater: [],
  englishTyping: [],
};
let counts = null;
const driver = await startDriver();
try {
  for (let run = 0; run < runs; run++) {
    const session = await newSession(driver, app);
    session.timeoutMs = 300000;
    try {
      await session.waitFor('the full list', () => document.querySelectorAll('ul > li').length > 0);
      await session.cmd('POST', '/execute/sync', { script: moduleScript, args: [] });
      const reading = await session.exec(timeReadings);
      rows.reading.push(reading);
      rows.bySound.push(await session.exec(timeBySound));
      counts ??= reading;

      // The English cards of the first two keys whose meanings have a reading.
      const keys = await session.exec(async () => {
        const { karenReading } = window.lexivaneKarenReading;
        const records = await (await fetch('/cenglishtokaren.json')).json();
        const found = records.filter(
          (r) => r.word?.trim().length > 4 && karenReading(r.meaning ?? ''),
        );
        return [found[0], found.find((r) => r.word !== found[0].word)].map((r) =>
          r.word.trim().toLowerCase(),
        );
      });
      rows.englishCard.push(await openCard(session, keys[0], keys[0]));
      rows.englishLater.push(await openCard(session, keys[1], keys[1]));
      rows.englishTyping.push(await typeWithCard(session));

      await (await session.find('button[role=switch]')).click();
      await session.waitFor('the Karen list', () =>
        document.querySelector('input')?.placeholder.startsWith('\u1000'),
      );
      await session.waitFor('the full list', () => document.querySelectorAll('ul > li').length > 0);
      // Enter opens the first record that holds the query, which may be another.
      const queries = await session.exec(readableKaren);
      rows.karenCard.push(await openCard(session, queries[0], ''));
      rows.karenLater.push(await openCard(session, queries[1], ''));
      rows.karenTyping.push(await typeWithCard(session));
    } finally {
      await session.close();
    }
  }
} finally {
  await driver.stop();
}

const us = (ms) => `${(ms * 1000).toFixed(2)} µs`;
const pick = (f) => median(rows.reading.map(f));
console.log(`Latin reading of Karen text, in the engine (medians of ${runs} runs)`);
console.log(
  `  texts read: ${counts.karenRead} of ${counts.karenRecords} Karen records, ` +
    `${counts.meaningsRead} of ${counts.meanings} English meanings`,
);
console.log(
  `  first pass over the Karen records:  ${pick((r) => r.karenFirstPassMs).toFixed(2)} ms`,
);
console.log(
  `  one Karen record, warm:             ${us(pick((r) => r.karenWarm))} (goal: at most 50 µs)`,
);
console.log(`  one English meaning, warm:          ${us(pick((r) => r.meaningsWarm))}`);
console.log(
  `  one of the 20 longest texts (${counts.longestChars} characters at most): ${us(pick((r) => r.longestWarm))}`,
);
console.log(
  `  ${counts.long.chars} characters of syllables (read: ${counts.long.read}): ${us(pick((r) => r.long.ms))}`,
);
console.log(
  `  a ${counts.paragraph.chars}-character paragraph, a stray mark last (read: ${counts.paragraph.read}): ${us(pick((r) => r.paragraph.ms))}`,
);
const sound = (f) => median(rows.bySound.map(f));
console.log(`"By sound", in the engine (medians of ${runs} runs)`);
for (const scale of [1, 10]) {
  const at = (f) => sound((r) => f(r[scale]));
  console.log(
    `  ${rows.bySound[0][scale].records} records (${scale}x, ${rows.bySound[0].forms * scale} with a reading):`,
  );
  console.log(
    `    the index: ${at((s) => s.first).toFixed(1)} ms first, ${at((s) => s.warm).toFixed(1)} ms warm, ` +
      `its longest step ${at((s) => s.longestStep).toFixed(1)} ms`,
  );
  console.log(
    '    one query by its letters: ' +
      Object.keys(rows.bySound[0][scale].queries)
        .map((n) => `${n}: ${us(at((s) => s.queries[n].ms))}`)
        .join(', '),
  );
  console.log(
    '    bad input: ' +
      Object.keys(rows.bySound[0][scale].bad)
        .map((name) => `${name}: ${us(at((s) => s.bad[name]))}`)
        .join(', '),
  );
}
const shown =
  shownWithReading.size === 1
    ? shownWithReading.has(true)
      ? 'with'
      : 'without'
    : 'with and without';
const steps = (times) =>
  [0, 1, 2].map((k) => `${median(times.map((t) => t[k])).toFixed(0)} ms`.padStart(8)).join('');
console.log(`Enter to a card (${shown} its reading)`);
console.log('                            commit  layout  next frame');
console.log(`  the English view's first:${steps(rows.englishCard)}`);
console.log(`  a later English card:    ${steps(rows.englishLater)}`);
console.log(`  the Karen view's first:  ${steps(rows.karenCard)}`);
console.log(`  a later Karen card:      ${steps(rows.karenLater)}`);
console.log('Backspace in the field to the next frame, the later card shown');
console.log(`  English view: ${median(rows.englishTyping).toFixed(0)} ms`);
console.log(`  Karen view:   ${median(rows.karenTyping).toFixed(0)} ms`);
