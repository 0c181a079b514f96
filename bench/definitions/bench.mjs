// The definitions and links in the running program: drives
// lexivane_automation (packed with bench/definitions/data.mts's dictionary)
// through WebKitWebDriver and prints, as medians of several runs:
//   - PSS of the program and its engine's processes with the list shown and
//     no card opened, and whether the page asked for /definitions.json by then;
//   - PSS once cards have been opened (the definitions loaded);
//   - Enter to the next frame showing the first card, and to the one showing
//     its definitions (the file requested, decompressed and parsed on the
//     way); the same for later cards;
//   - a link of a definition followed to the next frame showing its card,
//     and Alt+Left back;
//   - the page's own time to parse the definitions file, and to find the
//     links of the card with the most words.
//
//   node bench/definitions/bench.mjs <path to lexivane_automation> [runs] [PAGE_BUILD]
//
// PAGE_BUILD, the page build the program packs, names the keys to open (those
// with definitions); without it the page is asked, which leaves the parsed
// files in its memory before PSS is read.
// LEXIVANE_BENCH_SMOKE=1, for the test command's smoke run, reads memory
// after a short pause instead of letting it settle.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Key, newSession, sleep, startDriver } from '../../tests/e2e/harness.mjs';
import { treePssKib } from '../process_pss.mjs';

const app = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
const pageBuild = process.argv[4];
const settleMs = process.env.LEXIVANE_BENCH_SMOKE === '1' ? 300 : 3000;
if (!app) {
  console.error('usage: node bench/definitions/bench.mjs <lexivane_automation> [runs]');
  process.exit(2);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Watches for the card of `key`: sets window.cardMs to the ms from the next
// key-down to the next animation frame after the card shows the key ([0])
// and after it shows its definitions ([1]).
function timeCard(key) {
  window.cardMs = null;
  let t0;
  let heading = null;
  const observer = new MutationObserver(() => {
    const h2 = document.querySelector('[role="article"] h2');
    if (heading === null && h2?.firstChild?.textContent.trim() === key) {
      heading = performance.now();
      requestAnimationFrame(() => (heading = performance.now() - t0));
    }
    if (heading === null || !document.querySelector('[role="article"] [data-definitions]')) return;
    observer.disconnect();
    requestAnimationFrame(() =>
      requestAnimationFrame(() => (window.cardMs = [heading, performance.now() - t0])),
    );
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  document.addEventListener('keydown', () => (t0 = performance.now()), {
    once: true,
    capture: true,
  });
}

// Watches for the card's heading to read `key` (null: to change): window.cardMs,
// ms from the next click or key-down to the frame after.
function timeHeading(key) {
  window.cardMs = null;
  let t0;
  const start = () => (t0 = performance.now());
  document.addEventListener('keydown', start, { once: true, capture: true });
  document.addEventListener('mousedown', start, { once: true, capture: true });
  const shown = () => document.querySelector('[role="article"] h2')?.firstChild?.textContent.trim();
  const before = shown();
  const observer = new MutationObserver(() => {
    if (key === null ? shown() === before : shown() !== key) return;
    observer.disconnect();
    requestAnimationFrame(() => (window.cardMs = performance.now() - t0));
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
}

// Four keys with definitions, one word each, spread over them and another set
// each run; and the key with the most senses.
function keysToOpen(defined, run) {
  const withSenses = Object.keys(defined).filter((k) => /^[a-z]{3,}$/.test(k));
  const count = (k) => defined[k].split(',').length;
  const richest = withSenses.reduce((a, b) => (count(b) > count(a) ? b : a));
  const at = (i) => withSenses[(run * 7 + i * 997) % withSenses.length];
  return { keys: [at(0), at(1), at(2), at(3)], richest };
}

async function typeQuery(session, text) {
  await session.exec(() => document.querySelector('input').select());
  await (await session.find('input')).type(text);
  await session.waitFor(
    'the key first',
    (k) => document.querySelector('ul > li')?.textContent.trim() === k,
    [text],
  );
}

const rows = {
  idle: [],
  cards: [],
  requested: [],
  first: [],
  later: [],
  link: [],
  back: [],
  parse: [],
  linking: [],
};
const driver = await startDriver();
try {
  for (let run = 0; run < runs; run++) {
    const session = await newSession(driver, app);
    session.timeoutMs = 120000;
    try {
      await session.waitFor('the full list', () => document.querySelectorAll('ul > li').length > 0);
      await sleep(settleMs);
      rows.idle.push(treePssKib(session.pid));
      rows.requested.push(
        await session.exec(() =>
          performance
            .getEntriesByType('resource')
            .some((entry) => entry.name.endsWith('/definitions.json')),
        ),
      );
      // Keys with definitions, spread over the list, another set each run;
      // and the key with the most senses.
      const { keys, richest } = pageBuild
        ? keysToOpen(
            JSON.parse(readFileSync(join(pageBuild, 'definitions.json'), 'utf8')).keys,
            run,
          )
        : await session.exec(
            async (run, pick) => {
              const defined = (await (await fetch('/definitions.json')).json()).keys;
              return new Function(`return ${pick}`)()(defined, run);
            },
            run,
            keysToOpen.toString(),
          );
      for (const [i, key] of keys.entries()) {
        await typeQuery(session, key);
        // Set up first: the driver runs one command at a time.
        await session.exec(timeCard, key);
        await session.keys([Key.ENTER]);
        (i === 0 ? rows.first : rows.later).push(
          await session.waitFor('the card', () => window.cardMs),
        );
      }
      // A link of the definitions, followed, and Alt+Left back.
      const from = keys.at(-1);
      const linked = await session.exec(() => {
        const link = document.querySelector('[data-definitions] [role="link"]');
        if (!link) return false;
        link.id = 'bench-link';
        return true;
      });
      if (linked) {
        await session.exec(timeHeading, null);
        await (await session.find('#bench-link')).click();
        rows.link.push(await session.waitFor('the linked card', () => window.cardMs));
        await session.exec(timeHeading, from);
        await session.keys([Key.LEFT], [Key.ALT]);
        rows.back.push(await session.waitFor('the card before', () => window.cardMs));
      }
      // The page's own costs: the file's parse, and the card with the most senses.
      rows.parse.push(
        await session.exec(async () => {
          const text = await (await fetch('/definitions.json')).text();
          const t0 = performance.now();
          JSON.parse(text);
          return performance.now() - t0;
        }),
      );
      await typeQuery(session, richest);
      await session.exec(timeCard, richest);
      await session.keys([Key.ENTER]);
      const [, drawn] = await session.waitFor('the richest card', () => window.cardMs);
      await session.exec(() =>
        document.querySelectorAll('[data-definitions] button.card-more').forEach((b) => b.click()),
      );
      await sleep(300);
      rows.linking.push([
        drawn,
        ...(await session.exec(() => [
          document.querySelectorAll('[data-definitions] [role="link"]').length,
          document.querySelector('[data-definitions]').textContent.split(/\s+/).length,
        ])),
      ]);
      await sleep(settleMs);
      rows.cards.push(treePssKib(session.pid));
    } finally {
      await session.close();
    }
  }
} finally {
  await driver.stop();
}

const mib = (kib) => (kib / 1024).toFixed(1);
const ms = (xs, i) => median(i === undefined ? xs : xs.map((x) => x[i])).toFixed(1);
console.log(`Definitions and links in the running program, medians of ${runs} runs`);
console.log(`  PSS, list shown, no card opened:   ${mib(median(rows.idle))} MiB`);
console.log(
  `  /definitions.json asked for by then: ${rows.requested.filter(Boolean).length} of ${runs} runs`,
);
console.log(`  PSS, after five cards:             ${mib(median(rows.cards))} MiB`);
console.log('  Enter to the next frame showing (ms):  the card   its definitions');
console.log(
  `    the first card (definitions loaded then): ${ms(rows.first, 0)}   ${ms(rows.first, 1)}`,
);
console.log(
  `    a later card:                             ${ms(rows.later, 0)}   ${ms(rows.later, 1)}`,
);
if (rows.link.length > 0) {
  console.log(`  a definition's link to the frame showing its card: ${ms(rows.link)} ms`);
  console.log(`  Alt+Left to the frame showing the card before:   ${ms(rows.back)} ms`);
}
console.log(`  JSON.parse of /definitions.json in the page: ${ms(rows.parse)} ms`);
console.log(
  `  Enter to the frame showing the card with the most senses: ${ms(rows.linking, 0)} ms ` +
    `(all shown: ${ms(rows.linking, 2)} words, ${ms(rows.linking, 1)} links)`,
);
