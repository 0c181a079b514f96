// The spellings of a word with a regular ending, the likelier first: "stop",
// "stopped"; "travel", "traveled" or "travelled"; "fireman", "firemen". Which
// of two is a word, the word list decides; with neither there, the first is
// taken.
import type { Pronouncing } from './english_sources';
import { type Ending, syllables } from './phones';

const VOWEL = /[aeiou]/;
// One syllable ending in one vowel and one consonant doubles it before a
// vowel ending ("hop", "hopped"; "quit", "quitting"), as "hoped" is "hope".
const DOUBLES_LAST = /^(?:[^aeiou]*|[^aeiou]*qu)[aeiou][^aeiouwxy]$/;
// Longer words ending so may ("traveled", "travelled", "referred").
const MAY_DOUBLE = /[^aeiou][aeiou][^aeiouwxy]$/;
// "e" kept before "-ing": "seeing", "hoeing", "dyeing".
const KEEPS_E = /(?:ee|oe|ye)$/;

function doublings(base: string, end: string): string[] {
  const doubled = base + base.at(-1) + end;
  if (DOUBLES_LAST.test(base)) return [doubled];
  return MAY_DOUBLE.test(base) ? [base + end, doubled] : [base + end];
}

/**
 * The spellings of `base` with `ending`; `isWord` tells a compound of "man"
 * ("fireman", "firemen") from a word that only ends so ("human", "humans").
 */
export function regularSpellings(
  base: string,
  ending: Ending,
  isWord: (word: string) => boolean = () => false,
): string[] {
  const last = base.at(-1) ?? '';
  const beforeLast = base.at(-2) ?? '';
  const consonantY = last === 'y' && !VOWEL.test(beforeLast);
  switch (ending) {
    case 's': {
      if (base.endsWith('man')) {
        const compound = base === 'man' || isWord(base.slice(0, -3));
        const men = base.slice(0, -3) + 'men';
        return compound ? [men, base + 's'] : [base + 's', men];
      }
      if (/(?:x|ch|sh)$/.test(base)) return [base + 'es'];
      if (last === 's' || last === 'z') {
        if (!DOUBLES_LAST.test(base)) return [base + 'es'];
        const [single, double] = [base + 'es', base + last + 'es'];
        return last === 'z' ? [double, single] : [single, double];
      }
      if (consonantY) return [base.slice(0, -1) + 'ies'];
      // "goes", "echoes"; "pianos" and "potatoes" the list tells apart.
      if (last === 'o' && !VOWEL.test(beforeLast)) return [base + 'es', base + 's'];
      return [base + 's'];
    }
    case 'ed':
      if (last === 'e') return [base + 'd'];
      if (consonantY) return [base.slice(0, -1) + 'ied'];
      if (last === 'c') return [base + 'ked', base + 'ed'];
      return doublings(base, 'ed');
    case 'ing':
      if (base.endsWith('ie')) return [base.slice(0, -2) + 'ying'];
      if (KEEPS_E.test(base)) return [base + 'ing'];
      if (last === 'e') return [base.slice(0, -1) + 'ing', base + 'ing'];
      if (last === 'c') return [base + 'king', base + 'ing'];
      return doublings(base, 'ing');
    case 'er':
    case 'est': {
      if (last === 'e') return [base + ending.slice(1)];
      const i = base.slice(0, -1) + 'i' + ending;
      if (consonantY) return /^[^aeiou]*y$/.test(base) ? [i, base + ending] : [i];
      return DOUBLES_LAST.test(base) ? [base + last + ending] : [base + ending];
    }
  }
}

// Syllables by spelling, where the pronouncing dictionary lacks the word: its
// runs of vowels, less a silent final "e".
function spelledSyllables(word: string): number {
  const runs = word.match(/[aeiouy]+/g)?.length ?? 0;
  return Math.max(1, /[^aeiouyl]e$/.test(word) ? runs - 1 : runs);
}

/** Whether an adjective or adverb takes "-er" and "-est": one syllable, or two ending in -y, -le, -ow or -er. */
export function takesComparison(base: string, source?: Pronouncing): boolean {
  const count = syllables(base, source) ?? spelledSyllables(base);
  return count === 1 || (count === 2 && /(?:y|le|ow|er)$/.test(base));
}
