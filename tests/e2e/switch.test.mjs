// The direction switch in the real page: pointer and keyboard toggling, what
// each state shows, and that switching remounts the views from scratch (a
// fresh "Loading..." and an empty query). Runs the fixture program, whose data
// are known.
import { test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession, sleep } from './harness.mjs';

const ENGLISH_KEYS = 37;
const KAREN_RECORDS = 19;

let driver, session;
before(async () => {
  driver = await startDriver();
});
after(async () => {
  await driver.stop();
});
beforeEach(async () => {
  session = await newSession(driver, FIXTURE_APP);
  await session.eventually(
    () => session.exec(() => document.querySelectorAll('ul > li').length),
    ENGLISH_KEYS,
  );
});
afterEach(async () => {
  await session.close();
});

// What the switch and the view area show now.
function state() {
  return session.exec(() => {
    const track = document.querySelector('button[role=switch]');
    const input = document.querySelector('input');
    return {
      checked: track.getAttribute('aria-checked'),
      label: track.nextElementSibling.textContent,
      track: track.classList.contains('bg-indigo-600')
        ? 'indigo'
        : track.classList.contains('bg-gray-200')
          ? 'gray'
          : '?',
      knob: track.firstElementChild.classList.contains('translate-x-5') ? 'right' : 'left',
      placeholder: input?.placeholder ?? null,
      query: input?.value ?? null,
      items: document.querySelectorAll('ul > li').length,
    };
  });
}

const OFF = {
  checked: 'false',
  label: 'English To Karen',
  track: 'gray',
  knob: 'left',
  placeholder: 'Search...',
  query: '',
  items: ENGLISH_KEYS,
};
const ON = {
  checked: 'true',
  label: 'Karen To English',
  track: 'indigo',
  knob: 'right',
  placeholder: 'ကွၢ်ချု...',
  query: '',
  items: KAREN_RECORDS,
};

test('a click turns the switch on; a second click brings back Loading... and then the full English list', async () => {
  const track = await session.find('button[role=switch]');
  await track.click();
  await session.eventually(state, ON);

  // Record every text the view area shows while the English view mounts again.
  await session.exec(() => {
    window.viewTexts = [];
    const panel = document.querySelector('button[role=switch]').closest('.container');
    new MutationObserver(() => window.viewTexts.push(panel.lastElementChild.textContent)).observe(
      panel,
      {
        childList: true,
        subtree: true,
        characterData: true,
      },
    );
  });
  await track.click();
  await session.eventually(state, OFF);
  const seen = await session.exec(() => window.viewTexts);
  assert.equal(seen[0], 'Loading...', `the view area showed ${JSON.stringify(seen.slice(0, 3))}`);
});

test('Space on the focused track toggles once per press; Enter changes nothing', async () => {
  await session.exec(() => document.querySelector('button[role=switch]').focus());
  await session.keys([Key.SPACE]);
  await session.eventually(state, ON);
  await session.keys([Key.ENTER]);
  await sleep(300);
  assert.deepEqual(await state(), ON);
  await session.keys([Key.SPACE]);
  await session.eventually(state, OFF);
  await session.keys([Key.ENTER, Key.ENTER]);
  await sleep(300);
  assert.deepEqual(await state(), OFF);
});

test('a click on the label text changes nothing', async () => {
  await (await session.find('button[role=switch] + span span')).click();
  await sleep(300);
  assert.deepEqual(await state(), OFF);
});

test('a query typed in one view is gone after switching away and back', async () => {
  const track = await session.find('button[role=switch]');
  await session.setQuery('god');
  await session.eventually(() => session.shown('ul > li span.font-medium'), ['God', 'demigod']);
  await track.click();
  await session.eventually(state, ON);
  await session.setQuery('ကစၢၢ်');
  await session.eventually(async () => (await state()).items, 5);
  await track.click();
  await session.eventually(state, OFF);
  await track.click();
  await session.eventually(state, ON);
});
