// The pronunciation data in the running program: drives lexivane_automation
// (packed with a dictionary whose every key has a pronunciation) through
// WebKitWebDriver and prints, as medians of several runs:
//   - PSS of the program and its engine's processes with the list shown and no
//     card opened, and whether the page asked for /pronunciation.json by then;
//   - PSS once a card has been opened (the pronunciations loaded);
//   - Enter to the next frame showing the first card, and to the one showing
//     its pronunciation (the pronunciations requested, decompressed and parsed
//     on the way); the same for a later card.
//
//   node bench/pronunciation/bench.mjs <path to lexivane_automation> [runs]
//
// LEXIVANE_BENCH_SMOKE=1, for the test command's smoke run, reads memory
// after a short pause instead of letting it settle.
import { Key, newSession, sleep, startDriver } from '../../tests/e2e/harness.mjs';
import { treePssKib } from '../process_pss.mjs';

const app = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
const settleMs = process.env.LEXIVANE_BENCH_SMOKE === '1' ? 300 : 3000;
if (!app) {
  console.error('usage: node bench/pronunciation/bench.mjs <lexivane_automation> [runs]');
  process.exit(2);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Watches for the card of `key`: sets window.cardMs to the ms from the next
// key-down in the field to the next animation frame after the card shows the
// key ([0]) and after it shows its pronunciation ([1]).
function timeCard(key) {
  window.cardMs = null;
  const field = document.querySelector('input');
  let t0;
  let heading = null;
  const observer = new MutationObserver(() => {
    if (heading === null && document.querySelector('[role="article"] h2')?.textContent === key) {
      heading = performance.now();
      requestAnimationFrame(() => (heading = performance.now() - t0));
    }
    if (!document.querySelector('[data-pronunciation]')) return;
    observer.disconnect();
    requestAnimationFrame(() =>
      requestAnimationFrame(() => (window.cardMs = [heading, performance.now() - t0])),
    );
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  field.addEventListener('keydown', () => (t0 = performance.now()), { once: true, capture: true });
}

async function typeQuery(session, text) {
  await session.exec(() => document.querySelector('input').select());
  await (await session.find('input')).type(text);
}

const rows = { idle: [], card: [], first: [], later: [], requested: [] };
const driver = await startDriver();
try {
  for (let run = 0; run < runs; run++) {
    const session = await newSession(driver, app);
    try {
      await session.waitFor('the full list', () => document.querySelectorAll('ul > li').length > 0);
      await sleep(settleMs);
      rows.idle.push(treePssKib(session.pid));
      rows.requested.push(
        await session.exec(() =>
          performance
            .getEntriesByType('resource')
            .some((entry) => entry.name.endsWith('/pronunciation.json')),
        ),
      );
      // Two keys of the list's first screenful.
      const keys = await session.exec(() =>
        [3, 6].map((i) => document.querySelectorAll('ul > li')[i].textContent.trim()),
      );
      for (const [key, into] of [
        [keys[0], rows.first],
        [keys[1], rows.later],
      ]) {
        await typeQuery(session, key);
        await session.waitFor(
          'the key first',
          (k) => document.querySelector('ul > li')?.textContent.trim() === k,
          [key],
        );
        // Set up first: the driver runs one command at a time.
        await session.exec(timeCard, key);
        await session.keys([Key.ENTER]);
        into.push(await session.waitFor('the card', () => window.cardMs));
      }
      await sleep(settleMs);
      rows.card.push(treePssKib(session.pid));
    } finally {
      await session.close();
    }
  }
} finally {
  await driver.stop();
}

const mib = (kib) => (kib / 1024).toFixed(1);
console.log(`Pronunciation in the running program, medians of ${runs} runs`);
console.log(`  PSS, list shown, no card opened:   ${mib(median(rows.idle))} MiB`);
console.log(
  `  /pronunciation.json asked for by then: ${rows.requested.filter(Boolean).length} of ${runs} runs`,
);
console.log(`  PSS, after two cards:              ${mib(median(rows.card))} MiB`);
const ms = (xs, i) => median(xs.map((x) => x[i])).toFixed(1);
console.log('  Enter to the next frame showing (ms):  the card   its pronunciation');
console.log(
  `    the first card (pronunciations loaded then): ${ms(rows.first, 0)}   ${ms(rows.first, 1)}`,
);
console.log(
  `    a later card:                                ${ms(rows.later, 0)}   ${ms(rows.later, 1)}`,
);
