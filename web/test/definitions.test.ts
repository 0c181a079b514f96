// The English card's definitions as the build makes them from the real
// WordNet (Debian's wordnet-base) and the page reads them: only the
// dictionary's keys, the parts of speech their labels name, headwords that
// share their senses in one group, synonyms other than the key's own words,
// glosses split into definition and examples; a WordNet of our own for what
// the real one lacks (odd characters, a missing file); a table of another
// shape read as far as it goes.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  definitionTable,
  DefinitionsError,
  readWordNetSenses,
  splitGloss,
} from '../build/definitions';
import {
  definitionsOf,
  readDefinitionTable,
  type DefinitionGroup,
  type DefinitionTable,
} from '../src/lookup/definitions';
import type { EnglishEntry } from '../src/lookup/records';

const record = (word: string, verb: string, meaning = 'က'): EnglishEntry => ({
  word: `${word} `,
  verb,
  meaning,
  const: ' ',
  source: '',
});

const records = [
  record('close [s]', '(adj)'),
  record('close [z]', 'v .t. '),
  record('honor / honour', 'n. / v.t. '),
  record('abandon / abandonment', 'v.t. / n. '),
  record('water table', 'n. '),
  record('a', 'art. '),
  record('light', '(adj)', 'ဖှံ, (v) ဒွဲၣ်ထီၣ်, (n) တၢ်ကပီၤ'),
  record('go', ''),
  record('xyzzy', 'n. '),
];
const table = definitionTable(records);

// Group words, then each part with its number of senses.
const outline = (groups: DefinitionGroup[]) =>
  groups.map((g) => [g.words.join('/'), ...g.parts.map((p) => `${p.part}${p.senses.length}`)]);

test("only the dictionary's keys, each with the parts of speech its labels name", () => {
  const rows: [key: string, outline: string[][], why: string][] = [
    ['close [s]', [['close', 'a15']], 'labelled an adjective: not the verb of close [z]'],
    ['close [z]', [['close', 'v17']], 'labelled a verb'],
    [
      'honor / honour',
      [
        ['honor', 'n4'],
        ['honour', 'v3'],
      ],
      'one label per alternative',
    ],
    [
      'abandon / abandonment',
      [
        ['abandon', 'v5'],
        ['abandonment', 'n3'],
      ],
      'a group per word',
    ],
    ['water table', [['water table', 'n1']], 'a phrase WordNet has as one'],
    ['light', [['light', 'a25', 'v6', 'n15']], "the meaning's inline labels, in their order"],
    ['go', [['go', 'n4', 'v30', 'a1']], "no label: all of WordNet's, in its order"],
    ['a', [], 'an article: WordNet\'s nouns of "a" are other words'],
    ['xyzzy', [], 'no WordNet word'],
    ['walk', [], 'not a key of the dictionary'],
  ];
  for (const [key, expected, why] of rows)
    assert.deepEqual(outline(definitionsOf(table, key)), expected, `${key}: ${why}`);
  assert.deepEqual(Object.keys(table.keys).sort(), [
    'abandon / abandonment',
    'close [s]',
    'close [z]',
    'go',
    'honor / honour',
    'light',
    'water table',
  ]);
});

test("a sense has its definition, two examples at most and up to four synonyms, the key's own words not among them", () => {
  const [noun] = definitionsOf(table, 'honor / honour')[0].parts;
  assert.deepEqual(noun.senses[0], {
    definition: 'a tangible symbol signifying approval or distinction',
    examples: ['an award for bravery'],
    // The synset is award, accolade, honor, honour, laurels.
    synonyms: ['award', 'accolade', 'laurels'],
  });
  const verb = definitionsOf(table, 'go')[0].parts[1];
  assert.equal(verb.part, 'v');
  assert.deepEqual(verb.senses[0].synonyms, ['travel', 'move', 'locomote']);
  for (const { parts } of Object.keys(table.keys).flatMap((key) => definitionsOf(table, key)))
    for (const { senses } of parts)
      for (const sense of senses) {
        assert.ok(sense.examples.length <= 2 && sense.synonyms.length <= 4);
        assert.ok(!/[\t\n]/.test(sense.definition));
      }
});

test('a headword whose senses the key has shown joins their group', () => {
  const honour = definitionTable([record('honor / honour', '')]);
  assert.deepEqual(outline(definitionsOf(honour, 'honor / honour')), [
    ['honor/honour', 'n4', 'v3'],
  ]);
});

test('a gloss splits into its definition and its quoted examples', () => {
  const rows: [gloss: string, definition: string, examples: string[]][] = [
    [
      'follow a procedure or take a course; "We should go farther in this matter"; "She went through a lot of trouble"',
      'follow a procedure or take a course',
      ['We should go farther in this matter', 'She went through a lot of trouble'],
    ],
    ['a lamp; a source of light', 'a lamp; a source of light', []],
    [
      'female of domestic cattle: "`moo-cow\' is a child\'s term"',
      'female of domestic cattle',
      ["`moo-cow' is a child's term"],
    ],
    [
      'an open clash; "the harder the conflict the more glorious the triumph"--Thomas Paine; "police tried to control the battle"',
      'an open clash',
      [
        'the harder the conflict the more glorious the triumph',
        'police tried to control the battle',
      ],
    ],
    [
      'as the agent of (usually expressed as "on behalf of"); "signed on behalf of the minor child";',
      'as the agent of (usually expressed as "on behalf of")',
      ['signed on behalf of the minor child'],
    ],
  ];
  for (const [gloss, definition, examples] of rows)
    assert.deepEqual(splitGloss(gloss), { definition, examples }, gloss);
});

// A WordNet directory of one noun, its data line at the offset its index gives.
function wordnetOf(dataLine: (offset: string) => string): string {
  const dir = mkdtempSync(join(tmpdir(), 'lexivane-wordnet-'));
  const licence = '  1 This software and database is being provided to you\n';
  const offset = String(Buffer.byteLength(licence)).padStart(8, '0');
  for (const part of ['noun', 'verb', 'adj', 'adv']) {
    writeFileSync(
      join(dir, `index.${part}`),
      part === 'noun' ? `widget n 1 0 1 0 ${offset}  \n` : '',
    );
    writeFileSync(
      join(dir, `data.${part}`),
      part === 'noun' ? licence + dataLine(offset) + '\n' : '',
    );
  }
  return dir;
}

test('odd characters of an entry reach the table as they stand, the field separators as spaces', () => {
  const dir = wordnetOf(
    (offset: string) =>
      `${offset} 06 n 02 widget 0 <b>gadget</b>(a) 0 000 | a thing & more <i>odd</i>\ta tab; "<script>x()</script>"`,
  );
  try {
    const odd = definitionTable([record('widget', 'n. ')], (wanted) =>
      readWordNetSenses(wanted, dir),
    );
    assert.deepEqual(definitionsOf(odd, 'widget')[0].parts[0].senses, [
      {
        definition: 'a thing & more <i>odd</i> a tab',
        examples: ['<script>x()</script>'],
        synonyms: ['<b>gadget</b>'],
      },
    ]);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a WordNet file missing or not of its shape fails the build with its path', () => {
  const dir = wordnetOf((offset: string) => `${offset} not a synset line`);
  try {
    assert.throws(
      () => definitionTable([record('widget', 'n. ')], (w) => readWordNetSenses(w, dir)),
      (error: Error) =>
        error instanceof DefinitionsError && /data\.n: not a synset line/.test(error.message),
    );
    rmSync(join(dir, 'data.verb'));
    assert.throws(
      () => readWordNetSenses(new Set(['widget']), dir),
      (error: Error) =>
        error instanceof DefinitionsError &&
        error.message ===
          `${join(dir, 'data.verb')}: missing (WordNet's senses: install wordnet-base)`,
    );
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a table of another shape shows what it can, and one of no shape is refused', () => {
  const other: DefinitionTable = {
    senses: ['n1\tfirst\tan example\tfirst\tone', 'x\tbad', 'v0'],
    keys: { first: 'first\t0,1,2,99', none: 'no tab here', odd: 7 as unknown as string },
  };
  assert.deepEqual(outline(definitionsOf(other, 'first')), [['first', 'n1']]);
  assert.deepEqual(definitionsOf(other, 'first')[0].parts[0].senses[0].synonyms, ['one']);
  assert.deepEqual(definitionsOf(other, 'none'), []);
  assert.deepEqual(definitionsOf(other, 'odd'), []);
  assert.deepEqual(definitionsOf(other, '__proto__'), []);
  for (const value of [null, [], { senses: [] }, { senses: {}, keys: {} }, 'text'])
    assert.throws(
      () => readDefinitionTable(value, '/definitions.json'),
      /^Error: \/definitions\.json: /,
    );
});
