// The word-form file the lookups read for irregular forms: an object of form
// to its bases and what it is of each ({"went": [["go", "past tense"]]}), for
// the bases that are headwords of the dictionary's English keys, which keeps
// the table small (WordNet lists some 6,000 forms).
//
// The forms are WordNet 3.0's exception lists (Debian's wordnet-base), lines
// "form base [base...]". They do not say which verb form a form is, nor
// between comparative and superlative: compromise's conjugations name it,
// and where they do not know the form, its ending does ("-ing", "-ed" for
// both past forms, "-n" for the participle, "-s"), else it is a past tense.
// The present forms of "be" other than "is" are no kind the hints name.
//
// A base with an irregular form of a kind gets no regular form of that kind
// from the page's suffix rules ("seed" is not the past of "see"). Where
// compromise gives such a base a regular form as well ("dreamed" beside
// "dreamt", "benefited" beside WordNet's "benefitted"), it is added here.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import nlp from 'compromise';
import type { EnglishEntry } from '../src/lookup/records';
import { type FormKind, type FormTable, keyHeadwords } from '../src/lookup/word_forms';
import { lookupKey } from '../src/lookup/word_index';

export const WORDNET_DIR = '/usr/share/wordnet';

export class WordFormsError extends Error {}

type Part = 'noun' | 'verb' | 'adj' | 'adv';
const PARTS: readonly Part[] = ['noun', 'verb', 'adj', 'adv'];

/** The four exception lists' text, by part of speech. */
export function readExceptionLists(dir: string = WORDNET_DIR): Record<Part, string> {
  const lists = {} as Record<Part, string>;
  for (const part of PARTS) {
    const path = join(dir, `${part}.exc`);
    try {
      lists[part] = readFileSync(path, 'utf8');
    } catch (error) {
      const reason = (error as NodeJS.ErrnoException).code === 'ENOENT' ? 'missing' : String(error);
      throw new WordFormsError(`${path}: ${reason} (WordNet's word forms: install wordnet-base)`);
    }
  }
  return lists;
}

const WORD = /^[a-z]+(?:['-][a-z]+)*$/;
// Present forms other than the third person singular: no kind names them.
const NOT_NAMED = new Set(['am be', 'are be']);

// compromise's transforms, which the plugins use: they conjugate any word,
// where nlp(word).verbs() first needs its tagger to take a lone word for a
// verb ("grind" it takes for a noun).
const { methods, model } = nlp.world() as unknown as {
  methods: {
    two: {
      transform: {
        verb: { conjugate(word: string, model: unknown): Record<string, string | undefined> };
        adjective: {
          toComparative(word: string, model: unknown): string;
          toSuperlative(word: string, model: unknown): string;
        };
        noun: { toPlural(word: string, model: unknown): string };
      };
    };
  };
  model: unknown;
};
const transform = methods?.two?.transform;
if (typeof transform?.verb?.conjugate !== 'function') {
  throw new WordFormsError(
    'compromise: no nlp.world().methods.two.transform; has its version changed?',
  );
}

function conjugate(base: string): {
  past: string;
  participle: string;
  ing?: string;
  third?: string;
} {
  const forms = transform.verb.conjugate(base, model);
  const past = forms.PastTense ?? '';
  return {
    past,
    participle: forms.Participle ?? past,
    ing: forms.Gerund,
    third: forms.PresentTense,
  };
}

function verbKind(form: string, base: string): FormKind | null {
  if (NOT_NAMED.has(`${form} ${base}`)) return null;
  const { past, participle, ing, third } = conjugate(base);
  if (form === past && form === participle) return 'past tense and past participle';
  if (form === past) return 'past tense';
  // "dreamt" beside a regular "dreamed" is either, as "dreamed" is; "mown" beside "mowed" is not.
  if (form === participle) {
    return past.endsWith('ed') && !form.endsWith('n')
      ? 'past tense and past participle'
      : 'past participle';
  }
  if (form === ing) return '-ing form';
  if (form === third) return 'third person singular';
  if (form.endsWith('ing')) return '-ing form';
  if (form.endsWith('ed')) return 'past tense and past participle';
  if (form.endsWith('n')) return 'past participle';
  if (form.endsWith('s')) return 'third person singular';
  return 'past tense';
}

function gradeKind(form: string, base: string): FormKind | null {
  if (form === transform.adjective.toComparative(base, model)) return 'comparative';
  if (form === transform.adjective.toSuperlative(base, model)) return 'superlative';
  if (form.endsWith('er')) return 'comparative';
  if (form.endsWith('est')) return 'superlative';
  return null;
}

function kindOf(part: Part, form: string, base: string): FormKind | null {
  if (part === 'noun') return 'plural';
  if (part === 'verb') return verbKind(form, base);
  return gradeKind(form, base);
}

// The regular forms compromise gives a base, by kind, for the kinds it has an
// irregular form of: only those with the regular ending.
function regularForms(base: string, kind: FormKind): [string, FormKind][] {
  switch (kind) {
    case 'plural': {
      const plural = transform.noun.toPlural(base, model);
      return plural.endsWith('s') ? [[plural, 'plural']] : [];
    }
    case 'past tense':
    case 'past participle':
    case 'past tense and past participle': {
      // A regular past form is both.
      const { past, participle } = conjugate(base);
      return [...new Set([past, participle])]
        .filter((form) => form.endsWith('ed'))
        .map((form) => [form, 'past tense and past participle']);
    }
    case '-ing form': {
      const { ing } = conjugate(base);
      return ing?.endsWith('ing') ? [[ing, '-ing form']] : [];
    }
    case 'third person singular': {
      const { third } = conjugate(base);
      return third?.endsWith('s') ? [[third, 'third person singular']] : [];
    }
    case 'comparative': {
      const comparative = transform.adjective.toComparative(base, model);
      return comparative.endsWith('er') ? [[comparative, 'comparative']] : [];
    }
    case 'superlative': {
      const superlative = transform.adjective.toSuperlative(base, model);
      return superlative.endsWith('est') ? [[superlative, 'superlative']] : [];
    }
  }
}

/** The table of the forms in `lists` whose bases are in `headwords`, forms sorted. */
export function formTable(lists: Record<Part, string>, headwords: ReadonlySet<string>): FormTable {
  const table = new Map<string, [string, string][]>();
  const add = (form: string, base: string, kind: FormKind) => {
    if (form === base || !WORD.test(form)) return;
    const entries = table.get(form);
    if (entries === undefined) table.set(form, [[base, kind]]);
    else if (!entries.some(([b, k]) => b === base && k === kind)) entries.push([base, kind]);
  };
  const irregular: [string, FormKind][] = [];
  for (const part of PARTS) {
    for (const line of lists[part].split('\n')) {
      const [form, ...bases] = line.trim().split(/\s+/);
      for (const base of bases) {
        if (!headwords.has(base)) continue;
        const kind = kindOf(part, form, base);
        if (kind === null) continue;
        add(form, base, kind);
        irregular.push([base, kind]);
      }
    }
  }
  const done = new Set<string>();
  for (const [base, kind] of irregular) {
    if (done.has(`${base} ${kind}`)) continue;
    done.add(`${base} ${kind}`);
    for (const [form, regularKind] of regularForms(base, kind)) {
      add(form, base, regularKind);
    }
  }
  const sorted: FormTable = {};
  for (const form of [...table.keys()].sort()) sorted[form] = table.get(form)!;
  return sorted;
}

/** The file's bytes for the records of cenglishtokaren.json (checked already). */
export function wordFormsFile(englishJson: Uint8Array, dir: string = WORDNET_DIR): Buffer {
  const records = JSON.parse(new TextDecoder().decode(englishJson)) as EnglishEntry[];
  const headwords = new Set<string>();
  for (const record of records) {
    for (const word of keyHeadwords(lookupKey(record.word))) if (word !== null) headwords.add(word);
  }
  const table = formTable(readExceptionLists(dir), headwords);
  // One form a line: a diff of two builds shows which forms changed.
  const lines = Object.entries(table).map(
    ([form, entries]) => `${JSON.stringify(form)}:${JSON.stringify(entries)}`,
  );
  return Buffer.from(`{\n${lines.join(',\n')}\n}\n`);
}
