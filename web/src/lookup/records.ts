// The records of the two lookup data files, as the page receives them after
// the JSON parse. Values are taken as stored: nothing here trims or re-cases.

/** One record of cenglishtokaren.json. */
export interface EnglishEntry {
  word: string;
  verb: string;
  meaning: string;
  const: string;
  source: string;
}

/** One record of karentoenglish.json. */
export interface KarenEntry {
  karen: string;
  english: string;
}
