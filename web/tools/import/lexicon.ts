// Records from the entries of a lexicon tool's export (LIFT, Toolbox): a
// Karen headword with senses, each with a part of speech, English glosses and
// definitions. The entry becomes a Karen-to-English record whose `english`
// holds its senses ("gloss; gloss; definition", several numbered "1. ",
// "2. "), and each gloss an English-to-Karen record. Values are checked where
// they were read and taken as they stand.
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { checkValue } from './checks';
import type { Finding } from './findings';
import { joinSenses, posLabel } from './glosses';
import type { Placed } from './records';

/** A value and the line it was read from; `field` names it in findings. */
export interface Value {
  text: string;
  line: number;
  field: string;
}

export interface Sense {
  pos: string;
  glosses: Value[];
  definitions: Value[];
}

export interface LexiconEntry {
  line: number;
  headword: Value;
  senses: Sense[];
}

export interface LexiconRecords {
  karen: Placed<KarenEntry>[];
  english: Placed<EnglishEntry>[];
  findings: Finding[];
  /** Senses with a definition and no gloss: in the Karen record only. */
  notInverted: number;
}

export const emptyRecords = (): LexiconRecords => ({
  karen: [],
  english: [],
  findings: [],
  notInverted: 0,
});

// Lexicon tools keep several glosses of a sense in one field, separated by
// semicolons.
const glossesOf = (text: string) =>
  text
    .split(';')
    .map((gloss) => gloss.trim())
    .filter((gloss) => gloss !== '');

/** Adds the records of `entry`, read from `file`, to `into`; `source` is the English records' source. */
export function addEntry(
  into: LexiconRecords,
  file: string,
  entry: LexiconEntry,
  source: string,
): void {
  const { headword, line } = entry;
  const check = (value: Value, script: 'english' | 'karen') =>
    into.findings.push(
      ...checkValue(value.text, { file, line: value.line, field: value.field }, script),
    );
  if (headword.text.trim() === '') {
    into.findings.push({
      kind: 'empty-headword',
      severity: 'error',
      at: { file, line: headword.line, field: headword.field },
      message: 'empty headword',
    });
    return;
  }
  check(headword, 'karen');

  const senses: string[] = [];
  const inverted = new Map<string, EnglishEntry>();
  let notInverted = 0;
  for (const sense of entry.senses) {
    const kept = (values: Value[]) =>
      values.filter((value) => {
        check(value, 'english');
        return value.text.trim() !== '';
      });
    const glosses = kept(sense.glosses);
    const definitions = kept(sense.definitions);
    if (glosses.length + definitions.length === 0) continue;
    senses.push([...glosses, ...definitions].map((value) => value.text.trim()).join('; '));
    if (glosses.length === 0) notInverted++;
    for (const gloss of glosses.flatMap((value) => glossesOf(value.text))) {
      const record = {
        word: gloss,
        verb: posLabel(sense.pos),
        meaning: headword.text,
        const: '',
        source,
      };
      inverted.set(JSON.stringify(record), record);
    }
  }
  if (senses.length === 0) {
    into.findings.push({
      kind: 'no-gloss',
      severity: 'warning',
      at: { file, line, field: headword.field },
      message: `no sense of ${JSON.stringify(headword.text)} has an English gloss or definition; the entry is left out`,
    });
    return;
  }
  into.notInverted += notInverted;
  into.karen.push({ record: { karen: headword.text, english: joinSenses(senses) }, file, line });
  for (const record of inverted.values()) into.english.push({ record, file, line });
}
