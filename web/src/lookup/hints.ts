// What each view offers under its list beside the direct matches, kind by
// kind in the order the view shows them. The window's views draw these
// groups and the desktop's search provider answers with them after its
// matches (desktop_search.ts), so both offer the same in the same order. An
// index not built yet is null and its kind is left out for now.
import { formHints, type FormHint, type FormLookup, type FormTable } from './word_forms';
import { didYouMean, type SpellingIndex } from './spelling';
import {
  keysWithKarenMeaning,
  recordsWithEnglishWord,
  type EnglishGlossIndex,
  type KarenMeaningIndex,
} from './inside_meanings';
import { karenSlips, type KarenSlipIndex } from './karen_slips';
import { karenForm } from './karen_form';
import { lookupKey, type WordIndex } from './word_index';
import { recordsBySound, type SoundIndex } from './by_sound';

// The hints a group holds at most: the region is a pointer, not a second list.
export const HINT_LIMIT = 5;
// "By sound" holds more: a short reading begins many words, and each hint
// shows its gloss to choose by.
export const SOUND_HINT_LIMIT = 10;

// The shortest query looked for inside the Karen records' glosses: shorter
// ones are parts of too many words to point anywhere.
export const GLOSS_QUERY_MIN = 3;

export type HintKind = 'forms' | 'spelling' | 'glosses' | 'sound' | 'slips' | 'meanings';

export const HINT_HEADINGS: Readonly<Record<HintKind, string>> = {
  forms: 'Word forms',
  spelling: 'Did you mean',
  glosses: 'In the meanings of Karen words',
  sound: 'By sound',
  slips: 'Did you mean',
  meanings: 'In the meanings of English words',
};

/** The entry a hint opens: an English lookup key, or a Karen record by its place in the file. */
export type HintTarget = { key: string } | { record: number };

export interface FoundHint {
  target: HintTarget;
  /** For a word form: what the query is of which headword. */
  form?: FormHint;
}

export interface FoundHints {
  kind: HintKind;
  hints: FoundHint[];
}

export interface EnglishHintIndexes {
  // The word-form table, over the keys of the view's index.
  forms: { index: WordIndex; table: FormTable | FormLookup } | null;
  spelling: SpellingIndex | null;
  // Over the Karen file's records.
  glosses: EnglishGlossIndex | null;
}

/**
 * The English view's hints for `query` as typed; `listed` says whether its
 * list holds any key. Word forms; "Did you mean" when nothing is listed,
 * without the headwords already offered as forms; the Karen records whose
 * gloss holds the query as a word.
 */
export function englishHints(
  query: string,
  listed: boolean,
  indexes: EnglishHintIndexes,
): FoundHints[] {
  const q = lookupKey(query);
  const groups: FoundHints[] = [];
  if (q === '') return groups;
  if (indexes.forms !== null) {
    groups.push({
      kind: 'forms',
      hints: formHints(q, indexes.forms.index, indexes.forms.table)
        .slice(0, HINT_LIMIT)
        .map((form) => ({ target: { key: form.key }, form })),
    });
  }
  if (!listed && indexes.spelling !== null) {
    const { keys } = indexes.spelling;
    const offered = new Set(groups.flatMap((group) => group.hints.map((hint) => keyOf(hint))));
    groups.push({
      kind: 'spelling',
      hints: didYouMean(indexes.spelling, q, HINT_LIMIT + offered.size)
        .map((position) => keys[position])
        .filter((key) => !offered.has(key))
        .slice(0, HINT_LIMIT)
        .map((key) => ({ target: { key } })),
    });
  }
  if (q.length >= GLOSS_QUERY_MIN && indexes.glosses !== null) {
    groups.push({
      kind: 'glosses',
      hints: recordsWithEnglishWord(indexes.glosses, q, HINT_LIMIT).records.map((record) => ({
        target: { record },
      })),
    });
  }
  return groups;
}

export interface KarenHintIndexes {
  sound: SoundIndex | null;
  slips: KarenSlipIndex | null;
  // Over the English file's keys in collation order.
  meanings: KarenMeaningIndex | null;
}

/**
 * The Karen view's hints for `query` as typed; `listed` says whether its list
 * holds any record. For Latin letters, the records whose reading they begin,
 * first: that is what a query in Latin letters is most likely after, and
 * Karen text has no such group, so the others never move for it. "Did you
 * mean" when nothing is listed; the English keys whose Karen meanings hold
 * the query as whole syllables.
 */
export function karenHints(
  query: string,
  listed: boolean,
  indexes: KarenHintIndexes,
): FoundHints[] {
  const groups: FoundHints[] = [];
  if (karenForm(query) === '') return groups;
  if (indexes.sound !== null) groups.push(soundHints(query, indexes.sound));
  if (!listed && indexes.slips !== null) {
    groups.push({
      kind: 'slips',
      hints: karenSlips(indexes.slips, query, HINT_LIMIT).map((record) => ({ target: { record } })),
    });
  }
  if (indexes.meanings !== null) {
    const { order } = indexes.meanings;
    groups.push({
      kind: 'meanings',
      hints: keysWithKarenMeaning(indexes.meanings, query, HINT_LIMIT).keys.map((position) => ({
        target: { key: order[position] },
      })),
    });
  }
  return groups;
}

/** "By sound": the records whose reading the Latin letters of `query` begin, in file order. */
export function soundHints(query: string, index: SoundIndex): FoundHints {
  return {
    kind: 'sound',
    hints: recordsBySound(index, query, SOUND_HINT_LIMIT).map((record) => ({ target: { record } })),
  };
}

function keyOf(hint: FoundHint): string | undefined {
  return 'key' in hint.target ? hint.target.key : undefined;
}
