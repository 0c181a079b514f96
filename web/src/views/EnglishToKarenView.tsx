// English-to-Karen lookup view: loads cenglishtokaren.json on mount, files its
// records under lookup keys and shows a search field, the keys matching the
// query (exact, then prefix, then inner matches, each in collation order) and
// a card with every record of the selected key. Under the list, hints: for a
// query with Karen letters (pasted, most likely), the way to the Karen view;
// the headwords the query is a word form of (from /word_forms.json, loaded
// with a query or a card), what a query with no match most likely meant, and
// the Karen records whose gloss holds the query as a word (from
// karentoenglish.json, loaded when a query is long enough, or a card's Karen
// meanings need it for their links); both files go once the field is empty
// and no card is shown. The cards' links open other cards in place; Alt+Left
// and Alt+Right go back and forward through the cards shown
// (use_card_history.ts).
import { useContext, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { KarenHandOverContext } from '../components/karen_hand_over';
import type { EnglishEntry, KarenEntry } from '../lookup/records';
import { buildWordIndex, lookupKey, type WordIndex } from '../lookup/word_index';
import { matchEnglish, prepareEnglishOrder, type EnglishMatches } from '../lookup/english_order';
import { formTextLookup, type FormLookup } from '../lookup/word_forms';
import { englishKeys, karenRecords, type LinkTarget } from '../lookup/card_links';
import { buildSpellingIndex, didYouMean } from '../lookup/spelling';
import { buildEnglishGlossIndex } from '../lookup/inside_meanings';
import { prepareKarenSearch } from '../lookup/karen_match';
import { englishHints, GLOSS_QUERY_MIN, HINT_HEADINGS } from '../lookup/hints';
import { WORD_FORMS_FILE } from '../site';
import { LookupCard } from './LookupCard';
import type { HintGroup } from './LookupHints';
import { CardLinksContext, type CardLinks } from './CardLinks';
import { englishDetail, karenDetail } from './cards';
import { useDefinitions } from './Definitions';
import { usePronunciations } from './Pronunciation';
import type { RowProps } from './ResultList';
import { useCardHistory } from './use_card_history';
import { useDataFile } from './use_data_file';
import { useIdleBuild } from './use_idle_build';

// Karen is written in the Myanmar script, which no English word is.
const KAREN_TEXT = /\p{Script=Myanmar}/u;

type Selected = { kind: 'key'; key: string } | { kind: 'karen'; entry: KarenEntry };

// The signal of an unmounted view stops the request and the body; the parse and
// the index are then skipped.
async function loadWordIndex(signal: AbortSignal): Promise<WordIndex> {
  const response = await fetch('/cenglishtokaren.json', { signal });
  signal.throwIfAborted();
  if (!response.ok) throw new Error('Failed to fetch dictionary data');
  const records = (await response.json()) as EnglishEntry[];
  signal.throwIfAborted();
  return buildWordIndex(records);
}

// The misspelling index makes its tables at its first query: made here, in
// the idle task, the keystroke that needs them does not wait.
function spellingIndexFor(order: readonly string[]) {
  const index = buildSpellingIndex(order);
  didYouMean(index, 'a', 1);
  return index;
}

// Kept as its text: each query's form is looked up in it (word_forms.ts), and
// a card finds its headword's forms in it (headword_forms.ts).
function readFormText(value: unknown): { text: string; lookup: FormLookup } {
  if (typeof value !== 'string' || !value.trimStart().startsWith('{'))
    throw new Error(`${WORD_FORMS_FILE}: not an object of word form to its entries`);
  return { text: value, lookup: formTextLookup(value) };
}

function readKarenGlosses(value: unknown) {
  if (!Array.isArray(value)) throw new Error('/karentoenglish.json: not an array of records');
  const entries = value as KarenEntry[];
  return { entries, search: prepareKarenSearch(entries) };
}

type KarenGlosses = ReturnType<typeof readKarenGlosses>;
// Built only once the file is there (`wanted` says so).
const glossIndexOf = (glosses: KarenGlosses | null) =>
  buildEnglishGlossIndex(glosses?.entries ?? []);
const karenRecordsOf = (glosses: KarenGlosses | null) =>
  glosses === null ? new Map<string, number>() : karenRecords(glosses.search);

export function EnglishToKarenView() {
  const [query, setQuery] = useState('');
  const [wordIndex, setWordIndex] = useState<WordIndex>(() => new Map());
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const cardRef = useRef<HTMLDivElement>(null);
  const history = useCardHistory<Selected>(cardRef);
  const selected = history.shown;
  const selectedKey = selected?.kind === 'key' ? selected.key : null;
  const pronunciations = usePronunciations(selectedKey !== null);
  const definitions = useDefinitions(selectedKey !== null);
  const { lookUpInKaren } = useContext(KarenHandOverContext);

  // A layout effect starts the request before the first frame is painted; a
  // plain effect would wait for that frame.
  useLayoutEffect(() => {
    // Unmounting aborts the request: its outcome is dropped unseen.
    const request = new AbortController();
    setLoading(true);
    loadWordIndex(request.signal)
      .then((index) => {
        if (!request.signal.aborted) setWordIndex(index);
      })
      .catch((err: unknown) => {
        if (request.signal.aborted) return;
        console.error('Error fetching data:', err);
        setLoadError(err instanceof Error ? err.message : 'Failed to load dictionary');
      })
      .finally(() => {
        if (!request.signal.aborted) setLoading(false);
      });
    return () => request.abort();
  }, []);

  const order = useMemo(() => prepareEnglishOrder(wordIndex), [wordIndex]);
  // The last matches: a query that extends theirs narrows them.
  const previous = useRef<EnglishMatches>();
  const matches = useMemo(() => matchEnglish(order, query, previous.current), [order, query]);
  previous.current = matches;
  const keyAt = (index: number) => order[matches.rows[index]];
  const selectKey = (key: string) => history.open({ kind: 'key', key }, 'list');
  const renderRow = (index: number, rowProps: RowProps) => {
    const key = keyAt(index);
    return (
      <li
        key={key}
        {...rowProps}
        class="p-2 cursor-pointer hover:bg-gray-100"
        onClick={() => selectKey(key)}
      >
        <div class="flex justify-between">
          <span class="font-medium">{wordIndex.get(key)![0].word}</span>
        </div>
      </li>
    );
  };

  const hintQuery = lookupKey(query);
  const ready = !loading && loadError === null;
  // A window where no query is typed and no card shown holds no hint's index
  // or file. The misspelling index is made in the task after the first query
  // is painted, so that no keystroke waits for it, and then kept (a few typed
  // arrays); the word-form table and the other view's file wait for a query
  // or a card that needs them and go once the field is empty and no card is
  // shown. A card needs the table for its headword's forms and its links, and
  // the Karen file to tell which pieces of its meanings are records.
  const hasQuery = hintQuery !== '';
  const needed = hasQuery || selected !== null;
  const formText = useDataFile(WORD_FORMS_FILE, ready && needed, readFormText, {
    read: 'text',
    keep: needed,
  });
  const formTable = formText?.lookup ?? null;
  const spelling = useIdleBuild(order, ready && hasQuery, spellingIndexFor);
  const glossQuery = ready && hintQuery.length >= GLOSS_QUERY_MIN;
  const glosses = useDataFile(
    '/karentoenglish.json',
    glossQuery || (ready && selectedKey !== null),
    readKarenGlosses,
    { keep: needed },
  );
  // Its index of glosses only once a query needs it, in a task of its own:
  // the file may have come for a card's links alone.
  const glossIndex = useIdleBuild(glosses, glossQuery && glosses !== null, glossIndexOf);
  // Which Karen pieces of a card's meanings are records.
  const records = useIdleBuild(glosses, glosses !== null && selectedKey !== null, karenRecordsOf);

  // What the cards' links open: English keys here, Karen records in place.
  const openLink = useRef<CardLinks['open']>(() => {});
  openLink.current = (target: LinkTarget, byKeyboard: boolean) => {
    if ('key' in target) history.open({ kind: 'key', key: target.key }, 'link', byKeyboard);
    else if (glosses !== null)
      history.open({ kind: 'karen', entry: glosses.entries[target.record] }, 'link', byKeyboard);
  };
  const links = useMemo<CardLinks>(
    () => ({
      english: englishKeys(wordIndex, formTable),
      karen: records,
      open: (target, byKeyboard) => openLink.current(target, byKeyboard),
    }),
    [wordIndex, formTable, records],
  );
  // Made again only when the card or what it shows changes: a keystroke
  // leaves the card's elements alone.
  const detail = useMemo(
    () =>
      selected === null
        ? null
        : selected.kind === 'karen'
          ? karenDetail(selected.entry)
          : englishDetail(selected.key, wordIndex.get(selected.key) ?? [], {
              pronunciations,
              forms: formText?.text ?? null,
              definitions,
            }),
    [selected, wordIndex, pronunciations, formText, definitions],
  );

  if (loading) return <div>Loading...</div>;
  if (loadError !== null) return <div>{'Error: ' + loadError}</div>;

  const shownWord = (key: string) => wordIndex.get(key)![0].word;
  const hints: HintGroup[] = [];
  // Karen text pasted here finds nothing: the Karen view is offered first.
  if (lookUpInKaren && KAREN_TEXT.test(query)) {
    hints.push({
      id: 'karen',
      heading: 'Karen text',
      hints: [
        {
          id: 'karen-view',
          label: 'Look it up in the Karen view',
          open: () => lookUpInKaren(query),
        },
      ],
    });
  }
  const lookupHints = englishHints(query, matches.rows.length > 0, {
    forms: formTable !== null ? { index: wordIndex, table: formTable } : null,
    spelling,
    glosses: glossIndex,
  });
  for (const { kind, hints: found } of lookupHints) {
    hints.push({
      id: kind,
      heading: HINT_HEADINGS[kind],
      hints: found.map(({ target, form }) => {
        if ('record' in target) {
          const entry = glosses!.entries[target.record];
          return {
            id: String(target.record),
            label: entry.karen,
            open: () => history.open({ kind: 'karen', entry }, 'hint'),
          };
        }
        const { key } = target;
        const open = () => history.open({ kind: 'key', key }, 'hint');
        return form === undefined
          ? { id: key, key, label: shownWord(key), open }
          : {
              id: `${key}\u0000${form.kind}`,
              key,
              label: `${hintQuery} \u2014 ${form.kind} of ${form.base}`,
              open,
            };
      }),
    });
  }

  return (
    <CardLinksContext.Provider value={links}>
      <LookupCard
        query={query}
        placeholder="Search..."
        fieldClass="p-4 border border-gray-300 rounded-full w-full"
        clearClass="absolute right-3 top-1/2 transform -translate-y-1/2"
        normalizeQuery={(text) => text.toLowerCase()}
        onQueryChange={setQuery}
        onEnter={() => {
          if (matches.rows.length > 0) selectKey(keyAt(0));
        }}
        onClear={() => setQuery('')}
        rows={matches.rows}
        renderRow={renderRow}
        listLabel="English words"
        onSelect={(index) => selectKey(keyAt(index))}
        detail={detail}
        detailRef={cardRef}
        hints={hints}
      />
    </CardLinksContext.Provider>
  );
}
