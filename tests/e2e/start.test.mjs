// Start-up of the shipped program as WebDriver and the X server see it: one
// window "Lexivane" whose page is 1000 × 900, opened at the origin itself,
// showing the pre-rendered "Loading..." that turns into the list of the
// shipped data, with the switch off. Saves a screenshot of the start page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { APP, ORIGIN, startDriver, newSession, waitUntil } from './harness.mjs';

let driver, session;
before(async () => {
  driver = await startDriver();
  session = await newSession(driver, APP);
});
after(async () => {
  await session?.close();
  await driver.stop();
});

test('one window titled Lexivane with a 1000 × 900 page', async () => {
  assert.equal(await session.title(), 'Lexivane');
  assert.equal((await session.windowHandles()).length, 1);
  const visible = execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Lexivane$'], {
    encoding: 'utf8',
  });
  assert.equal(visible.trim().split('\n').length, 1, 'visible X windows titled Lexivane');
  // The window rect includes the GTK menu bar above the web view.
  const rect = await session.windowRect();
  assert.equal(rect.width, 1000);
  assert.deepEqual(await session.exec(() => [innerWidth, innerHeight]), [1000, 900]);
});

test("the page's address is the origin itself, not /index.html", async () => {
  const url = await session.url();
  console.log(`the engine reports the start address as ${JSON.stringify(url)}`);
  assert.ok(url === ORIGIN || url === `${ORIGIN}/`, url);
  assert.equal(await session.exec(() => location.pathname), '/');
});

test('the start page arrives reading Loading... and then lists the served data, switch off', async () => {
  // The document as served holds the initial state; the live page has moved on.
  const served = await session.exec(async () => (await fetch('/')).text());
  assert.match(served, /<div>Loading\.\.\.<\/div>/);
  assert.match(served, /aria-checked="false"/);

  const keys = await session.exec(async () => {
    const records = await (await fetch('/cenglishtokaren.json')).json();
    return new Set(records.map((r) => r.word.trim().toLowerCase())).size;
  });
  const items = await waitUntil(
    'the full English list',
    async () => {
      const n = (await session.findAll('ul > li')).length;
      return n === keys && n;
    },
    15000,
  );
  assert.ok(items > 0);
  assert.equal(await session.exec(() => document.body.innerText.includes('Loading...')), false);

  const track = await session.find('button[role=switch]');
  assert.equal(await track.attribute('aria-checked'), 'false');
  assert.equal(await (await session.find('button[role=switch] + span')).text(), 'English To Karen');
  assert.equal(await (await session.find('input')).attribute('placeholder'), 'Search...');
  // Bokor comes through the handler as a font the engine accepts.
  const bokor = await session.exec(async () => {
    await document.fonts.ready;
    return Array.from(document.fonts, (f) => `${f.family}:${f.status}`).filter((f) =>
      f.startsWith('Bokor'),
    );
  });
  assert.deepEqual(bokor, ['Bokor:loaded']);
  await session.screenshot('start-page');
});
