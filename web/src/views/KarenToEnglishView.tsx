// Karen-to-English lookup view: loads karentoenglish.json on mount and lists
// the records whose Karen text contains the query, in file order, with a card
// for the selected record. It draws nothing before it is attached and shows no
// loading or error text: a failed load leaves the list empty. Under the list,
// hints: for Latin letters the records whose reading they begin, each with
// its gloss; the records a query with no match most likely meant, and the
// English entries whose Karen meanings hold the query (from
// cenglishtokaren.json, loaded with the first query, or when a card's gloss
// needs it for its links), each opening its card. The cards' links open other
// cards in place; Alt+Left and Alt+Right go back and forward through the
// cards shown (use_card_history.ts).
import { useContext, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useKarenKeys } from '../components/KarenKeyPanel';
import { KarenHandOverContext } from '../components/karen_hand_over';
import type { EnglishEntry, KarenEntry } from '../lookup/records';
import {
  matchKaren,
  prepareKarenForms,
  prepareKarenSearch,
  type KarenMatches,
  type KarenSearch,
} from '../lookup/karen_match';
import { buildKarenSlipIndex } from '../lookup/karen_slips';
import { soundIndexSteps } from '../lookup/by_sound';
import { karenMeaningIndexSteps } from '../lookup/inside_meanings';
import { HINT_HEADINGS, karenHints } from '../lookup/hints';
import { findIdenticalRows, identicalRowNote } from '../lookup/identical_rows';
import { buildWordIndex } from '../lookup/word_index';
import { prepareEnglishOrder } from '../lookup/english_order';
import { englishKeys, karenRecords, type LinkTarget } from '../lookup/card_links';
import { readFormTable } from '../lookup/word_forms';
import { WORD_FORMS_FILE } from '../site';
import { LookupCard } from './LookupCard';
import type { HintGroup } from './LookupHints';
import { CardLinksContext, type CardLinks } from './CardLinks';
import { englishDetail, karenDetail } from './cards';
import { useDefinitions } from './Definitions';
import type { RowProps } from './ResultList';
import { useCardHistory } from './use_card_history';
import { useDataFile } from './use_data_file';
import { useIdleBuild, useStepwiseBuild } from './use_idle_build';
import { useOtherDirection } from './use_other_direction';

type Selected =
  { kind: 'karen'; entry: KarenEntry } | { kind: 'key'; key: string; records: EnglishEntry[] };

function readEnglishRecords(value: unknown) {
  if (!Array.isArray(value)) throw new Error('/cenglishtokaren.json: not an array of records');
  const index = buildWordIndex(value as EnglishEntry[]);
  return { index, order: prepareEnglishOrder(index) };
}

type EnglishRecords = ReturnType<typeof readEnglishRecords>;
// The meanings' index is the costliest to build: a step at a time.
const meaningSteps = (english: EnglishRecords) =>
  karenMeaningIndexSteps(english.order, english.index);

const readForms = (value: unknown) => readFormTable(value, WORD_FORMS_FILE);
const buildSlips = (search: KarenSearch) => buildKarenSlipIndex(search.folded);
const soundSteps = (search: KarenSearch) => soundIndexSteps(search.entries);
const findIdentical = (search: KarenSearch) => findIdenticalRows(search.entries);

export function KarenToEnglishView() {
  // Karen text from the English view, if its hint turned the switch.
  const { handedOver } = useContext(KarenHandOverContext);
  const [entries, setEntries] = useState<KarenEntry[]>([]);
  const [query, setQuery] = useState(handedOver);
  const cardRef = useRef<HTMLDivElement>(null);
  const history = useCardHistory<Selected>(cardRef);
  const selected = history.shown;
  const [mounted, setMounted] = useState(false);
  const [loaded, setLoaded] = useState(false);
  const fieldRef = useRef<HTMLInputElement>(null);
  const karenKeys = useKarenKeys(fieldRef);

  useEffect(() => {
    setMounted(true);
  }, []);
  // A query handed over comes with the focus, the caret after it: the hint
  // that handed it over has gone with the English view.
  useEffect(() => {
    const field = fieldRef.current;
    if (!mounted || handedOver === '' || !field) return;
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
  }, [mounted]);

  // A layout effect starts the request before the first frame is painted; a
  // plain effect would wait for that frame.
  useLayoutEffect(() => {
    // A failed request or parse is left unhandled on purpose: the engine reports
    // it in the developer console and the list stays empty. Unmounting aborts
    // the request and with it the parse; that outcome is dropped unseen.
    const request = new AbortController();
    void fetch('/karentoenglish.json', { signal: request.signal })
      .then((response) => {
        request.signal.throwIfAborted();
        return response.json();
      })
      .then(
        (data: KarenEntry[]) => {
          if (!request.signal.aborted) {
            setEntries(data);
            setLoaded(true);
          }
        },
        (err: unknown) => {
          if (!request.signal.aborted) throw err;
        },
      );
    return () => request.abort();
  }, []);

  const search = useMemo(() => prepareKarenSearch(entries), [entries]);
  // The records' matching forms, computed in a task of their own once the
  // load's first screenful is painted (effects run after that frame).
  useEffect(() => {
    const timer = setTimeout(() => prepareKarenForms(search), 0);
    return () => clearTimeout(timer);
  }, [search]);
  // The last matches: a query that extends theirs narrows them.
  const previous = useRef<KarenMatches>();
  const matches = useMemo(() => matchKaren(search, query, previous.current), [search, query]);
  previous.current = matches;
  const entryAt = (index: number) => entries[matches.rows[index]];
  const selectEntry = (entry: KarenEntry) => history.open({ kind: 'karen', entry }, 'list');
  // Rows that read the same are told apart by a tooltip, which is also their
  // accessible description: found once the first screenful is painted.
  const identical = useIdleBuild(search, loaded, findIdentical);
  const renderRow = (position: number, rowProps: RowProps) => {
    const entry = entryAt(position);
    const note =
      identical === null ? null : identicalRowNote(identical, matches.rows[position], matches.rows);
    return (
      <li
        key={entry.karen + '-' + position}
        {...rowProps}
        class="p-2 cursor-pointer hover:bg-gray-100"
        title={note ?? undefined}
        onClick={() => selectEntry(entry)}
      >
        {entry.karen}
      </li>
    );
  };

  const hasQuery = matches.query !== '';
  // Made ready once the first screenful is painted, so that no keystroke
  // waits for it; the English file waits for a query that needs it.
  const slips = useIdleBuild(search, loaded, buildSlips);
  // The records' readings, a few thousand a task.
  const sound = useStepwiseBuild(loaded ? search : null, soundSteps);
  // The English file also tells which words of a card's gloss are keys.
  const english = useOtherDirection(
    '/cenglishtokaren.json',
    loaded && hasQuery,
    loaded && selected !== null,
    readEnglishRecords,
  );
  const meanings = useStepwiseBuild(english, meaningSteps);
  // An English card here (opened by a hint or a link) shows its forms and
  // definitions too.
  const englishCard = selected?.kind === 'key';
  const forms = useDataFile(WORD_FORMS_FILE, englishCard, readForms);
  const definitions = useDefinitions(englishCard);

  // Which Karen pieces of an English card's meanings are records.
  const records = useIdleBuild(search, loaded && selected !== null, karenRecords);
  // What the cards' links open: Karen records here, English keys in place.
  const openLink = useRef<CardLinks['open']>(() => {});
  openLink.current = (target: LinkTarget, byKeyboard: boolean) => {
    if ('record' in target)
      history.open({ kind: 'karen', entry: entries[target.record] }, 'link', byKeyboard);
    else {
      const records = english?.index.get(target.key);
      if (records !== undefined)
        history.open({ kind: 'key', key: target.key, records }, 'link', byKeyboard);
    }
  };
  const links = useMemo<CardLinks>(
    () => ({
      english: english === null ? null : englishKeys(english.index, forms),
      karen: records,
      open: (target, byKeyboard) => openLink.current(target, byKeyboard),
    }),
    [english, forms, records],
  );
  // Made again only when the card or what it shows changes: a keystroke
  // leaves the card's elements alone.
  const detail = useMemo(
    () =>
      selected === null
        ? null
        : selected.kind === 'karen'
          ? karenDetail(selected.entry)
          : englishDetail(selected.key, selected.records, {
              pronunciations: null,
              forms,
              definitions,
            }),
    [selected, forms, definitions],
  );

  if (!mounted) return null;

  const changeQuery = (text: string, emptied: boolean) => {
    setQuery(text);
    // Emptying the field drops the selection, even when text was typed again
    // before the list followed; edits that leave text keep it.
    if (emptied) history.clear();
  };

  const hints: HintGroup[] = karenHints(query, matches.rows.length > 0, {
    sound,
    slips,
    meanings: english !== null ? meanings : null,
  }).map(({ kind, hints: found }) => ({
    id: kind,
    heading: HINT_HEADINGS[kind],
    hints: found.map(({ target }) => {
      if ('record' in target) {
        const entry = entries[target.record];
        return {
          id: String(target.record),
          label: entry.karen,
          gloss: kind === 'sound' ? entry.english : undefined,
          open: () => history.open({ kind: 'karen', entry }, 'hint'),
        };
      }
      const { key } = target;
      const records = english!.index.get(key)!;
      return {
        id: key,
        label: records[0].word,
        open: () => history.open({ kind: 'key', key, records }, 'hint'),
      };
    }),
  }));

  return (
    <CardLinksContext.Provider value={links}>
      <LookupCard
        query={query}
        placeholder="ကွၢ်ချု..."
        fieldClass="p-4 border border-gray-300 rounded-full w-full shadow-sm focus:outline-none focus:ring-2 focus:ring-blue-500"
        clearClass="absolute right-3 top-1/2 transform -translate-y-1/2 p-2 text-black rounded-full focus:outline-none focus:ring-2 focus:ring-red-500"
        normalizeQuery={(text) => text}
        onQueryChange={changeQuery}
        onEnter={() => {
          if (matches.rows.length > 0) selectEntry(entryAt(0));
        }}
        onClear={() => {
          setQuery('');
          history.clear();
        }}
        rows={matches.rows}
        renderRow={renderRow}
        listLabel="Karen words"
        onSelect={(index) => selectEntry(entryAt(index))}
        fieldRef={fieldRef}
        fieldExtra={karenKeys.toggle}
        belowField={karenKeys.panel}
        detail={detail}
        detailRef={cardRef}
        hints={hints}
      />
    </CardLinksContext.Provider>
  );
}
