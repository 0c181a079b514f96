// The script lexivane-search-provider runs in JavaScriptCore: the answers of
// desktop_search.ts behind one global object, `lexivaneSearch`, which the
// provider's host (search/lookup_script.cpp) calls on its main thread. The
// host hands in the decoded data files as JSON text and strings and arrays of
// strings per call, and reads back plain objects; everything between is here.
// What it throws, the host reports on standard error and answers nothing.
import { findResults, prepareSearchData, prepareStep, resultMeta } from './desktop_search';
import type { ResultMeta, SearchData, SearchResult } from './desktop_search';
import type { FormTable } from './word_forms';
import { WORD_FORMS_FILE } from '../site';

function records<T>(json: string, file: string): T[] {
  const value: unknown = JSON.parse(json);
  if (!Array.isArray(value)) throw new Error(`${file}: not an array of records`);
  return value as T[];
}

function formTable(json: string): FormTable {
  const value: unknown = JSON.parse(json);
  if (typeof value !== 'object' || value === null || Array.isArray(value))
    throw new Error(`${WORD_FORMS_FILE}: not an object of word form to headwords`);
  return value as FormTable;
}

let data: SearchData | undefined;

function loaded(): SearchData {
  if (data === undefined) throw new Error('asked before the data files were loaded');
  return data;
}

const lexivaneSearch = {
  /** Takes the three files the answers come from, as their JSON text. */
  load(english: string, karen: string, forms: string): void {
    data = prepareSearchData(
      records(english, '/cenglishtokaren.json'),
      records(karen, '/karentoenglish.json'),
      formTable(forms),
    );
  },
  /** One step of making the hint indexes ready; false once they all are. */
  prepare(): boolean {
    return prepareStep(loaded());
  },
  /** The answer for the terms the desktop sends. */
  results(terms: string[]): SearchResult[] {
    return findResults(loaded(), terms);
  },
  /** What the desktop shows for each id: null for an id that names nothing. */
  metas(ids: string[]): (ResultMeta | null)[] {
    const from = loaded();
    return ids.map((id) => resultMeta(from, id));
  },
};

(globalThis as { lexivaneSearch?: typeof lexivaneSearch }).lexivaneSearch = lexivaneSearch;
