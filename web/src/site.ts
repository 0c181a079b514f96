// Fixed paths of the served files that documents and the style sheet name.
// Every path here is a key of the packed output; changing one breaks the
// asset table's expectations, so they live in one place.
export const STYLE_SHEET = '/_next/static/css/49396bcd04a4d33b.css';
export const GEIST_SANS_WOFF = '/_next/static/media/4473ecc91f70f139-s.p.woff';
export const GEIST_MONO_WOFF = '/_next/static/media/463dafcda517f24f-s.p.woff';
export const BOKOR_TTF = '/fonts/Bokor-Regular.ttf';
// The English card's pronunciations, loaded when a card is first shown.
export const PRONUNCIATION_FILE = '/pronunciation.json';
// The irregular English word forms of the keys' headwords, for the lookup
// hints; loaded with the first query.
export const WORD_FORMS_FILE = '/word_forms.json';
// The English card's definitions (WordNet's senses of the keys), loaded when
// an English card is first shown.
export const DEFINITIONS_FILE = '/definitions.json';
// The lookups the desktop's search provider runs (src/lookup/desktop_search_entry.ts);
// no document loads it.
export const SEARCH_PROVIDER_SCRIPT = '/search_provider.js';

// The two body classes that declare the geist custom properties.
export const GEIST_SANS_CLASS = '__variable_geist_sans';
export const GEIST_MONO_CLASS = '__variable_geist_mono';
export const BODY_CLASS = `${GEIST_SANS_CLASS} ${GEIST_MONO_CLASS} antialiased`;

// Id of the inline script that holds a document's page tree.
export const PAGE_TREE_ID = '__lexivane_tree';

// A serialized element tree: text, or [tag, attributes, ...children].
export type TreeNode = string | [string, Record<string, string>, ...TreeNode[]];
export interface PageTree {
  route: string;
  tree: TreeNode[];
}
