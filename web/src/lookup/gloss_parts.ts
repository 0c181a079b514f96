// The parts of an English gloss that the lookups weigh apart: the examples,
// which show a word in use and say nothing of what it means ("e.g. I will go
// tomorrow", "for example ...", a quoted sentence), and the head of each
// sense, its first phrase (before the first ";"), which names the meaning. A
// gloss holds one sense or several, numbered one a line ("1. mountain\n2. a
// very high hill; a peak"); a line break inside a sense is a wrapped line.
//
// Over many glosses at once, joined by NUL (which no gloss holds): a few
// regular-expression passes over the joined text do the work.

// The rest of a sense from where a pattern stops: up to a line that begins
// the next numbered sense, or the end of the gloss.
const REST_OF_SENSE = String.raw`[^\0\n]*(?:\n(?![ \t]*\d+[.)][ \t])[^\0\n]*)*`;
const MARKER = String.raw`(?:e\.[ \t]?g\.|for example|for instance)`;

// An example in parentheses ends at its closing one; any other example, and a
// quoted sentence (words with a space between, ending in . ! or ? before the
// closing quote; an apostrophe inside a word is no quote), runs to the end of
// its sense. Word edges are \b and \B, which know only ASCII letters: in
// JavaScriptCore a look-behind or a Unicode class made the pass over a
// dictionary's glosses five to twenty times slower.
const EXAMPLE = new RegExp(
  [
    String.raw`\(${MARKER}[^)\0\n]*(?:\n(?![ \t]*\d+[.)][ \t])[^)\0\n]*)*\)?`,
    `(?:${[
      String.raw`\b${MARKER}`,
      String.raw`\B["“][^"“”\0\n]*[ \t][^"“”\0\n]*[.!?]["”]`,
      String.raw`\B['‘][^\0\n]*?[ \t][^\0\n]*?[.!?]['’]\B`,
    ].join('|')})${REST_OF_SENSE}`,
  ].join('|'),
  'gi',
);
// What follows a sense's head.
const AFTER_HEAD = new RegExp(`;${REST_OF_SENSE}`, 'g');
const SENSE_NUMBER = /^[ \t]*\d+[.)][ \t]+/;
const SENSE_END = /\n[ \t]*\d+[.)][ \t]/;

/**
 * Glosses (one, or many joined by NUL) without their examples, each left as
 * a space, so that the words around one in parentheses stay apart.
 */
export function withoutExamples(text: string): string {
  return text.replace(EXAMPLE, ' ');
}

/** The heads of every sense of glosses without their examples (one, or many joined by NUL). */
export function senseHeads(text: string): string {
  return text.replace(AFTER_HEAD, '');
}

// A head shown whole up to this many characters; a longer one is cut at a word.
const SHOWN_HEAD = 80;

/**
 * The head of a gloss's first sense, as a reader would name the meaning: no
 * sense number, no example, white space as one space, no closing full stop;
 * empty for an empty gloss.
 */
export function glossHead(gloss: string): string {
  let head = senseHeads(withoutExamples(gloss.replace(SENSE_NUMBER, '')));
  const end = head.search(SENSE_END);
  if (end !== -1) head = head.slice(0, end);
  head = head
    .replace(/\s+/g, ' ')
    .trim()
    .replace(/[\s.,:]+$/, '');
  const characters = Array.from(head);
  if (characters.length <= SHOWN_HEAD) return head;
  const cut = characters.slice(0, SHOWN_HEAD).join('');
  const space = cut.lastIndexOf(' ');
  return `${space > 0 ? cut.slice(0, space) : cut}…`;
}
