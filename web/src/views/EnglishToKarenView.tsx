// English-to-Karen lookup view: loads cenglishtokaren.json on mount, files its
// records under lookup keys and shows a search field, the keys matching the
// query (exact, then prefix, then inner matches, each in collation order) and
// a card with every record of the selected key.
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { EnglishEntry } from '../lookup/records';
import { buildWordIndex, type WordIndex } from '../lookup/word_index';
import { matchEnglish, prepareEnglishOrder, type EnglishMatches } from '../lookup/english_order';
import { CardRecord, CopyButton, LookupCard } from './LookupCard';
import { ListenButton, PronunciationLine, usePronunciations } from './Pronunciation';
import type { RowProps } from './ResultList';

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

export function EnglishToKarenView() {
  const [query, setQuery] = useState('');
  const [wordIndex, setWordIndex] = useState<WordIndex>(() => new Map());
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [selectedKey, setSelectedKey] = useState<string | null>(null);
  const pronunciations = usePronunciations(selectedKey !== null);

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
  const renderRow = (index: number, rowProps: RowProps) => {
    const key = keyAt(index);
    return (
      <li
        key={key}
        {...rowProps}
        class="p-2 cursor-pointer hover:bg-gray-100"
        onClick={() => setSelectedKey(key)}
      >
        <div class="flex justify-between">
          <span class="font-medium">{wordIndex.get(key)![0].word}</span>
        </div>
      </li>
    );
  };

  if (loading) return <div>Loading...</div>;
  if (loadError !== null) return <div>{'Error: ' + loadError}</div>;

  const selectedRecords = selectedKey === null ? undefined : wordIndex.get(selectedKey);

  return (
    <LookupCard
      query={query}
      placeholder="Search..."
      fieldClass="p-4 border border-gray-300 rounded-full w-full"
      clearClass="absolute right-3 top-1/2 transform -translate-y-1/2"
      normalizeQuery={(text) => text.toLowerCase()}
      onQueryChange={setQuery}
      onEnter={() => {
        if (matches.rows.length > 0) setSelectedKey(keyAt(0));
      }}
      onClear={() => setQuery('')}
      rows={matches.rows}
      renderRow={renderRow}
      listLabel="English words"
      onSelect={(index) => setSelectedKey(keyAt(index))}
      detail={
        selectedKey === null
          ? null
          : {
              heading: (
                <>
                  {selectedKey}
                  <ListenButton key={selectedKey} text={selectedKey} />
                </>
              ),
              below: <PronunciationLine text={selectedKey} table={pronunciations} />,
              records: (selectedRecords ?? []).map((record, position) => (
                <CardRecord key={position}>
                  <p class="text-gray-600" data-field="verb">
                    {record.verb}
                  </p>
                  <p class="text-lg my-2" data-field="meaning">
                    {record.meaning} <CopyButton text={record.meaning ?? ''} label="Copy Karen" />
                  </p>
                  <p class="text-sm text-gray-500" data-field="const">
                    {record.const}
                  </p>
                  <p class="text-gray-800 opacity-80 text-sm" data-field="source">
                    {record.source}{' '}
                  </p>
                </CardRecord>
              )),
            }
      }
    />
  );
}
