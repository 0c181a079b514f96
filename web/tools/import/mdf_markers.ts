// The field markers of MDF, the Multi-Dictionary Formatter's standard of
// Toolbox and Shoebox dictionaries (Coward and Grimes, "Making Dictionaries",
// SIL 2000). The importer reads a few; it counts the others it leaves out,
// and lists apart the markers MDF does not define.
export const MDF_MARKERS: ReadonlySet<string> = new Set([
  // The entry, its forms and its senses.
  ...['lx', 'hm', 'lc', 'ph', 'se', 'ps', 'pn', 'sn'],
  // Glosses, reversals, word-level glosses and definitions: vernacular,
  // English, national and regional.
  ...['gv', 'dv', 'ge', 're', 'we', 'de', 'gn', 'rn', 'wn', 'dn', 'gr', 'rr', 'wr', 'dr'],
  ...['lt', 'sc', 'rf'],
  // Examples, usage, encyclopedic information, restrictions.
  ...['xv', 'xe', 'xn', 'xr', 'xg', 'uv', 'ue', 'un', 'ur', 'ev', 'ee', 'en', 'er'],
  ...['ov', 'oe', 'on', 'or'],
  // Lexical functions, relations, cross references, variants, loans, etymology.
  ...['lf', 'lv', 'le', 'ln', 'lr', 'sy', 'an', 'mr', 'cf', 'ce', 'cn', 'cr', 'mn'],
  ...['va', 've', 'vn', 'vr', 'bw', 'et', 'eg', 'es', 'ec'],
  // Paradigms and inflected forms.
  ...['pd', 'pdl', 'pdv', 'pde', 'pdn', 'pdr', 'sg', 'pl', 'rd'],
  ...['1s', '2s', '3s', '4s', '1d', '2d', '3d', '4d', '1p', '1e', '1i', '2p', '3p', '4p'],
  // Tables, semantics, pictures, notes, bookkeeping.
  ...['tb', 'sd', 'is', 'th', 'bb', 'pc', 'nt', 'np', 'ng', 'nd', 'na', 'ns', 'nq'],
  ...['so', 'st', 'dt'],
]);
