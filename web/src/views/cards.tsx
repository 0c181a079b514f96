// The two kinds of detail card, shared by the views: either view opens either
// kind from its hints (an English entry whose Karen meaning holds a Karen
// query; a Karen record whose gloss holds an English word) and from the links
// of a card (CardLinks.tsx: the English words of a gloss, definition or
// synonym that are keys, the Karen pieces of a meaning that are records).
import type { DefinitionTable } from '../lookup/definitions';
import type { EnglishEntry, KarenEntry } from '../lookup/records';
import type { FormTable } from '../lookup/word_forms';
import { EnglishText, KarenText } from './CardLinks';
import { Definitions } from './Definitions';
import { FormsLine } from './FormsLine';
import { KarenReadingLine, MeaningReading } from './KarenReading';
import { CardRecord, CopyButton } from './LookupCard';
import { ListenButton, PronunciationLine, type PronunciationTable } from './Pronunciation';

/** What the English card shows beside its records, each null until loaded. */
export interface EnglishCardData {
  pronunciations: PronunciationTable | null;
  // The word-form table, parsed or as its text.
  forms: FormTable | string | null;
  definitions: DefinitionTable | null;
}

/** The card of an English lookup key: every record filed under it. */
export function englishDetail(
  key: string,
  records: readonly EnglishEntry[],
  { pronunciations, forms, definitions }: EnglishCardData,
) {
  return {
    heading: (
      <>
        {key}
        <ListenButton key={key} text={key} />
      </>
    ),
    below: (
      <>
        <PronunciationLine text={key} table={pronunciations} />
        <FormsLine cardKey={key} table={forms} />
      </>
    ),
    records: records.map((record, position) => (
      <CardRecord key={position}>
        <p class="text-gray-600" data-field="verb">
          {record.verb}
        </p>
        <p class="text-lg my-2" data-field="meaning">
          <KarenText text={record.meaning ?? ''} />{' '}
          <CopyButton text={record.meaning ?? ''} label="Copy Karen" />
        </p>
        <MeaningReading text={record.meaning ?? ''} />
        <p class="text-sm text-gray-500" data-field="const">
          {record.const}
        </p>
        <p class="text-gray-800 opacity-80 text-sm" data-field="source">
          {record.source}{' '}
        </p>
      </CardRecord>
    )),
    after: <Definitions key={key} cardKey={key} table={definitions} />,
  };
}

/** The card of one Karen record. */
export function karenDetail(entry: KarenEntry) {
  return {
    heading: (
      <>
        {entry.karen} <CopyButton text={entry.karen ?? ''} label="Copy Karen" />
      </>
    ),
    below: <KarenReadingLine text={entry.karen ?? ''} />,
    records: (
      <CardRecord>
        <p data-field="english">
          <EnglishText text={entry.english ?? ''} />{' '}
          <CopyButton text={entry.english ?? ''} label="Copy English" />
        </p>
      </CardRecord>
    ),
  };
}
