// How words sound, from the pronouncing dictionary: the syllables of a word,
// and whether a spelling that looks like a word with an ending is said with
// the syllables of that word with that ending. "evening" has two, as "even"
// has: it is no "even" with "-ing".
import { type Pronouncing, transcriptions } from './english_sources';

export type Ending = 's' | 'ed' | 'ing' | 'er' | 'est';

const count = (phones: string) => (phones.match(/[012]/g) ?? []).length;

// A last syllable of a reduced vowel and l or r may go before an ending:
// "handle" and "handling", "offer" and "offering", "simple" and "simpler".
const REDUCED_LAST = /(?:AH0 L|ER0)$/;
const SIBILANT_LAST = / ?(?:S|Z|SH|ZH|CH|JH)$/;
const T_OR_D_LAST = / ?(?:T|D)$/;

// The syllables an ending adds to a transcription of the base.
function added(base: string, ending: Ending): number[] {
  switch (ending) {
    case 's':
      return [SIBILANT_LAST.test(base) ? 1 : 0];
    case 'ed':
      return [T_OR_D_LAST.test(base) ? 1 : 0];
    default:
      return REDUCED_LAST.test(base) ? [0, 1] : [1];
  }
}

/**
 * Whether `form` has the syllables of `base` with `ending`, by some of their
 * transcriptions; true when the dictionary lacks either, which leaves the
 * spelling to decide.
 */
export function saidAs(form: string, base: string, ending: Ending, source?: Pronouncing): boolean {
  const forms = transcriptions(form, source).map(count);
  const bases = transcriptions(base, source);
  if (forms.length === 0 || bases.length === 0) return true;
  return bases.some((b) => added(b, ending).some((more) => forms.includes(count(b) + more)));
}

/** The syllables of a word's first transcription; null when the dictionary lacks it. */
export function syllables(word: string, source?: Pronouncing): number | null {
  const [first] = transcriptions(word, source);
  return first === undefined ? null : count(first);
}
