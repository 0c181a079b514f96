// The word-form file the English view reads: every inflected form of the
// dictionary's headwords, each to the keys it opens and what it is of their
// headword (web/src/lookup/word_forms.ts reads it; its shape is given there).
//
// Which forms a headword has follows from its parts of speech: those its
// records' labels name, or, for a headword whose labels name none, those
// WordNet gives the word ("news" is only a noun, so no plural of "new"; "we"
// is no WordNet word and has no forms). A noun has a plural, a verb its past
// forms, -ing form and third person singular, an adjective or adverb its
// comparative and superlative.
//
// Irregular forms are WordNet 3.0's exception lists. They do not say which
// verb form a form is: compromise's conjugations and the forms beside it name
// it (naming.ts). Regular forms are spelt by the rules in spelling.ts; where
// a rule allows two spellings, the word list decides. A regular form is kept
// only when:
// - it is said as its base with the ending, where the pronouncing dictionary
//   has both ("evening" is not "even" with "-ing");
// - as a past form, it is no verb itself ("feed" is not "fee" with "-d");
// - beside an irregular form of the same kind, it is a word of the word list
//   ("dived" beside "dove", "indexes" beside "indices"), no word of that part
//   of speech itself ("seed" is no past of "see", "bed" none of "be"), and not
//   that form of another word ("singed" is singe's); no regular plural stands
//   beside a changed vowel ("men", "feet", "mice");
// - as a comparative or superlative, its base takes them: one syllable, or two
//   ending in -y, -le, -ow or -er ("simpler", not "commoner"), and it is no
//   word without an adjective or adverb sense of its own ("owner", "corner").
import type { EnglishEntry } from '../src/lookup/records';
import { type FormTable, packFormEntry } from '../src/lookup/word_forms';
import {
  ADJECTIVE,
  ADVERB,
  NOUN,
  type Part,
  PARTS,
  type Pronouncing,
  readWordList,
  readWordNet,
  VERB,
  WordFormsError,
  type WordNet,
} from './english_sources';
import { dictionaryHeadwords, type Headword, WORD } from './headwords';
import { type Ending, saidAs, syllables } from './phones';
import { conjugate, KIND, model, nameVerbForms, transform } from './naming';
import { regularSpellings, takesComparison } from './spelling';

export { WordFormsError } from './english_sources';

export interface WordSources {
  wordnet: WordNet;
  /** The words of the word list. */
  words: ReadonlySet<string>;
  /** The pronouncing dictionary; the npm package's when not given. */
  pronouncing?: Pronouncing;
}

export function readWordSources(): WordSources {
  return { wordnet: readWordNet(), words: readWordList() };
}

const FORM_PARTS = NOUN | VERB | ADJECTIVE | ADVERB;
const GRADED = ADJECTIVE | ADVERB;

// The kinds of a regular form by its ending.
const ENDING_KINDS: Readonly<Record<Ending, readonly number[]>> = {
  s: [KIND.plural, KIND.third],
  ed: [KIND.pastBoth],
  ing: [KIND.ing],
  er: [KIND.comparative],
  est: [KIND.superlative],
};

const KIND_ENDINGS: Readonly<Record<number, Ending>> = {
  [KIND.plural]: 's',
  [KIND.past]: 'ed',
  [KIND.participle]: 'ed',
  [KIND.pastBoth]: 'ed',
  [KIND.ing]: 'ing',
  [KIND.third]: 's',
  [KIND.comparative]: 'er',
  [KIND.superlative]: 'est',
};

// Kinds one irregular form stands in for: a base with an irregular past has
// only the regular past forms the word list allows beside it.
const GROUP: Readonly<Record<number, number>> = {
  [KIND.plural]: 0,
  [KIND.past]: 1,
  [KIND.participle]: 1,
  [KIND.pastBoth]: 1,
  [KIND.ing]: 2,
  [KIND.third]: 3,
  [KIND.comparative]: 4,
  [KIND.superlative]: 5,
};

// Consonants in order, c as s: "man" and "men", "mouse" and "mice" share theirs.
const skeleton = (word: string) => word.replace(/[aeiouy]/g, '').replace(/c/g, 's');

interface Irregular {
  part: Part;
  form: string;
}

/** Base to its irregular forms, from the exception lists. */
function irregularForms(wordnet: WordNet): Map<string, Irregular[]> {
  const byBase = new Map<string, Irregular[]>();
  for (const part of PARTS) {
    for (const line of wordnet.exceptions[part].split('\n')) {
      const [form, ...bases] = line.trim().split(/\s+/);
      if (!form || !WORD.test(form)) continue;
      for (const base of bases) {
        if (base === form) continue;
        const list = byBase.get(base) ?? [];
        if (!list.some((i) => i.part === part && i.form === form)) list.push({ part, form });
        byBase.set(base, list);
      }
    }
  }
  return byBase;
}

export interface Form {
  form: string;
  kind: number;
  irregular: boolean;
}

/** The forms of each headword, for the parts of speech each has. */
export class FormMaker {
  private readonly irregular: Map<string, Irregular[]>;
  // Headword to its parts of speech, for the checks on a form that is one.
  private readonly headwordParts = new Map<string, number>();

  constructor(
    private readonly sources: WordSources,
    headwords: readonly Headword[],
  ) {
    this.irregular = irregularForms(sources.wordnet);
    for (const headword of headwords) {
      const parts = this.partsOf(headword);
      this.headwordParts.set(headword.word, (this.headwordParts.get(headword.word) ?? 0) | parts);
    }
  }

  /** The parts of speech that give `headword` forms: its labels', else WordNet's. */
  partsOf(headword: Headword): number {
    if (headword.labelled !== 0) return headword.labelled & FORM_PARTS;
    return (this.sources.wordnet.parts.get(headword.word) ?? 0) & FORM_PARTS;
  }

  private readonly isWord = (word: string) =>
    this.sources.wordnet.parts.has(word) || this.sources.words.has(word);

  formsOf(headword: Headword): Form[] {
    const base = headword.word;
    const parts = this.partsOf(headword);
    const forms: Form[] = [];
    const add = (form: string, kind: number, irregular: boolean) => {
      if (form === base || !WORD.test(form)) return;
      if (!forms.some((f) => f.form === form && f.kind === kind))
        forms.push({ form, kind, irregular });
    };
    const irregulars = (this.irregular.get(base) ?? []).filter(
      (i) => (parts & partBit(i.part)) !== 0,
    );
    const named = nameVerbForms(
      base,
      irregulars.filter((i) => i.part === 'verb').map((i) => i.form),
    );
    // Groups of kinds with an irregular form; the lists also give some
    // regular spellings ("stopped", "bigger"), which are regular forms.
    const irregularGroups = new Set<number>();
    let irregularPlural: string | undefined;
    for (const { part, form } of irregulars) {
      const kind =
        part === 'noun'
          ? KIND.plural
          : part === 'verb'
            ? named.get(form)
            : form.endsWith('st')
              ? KIND.superlative
              : KIND.comparative;
      if (kind === undefined) continue;
      const ending = KIND_ENDINGS[kind];
      if (regularSpellings(base, ending, this.isWord).includes(form)) {
        if (this.keeps(form, base, ending, kind, false, undefined)) add(form, kind, false);
        continue;
      }
      add(form, kind, true);
      irregularGroups.add(GROUP[kind]);
      if (kind === KIND.plural) irregularPlural ??= form;
    }

    const endings: Ending[] = [];
    if (parts & (NOUN | VERB)) endings.push('s');
    if (parts & VERB) endings.push('ed', 'ing');
    if (parts & GRADED && this.compares(base)) endings.push('er', 'est');
    // The spellings the word list has; where it has none, the one compromise
    // gives, if it is a regular one ("abandonments"; not "readed").
    let given: Partial<Record<number, string>> | undefined;
    for (const ending of endings) {
      const spellings = regularSpellings(base, ending, this.isWord);
      for (const kind of ENDING_KINDS[ending]) {
        if (kind === KIND.plural && !(parts & NOUN)) continue;
        if (kind === KIND.third && !(parts & VERB)) continue;
        const beside = irregularGroups.has(GROUP[kind]);
        // A verb's third person is never "men", nor "-os" after a consonant ("does", not "dos").
        const spelt =
          kind === KIND.third
            ? spellings.filter((s) => !s.endsWith('men') && !/[^aeiou]os$/.test(s))
            : spellings;
        const listed = spelt.filter((s) => this.sources.words.has(s));
        const fallback =
          listed.length > 0 || beside ? undefined : (given ??= this.given(base, parts))[kind];
        const candidates =
          listed.length > 0 || beside
            ? listed
            : fallback !== undefined && spelt.includes(fallback)
              ? [fallback]
              : [];
        for (const form of candidates) {
          if (this.keeps(form, base, ending, kind, beside, irregularPlural)) add(form, kind, false);
        }
      }
    }
    return forms;
  }

  // compromise's forms of a word, by kind.
  private given(base: string, parts: number): Partial<Record<number, string>> {
    const forms: Partial<Record<number, string>> = {};
    if (parts & NOUN) forms[KIND.plural] = transform.noun.toPlural(base, model);
    if (parts & VERB) {
      const conjugated = conjugate(base);
      forms[KIND.pastBoth] = conjugated.PastTense;
      forms[KIND.ing] = conjugated.Gerund;
      forms[KIND.third] = conjugated.PresentTense;
    }
    if (parts & GRADED) {
      forms[KIND.comparative] = transform.adjective.toComparative(base, model);
      forms[KIND.superlative] = transform.adjective.toSuperlative(base, model);
    }
    return forms;
  }

  // Whether an adjective or adverb takes "-er" and "-est": by its syllables,
  // and, for a word of the word list, both forms in it ("bigger", "biggest";
  // not "owner", "ownest").
  private compares(base: string): boolean {
    if (!takesComparison(base, this.sources.pronouncing)) return false;
    if (!this.sources.words.has(base)) return true;
    const listed = (ending: Ending) =>
      regularSpellings(base, ending).some((s) => this.sources.words.has(s));
    return listed('er') && listed('est');
  }

  private keeps(
    form: string,
    base: string,
    ending: Ending,
    kind: number,
    beside: boolean,
    irregularPlural: string | undefined,
  ): boolean {
    const { wordnet } = this.sources;
    const men = form.endsWith('men') && base.endsWith('man');
    if (!men && !saidAs(form, base, ending, this.sources.pronouncing)) return false;
    const lemma = wordnet.parts.get(form) ?? 0;
    if (ending === 'ed' && lemma & VERB) return false;
    if (ending === 'er' || ending === 'est') {
      const own = this.headwordParts.get(form);
      if (own !== undefined && !(own & GRADED)) return false;
    }
    if (!beside) return true;
    // No English verb has a regular -ing form or third person beside an irregular one.
    if (kind === KIND.ing || kind === KIND.third) return false;
    if (kind === KIND.plural) {
      if (lemma & NOUN) return false;
      if (
        irregularPlural !== undefined &&
        skeleton(irregularPlural) === skeleton(base) &&
        irregularPlural.length <= base.length
      )
        return false;
    } else if (lemma & VERB) return false;
    // That form of another word: "singed" of "singe", "sited" of "site".
    return !otherBases(form, ending).some(
      (other) =>
        other !== base &&
        (wordnet.parts.get(other) ?? 0) &
          (ending === 's' ? NOUN | VERB : ending === 'ed' ? VERB : GRADED) &&
        regularSpellings(other, ending).includes(form),
    );
  }
}

const partBit = (part: Part) =>
  part === 'noun' ? NOUN : part === 'verb' ? VERB : part === 'adj' ? ADJECTIVE : ADVERB;

// The words a regular spelling may have been made from, by its ending.
function otherBases(form: string, ending: Ending): string[] {
  const ends = {
    s: ['s', 'es'],
    ed: ['d', 'ed'],
    ing: ['ing'],
    er: ['r', 'er'],
    est: ['st', 'est'],
  }[ending];
  const bases: string[] = [];
  for (const end of ends) {
    if (!form.endsWith(end)) continue;
    const stem = form.slice(0, -end.length);
    bases.push(stem, stem + 'e');
  }
  return bases;
}

/** Form to its entries, for the headwords of `records`; forms sorted. */
export function formTable(records: readonly EnglishEntry[], sources: WordSources): FormTable {
  const headwords = dictionaryHeadwords(records);
  const maker = new FormMaker(sources, headwords);
  const entries = new Map<string, string[]>();
  for (const headword of headwords) {
    for (const { form, kind, irregular } of maker.formsOf(headword)) {
      const packed = packFormEntry({ kind, irregular, key: headword.key, base: headword.word });
      const list = entries.get(form);
      if (list === undefined) entries.set(form, [packed]);
      else if (!list.includes(packed)) list.push(packed);
    }
  }
  const table: FormTable = {};
  for (const form of [...entries.keys()].sort()) table[form] = entries.get(form)!.join('\n');
  return table;
}

/** The file's bytes for the records of cenglishtokaren.json (checked already). */
export function wordFormsFile(englishJson: Uint8Array, sources?: WordSources): Buffer {
  const records = JSON.parse(new TextDecoder().decode(englishJson)) as EnglishEntry[];
  return Buffer.from(formTableText(formTable(records, sources ?? readWordSources())));
}

/**
 * The table as the file holds it: one form a line, in the table's order
 * (code unit order), so that a diff of two builds shows which forms changed
 * and the window can search the lines (formTextLookup).
 */
export function formTableText(table: FormTable): string {
  const lines = Object.entries(table).map(
    ([form, packed]) => `${JSON.stringify(form)}:${JSON.stringify(packed)}`,
  );
  return `{\n${lines.join(',\n')}\n}\n`;
}
