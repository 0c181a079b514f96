// Pronunciation: ARPAbet to IPA, the words of a key that are transcribed and
// spoken, and the table the build packs from the pronouncing dictionary.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { arpabetToIpa, ArpabetError } from '../build/arpabet';
import { pronunciationFile, pronunciationTable, PronunciationError } from '../build/pronunciation';
import { pronunciationsOf, spokenText } from '../src/lookup/key_words';
import { englishVoice, isListenKey } from '../src/lookup/speech';

test('ARPAbet to IPA: stress before the syllable, syllabic consonants, the vowels that differ', () => {
  const rows: [word: string, arpabet: string, ipa: string][] = [
    // One syllable: no stress mark.
    ['light', 'L AY1 T', 'laɪt'],
    ['strong', 'S T R AO1 NG', 'strɔŋ'],
    // The mark goes before the onset the stressed syllable can take.
    ['abandon', 'AH0 B AE1 N D AH0 N', 'əˈbændən'],
    ['abstract', 'AE0 B S T R AE1 K T', 'æbˈstrækt'],
    ['computer', 'K AH0 M P Y UW1 T ER0', 'kəmˈpjutɚ'],
    ['x-ray', 'EH1 K S R EY2', 'ˈɛksˌreɪ'],
    ['abbreviate', 'AH0 B R IY1 V IY0 EY2 T', 'əˈbriviˌeɪt'],
    ['hello', 'HH AH0 L OW1', 'həˈloʊ'],
    ['singer', 'S IH1 NG ER0', 'ˈsɪŋɚ'],
    // Syllabic consonants, written by the data as AH0 with l or n.
    ['button', 'B AH1 T AH0 N', 'ˈbʌtn̩'],
    ['bottles', 'B AA1 T AH0 L Z', 'ˈbɑtl̩z'],
    ['animal', 'AE1 N AH0 M AH0 L', 'ˈænəml̩'],
    ['london', 'L AH1 N D AH0 N', 'ˈlʌndən'],
    ['usual', 'Y UW1 ZH AH0 W AH0 L', 'ˈjuʒəwəl'],
    ['accumulate', 'AH0 K Y UW1 M Y AH0 L EY2 T', 'əˈkjumjəˌleɪt'],
    ['rhythm', 'R IH1 DH AH0 M', 'ˈrɪðəm'],
    // ARPAbet's own syllabic consonants.
    ['bottle', 'B AA1 T EL', 'ˈbɑtl̩'],
    ['garden', 'G AA1 R D EN', 'ˈɡɑrdn̩'],
    // Vowels: AH and ER by stress, the diphthongs, the tense and lax pairs.
    ['butter', 'B AH1 T ER0', 'ˈbʌtɚ'],
    ['bird', 'B ER1 D', 'bɝd'],
    ['above', 'AH0 B AH1 V', 'əˈbʌv'],
    ['god', 'G AA1 D', 'ɡɑd'],
    ['cause', 'K AO1 Z', 'kɔz'],
    ['house', 'HH AW1 S', 'haʊs'],
    ['boy', 'B OY1', 'bɔɪ'],
    ['go', 'G OW1', 'ɡoʊ'],
    ['day', 'D EY1', 'deɪ'],
    ['beat bit', 'B IY1 T B IH1 T', 'ˈbitˈbɪt'],
    ['food foot', 'F UW1 D F UH1 T', 'ˈfudˈfʊt'],
    ['bet bat', 'B EH1 T B AE1 T', 'ˈbɛtˈbæt'],
    // Consonants written with other letters.
    ['judge', 'JH AH1 JH', 'dʒʌdʒ'],
    ['church', 'CH ER1 CH', 'tʃɝtʃ'],
    ['young', 'Y AH1 NG', 'jʌŋ'],
    ['then thing', 'DH EH1 N TH IH1 NG', 'ˈðɛnˈθɪŋ'],
    ['measure', 'M EH1 ZH ER0', 'ˈmɛʒɚ'],
  ];
  for (const [word, arpabet, ipa] of rows) assert.equal(arpabetToIpa(arpabet), ipa, word);
});

test('a transcription that is not ARPAbet names the phone', () => {
  const rows: [string, RegExp][] = [
    ['L AY1 Q', /"Q" is not an ARPAbet phone/],
    ['L AY T', /"AY" is not/],
    ['L1 AY1 T', /"L1" is not/],
    ['l ay1 t', /"l" is not/],
    ['  ', /no phones/],
  ];
  for (const [arpabet, message] of rows)
    assert.throws(
      () => arpabetToIpa(arpabet),
      (e) => e instanceof ArpabetError && message.test(e.message),
    );
});

const TABLE = new Map(
  Object.entries({
    light: 'laɪt',
    a: ['ə', 'eɪ'],
    bone: 'boʊn',
    pick: 'pɪk',
    abandon: 'əˈbændən',
    abandonment: 'əˈbændənmənt',
    close: ['kloʊs', 'kloʊz'],
    time: 'taɪm',
    honoured: 'ˈɑnɚd',
    'x-ray': 'ˈɛksˌreɪ',
    ray: 'reɪ',
    non: 'nɑn',
    on: 'ɑn',
    name: 'neɪm',
    read: ['rɛd', 'rid'],
    lead: ['lɛd', 'lid'],
    ed: 'ɛd',
    record: ['rəˈkɔrd', 'ˈrɛkɚd'],
  }).map(([word, ipa]) => [word, typeof ipa === 'string' ? [ipa] : ipa]),
);

test('a key is transcribed word by word and spoken without its punctuation; odd keys are neither', () => {
  const rows: [key: string, spoken: string | null, shown: string[], whole: boolean][] = [
    ['light', 'light', ['light laɪt'], true],
    ['a bone to pick', 'a bone to pick', ['a ə, eɪ', 'bone boʊn', 'pick pɪk'], false],
    [
      'abandon / abandonment',
      'abandon, abandonment',
      ['abandon əˈbændən', 'abandonment əˈbændənmənt'],
      false,
    ],
    // Heteronyms: every way, unless a note on the word picks one by its end.
    ['read', 'read', ['read rɛd, rid'], true],
    ['record', 'record', ['record rəˈkɔrd, ˈrɛkɚd'], true],
    ['close', 'close', ['close kloʊs, kloʊz'], true],
    ['close [s]', 'close', ['close kloʊs'], true],
    ['close [z]', 'close', ['close kloʊz'], true],
    ['close[z]', 'close', ['close kloʊz'], true],
    ["lead[say '-ed']", 'lead', ['lead lɛd'], true],
    ["lead [say 'ed']", 'lead', ['lead lɛd'], true],
    ['lead [n]', 'lead', ['lead lɛd, lid'], true],
    ['read [z]', 'read', ['read rɛd, rid'], true],
    ['read / lead [s]', 'read, lead', ['read rɛd, rid', 'lead lɛd, lid'], false],
    ['(a name) to conjure with', 'a name to conjure with', ['a ə, eɪ', 'name neɪm'], false],
    ['non --', 'non', ['non nɑn'], true],
    ['light light', 'light light', ['light laɪt'], false],
    // A hyphenated word the table lacks is looked up by its parts.
    ['x-ray', 'x-ray', ['x-ray ˈɛksˌreɪ'], true],
    ['time-honoured', 'time-honoured', ['time taɪm', 'honoured ˈɑnɚd'], false],
    ["x'mas", "x'mas", [], false],
    ['Light', 'light', ['light laɪt'], true],
    // Not English words: nothing shown, nothing said.
    ['\u103estain', null, [], false],
    ['ကစၢၢ်', null, [], false],
    ['2nd hand', null, [], false],
    ['light 2', null, [], false],
    ['e.g.', null, [], false],
    ['a'.repeat(10000), null, [], false],
    [Array(100).fill('light').join(' '), null, [], false],
    ['   ', null, [], false],
    ['', null, [], false],
    ['-- / ()', null, [], false],
  ];
  for (const [key, spoken, shown, whole] of rows) {
    const label = JSON.stringify(key.slice(0, 40));
    assert.equal(spokenText(key), spoken, label);
    const { found, whole: isWhole } = pronunciationsOf(key, TABLE);
    assert.deepEqual(
      found.map((p) => `${p.word} ${p.ipa.join(', ')}`),
      shown,
      label,
    );
    assert.equal(isWhole, whole, label);
  }
});

test("the packed table: every distinct pronunciation of the keys' words only, comments dropped, bad data named", () => {
  const source = {
    light: 'L AY1 T',
    'light(2)': 'L AY1 T IY0',
    aalto: 'AA1 L T OW2 # name, finnish',
    time: 'T AY1 M',
    // The same IPA twice is one.
    'time(2)': 'T AY1 M # again',
    honoured: 'AA1 N ER0 D',
    unrelated: 'AH0 N R IH0 L EY1 T IH0 D',
  };
  assert.deepEqual(pronunciationTable(['time', 'light', 'aalto', 'light', 'missing'], source), {
    aalto: 'ˈɑlˌtoʊ',
    light: ['laɪt', 'ˈlaɪti'],
    time: 'taɪm',
  });
  // The heteronyms of the pronouncing dictionary itself, in its order.
  assert.deepEqual(
    pronunciationTable(['read', 'lead', 'live', 'wound', 'wind', 'tear', 'record', 'perfect']),
    {
      lead: ['lɛd', 'lid'],
      live: ['laɪv', 'lɪv'],
      perfect: ['pɚˈfɛkt', 'ˈpɝˌfɪkt'],
      read: ['rɛd', 'rid'],
      record: ['rəˈkɔrd', 'ˈrɛkɚd', 'rɪˈkɔrd'],
      tear: ['tɛr', 'tɪr'],
      wind: ['waɪnd', 'wɪnd'],
      wound: ['waʊnd', 'wund'],
    },
  );
  assert.throws(
    () => pronunciationTable(['bad'], { bad: 'B AE1 Q' }),
    (e) =>
      e instanceof PronunciationError &&
      e.message === 'cmu-pronouncing-dictionary: "bad": "Q" is not an ARPAbet phone in "B AE1 Q"',
  );
});

test("the pronunciation file of a dictionary holds its keys' words that the pronouncing dictionary has", () => {
  const records = [
    'Light ',
    'time-honoured',
    'ှstain',
    'xchromosome',
    'a bone to pick',
    'close [s] ',
    "lead[say '-ed'] ",
  ].map((word) => ({ word, verb: '', meaning: '', const: ' ', source: '' }));
  const file = pronunciationFile(Buffer.from(JSON.stringify(records)));
  // "ed" is packed for the note that says "lead" ends as it does.
  assert.deepEqual(JSON.parse(file.toString('utf8')), {
    a: ['ə', 'eɪ'],
    bone: 'boʊn',
    close: ['kloʊs', 'kloʊz'],
    ed: 'ɛd',
    lead: ['lɛd', 'lid'],
    honoured: 'ˈɑnɚd',
    light: 'laɪt',
    pick: 'pɪk',
    time: 'taɪm',
    to: ['tu', 'tɪ', 'tə'],
  });
});

test('the voice: US English first, the default among equals, never another language', () => {
  const voice = (name: string, lang: string, isDefault = false) => ({
    name,
    lang,
    default: isDefault,
  });
  const rows: [voices: ReturnType<typeof voice>[], chosen: string | null][] = [
    [[voice('kal', 'en-US', true), voice('slt', 'en-US')], 'kal'],
    [[voice('slt', 'en-US'), voice('kal', 'en-US', true)], 'kal'],
    [[voice('gb', 'en-GB', true), voice('us', 'en_US')], 'us'],
    [[voice('my', 'my-MM', true), voice('gb', 'en-GB')], 'gb'],
    [[voice('en', 'en')], 'en'],
    [[voice('my', 'my-MM', true), voice('el', 'el-GR'), voice('eno', 'eno')], null],
    [[], null],
  ];
  for (const [voices, chosen] of rows)
    assert.equal(englishVoice(voices)?.name ?? null, chosen, JSON.stringify(voices));
});

test('the Listen key is Control+L alone, by its letter, or by its place on a layout without Latin letters', () => {
  const press = (key: string, code: string, mods: string[] = ['ctrl']) => ({
    key,
    code,
    ctrlKey: mods.includes('ctrl'),
    altKey: mods.includes('alt'),
    shiftKey: mods.includes('shift'),
    metaKey: mods.includes('meta'),
  });
  const rows: [ReturnType<typeof press>, boolean][] = [
    [press('l', 'KeyL'), true],
    [press('L', 'KeyL'), true],
    [press('\u1002', 'KeyL'), true],
    [press('l', 'KeyP'), true],
    [press('s', 'KeyL'), false],
    [press('l', 'KeyL', []), false],
    [press('l', 'KeyL', ['ctrl', 'shift']), false],
    [press('l', 'KeyL', ['ctrl', 'alt']), false],
    [press('l', 'KeyL', ['ctrl', 'meta']), false],
  ];
  for (const [event, listens] of rows)
    assert.equal(isListenKey(event), listens, JSON.stringify(event));
});
