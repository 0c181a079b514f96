// The line of the English card's headword forms under its heading: "go —
// went, gone, going, goes" (lookup/headword_forms.ts, from the word-form
// table the hints read). Each form says what it is to a screen reader and
// under the pointer ("past tense"); a key with several headwords has a part
// for each ("abandon — abandoned, … · abandonment — abandonments").
import { Fragment } from 'preact';
import { headwordForms } from '../lookup/headword_forms';
import type { FormTable } from '../lookup/word_forms';

export function FormsLine({
  cardKey,
  table,
}: {
  cardKey: string;
  table: FormTable | string | null;
}) {
  if (table === null) return null;
  const headwords = headwordForms(table, cardKey);
  if (headwords.length === 0) return null;
  return (
    <p class="text-gray-600 mb-2" role="note" aria-label="Word forms" data-word-forms="">
      {headwords.map(({ base, forms }, h) => (
        <Fragment key={base}>
          {h > 0 && ' \u00b7 '}
          {`${base} \u2014 `}
          {forms.map(({ form, kinds }, f) => (
            <Fragment key={form}>
              {f > 0 && ', '}
              <span title={kinds.join(', ')}>{form}</span>
            </Fragment>
          ))}
        </Fragment>
      ))}
    </p>
  );
}
