// The menu shortcuts as a user presses them: X key events sent with xdotool
// to the program's window, which GTK routes to the menu's accelerators or to
// the page. (WebDriver key actions reach the page but not GTK's accelerators.)
// Select All / Copy take the page's text, Paste fills the search field, Close
// Window and Quit end the process with status 0.
import { test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  APP,
  startDriver,
  newSession,
  readClipboard,
  setClipboard,
  waitUntil,
  xdotool,
  xWindows,
} from './harness.mjs';

let driver, session, window;

const press = (...keys) =>
  xdotool('windowfocus', '--sync', window, 'key', '--clearmodifiers', ...keys);

before(async () => {
  driver = await startDriver();
});
after(async () => {
  await driver.stop();
});
beforeEach(async () => {
  session = await newSession(driver, APP);
  window = await waitUntil("the program's window", () => xWindows('^Lexivane$', session.pid)[0]);
  await session.waitFind('ul > li');
});
afterEach(async () => {
  await session.close();
});

test("Ctrl+A then Ctrl+C puts the page's text on the clipboard, or in the field the query's", async () => {
  // The search field has the focus at start: there Select All takes the query.
  await session.setQuery('light');
  press('ctrl+a');
  press('ctrl+c');
  assert.equal(await waitUntil('the copied query', () => readClipboard(), 5000), 'light');
  // Own the clipboard for a moment, then let it go, so that it starts empty.
  await (
    await setClipboard('before')
  )();
  await session.exec(() => document.activeElement.blur());
  press('ctrl+a');
  press('ctrl+c');
  const copied = await waitUntil('the copied text', () => readClipboard(), 5000);
  for (const text of [
    'The Lexivane',
    'English To Karen',
    'Made With ❤️ in Kawthoolei.',
    'Version 1.0',
  ]) {
    assert.ok(
      copied.includes(text),
      `clipboard lacks ${JSON.stringify(text)}: ${JSON.stringify(copied)}`,
    );
  }
});

test('Ctrl+V pastes the clipboard into the focused search field, lower-cased like typing', async () => {
  const input = await session.find('input');
  await input.click();
  const stop = await setClipboard('LIGHT');
  try {
    press('ctrl+v');
    const value = await waitUntil('the pasted text', () => input.property('value'), 5000);
    assert.equal(value, 'light');
  } finally {
    await stop();
  }
});

for (const [keys, item] of [
  ['ctrl+w', 'Close Window'],
  ['ctrl+q', 'Quit'],
]) {
  test(`${keys} (${item}) ends the process with status 0 and leaves no window`, async () => {
    press(keys);
    assert.equal(await session.exitStatus(), '0');
    assert.deepEqual(xWindows('^Lexivane$'), []);
  });
}
