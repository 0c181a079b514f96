// Karen-to-English lookup view: loads karentoenglish.json on mount and lists
// the records whose Karen text contains the query, in file order, with a card
// for the selected record. It draws nothing before it is attached and shows no
// loading or error text: a failed load leaves the list empty.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useKarenKeys } from '../components/KarenKeyPanel';
import type { KarenEntry } from '../lookup/records';
import {
  matchKaren,
  prepareKarenForms,
  prepareKarenSearch,
  type KarenMatches,
} from '../lookup/karen_match';
import { CardRecord, CopyButton, LookupCard } from './LookupCard';
import type { RowProps } from './ResultList';

export function KarenToEnglishView() {
  const [entries, setEntries] = useState<KarenEntry[]>([]);
  const [query, setQuery] = useState('');
  const [selectedEntry, setSelectedEntry] = useState<KarenEntry | null>(null);
  const [mounted, setMounted] = useState(false);
  const fieldRef = useRef<HTMLInputElement>(null);
  const karenKeys = useKarenKeys(fieldRef);

  useEffect(() => {
    setMounted(true);
  }, []);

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
          if (!request.signal.aborted) setEntries(data);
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
  const renderRow = (position: number, rowProps: RowProps) => {
    const entry = entryAt(position);
    return (
      <li
        key={entry.karen + '-' + position}
        {...rowProps}
        class="p-2 cursor-pointer hover:bg-gray-100"
        onClick={() => setSelectedEntry(entry)}
      >
        {entry.karen}
      </li>
    );
  };

  if (!mounted) return null;

  const changeQuery = (text: string) => {
    setQuery(text);
    // Emptying the field drops the selection; edits that leave text keep it.
    if (text === '' && query !== '') setSelectedEntry(null);
  };

  return (
    <LookupCard
      query={query}
      placeholder="ကွၢ်ချု..."
      fieldClass="p-4 border border-gray-300 rounded-full w-full shadow-sm focus:outline-none focus:ring-2 focus:ring-blue-500"
      clearClass="absolute right-3 top-1/2 transform -translate-y-1/2 p-2 text-black rounded-full focus:outline-none focus:ring-2 focus:ring-red-500"
      normalizeQuery={(text) => text}
      onQueryChange={changeQuery}
      onEnter={() => {
        if (matches.rows.length > 0) setSelectedEntry(entryAt(0));
      }}
      onClear={() => {
        setQuery('');
        setSelectedEntry(null);
      }}
      rows={matches.rows}
      renderRow={renderRow}
      listLabel="Karen words"
      onSelect={(index) => setSelectedEntry(entryAt(index))}
      fieldRef={fieldRef}
      fieldExtra={karenKeys.toggle}
      belowField={karenKeys.panel}
      detail={
        selectedEntry === null
          ? null
          : {
              heading: (
                <>
                  {selectedEntry.karen}{' '}
                  <CopyButton text={selectedEntry.karen ?? ''} label="Copy Karen" />
                </>
              ),
              records: (
                <CardRecord>
                  <p data-field="english">
                    {selectedEntry.english}{' '}
                    <CopyButton text={selectedEntry.english ?? ''} label="Copy English" />
                  </p>
                </CardRecord>
              ),
            }
      }
    />
  );
}
