// Typing Karen with the Sgaw Karen layout in the fixture program packed from
// tests/e2e/layout-data: physical keys sent as WebDriver key actions (the
// engine receives them as key events with their `code`, through the toolkit's
// input method), words found in the list, the vowel sign E typed first and
// stored after its consonant and medial, keys that pass through, a real
// input-method composition (the toolkit's Ctrl+Shift+U), the pending E when
// the focus leaves, another window takes it, or Backspace or Escape drop it,
// undo and redo from the menu's shortcuts, the keyboard the panel draws, and
// the layout off again after a direction switch.
import { test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import {
  LAYOUT_APP,
  Key,
  startDriver,
  newSession,
  waitUntil,
  xdotool,
  xWindows,
} from './harness.mjs';

const SHIFT = '\uE008';
const TAB = '\uE004';
const DELETE = '\uE017';
const LEFT = '\uE012';

// WebDriver key values for the physical keys the tests name.
const VALUES = {
  Semicolon: ';',
  Slash: '/',
  Comma: ',',
  Period: '.',
  Quote: "'",
  Space: ' ',
};
const value = (name) => VALUES[name] ?? name.toLowerCase();

// Key actions for names like "U", "Shift+E", "Semicolon".
function keyActions(names) {
  return names.flatMap((name) => {
    const shift = name.startsWith('Shift+');
    const v = value(shift ? name.slice(6) : name);
    const press = [
      { type: 'keyDown', value: v },
      { type: 'keyUp', value: v },
    ];
    return shift
      ? [{ type: 'keyDown', value: SHIFT }, ...press, { type: 'keyUp', value: SHIFT }]
      : press;
  });
}
const typeKeys = (session, names) =>
  session.cmd('POST', '/actions', {
    actions: [{ type: 'key', id: 'keyboard', actions: keyActions(names) }],
  });

const listed = (session) => session.texts('ul > li');
const field = (session) =>
  session.exec(() => {
    const input = document.querySelector('input');
    return {
      value: input.value,
      caret: [input.selectionStart, input.selectionEnd],
      focused: document.activeElement === input,
    };
  });
const status = (session) =>
  session.exec(() => document.querySelector('#karen-keys [role=status]').textContent);
const layoutSwitch = (session) =>
  session.exec(
    () =>
      document.querySelector('#karen-keys .karen-layout-switch')?.getAttribute('aria-pressed') ??
      null,
  );
const cap = (session, code) =>
  session.exec((c) => {
    const key = document.querySelector(`#karen-keys [data-code="${c}"]`);
    return {
      shows: key.querySelector('.karen-layout-out').textContent,
      latin: key.querySelector('.karen-layout-latin').textContent,
      name: key.getAttribute('aria-label'),
      down: key.classList.contains('karen-key-down'),
    };
  }, code);

// Presses `keys` (xdotool's names, "ctrl+z") as X key events to the program's
// window: the toolkit gives them to the menu's shortcuts, which WebDriver's
// key actions never reach.
const pressX = (session, keys) =>
  xdotool(
    'windowfocus',
    '--sync',
    xWindows('^Lexivane$', session.pid)[0],
    'key',
    '--clearmodifiers',
    keys,
  );

// Gives the focus to another X window while `during` runs, then back to the
// program's once the other window is gone (its end must not come after the
// focus is back).
async function otherWindowFocused(session, during) {
  const name = `lexivane-e2e-other-${process.pid}`;
  const other = spawn('xmessage', ['-title', name, '-geometry', '160x40+0+0', 'other window'], {
    stdio: 'ignore',
  });
  try {
    xdotool('windowfocus', '--sync', await waitUntil(name, () => xWindows(`^${name}$`)[0]));
    await session.waitFor('the page to lose the focus', () => !document.hasFocus());
    await during();
  } finally {
    if (other.exitCode === null && other.signalCode === null) {
      const ended = once(other, 'exit');
      other.kill();
      await ended;
    }
  }
  await waitUntil('the other window to go', () => xWindows(`^${name}$`).length === 0);
  xdotool('windowfocus', '--sync', xWindows('^Lexivane$', session.pid)[0]);
  await session.waitFor('the page to have the focus again', () => document.hasFocus());
}

// Opens the Karen view, the key panel and the layout, with the focus in the field.
async function layoutOn(session) {
  await (await session.waitFind('button[role=switch]')).click();
  await session.waitFind('ul > li');
  await (await session.find('button.karen-keys-toggle')).click();
  await (await session.waitFind('#karen-keys .karen-layout-switch')).click();
  await session.eventually(() => layoutSwitch(session), 'true');
  await (await session.find('input')).click();
}

let driver, session;
before(async () => {
  driver = await startDriver();
});
after(async () => {
  await driver.stop();
});
beforeEach(async () => {
  session = await newSession(driver, LAYOUT_APP);
  await layoutOn(session);
});
afterEach(async () => {
  await session.close();
});

test('words typed by their keys are stored in Unicode order and found in the list', async () => {
  // [keys, the field's text, the list]
  const words = [
    [['U', 'P', 'Shift+U', 'Shift+U', 'Shift+I'], 'ကစၢၢ်', ['ကစၢၢ်', 'ကစၢၢ်ကဆူး']],
    [['Y', 'P', 'D', 'Semicolon'], 'ပစိၤ', ['ပစိၤ']],
    [
      ['W', 'F', 'T', 'Shift+D', 'Slash', 'Q', 'Slash', 'U', 'S', 'Shift+D', 'Shift+Semicolon'],
      'တၢ်အီၣ်ဆၣ်ကျီး',
      ['တၢ်အီၣ်ဆၣ်ကျီး'],
    ],
    // The vowel sign E typed first, before a consonant with a medial.
    [['Shift+E', 'U', 'S'], 'ကျေ', ['ကျေ']],
    [['U', 'S'], 'ကျ', ['ကျေ', 'ကျ', 'တၢ်အီၣ်ဆၣ်ကျီး']],
  ];
  for (const [keys, text, items] of words) {
    await typeKeys(session, keys);
    assert.deepEqual(await field(session), {
      value: text,
      caret: [text.length, text.length],
      focused: true,
    });
    await session.eventually(() => listed(session), items);
    // Escape passes through: the view clears the query.
    await session.keys([Key.ESCAPE]);
    await session.eventually(() => field(session).then((f) => f.value), '');
  }

  // ၦ has no key and ၣ comes only with an asat: the panel keeps them in a row
  // of their own, and a click types one.
  const extra = await session.exec(() =>
    Array.from(document.querySelectorAll('#karen-keys .karen-keyboard-extra button'), (b) => [
      b.textContent,
      b.getAttribute('aria-label'),
    ]),
  );
  assert.deepEqual(extra, [
    ['ၦ', 'Myanmar letter Western Pwo Karen pwa'],
    ['\u25CCၣ', 'Myanmar tone mark Sgaw Karen hathi'],
  ]);
  await (await session.find('#karen-keys .karen-keyboard-extra button')).click();
  await typeKeys(session, ['Semicolon', 'U', 'N', 'Shift+D']);
  assert.equal((await field(session)).value, 'ၦၤကညီ');
  await session.eventually(() => listed(session), ['ၦၤကညီ']);
});

test('editing keys, Enter, Tab and a Ctrl shortcut pass through unchanged', async () => {
  await typeKeys(session, ['U', 'C', 'Y']);
  assert.deepEqual(await field(session), { value: 'ကခပ', caret: [3, 3], focused: true });
  await session.keys([LEFT]);
  assert.deepEqual((await field(session)).caret, [2, 2]);
  await session.keys([Key.BACKSPACE, DELETE]);
  assert.deepEqual(await field(session), { value: 'က', caret: [1, 1], focused: true });
  await session.keys([Key.HOME]);
  assert.deepEqual((await field(session)).caret, [0, 0]);
  await session.keys([Key.END]);
  assert.deepEqual((await field(session)).caret, [1, 1]);

  // Ctrl+A selects all (A alone would type a medial); the next key replaces the selection.
  await session.keys(['a'], [Key.CONTROL]);
  assert.deepEqual(await field(session), { value: 'က', caret: [0, 1], focused: true });
  await typeKeys(session, ['P']);
  assert.deepEqual(await field(session), { value: 'စ', caret: [1, 1], focused: true });

  // Down and Enter reach the list: the first item's card.
  await session.eventually(() => listed(session), ['ကစၢၢ်', 'ကစၢၢ်ကဆူး', 'ပစိၤ']);
  await session.keys([Key.DOWN, Key.ENTER]);
  await session.eventually(
    () => session.texts('div.w-2\\/3 h2').then((h) => h.map((t) => t.trim())),
    ['ကစၢၢ် ⎘'],
  );
  // Tab moves the focus out of the field.
  await session.keys([TAB]);
  assert.deepEqual(await field(session), { value: 'စ', caret: [1, 1], focused: false });
});

test("an input method's composition is left alone", async () => {
  // The toolkit's own input method: Ctrl+Shift+U, a code point, Space.
  await session.keys(['u'], [Key.CONTROL, SHIFT]);
  await session.keys(['1', '0', '0', '0', Key.SPACE]);
  await session.eventually(() => field(session).then((f) => f.value), 'က');
  await session.eventually(
    () => listed(session),
    ['ကစၢၢ်', 'ကစၢၢ်ကဆူး', 'ကျေ', 'ကျ', 'တၢ်အီၣ်ဆၣ်ကျီး', 'ၦၤကညီ'],
  );
  // The layout goes on after it.
  await typeKeys(session, ['P']);
  assert.equal((await field(session)).value, 'ကစ');
});

test('a vowel sign E that waits is put in when the focus leaves or the layout goes off', async () => {
  // The panel shows it waiting.
  await typeKeys(session, ['Shift+E']);
  assert.equal((await field(session)).value, '');
  assert.match(
    await session.exec(() => document.querySelector('[role=status]').textContent),
    /waits/,
  );
  await session.keys([TAB]);
  assert.deepEqual(await session.exec(() => document.querySelector('input').value), '\u1031');
  assert.equal(await session.exec(() => document.querySelector('[role=status]').textContent), '');

  // Before a consonant and its medial it goes after them, never before a consonant.
  await (await session.find('input')).click();
  await session.keys([Key.BACKSPACE]);
  await typeKeys(session, ['U', 'S']);
  await session.keys([Key.HOME]);
  await typeKeys(session, ['Shift+E']);
  await session.keys([TAB]);
  assert.equal(await session.exec(() => document.querySelector('input').value), 'ကျေ');
  await session.eventually(() => listed(session), ['ကျေ']);

  // Turning the layout off puts it in as well.
  await (await session.find('input')).click();
  await session.keys([Key.ESCAPE]);
  await typeKeys(session, ['Shift+E']);
  await (await session.find('#karen-keys .karen-layout-switch')).click();
  await session.eventually(() => layoutSwitch(session), 'false');
  await session.eventually(() => field(session), { value: '\u1031', caret: [1, 1], focused: true });
});

test('a waiting E keeps waiting while another window has the focus; Backspace and Escape drop it', async () => {
  await typeKeys(session, ['Shift+E']);
  await otherWindowFocused(session, async () => {
    assert.match(await status(session), /waits/);
    assert.equal((await field(session)).value, '');
  });
  await typeKeys(session, ['C']);
  assert.deepEqual(await field(session), { value: 'ခေ', caret: [2, 2], focused: true });

  // Backspace (the field's and the panel's) and Escape take the waiting E
  // back and nothing else: the text and the query stay, the next consonant
  // comes without an E.
  const dropE = [
    () => session.keys([Key.BACKSPACE]),
    () => session.keys([Key.ESCAPE]),
    async () => (await session.find('#karen-keys [aria-label=Backspace]')).click(),
  ];
  for (const drop of dropE) {
    await typeKeys(session, ['Shift+E']);
    await session.eventually(() => status(session), '\u25CC\u1031 waits for its consonant');
    await drop();
    await session.eventually(() => status(session), '');
    assert.deepEqual(await field(session), { value: 'ခေ', caret: [2, 2], focused: true });
  }
  await typeKeys(session, ['U']);
  assert.equal((await field(session)).value, 'ခေက');

  // In the empty field too: Escape drops the E and leaves the panel open.
  await session.keys([Key.ESCAPE]);
  await session.eventually(() => field(session).then((f) => f.value), '');
  await typeKeys(session, ['Shift+E']);
  await session.keys([Key.ESCAPE]);
  await session.eventually(() => status(session), '');
  assert.equal((await field(session)).value, '');
  assert.equal(await layoutSwitch(session), 'true');
  await typeKeys(session, ['C']);
  assert.equal((await field(session)).value, 'ခ');
});

test("Ctrl+Z and Ctrl+Shift+Z undo and redo the layout's and the panel's typing", async () => {
  const all = await listed(session);
  await typeKeys(session, ['Shift+E', 'U', 'S']);
  await session.eventually(() => listed(session), ['ကျေ']);
  // The medial slid in before the E: its own step.
  const steps = [
    ['ctrl+z', 'ကေ', []],
    ['ctrl+z', '', all],
    ['ctrl+shift+z', 'ကေ', []],
    ['ctrl+shift+z', 'ကျေ', ['ကျေ']],
  ];
  for (const [keys, value, items] of steps) {
    pressX(session, keys);
    await session.eventually(() => field(session).then((f) => f.value), value);
    // The list follows: the engine's undo fires the field's input event.
    await session.eventually(() => listed(session), items);
  }
  await (await session.find('#karen-keys .karen-keyboard-extra button')).click();
  assert.equal((await field(session)).value, 'ကျေၦ');
  pressX(session, 'ctrl+z');
  await session.eventually(() => field(session), { value: 'ကျေ', caret: [3, 3], focused: true });
});

test('the panel is a US keyboard: Shift shows the shifted layer, a held key lights, keys are named once', async () => {
  assert.deepEqual(await cap(session, 'KeyU'), {
    shows: 'က',
    latin: 'U',
    name: 'Myanmar letter ka, key U',
    down: false,
  });
  const rows = await session.exec(() =>
    Array.from(document.querySelectorAll('#karen-keys .karen-keyboard-row'), (row) =>
      Array.from(row.querySelectorAll('.karen-layout-latin'), (l) => l.textContent).join(''),
    ),
  );
  assert.deepEqual(rows, ['`1234567890-=', 'QWERTYUIOP[]\\', "ASDFGHJKL;'", 'ZXCVBNM,./']);
  // lang is on the visible Karen text only; no title repeats a name.
  assert.deepEqual(
    await session.exec(() => [
      document.querySelectorAll('#karen-keys [title], #karen-keys button[lang]').length,
      document.querySelector('[data-code="KeyU"] .karen-layout-out').lang,
      document.querySelector('[data-code="KeyU"] .karen-layout-latin').lang,
    ]),
    [0, 'ksw', ''],
  );

  // Shift held (and U held with it: typed once and lit).
  await session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [
          { type: 'keyDown', value: SHIFT },
          { type: 'keyDown', value: 'u' },
        ],
      },
    ],
  });
  await session.eventually(
    () => session.exec(() => document.querySelector('.karen-keyboard').dataset.layer),
    'shift',
  );
  assert.deepEqual(await cap(session, 'KeyU'), {
    shows: '\u25CC\u1062',
    latin: 'U',
    name: 'Myanmar vowel sign Sgaw Karen eu, key Shift U',
    down: true,
  });
  assert.deepEqual(await cap(session, 'KeyP'), { shows: '', latin: 'P', name: null, down: false });
  assert.equal((await field(session)).value, '\u1062');
  await session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [
          { type: 'keyUp', value: 'u' },
          { type: 'keyUp', value: SHIFT },
        ],
      },
    ],
  });
  await session.eventually(
    () => session.exec(() => document.querySelector('.karen-keyboard').dataset.layer),
    'base',
  );
  assert.equal((await cap(session, 'KeyU')).down, false);

  // A click types the key's text.
  await (await session.find('#karen-keys [data-code="KeyU"]')).click();
  assert.deepEqual(await field(session), { value: '\u1062က', caret: [2, 2], focused: true });
});

test('the layout is off again after a direction switch, and keys type Latin', async () => {
  const toggle = await session.find('button[role=switch]');
  await toggle.click();
  await session.waitFor('the English view', () => !document.querySelector('.karen-keys-toggle'));
  await toggle.click();
  await (await session.waitFind('button.karen-keys-toggle')).click();
  await session.eventually(() => layoutSwitch(session), 'false');
  await (await session.find('input')).click();
  await typeKeys(session, ['U', 'P']);
  assert.equal((await field(session)).value, 'up');
  assert.equal(await session.exec(() => document.querySelector('.karen-keyboard')), null);
});

test('screenshots of the layout on the panel, unshifted and shifted', async () => {
  await typeKeys(session, ['Shift+E', 'U', 'S']);
  await session.eventually(() => listed(session), ['ကျေ']);
  await session.exec(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
  await session.cmd('GET', '/screenshot');
  await session.screenshot('karen-layout');
  // And the shifted layer while Shift is held.
  const shift = [{ type: 'keyDown', value: SHIFT }];
  await session.cmd('POST', '/actions', {
    actions: [{ type: 'key', id: 'keyboard', actions: shift }],
  });
  await session.waitFind('.karen-keyboard[data-layer="shift"]');
  await session.exec(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
  await session.screenshot('karen-layout-shift');
});
