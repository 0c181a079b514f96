// LIFT, the Lexicon Interchange Format that FieldWorks (FLEx) and Webonary
// export: an XML document of <entry> elements, each with a <lexical-unit>
// (forms by writing system) and <sense> elements (nested <subsense>s count as
// further senses) holding <grammatical-info value>, <gloss lang> and
// <definition> forms. The lexical unit in the Karen writing system is the
// Karen headword; English glosses and definitions are those whose language
// tag is "en" or begins "en-". Deleted entries (dateDeleted) are skipped;
// everything else (examples, notes, relations, pronunciations) is left out.
//
// The file is read in pieces through saxes, a streaming parser that checks
// well-formedness and expands no entity but XML's own five and character
// references. A document type that declares entities is refused before its
// entities could be used: no entity is expanded, no file or URL it names read.
import { SaxesParser } from 'saxes';
import { basename } from 'node:path';
import { ImportError } from './findings';
import { readTextInPieces } from './input';
import { addEntry, emptyRecords, type LexiconRecords, type Sense, type Value } from './lexicon';

export const DEFAULT_KAREN_WS = 'ksw';

export interface LiftOptions {
  /** The Karen writing system's tag. */
  karen: string;
  /** The English records' source; the file name when not given. */
  source?: string;
}

export interface Lift extends LexiconRecords {
  /** The English records' source. */
  source: string;
  entries: number;
  deleted: number;
}

interface Open {
  name: string;
  attributes: Record<string, string>;
  /** The sense a <sense> of an entry, or a <subsense> of one, opened. */
  sense?: Sense;
}

interface Entry {
  line: number;
  id?: string;
  deleted: boolean;
  forms: (Value & { lang: string })[];
  senses: Sense[];
}

// The parser's text and attribute values are slices of the piece of the file
// it was given, and a slice that a record keeps would keep the whole piece:
// a value the records keep is copied.
const copy = (text: string) => (' ' + text).slice(1);

const isEnglish = (lang: string) => /^en(-|$)/i.test(lang);
const SENSE = new Set(['sense', 'subsense']);

// The line of each entity declaration in a document type's text, which
// begins on line `line`; comments in it are passed over.
function entityDeclarationLines(doctype: string, line: number): number[] {
  const blanked = doctype.replace(/<!--[\s\S]*?-->/g, (comment) => comment.replace(/[^\n]/g, ' '));
  return [...blanked.matchAll(/<!ENTITY\b/g)].map(
    (match) => line + (blanked.slice(0, match.index).match(/\n/g)?.length ?? 0),
  );
}

export function readLift(file: string, options: LiftOptions): Lift {
  const source = options.source ?? basename(file);
  const result: Lift = { ...emptyRecords(), source, entries: 0, deleted: 0 };
  // Handlers are few on purpose: with an eighth, V8 keeps the parser's
  // properties in a dictionary and parsing takes four times as long.
  const parser = new SaxesParser({ position: true, xmlns: false });
  const stack: Open[] = [];
  let tagLine = 1;
  let entry: Entry | undefined;
  // The <text> being read, and where its value goes.
  let text: { value: Value; into: Value[] } | undefined;

  const fail = (line: number, message: string) => {
    throw new ImportError(`${file}:${line}: ${message}`);
  };
  const at = (...names: string[]) =>
    names.every((name, i) => stack[stack.length - names.length + i]?.name === name);

  parser.on('doctype', (doctype) => {
    const start = parser.line - (doctype.match(/\n/g)?.length ?? 0);
    const declared = entityDeclarationLines(doctype, start);
    if (declared.length) {
      fail(
        declared[0],
        'the document type declares an entity; entities are not expanded, and a file that declares them is not read',
      );
    }
  });
  parser.on('opentagstart', () => {
    tagLine = parser.line;
  });
  parser.on('opentag', (tag) => {
    const { name, attributes } = tag;
    const open: Open = { name, attributes };
    stack.push(open);
    if (stack.length === 1) {
      const { encoding } = parser.xmlDecl;
      if (encoding !== undefined && !/^utf-?8$/i.test(encoding))
        fail(1, `declares the encoding ${JSON.stringify(encoding)}; save it as UTF-8`);
      if (name !== 'lift') fail(tagLine, `the document is <${name}>, not <lift>: not a LIFT file`);
      return;
    }
    if (stack.length === 2 && name === 'entry') {
      result.entries++;
      entry = {
        line: tagLine,
        id: attributes.id ?? attributes.guid,
        deleted: attributes.dateDeleted !== undefined,
        forms: [],
        senses: [],
      };
      return;
    }
    if (entry === undefined) return;
    // The sense of an element `up` levels above this one, if it is one of the entry's.
    const senseAbove = (up: number) => stack.at(-1 - up)?.sense;
    const parent = stack.at(-2)!;
    if (SENSE.has(name) && (stack.length === 3 || (name === 'subsense' && parent.sense))) {
      open.sense = { pos: parent.sense?.pos ?? '', glosses: [], definitions: [] };
      entry.senses.push(open.sense);
    } else if (name === 'grammatical-info' && parent.sense) {
      parent.sense.pos = copy(attributes.value ?? '');
    } else if (name === 'text') {
      const lang = parent.attributes.lang ?? '';
      const value = (sense: Sense | undefined, field: string) => ({
        text: '',
        line: tagLine,
        field: sense ? `sense ${entry!.senses.indexOf(sense) + 1} ${field}` : field,
      });
      const glossOf = senseAbove(2);
      const definitionOf = senseAbove(3);
      if (at('entry', 'lexical-unit', 'form', 'text') && stack.length === 5) {
        const form = { ...value(undefined, 'lexical-unit'), lang };
        entry.forms.push(form);
        text = { value: form, into: [] };
      } else if (glossOf && at('gloss', 'text') && isEnglish(lang)) {
        text = { value: value(glossOf, 'gloss'), into: glossOf.glosses };
      } else if (definitionOf && at('definition', 'form', 'text') && isEnglish(lang)) {
        text = { value: value(definitionOf, 'definition'), into: definitionOf.definitions };
      }
    }
  });
  const addText = (chunk: string) => {
    if (text) text.value.text += chunk;
  };
  parser.on('text', addText);
  parser.on('cdata', addText);
  parser.on('closetag', ({ name }) => {
    stack.pop();
    if (name === 'text' && text) {
      text.value.text = copy(text.value.text);
      text.into.push(text.value);
      text = undefined;
    } else if (name === 'entry' && stack.length === 1 && entry) {
      finishEntry(entry);
      entry = undefined;
    }
  });

  const finishEntry = ({ line, id, deleted, forms, senses: entrySenses }: Entry) => {
    if (deleted) {
      result.deleted++;
      return;
    }
    const karen = forms.find((form) => form.lang.toLowerCase() === options.karen.toLowerCase());
    if (karen === undefined) {
      const others = forms.map((form) => JSON.stringify(form.lang));
      const named = id === undefined ? 'an entry without an id' : `entry ${JSON.stringify(id)}`;
      result.findings.push({
        kind: 'no-headword',
        severity: 'error',
        at: { file, line, field: 'lexical-unit' },
        message: others.length
          ? `${named} has no lexical unit in ${JSON.stringify(options.karen)}, only in ${others.join(', ')}; name the Karen writing system with --lift-karen`
          : `${named} has no lexical unit`,
      });
      return;
    }
    addEntry(result, file, { line, headword: karen, senses: entrySenses }, source);
  };

  try {
    readTextInPieces(file, (piece) => parser.write(piece));
    parser.close();
  } catch (error) {
    // The parser's own errors: "line:column: what".
    const found = /^(\d+):(\d+): (.*?)\.?$/s.exec((error as Error).message);
    if (error instanceof ImportError || !found) throw error;
    fail(Number(found[1]), `not well-formed XML: ${found[3]} (column ${found[2]})`);
  }
  return result;
}
