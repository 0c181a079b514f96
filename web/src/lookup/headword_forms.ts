// The forms of a card's headwords, for the line under the English card's
// heading: "go — went, gone, going, goes", "child — children", "big — bigger,
// biggest". They come from the word-form table the hints read
// (word_forms.ts), which names each form with the key whose card it opens,
// so a key's forms are the entries that name it; which forms a headword has
// (its parts of speech, by the records' labels) was decided when the table
// was built.
//
// The table is keyed by form. A card looks its key up in a reverse index,
// made once per table the first time a card asks (about 40,000 entries at
// the dictionary's size).
import { FORM_KINDS, unpackFormEntries, type FormTable } from './word_forms';

export interface HeadwordForm {
  form: string;
  // What it is of the headword ("past tense"), each kind it is once.
  kinds: string[];
}

export interface HeadwordForms {
  base: string;
  forms: HeadwordForm[];
}

type Reverse = Map<string, { form: string; kind: number; irregular: boolean; base: string }[]>;
const reverseOfTable = new WeakMap<FormTable, Reverse>();

function reverseIndex(table: FormTable): Reverse {
  let reverse = reverseOfTable.get(table);
  if (reverse !== undefined) return reverse;
  reverse = new Map();
  for (const form in table) {
    if (!Object.hasOwn(table, form)) continue;
    for (const { key, kind, irregular, base } of unpackFormEntries(table[form])) {
      const list = reverse.get(key);
      const entry = { form, kind, irregular, base };
      if (list === undefined) reverse.set(key, [entry]);
      else list.push(entry);
    }
  }
  reverseOfTable.set(table, reverse);
  return reverse;
}

/**
 * The forms of each headword of `key`, headwords in the key's order, forms
 * in the order of FORM_KINDS, irregular ones first ("lit", then "lighted"),
 * each form once with every kind it is ("lights": plural and third person
 * singular).
 */
export function headwordForms(table: FormTable, key: string): HeadwordForms[] {
  const entries = [...(reverseIndex(table).get(key) ?? [])].sort(
    (a, b) =>
      key.indexOf(a.base) - key.indexOf(b.base) ||
      a.kind - b.kind ||
      Number(b.irregular) - Number(a.irregular),
  );
  const found: HeadwordForms[] = [];
  for (const { form, kind, base } of entries) {
    let headword = found.find((h) => h.base === base);
    if (headword === undefined) {
      headword = { base, forms: [] };
      found.push(headword);
    }
    const name = FORM_KINDS[kind];
    const known = headword.forms.find((f) => f.form === form);
    if (known === undefined) headword.forms.push({ form, kinds: [name] });
    else if (!known.kinds.includes(name)) known.kinds.push(name);
  }
  return found;
}
