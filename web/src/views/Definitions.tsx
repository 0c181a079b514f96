// The English card's definitions, under its Karen meanings: WordNet 3.0's
// senses of the key's headwords (lookup/definitions.ts), by part of speech,
// each with up to two examples and four synonyms; the first three senses of
// each part of speech show, the rest behind a "More" button. The words of
// the definitions, examples and synonyms that are keys are links
// (CardLinks.tsx). The page loads the file when its first English card is
// shown: a window that opens no card never reads it. WordNet's text is shown
// as text, whatever characters it holds.
import { useId, useState } from 'preact/hooks';
import {
  definitionsOf,
  OPEN_SENSES,
  PART_NAMES,
  readDefinitionTable,
  type DefinitionTable,
  type PartSenses,
} from '../lookup/definitions';
import { DEFINITIONS_FILE } from '../site';
import { EnglishText } from './CardLinks';
import { useDataFile } from './use_data_file';

const readTable = (value: unknown) => readDefinitionTable(value, DEFINITIONS_FILE);

/** The definitions, requested the first time `wanted` holds; null until they have arrived. */
export function useDefinitions(wanted: boolean): DefinitionTable | null {
  return useDataFile(DEFINITIONS_FILE, wanted, readTable);
}

function Part({ cardKey, part }: { cardKey: string; part: PartSenses }) {
  const [expanded, setExpanded] = useState(false);
  const listId = `card-senses-${useId()}`;
  const name = PART_NAMES[part.part];
  const hidden = part.senses.length - OPEN_SENSES;
  const shown = expanded || hidden <= 0 ? part.senses : part.senses.slice(0, OPEN_SENSES);
  return (
    <div class="card-part">
      <h4 class="card-part-name text-gray-600">{name}</h4>
      <ol id={listId} class="card-senses">
        {shown.map((sense, i) => (
          <li key={i} class="card-sense">
            <EnglishText text={sense.definition} own={cardKey} />
            {sense.examples.map((example, e) => (
              <span key={e} class="card-sense-example text-gray-600">
                {' \u201c'}
                <EnglishText text={example} own={cardKey} />
                {'\u201d'}
              </span>
            ))}
            {sense.synonyms.length > 0 && (
              <span class="card-sense-synonyms text-gray-600">
                {'Synonyms: '}
                {sense.synonyms.map((synonym, s) => (
                  <span key={s}>
                    {s > 0 && ', '}
                    <EnglishText text={synonym} own={cardKey} />
                  </span>
                ))}
              </span>
            )}
          </li>
        ))}
      </ol>
      {hidden > 0 && (
        <button
          type="button"
          class="card-more text-gray-600"
          aria-expanded={expanded ? 'true' : 'false'}
          aria-controls={listId}
          aria-label={expanded ? `Fewer ${name} senses` : `More ${name} senses (${hidden})`}
          onClick={() => setExpanded(!expanded)}
        >
          {expanded ? 'Fewer' : 'More'}
        </button>
      )}
    </div>
  );
}

/**
 * The section for `cardKey`, nothing while the table has not arrived or
 * holds no sense of the key. Mounted afresh for each key (the card keys it),
 * so a new card starts with its senses folded.
 */
export function Definitions({
  cardKey,
  table,
}: {
  cardKey: string;
  table: DefinitionTable | null;
}) {
  const headingId = `card-definitions-${useId()}`;
  if (table === null) return null;
  const groups = definitionsOf(table, cardKey);
  if (groups.length === 0) return null;
  return (
    <section class="card-definitions" aria-labelledby={headingId} data-definitions="">
      <h3 id={headingId} class="card-definitions-heading">
        Definitions from WordNet
      </h3>
      {groups.map((group) => (
        <div key={group.words.join('/')} class="card-definitions-group">
          {groups.length > 1 && <p class="card-definitions-words">{group.words.join(', ')}</p>}
          {group.parts.map((part) => (
            <Part key={part.part} cardKey={cardKey} part={part} />
          ))}
        </div>
      ))}
    </section>
  );
}
