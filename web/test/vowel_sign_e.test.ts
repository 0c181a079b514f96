// Typing through the Sgaw Karen layout: key sequences and the text they store,
// in Unicode order (the vowel sign E after its consonant and medials), and
// where a waiting E goes when it gets no consonant.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { LAYOUT_KEYS } from '../src/keys/sgaw_karen_layout';
import { pendingEPosition, typeKaren } from '../src/keys/vowel_sign_e';

// Types `keys` ("U", "Shift+E", "Semicolon") after `before`.
function typeKeys(keys: string[], before = '', pendingE = false) {
  let state = { before, pendingE };
  for (const name of keys) {
    const shift = name.startsWith('Shift+');
    const bare = shift ? name.slice(6) : name;
    const key = LAYOUT_KEYS.get(bare.length === 1 ? `Key${bare}` : bare);
    assert.ok(key, `a key ${bare}`);
    state = typeKaren(state.before, state.pendingE, shift ? key.shift : key.base);
  }
  return state;
}

test('key sequences store their words in Unicode order', () => {
  const cases: [string[], string][] = [
    [['U', 'P', 'Shift+U', 'Shift+U', 'Shift+I'], 'ကစၢၢ်'],
    [['Y', 'P', 'D', 'Semicolon'], 'ပစိၤ'],
    [
      ['W', 'F', 'T', 'Shift+D', 'Slash', 'Q', 'Slash', 'U', 'S', 'Shift+D', 'Shift+Semicolon'],
      'တၢ်အီၣ်ဆၣ်ကျီး',
    ],
    // E typed first, before a consonant with a medial: after the medial.
    [['Shift+E', 'U', 'S'], 'ကျေ'],
    // ... and two medials, then a vowel and a tone after the E.
    [['Shift+E', 'Y', 'S', 'Shift+G', 'Shift+U', 'Shift+I'], 'ပျွေၢ်'],
    // A key that types a consonant with signs (Shift+F: လီၤ) takes the E after its consonant.
    [['Shift+E', 'Shift+F'], 'လေီၤ'],
    // A second E while one waits is the same E.
    [['Shift+E', 'Shift+E', 'U'], 'ကေ'],
    // Signs and digits do not take the E; the next consonant does.
    [['Shift+E', 'Digit1', 'Space', 'C'], '၁ ခေ'],
    // A medial typed after a placed E slides before it even later on.
    [['U', 'Shift+E', 'C', 'Shift+J'], 'ကခြေ'],
    // Shift+P types nothing.
    [['Shift+P'], ''],
  ];
  for (const [keys, text] of cases) {
    assert.deepEqual(typeKeys(keys), { before: text, pendingE: false }, keys.join(' '));
  }
  assert.deepEqual(typeKeys(['U', 'Shift+E']), { before: 'က', pendingE: true });
  assert.deepEqual(typeKeys(['Shift+E', 'A']), { before: 'ှ', pendingE: true });
});

test('a waiting E with no consonant goes at the caret, or after a consonant and medials that follow it', () => {
  const cases: [string, number, number][] = [
    ['', 0, 0],
    ['က', 1, 1],
    ['ကျ', 2, 2],
    // Before a consonant: after it and its medials instead.
    ['ကျ', 0, 2],
    ['ပ ကျွ', 2, 5],
    ['ၦၤ', 0, 1],
    // Before a sign or a space: at the caret.
    ['ကိ', 1, 1],
    ['က ', 1, 1],
  ];
  for (const [value, caret, at] of cases) assert.equal(pendingEPosition(value, caret), at, value);
});
