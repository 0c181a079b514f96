// Wiktionary extracts in wiktextract's JSON Lines form: one JSON object a
// line with `word`, `pos`, `lang_code` and `senses` (each with `glosses`, a
// list of strings); other members are ignored. Entries of Sgaw Karen
// (lang_code "ksw") become Karen-to-English records; their inversion gives the
// English-to-Karen records: each gloss's head word or phrase to the Karen word.
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { checkValue } from './checks';
import { type Finding, ImportError } from './findings';
import { glossHead, joinSenses, posLabel } from './glosses';
import type { Placed } from './records';

export const WIKTIONARY_SOURCE = 'Wiktionary, CC BY-SA 4.0';
const SGAW_KAREN = 'ksw';

export interface Extract {
  karen: Placed<KarenEntry>[];
  english: Placed<EnglishEntry>[];
  findings: Finding[];
  /** Lines of entries in other languages, skipped. */
  otherLanguages: number;
  /** Glosses with no short head: kept in the Karen record only. */
  notInverted: number;
}

const kindOf = (value: unknown) =>
  value === null ? 'null' : Array.isArray(value) ? 'array' : typeof value;

/** Reads a decoded extract; `file` names it in messages. A line that is not a JSON object stops the import. */
export function readWiktextract(file: string, text: string): Extract {
  const result: Extract = {
    karen: [],
    english: [],
    findings: [],
    otherLanguages: 0,
    notInverted: 0,
  };
  const lines = text.split('\n');
  lines.forEach((source, i) => {
    const line = i + 1;
    if (source.trim() === '') return;
    let entry: unknown;
    try {
      entry = JSON.parse(source);
    } catch (error) {
      throw new ImportError(`${file}:${line}: not valid JSON: ${(error as Error).message}`);
    }
    if (kindOf(entry) !== 'object')
      throw new ImportError(`${file}:${line}: expected a JSON object, found ${kindOf(entry)}`);
    const { word, pos, lang_code: lang, senses } = entry as Record<string, unknown>;
    if (lang !== SGAW_KAREN) {
      result.otherLanguages++;
      return;
    }
    const error = (field: string, kind: Finding['kind'], message: string) =>
      result.findings.push({ kind, severity: 'error', at: { file, line, field }, message });

    if (typeof word !== 'string')
      return error('word', 'empty-headword', `expected a string, found ${kindOf(word)}`);
    if (word.trim() === '') return error('word', 'empty-headword', 'empty headword');
    result.findings.push(...checkValue(word, { file, line, field: 'word' }, 'karen'));
    const partOfSpeech = typeof pos === 'string' ? pos : '';

    const texts: string[] = [];
    const inverted = new Map<string, EnglishEntry>();
    const senseList = Array.isArray(senses) ? senses : [];
    senseList.forEach((sense: unknown, s) => {
      const glosses =
        kindOf(sense) === 'object' ? (sense as Record<string, unknown>).glosses : undefined;
      if (glosses === undefined) return;
      if (!Array.isArray(glosses) || !glosses.every((g) => typeof g === 'string')) {
        return error(`senses[${s}].glosses`, 'no-gloss', 'expected a list of strings');
      }
      const kept = glosses.filter((g: string, g_i) => {
        result.findings.push(
          ...checkValue(g, { file, line, field: `senses[${s}].glosses[${g_i}]` }, 'english'),
        );
        return g.trim() !== '';
      });
      if (kept.length === 0) return;
      texts.push(kept.join('; '));
      for (const gloss of kept) {
        const head = glossHead(gloss, partOfSpeech);
        if (head === null) {
          result.notInverted++;
          continue;
        }
        const record = {
          word: head,
          verb: posLabel(partOfSpeech),
          meaning: word,
          const: '',
          source: WIKTIONARY_SOURCE,
        };
        inverted.set(JSON.stringify(record), record);
      }
    });
    if (texts.length === 0) {
      result.findings.push({
        kind: 'no-gloss',
        severity: 'warning',
        at: { file, line, field: 'senses' },
        message: `no sense of ${JSON.stringify(word)} has a gloss; the entry is left out`,
      });
      return;
    }
    result.karen.push({ record: { karen: word, english: joinSenses(texts) }, file, line });
    for (const record of inverted.values()) result.english.push({ record, file, line });
  });
  return result;
}
