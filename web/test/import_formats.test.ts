// The import of the formats dictionary makers keep their data in: LIFT,
// Toolbox standard format with MDF markers, and StarDict. Each fixture is made
// here; its import is written by the command and read back by the build's own
// check of a data directory. Bad input of each format stops the import with a
// message naming the file and the place, and nothing is written.
import assert from 'node:assert/strict';
import {
  existsSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  truncateSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import { readDataDir } from '../build/data';
import { ImportError } from '../tools/import/findings';
import { readTextInPieces } from '../tools/import/input';
import { main } from '../tools/import/main';
import { readStardict } from '../tools/import/stardict';
import { type Dictionary, writeStardict } from './helpers/stardict';

let work: string;
let output: string[];
beforeEach(() => {
  work = mkdtempSync(join(tmpdir(), 'lexivane-import-formats-'));
  output = [];
  mock.method(console, 'error', (line: string) => output.push(line));
  mock.method(console, 'log', (line: string) => output.push(line));
});
afterEach(() => {
  mock.restoreAll();
  rmSync(work, { recursive: true, force: true });
});
const input = (name: string, content: string | Uint8Array) => {
  const path = join(work, name);
  writeFileSync(path, content);
  return path;
};
/** The command's report, with the work directory left out of the paths. */
const report = () => output.map((line) => line.replaceAll(`${work}/`, ''));

/** Runs the command into a new directory and reads what it wrote as the build does. */
function imported(args: string[]) {
  const out = join(work, 'out');
  const status = main(['--out', out, ...args]);
  assert.equal(status, 0, report().join('\n'));
  const files = readDataDir(out);
  const json = (name: 'cenglishtokaren.json' | 'karentoenglish.json' | 'dictionary.json') =>
    JSON.parse(files.get(name)!.toString());
  return {
    english: json('cenglishtokaren.json'),
    karen: json('karentoenglish.json'),
    dictionary: json('dictionary.json'),
  };
}
const en = (word: string, verb: string, meaning: string, source: string) => ({
  word,
  verb,
  meaning,
  const: '',
  source,
});

// A FieldWorks export, with CRLF line ends: senses with glosses and
// definitions, a subsense, inline markup, CDATA, references, glosses in other
// languages, examples and traits (left out), a deleted entry and an entry
// with no English.
const LIFT = `<?xml version="1.0" encoding="UTF-8"?>
<!-- exported by FieldWorks -->
<lift version="0.13" producer="SIL.FLEx 9.1.22">
<header><ranges><range id="grammatical-info" href="file:///C:/ksw.lift-ranges"/></ranges></header>
<entry dateCreated="2019-03-12T08:15:27Z" id="ကစၢၢ်_8f2c" guid="8f2c">
<lexical-unit>
<form lang="ksw"><text>ကစၢၢ်</text></form>
<form lang="ksw-fonipa"><text>kə.sa</text></form>
</lexical-unit>
<trait name="morph-type" value="stem"/>
<sense id="s1" order="0">
<grammatical-info value="Noun"/>
<gloss lang="en"><text>mountain; hill</text></gloss>
<gloss lang="my"><text>တောင်</text></gloss>
<definition><form lang="en"><text>a very <span lang="en">high</span> hill</text></form></definition>
<example><form lang="ksw"><text>ကစၢၢ်ထီ</text></form><translation><form lang="en"><text>a high mountain</text></form></translation></example>
<subsense id="s1a"><gloss lang="en"><text>peak</text></gloss></subsense>
</sense>
</entry>
<entry id="gone" dateDeleted="2021-01-01T00:00:00Z"><lexical-unit><form lang="ksw"><text>ဖှံ</text></form></lexical-unit></entry>
<entry id="ပစိၤ_1">
<lexical-unit><form lang="ksw"><text>ပစိၤ</text></form></lexical-unit>
<sense><grammatical-info value="Noun"/><gloss lang="en"><text>mosquito</text></gloss></sense>
<sense><definition><form lang="en-GB"><text><![CDATA[damp air & mist]]></text></form></definition></sense>
</entry>
<entry id="အီၣ်_1">
<lexical-unit><form lang="ksw"><text>အီၣ်</text></form></lexical-unit>
<sense><grammatical-info value="Verb"/><gloss lang="en"><text>eat &amp; drink; caf&#xE9;</text></gloss></sense>
</entry>
<entry id="ခဲ_1">
<lexical-unit><form lang="ksw"><text>ခဲ</text></form></lexical-unit>
<sense><gloss lang="my"><text>ခဲ</text></gloss></sense>
</entry>
</lift>
`.replaceAll('\n', '\r\n');

// A Toolbox file with its header, senses, a part of speech that changes
// within the entry, a wrapped field, a subentry, examples and notes (left
// out), a marker of the project's own and an entry without an English gloss.
const TOOLBOX = `\\_sh v3.0  400  MDF 4.0
\\_DateStampHasFourDigitYear

\\lx ကစၢၢ်
\\hm 1
\\ps n
\\sn 1
\\ge mountain
\\de a very high
   hill
\\xv ကစၢၢ်ထီ
\\xe a high mountain
\\sn 2
\\ge peak
\\ps v
\\ge climb
\\se ကစၢၢ်ထီ
\\ps n
\\ge high mountain
\\zz a marker of this project
\\dt 12/Mar/2019

\\lx ပစိၤ
\\ge mosquito; gnat
\\nt both

\\lx ခဲ
\\gn a Burmese gloss
`;

describe('round trips', () => {
  test('LIFT: lexical units in the Karen writing system, English glosses and definitions', () => {
    const lift = input('ksw.lift', LIFT);
    const data = imported(['--lift', lift]);
    assert.deepEqual(data.karen, [
      { karen: 'ကစၢၢ်', english: '1. mountain; hill; a very high hill\n2. peak' },
      { karen: 'ပစိၤ', english: '1. mosquito\n2. damp air & mist' },
      { karen: 'အီၣ်', english: 'eat & drink; café' },
    ]);
    assert.deepEqual(data.english, [
      en('café', '(v)', 'အီၣ်', 'ksw.lift'),
      en('eat & drink', '(v)', 'အီၣ်', 'ksw.lift'),
      en('hill', '(n)', 'ကစၢၢ်', 'ksw.lift'),
      en('mosquito', '(n)', 'ပစိၤ', 'ksw.lift'),
      en('mountain', '(n)', 'ကစၢၢ်', 'ksw.lift'),
      en('peak', '(n)', 'ကစၢၢ်', 'ksw.lift'),
    ]);
    assert.deepEqual(report().slice(0, 3), [
      'ksw.lift: 5 entries (1 deleted, skipped); 3 Karen records from their lexical units in "ksw" and ' +
        '6 English records from their English glosses (source "ksw.lift"); ' +
        '1 sense with a definition and no gloss kept in the Karen records only',
      'warning: ksw.lift:30: lexical-unit: no sense of "ခဲ" has an English gloss or definition; the entry is left out',
      'findings:\n  1 warning: entries without a gloss',
    ]);
  });

  test('LIFT: --lift-karen names the writing system, --source the source', () => {
    const lift = input(
      'ksw.lift',
      '<lift><entry><lexical-unit><form lang="ksw-Mymr"><text>ကပီၤ</text></form></lexical-unit>' +
        '<sense><grammatical-info value="Adjective"/><gloss lang="en-US"><text>light</text></gloss></sense></entry></lift>',
    );
    const data = imported(['--lift', lift, '--lift-karen', 'ksw-Mymr', '--source', 'A Lexicon']);
    assert.deepEqual(data.karen, [{ karen: 'ကပီၤ', english: 'light' }]);
    assert.deepEqual(data.english, [en('light', '(adj)', 'ကပီၤ', 'A Lexicon')]);
  });

  test('Toolbox: MDF senses, parts of speech and subentries; other markers counted', () => {
    const sfm = input('ksw.sfm', TOOLBOX.replaceAll('\n', '\r\n'));
    const data = imported(['--toolbox', sfm]);
    assert.deepEqual(data.karen, [
      { karen: 'ကစၢၢ်', english: '1. mountain; a very high hill\n2. peak\n3. climb' },
      { karen: 'ကစၢၢ်ထီ', english: 'high mountain' },
      { karen: 'ပစိၤ', english: 'mosquito; gnat' },
    ]);
    assert.deepEqual(data.english, [
      en('climb', '(v)', 'ကစၢၢ်', 'ksw.sfm'),
      en('gnat', '', 'ပစိၤ', 'ksw.sfm'),
      en('high mountain', '(n)', 'ကစၢၢ်ထီ', 'ksw.sfm'),
      en('mosquito', '', 'ပစိၤ', 'ksw.sfm'),
      en('mountain', '(n)', 'ကစၢၢ်', 'ksw.sfm'),
      en('peak', '(n)', 'ကစၢၢ်', 'ksw.sfm'),
    ]);
    assert.deepEqual(report().slice(0, 4), [
      'ksw.sfm: 3 records and 1 subentry; 3 Karen records and 6 English records from their \\ge glosses ' +
        '(source "ksw.sfm"); 0 senses with a definition and no gloss kept in the Karen records only',
      'ksw.sfm: left out, by marker: \\hm 1, \\xv 1, \\xe 1, \\dt 1, \\nt 1, \\gn 1',
      'ksw.sfm: markers MDF does not define, left out: \\zz 1',
      'warning: ksw.sfm:27: \\lx: no sense of "ခဲ" has an English gloss or definition; the entry is left out',
    ]);
  });

  test('Toolbox: --toolbox-record names the record marker', () => {
    const sfm = input('ksw.txt', '\\w ကပီၤ\n\\ge light\n\\w ပစိၤ\n\\ge mosquito\n');
    const data = imported(['--toolbox', sfm, '--toolbox-record', '\\w']);
    assert.deepEqual(
      data.karen.map((r: { karen: string }) => r.karen),
      ['ကပီၤ', 'ပစိၤ'],
    );
  });

  test('StarDict: English headwords, dictzip, synonyms; the Karen direction derived', () => {
    const ifo = writeStardict(work, 'en-ksw', {
      bookname: 'Fixture English–Karen',
      sametypesequence: 'm',
      dictzip: true,
      entries: [
        ['abbot', [['m', 'စီၤသီဒိၣ်']]],
        ['light', [['m', 'ကပီၤ\n']]],
        ['mountain', [['m', 'ကစၢၢ်']]],
      ],
      synonyms: [['lamp', 1]],
    });
    assert.equal(existsSync(join(work, 'en-ksw.dict')), false, 'dictzip replaced the .dict');
    const data = imported(['--stardict', ifo]);
    const source = 'Fixture English–Karen';
    assert.deepEqual(data.english, [
      en('abbot', '', 'စီၤသီဒိၣ်', source),
      en('lamp', '', 'ကပီၤ', source),
      en('light', '', 'ကပီၤ', source),
      en('mountain', '', 'ကစၢၢ်', source),
    ]);
    assert.deepEqual(data.karen, [
      { karen: 'ကပီၤ', english: '1. light\n2. lamp' },
      { karen: 'ကစၢၢ်', english: 'mountain' },
      { karen: 'စီၤသီဒိၣ်', english: 'abbot' },
    ]);
    assert.deepEqual(report().slice(0, 2), [
      `en-ksw.ifo: "${source}", 3 entries and 1 synonym, read from en-ksw.idx, en-ksw.dict.dz, en-ksw.syn; ` +
        `4 English records (source "${source}"; headwords in the Myanmar script: 0 of 3)`,
      'no Karen input: derived 3 Karen records from the Karen meanings of 4 English records',
    ]);
  });

  test('StarDict: Karen headwords, typed fields, HTML, 64-bit offsets, a gzipped index; the English direction derived', () => {
    const ifo = writeStardict(work, 'ksw-en', {
      bookname: 'Fixture Karen–English',
      offsetBits: 64,
      entries: [
        [
          'ကပီၤ',
          [
            ['h', '<b>light</b><br>bright &amp; <i>clear</i>'],
            ['W', Buffer.from([0x52, 0x49, 0x46, 0x46, 0x00])],
          ],
        ],
        ['ပစိၤ', [['m', 'mosquito']]],
        ['ခဲ', [['P', Buffer.from([0x89, 0x50])]]],
        ['light', [['m', 'ကပီၤ']]],
      ],
    });
    const idx = join(work, 'ksw-en.idx');
    writeFileSync(`${idx}.gz`, gzipSync(readFileSync(idx)));
    rmSync(idx);
    const data = imported(['--stardict', ifo]);
    assert.deepEqual(data.karen, [
      { karen: 'ကပီၤ', english: 'light\nbright & clear' },
      { karen: 'ပစိၤ', english: 'mosquito' },
      { karen: 'light', english: 'ကပီၤ' },
    ]);
    assert.deepEqual(data.english, [en('light', '', 'ကပီၤ', ''), en('mosquito', '', 'ပစိၤ', '')]);
    assert.deepEqual(report().slice(0, 5), [
      'ksw-en.ifo: "Fixture Karen–English", 4 entries and 0 synonyms, read from ksw-en.idx.gz, ksw-en.dict; ' +
        '3 Karen records (headwords in the Myanmar script: 3 of 4); ' +
        'left out: 1 field of WAV sound (W), 1 field of picture (P)',
      'no English input: derived 2 English records from the glosses of 3 Karen records; ' +
        '1 gloss with no head word of at most 4 words not inverted',
      'warning: ksw-en.idx.gz: entry 3: definition: "ခဲ" has no text; the entry is left out',
      'warning: ksw-en.idx.gz: entry 4: word: "light" has no Myanmar-script letter',
      'findings:\n  1 warning: Karen text without a Myanmar-script letter\n  1 warning: entries without a gloss',
    ]);
  });
});

describe('bad input stops the import, names the place and writes nothing', () => {
  const lift = (body: string) => ({ 'x.lift': body });
  const dict = (dictionary: Partial<Dictionary>, then?: (base: string) => void) => ({
    dictionary: {
      bookname: 'Fixture',
      sametypesequence: 'm',
      entries: [
        ['ကပီၤ', [['m', 'light']]],
        ['ပစိၤ', [['m', 'mosquito']]],
      ],
      ...dictionary,
    } as Dictionary,
    then,
  });
  // [what, input files or a dictionary, the option that reads them, message]
  const cases: [
    string,
    Record<string, string | Buffer> | ReturnType<typeof dict>,
    string,
    RegExp,
  ][] = [
    [
      'XML that is not well formed',
      lift('<lift>\n<entry id="a"><lexical-unit></entry>\n</lift>'),
      '--lift',
      /^import: x\.lift:2: not well-formed XML: unexpected close tag \(column \d+\); nothing written$/,
    ],
    [
      'an external entity naming a file',
      lift(
        '<?xml version="1.0"?>\n<!DOCTYPE lift [\n<!ENTITY xxe SYSTEM "file:///etc/passwd">\n]>\n<lift>&xxe;</lift>',
      ),
      '--lift',
      /^import: x\.lift:3: the document type declares an entity; entities are not expanded/,
    ],
    [
      'a parameter entity naming a URL',
      lift(
        '<!DOCTYPE lift [ <!-- <!ENTITY in a comment --> \n\n<!ENTITY % dtd SYSTEM "http://127.0.0.1:9/x.dtd"> %dtd; ]><lift/>',
      ),
      '--lift',
      /^import: x\.lift:3: the document type declares an entity/,
    ],
    [
      'entities that expand exponentially',
      lift(
        `<!DOCTYPE lift [\n<!ENTITY a "ha">\n${Array.from({ length: 9 }, (_, i) => `<!ENTITY ${'b'.repeat(i + 1)} "${`&${i ? 'b'.repeat(i) : 'a'};`.repeat(10)}">`).join('\n')}\n]>\n<lift>&bbbbbbbbb;</lift>`,
      ),
      '--lift',
      /^import: x\.lift:2: the document type declares an entity/,
    ],
    [
      'another encoding',
      lift('<?xml version="1.0" encoding="ISO-8859-1"?>\n<lift/>'),
      '--lift',
      /^import: x\.lift:1: declares the encoding "ISO-8859-1"; save it as UTF-8; nothing written$/,
    ],
    [
      'another document',
      lift('<html><body/></html>'),
      '--lift',
      /^import: x\.lift:1: the document is <html>, not <lift>: not a LIFT file/,
    ],
    [
      'a LIFT entry without a lexical unit',
      lift(
        '<lift>\n<entry id="e1"><sense><gloss lang="en"><text>x</text></gloss></sense></entry>\n</lift>',
      ),
      '--lift',
      /^error: x\.lift:2: lexical-unit: entry "e1" has no lexical unit$/,
    ],
    [
      'a lexical unit in another writing system only',
      lift(
        '<lift><entry guid="g"><lexical-unit><form lang="ksw-Mymr"><text>က</text></form></lexical-unit></entry></lift>',
      ),
      '--lift',
      /^error: x\.lift:1: lexical-unit: entry "g" has no lexical unit in "ksw", only in "ksw-Mymr"; name the Karen writing system with --lift-karen$/,
    ],
    [
      'invalid UTF-8 far into a file read in pieces',
      {
        'x.lift': Buffer.concat([
          Buffer.from(`<lift>\n${'<!-- ကပီၤ -->\n'.repeat(20_000)}<entry>`),
          Buffer.of(0xe1, 0x80),
          Buffer.from('</entry></lift>'),
        ]),
      },
      '--lift',
      /^import: x\.lift:20002: not valid UTF-8 \(byte 440015 of the file\)/,
    ],
    [
      'a marker before the first record',
      { 'x.sfm': '\\_sh v3.0  400  MDF 4.0\n\\ge mountain\n\\lx ကစၢၢ်\n' },
      '--toolbox',
      /^import: x\.sfm:2: \\ge before the first record: records begin at \\lx; name the record marker with --toolbox-record/,
    ],
    [
      'text before the first record',
      { 'x.sfm': 'Dictionary of Sgaw Karen\n\\lx ကစၢၢ်\n' },
      '--toolbox',
      /^import: x\.sfm:1: text before the first record \(\\lx\)/,
    ],
    [
      'another record marker',
      { 'x.sfm': '\\w ကစၢၢ်\n\\ge mountain\n' },
      '--toolbox',
      /^import: x\.sfm:1: \\w before the first record: records begin at \\lx, and no line does/,
    ],
    [
      'an empty headword',
      { 'x.sfm': '\\lx ကစၢၢ်\n\\ge mountain\n\\lx\n\\ge hill\n' },
      '--toolbox',
      /^error: x\.sfm:3: \\lx: empty headword$/,
    ],
    ['a file that is not there', {}, '--toolbox', /absent\.sfm: cannot read: no such file/],
    [
      'a wrong wordcount',
      dict({ ifo: { wordcount: '3' } }),
      '--stardict',
      /^import: x\.ifo:4: wordcount=3, but x\.idx holds 2 entries/,
    ],
    [
      'offsets that run past the .dict',
      dict({}, (base) => truncateSync(`${base}.dict`, 7)),
      '--stardict',
      /^import: x\.idx: entry 2 \("ပစိၤ"\): its data, 8 bytes at byte 5, run past the end of x\.dict \(7 bytes\)/,
    ],
    [
      'a truncated dictzip',
      dict({ dictzip: true }, (base) =>
        truncateSync(`${base}.dict.dz`, readFileSync(`${base}.dict.dz`).length - 6),
      ),
      '--stardict',
      /^import: x\.dict\.dz: cut short: the compressed data end before their end mark/,
    ],
    [
      'an .idx cut short',
      dict({ ifo: { idxfilesize: '20' } }, (base) => truncateSync(`${base}.idx`, 20)),
      '--stardict',
      /^import: x\.idx: entry 1 \(byte 1\): cut short: the file ends before its 32-bit offset and size/,
    ],
    [
      'a wrong idxfilesize',
      dict({ ifo: { idxfilesize: '99' } }),
      '--stardict',
      /^import: x\.idx: 42 bytes, but x\.ifo gives idxfilesize=99/,
    ],
    [
      'offset bits StarDict does not have',
      dict({ ifo: { idxoffsetbits: '48' } }),
      '--stardict',
      /^import: x\.ifo:\d+: idxoffsetbits "48" is neither 32 nor 64/,
    ],
    [
      'a synonym of no entry',
      dict({ synonyms: [['lamp', 2]] }),
      '--stardict',
      /^import: x\.syn: entry 1 \("lamp"\): names entry 2 of x\.idx, which holds 2/,
    ],
    [
      'a wrong synwordcount',
      dict({ synonyms: [['lamp', 0]], ifo: { synwordcount: '2' } }),
      '--stardict',
      /^import: x\.ifo:\d+: synwordcount=2, but x\.syn holds 1 entry/,
    ],
    [
      'a binary field that runs past its entry',
      dict(
        {
          sametypesequence: undefined,
          entries: [['ကပီၤ', [['m', 'light']]]],
        },
        (base) => {
          // The entry's data, "mlight\0", followed by a picture whose size runs past it.
          const data = Buffer.concat([
            readFileSync(`${base}.dict`),
            Buffer.from('P'),
            Buffer.of(0, 0, 1, 0),
          ]);
          writeFileSync(`${base}.dict`, data);
          const idx = readFileSync(`${base}.idx`);
          idx.writeUInt32BE(data.length, idx.length - 4);
          writeFileSync(`${base}.idx`, idx);
        },
      ),
      '--stardict',
      /^import: x\.idx: entry 1 \("ကပီၤ"\): its field of type "P" \(256 bytes\) runs past the entry's data/,
    ],
    [
      'a file that is not an .ifo',
      { 'x.ifo': 'bookname=x\n' },
      '--stardict',
      /^import: x\.ifo:1: not a StarDict \.ifo file: the first line is not "StarDict's dict ifo file"/,
    ],
    [
      'an .ifo without its .dict',
      dict({}, (base) => rmSync(`${base}.dict`)),
      '--stardict',
      /^import: x\.ifo: no x\.dict or \.dict\.dz beside it/,
    ],
  ];
  for (const [what, files, option, message] of cases) {
    test(what, () => {
      let path: string;
      if ('dictionary' in files) {
        path = writeStardict(work, 'x', files.dictionary as Dictionary);
        (files.then as ((base: string) => void) | undefined)?.(join(work, 'x'));
      } else {
        const names = Object.keys(files);
        for (const name of names) input(name, (files as Record<string, string | Buffer>)[name]);
        path = join(work, names[0] ?? 'absent.sfm');
      }
      const out = join(work, 'out');
      assert.equal(main(['--out', out, option, path]), 1, report().join('\n'));
      assert.ok(
        report().some((line) => message.test(line)),
        `no line matches ${message}:\n${report().join('\n')}`,
      );
      assert.match(report().at(-1)!, /nothing written$/);
      assert.equal(existsSync(out), false);
    });
  }

  test('a dictzip that would expand past the cap is not read', () => {
    const ifo = writeStardict(work, 'x', {
      bookname: 'Fixture',
      dictzip: true,
      sametypesequence: 'm',
      entries: [['light', [['m', 'ကပီၤ'.repeat(10_000)]]]],
    });
    const cap = 64 * 1024;
    assert.ok(readStardict(ifo, { maxExpanded: 120_000 }).english.length === 1);
    assert.throws(
      () => readStardict(ifo, { maxExpanded: cap }),
      (error: Error) =>
        error instanceof ImportError &&
        error.message === `${join(work, 'x.dict.dz')}: expands past 65536 bytes; not read`,
    );
  });
});

test('a file read in pieces gives the text read whole, whatever the piece size', () => {
  // Karen text (three bytes a character) and a four-byte character, with a
  // byte-order mark at the start (dropped) and one inside (kept).
  const text = `ကပီၤ 😀 ပစိၤ\n\uFEFFကစၢၢ်\n`.repeat(5);
  const file = input('t.txt', `\uFEFF${text}`);
  for (const size of [1, 2, 3, 4, 5, 7, 64]) {
    const pieces: string[] = [];
    readTextInPieces(file, (piece) => pieces.push(piece), size);
    assert.equal(pieces.join(''), text, `pieces of ${size} bytes`);
  }
  const bad = input('b.txt', Buffer.concat([Buffer.from('ကပီၤ\nပ'), Buffer.of(0xe1, 0x80)]));
  for (const size of [1, 3, 4, 64]) {
    assert.throws(
      () => readTextInPieces(bad, () => {}, size),
      (error: Error) =>
        error.message === `${bad}:2: not valid UTF-8 (byte 17 of the file); save it as UTF-8`,
      `pieces of ${size} bytes`,
    );
  }
});
