// What each irregular verb form of WordNet's exception lists is. The lists
// say only "form base"; compromise's conjugations name the forms it knows, and
// the forms beside them decide the rest:
// - the past tense compromise gives is also a past participle unless
//   compromise gives another ("went", "gone"); one that is the participle
//   less "-en" is both, as dictionaries give them ("got", "gotten"; "hid",
//   "hidden");
// - a form ending in "-n" that compromise does not know is the participle
//   ("mown", "swollen"), and any other form beside a participle is the past
//   tense ("strove" beside "striven");
// - a single irregular form is both ("learnt", "burnt", "lit", "knelt"),
//   except an "i" turned "o", which is the past tense only ("dove", "strove":
//   "have dived");
// - "am" and "are" are no kind the hints name.
import nlp from 'compromise';
import { WordFormsError } from './english_sources';

// Indexes into FORM_KINDS (web/src/lookup/word_forms.ts).
export const KIND = {
  plural: 0,
  past: 1,
  participle: 2,
  pastBoth: 3,
  ing: 4,
  third: 5,
  comparative: 6,
  superlative: 7,
} as const;

// compromise's transforms, which its plugins use: they conjugate any word,
// where nlp(word).verbs() first needs its tagger to take a lone word for a
// verb ("grind" it takes for a noun).
const world = nlp.world() as unknown as {
  methods: {
    two?: {
      transform?: {
        verb?: { conjugate(word: string, model: unknown): Record<string, string | undefined> };
        noun?: { toPlural(word: string, model: unknown): string };
        adjective?: {
          toComparative(word: string, model: unknown): string;
          toSuperlative(word: string, model: unknown): string;
        };
      };
    };
  };
  model: unknown;
};
const found = world.methods?.two?.transform;
if (
  typeof found?.verb?.conjugate !== 'function' ||
  typeof found.noun?.toPlural !== 'function' ||
  typeof found.adjective?.toComparative !== 'function' ||
  typeof found.adjective.toSuperlative !== 'function'
) {
  throw new WordFormsError(
    'compromise: no nlp.world().methods.two.transform for verbs, nouns and adjectives; has its version changed?',
  );
}
export const transform = found as Required<typeof found> & {
  verb: NonNullable<typeof found.verb>;
  noun: NonNullable<typeof found.noun>;
  adjective: NonNullable<typeof found.adjective>;
};
export const model = world.model;

/** compromise's conjugation of a verb: "PastTense", "Participle", "Gerund", "PresentTense". */
export const conjugate = (base: string) => transform.verb.conjugate(base, model);

const NOT_NAMED = new Set(['am be', 'are be']);

// "dive", "dove"; "strive", "strove".
const turnedO = (base: string, form: string) =>
  base.replace(/i([^aeiou]+e)$/, 'o$1') === form && form !== base;

/** The kind of each of `forms`, the irregular forms of the verb `base`; forms no kind names are left out. */
export function nameVerbForms(base: string, forms: readonly string[]): Map<string, number> {
  const conjugated = conjugate(base);
  const past = conjugated.PastTense;
  const participle = conjugated.Participle;
  const names = new Map<string, number>();
  const pastForms: string[] = [];
  for (const form of forms) {
    if (NOT_NAMED.has(`${form} ${base}`)) continue;
    if (form === conjugated.Gerund || (form.endsWith('ing') && form !== past)) {
      names.set(form, KIND.ing);
    } else if (form === conjugated.PresentTense) {
      names.set(form, KIND.third);
    } else {
      pastForms.push(form);
    }
  }
  const isParticiple = (form: string) =>
    form === participle || (form !== past && form.endsWith('n'));
  for (const form of pastForms) {
    const beside = pastForms.some((other) => other !== form && isParticiple(other));
    let kind: number;
    if (form === participle && form !== past) {
      // "dreamt" beside compromise's "dreamed" is either, as "dreamed" is.
      kind = past?.endsWith('ed') && !form.endsWith('n') ? KIND.pastBoth : KIND.participle;
    } else if (form === past && participle !== undefined && participle !== past) {
      kind = [form + 'en', form + 'ten', form + 'den'].includes(participle)
        ? KIND.pastBoth
        : KIND.past;
    } else if (form !== past && form.endsWith('n')) {
      kind = KIND.participle;
    } else if (form.endsWith('ed')) {
      kind = KIND.pastBoth;
    } else {
      kind = beside || turnedO(base, form) ? KIND.past : KIND.pastBoth;
    }
    names.set(form, kind);
  }
  return names;
}
