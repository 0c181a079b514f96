// The forms of a card's headwords, for the line under the English card's
// heading: "go — went, gone, going, goes", "child — children", "big — bigger,
// biggest". They come from the word-form table the hints read
// (word_forms.ts), which names each form with the key whose card it opens,
// so a key's forms are the entries that name it; which forms a headword has
// (its parts of speech, by the records' labels) was decided when the table
// was built.
//
// The table is keyed by form. Parsed, a card looks its key up in a reverse
// index, made once per table the first time a card asks (about 40,000
// entries at the dictionary's size); as the text the English view keeps
// (one member a line), a card finds the lines that name its key, which
// makes nothing a window keeps.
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

interface ReverseEntry {
  form: string;
  kind: number;
  irregular: boolean;
  base: string;
}
type Reverse = Map<string, ReverseEntry[]>;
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

/** The entries naming `key` in the table's text, as the build writes it. */
function entriesNaming(text: string, key: string): ReverseEntry[] {
  // An entry names its key after a tab, and the key ends the entry (a quote
  // or the escape of the tab or newline after it); the lines found so are
  // parsed and their entries matched exactly.
  const needle = `\\t${JSON.stringify(key).slice(1, -1)}`;
  const found: ReverseEntry[] = [];
  let from = 0;
  for (;;) {
    const at = text.indexOf(needle, from);
    if (at === -1) return found;
    let end = text.indexOf('\n', at);
    if (end === -1) end = text.length;
    from = end;
    const next = text[at + needle.length];
    if (next !== '"' && next !== '\\') continue;
    const line = text.slice(text.lastIndexOf('\n', at) + 1, end).replace(/,$/, '');
    let member: FormTable;
    try {
      member = JSON.parse(`{${line}}`) as FormTable;
    } catch {
      continue;
    }
    for (const [form, packed] of Object.entries(member))
      for (const { key: named, kind, irregular, base } of unpackFormEntries(packed))
        if (named === key) found.push({ form, kind, irregular, base });
  }
}

/**
 * The forms of each headword of `key`, headwords in the key's order, forms
 * in the order of FORM_KINDS, irregular ones first ("lit", then "lighted"),
 * each form once with every kind it is ("lights": plural and third person
 * singular).
 */
export function headwordForms(table: FormTable | string, key: string): HeadwordForms[] {
  const named =
    typeof table === 'string' ? entriesNaming(table, key) : reverseIndex(table).get(key);
  const entries = [...(named ?? [])].sort(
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
