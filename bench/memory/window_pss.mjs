// The window's memory: PSS (MiB) of the program and all its engine's
// processes with the full English list, with a query that matches nothing
// (the hints' files and indexes loaded) and with the full list again once the
// field is emptied, for one or more builds of
// lexivane_automation over the same data, beside the bare engine's window on
// a trivial page (bench/floor) and showing the page build with its full list.
// Every round takes every target once, in an order that turns round by round,
// each on an X display of its own, so that a slow spell falls on all alike.
// Prints medians and ranges and the ratios of the goals, of the PSS and of
// the tree's own PSS (process_pss.mjs: other engine windows on a shared
// machine lower the PSS of this one's libraries); writes every sample.
//
//   node bench/memory/window_pss.mjs CONFIG.json
// CONFIG: { "rounds": 3, "settle_ms": 4000, "floor": webkit_floor, "page": a
//   page build over the same data, "programs": { name: lexivane_automation },
//   "results": path of the samples' JSON }
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { newSession, sleep, startDriver, waitUntil } from '../../tests/e2e/harness.mjs';
import { treeOwnPssKib, treePssKib } from '../process_pss.mjs';

const cfg = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const rounds = cfg.rounds ?? 3;
const settle = cfg.settle_ms ?? 4000;
const marks = new URL('../startup/marks.js', import.meta.url).pathname;
// A query no synthetic key or record holds.
const NO_MATCH = 'qzqzq';
// Both readings of a tree: its PSS, and its own PSS (files' pages counted
// once for the tree: process_pss.mjs), which other engine windows on the
// machine do not move.
const mib = (pid) => ({
  pss: Math.round(treePssKib(pid) / 1024),
  own: Math.round((treeOwnPssKib(pid) ?? NaN) / 1024),
});
const log = (...a) => process.stderr.write(a.join(' ') + '\n');

async function lexivane(program) {
  const driver = await startDriver();
  let session;
  try {
    session = await newSession(driver, program);
    session.timeoutMs = 120000;
    const keys = await session.exec(async () => {
      const data = await (await fetch('/cenglishtokaren.json')).json();
      return new Set(data.map((r) => (r.word ?? '').trim().toLowerCase()).filter(Boolean)).size;
    });
    await session.waitFor(
      'the full English list',
      (n) => document.querySelector('ul > li')?.getAttribute('aria-setsize') === String(n),
      [keys],
      60000,
    );
    await sleep(settle);
    const full = mib(session.pid);
    await session.setQuery(NO_MATCH);
    await session.waitFor('an empty list', () => !document.querySelector('ul > li'));
    await sleep(settle);
    const noMatch = mib(session.pid);
    // The field emptied again: what the hints loaded for the query can go.
    await session.setQuery('');
    await session.waitFor(
      'the full English list again',
      (n) => document.querySelector('ul > li')?.getAttribute('aria-setsize') === String(n),
      [keys],
      60000,
    );
    await sleep(settle);
    const again = mib(session.pid);
    return { full, noMatch, again };
  } finally {
    await session?.close();
    await driver.stop();
  }
}

// The bare window, on its trivial page or (`page`) on the page build until
// its list has settled.
async function floor(page) {
  const driver = await startDriver();
  const args = page ? [`--page=${page}`, `--marks=${marks}`] : [];
  const child = spawn(cfg.floor, args, {
    env: { ...process.env, WEBKIT_FLOOR_MODE: 'never' },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let out = '';
  child.stdout.on('data', (c) => (out += c));
  try {
    await waitUntil('the floor', () => out.includes(page ? 'mark full ' : 'loaded'), 90000);
    await sleep(settle);
    return { full: mib(child.pid) };
  } finally {
    child.kill('SIGTERM');
    await new Promise((done) => child.once('exit', done));
    await driver.stop();
  }
}

const targets = {
  'floor, trivial page': () => floor(null),
  'floor, the page build': () => floor(cfg.page),
  ...Object.fromEntries(Object.entries(cfg.programs).map(([name, p]) => [name, () => lexivane(p)])),
};
const names = Object.keys(targets);
const samples = Object.fromEntries(names.map((n) => [n, []]));
for (let round = 0; round < rounds; round++) {
  const order = names.map((_, i) => names[(i + round) % names.length]);
  for (const name of order) {
    log(`round ${round + 1}: ${name}`);
    samples[name].push(await targets[name]());
  }
}
writeFileSync(cfg.results, JSON.stringify({ samples }, null, 1));

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const range = (xs) => `${median(xs)} (${Math.min(...xs)}–${Math.max(...xs)})`;
const readings = {
  pss: 'PSS',
  own: 'own PSS (the pages of mapped files counted once for the tree, whatever else maps them)',
};
for (const [reading, title] of Object.entries(readings)) {
  const of = (name, state) => samples[name].map((s) => s[state][reading]);
  const floorTrivial = median(of('floor, trivial page', 'full'));
  const floorPage = median(of('floor, the page build', 'full'));
  console.log(
    `\n${title} in MiB, median (range) of ${rounds} rounds, ${settle} ms after each state`,
  );
  console.log(
    `| target | full English list | no match ("${NO_MATCH}") | full list again | full / floor | full / floor on the page | no match / full |`,
  );
  console.log('|---|---|---|---|---|---|---|');
  console.log(`| floor, trivial page | ${range(of('floor, trivial page', 'full'))} | | | | | |`);
  console.log(
    `| floor, the page build | ${range(of('floor, the page build', 'full'))} | | | | | |`,
  );
  for (const name of Object.keys(cfg.programs)) {
    const full = of(name, 'full');
    const noMatch = of(name, 'noMatch');
    console.log(
      `| ${name} | ${range(full)} | ${range(noMatch)} | ${range(of(name, 'again'))} | ${(median(full) / floorTrivial).toFixed(3)} | ${(median(full) / floorPage).toFixed(3)} | ${(median(noMatch) / median(full)).toFixed(3)} |`,
    );
  }
}
console.log(
  '\nGoals: full list ≤ 1.3 × the floor on its trivial page; no match ≤ 1.05 × the full list.',
);
