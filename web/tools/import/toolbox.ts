// Toolbox and Shoebox standard-format files with MDF markers: a line that
// begins with a backslash starts a field ("\ge mountain"), a line without one
// continues the field before it (Toolbox wraps long fields), and a record
// begins at its record marker (\lx, or the one the project's type file names,
// which exports do not carry). Lines of Toolbox's own header ("\_sh v3.0 400
// MDF 4.0") may come before the first record; nothing else may.
//
// Within a record, as MDF arranges it: \ps gives the part of speech of the
// senses after it (a \ps after a sense's glosses starts a new sense), \sn
// starts a sense, \ge adds an English gloss and \de an English definition to
// the current sense, and \se starts a subentry, a Karen headword of its own
// whose fields follow it. Every other field is left out: those of MDF
// counted by marker, markers MDF does not define listed apart.
import { basename } from 'node:path';
import { ImportError } from './findings';
import {
  addEntry,
  emptyRecords,
  type LexiconEntry,
  type LexiconRecords,
  type Sense,
} from './lexicon';
import { MDF_MARKERS } from './mdf_markers';

export const DEFAULT_RECORD_MARKER = 'lx';

export interface ToolboxOptions {
  /** The record marker, without its backslash. */
  record: string;
  /** The English records' source; the file name when not given. */
  source?: string;
}

export interface Toolbox extends LexiconRecords {
  /** The English records' source. */
  source: string;
  records: number;
  subentries: number;
  /** MDF markers left out, with the number of fields of each. */
  leftOut: Map<string, number>;
  /** Markers MDF does not define, with the number of fields of each. */
  unknown: Map<string, number>;
}

interface Field {
  marker: string;
  value: string;
  line: number;
}

/** The fields of a standard-format text, continuation lines joined with a space. */
function fieldsOf(text: string): { fields: Field[]; stray?: number } {
  const fields: Field[] = [];
  let stray: number | undefined;
  text.split('\n').forEach((raw, i) => {
    const line = raw.endsWith('\r') ? raw.slice(0, -1) : raw;
    const marked = /^\\(\S+)\s?(.*)$/s.exec(line);
    if (marked) {
      fields.push({ marker: marked[1], value: marked[2], line: i + 1 });
    } else if (line.trim() !== '') {
      const last = fields.at(-1);
      if (last) last.value += ` ${line.trim()}`;
      else stray ??= i + 1;
    }
  });
  for (const field of fields) field.value = field.value.trim();
  return { fields, stray };
}

export function readToolbox(file: string, text: string, options: ToolboxOptions): Toolbox {
  const source = options.source ?? basename(file);
  const result: Toolbox = {
    ...emptyRecords(),
    source,
    records: 0,
    subentries: 0,
    leftOut: new Map(),
    unknown: new Map(),
  };
  const recordMarker = options.record.replace(/^\\/, '');
  const { fields, stray } = fieldsOf(text);

  const firstRecord = fields.findIndex((field) => field.marker === recordMarker);
  const before = fields
    .slice(0, firstRecord < 0 ? fields.length : firstRecord)
    .find((field) => !field.marker.startsWith('_'));
  if (stray !== undefined) {
    throw new ImportError(`${file}:${stray}: text before the first record (\\${recordMarker})`);
  }
  if (before) {
    throw new ImportError(
      `${file}:${before.line}: \\${before.marker} before the first record: records begin at \\${recordMarker}` +
        (firstRecord < 0 ? ', and no line does' : '') +
        '; name the record marker with --toolbox-record',
    );
  }
  if (firstRecord < 0)
    throw new ImportError(`${file}: no record: no line begins with \\${recordMarker}`);

  let entry: (LexiconEntry & { pos: string }) | undefined;
  const finish = () => {
    if (entry) addEntry(result, file, entry, source);
  };
  const start = (field: Field) => {
    finish();
    entry = {
      line: field.line,
      headword: { text: field.value, line: field.line, field: `\\${field.marker}` },
      senses: [],
      pos: '',
    };
  };
  const newSense = (): Sense => {
    const sense = { pos: entry!.pos, glosses: [], definitions: [] };
    entry!.senses.push(sense);
    return sense;
  };
  const isEmpty = (sense: Sense | undefined) =>
    sense !== undefined && sense.glosses.length + sense.definitions.length === 0;
  const count = (map: Map<string, number>, marker: string) =>
    map.set(marker, (map.get(marker) ?? 0) + 1);

  for (const field of fields.slice(firstRecord)) {
    const { marker, value, line } = field;
    const sense = entry?.senses.at(-1);
    const at = { text: value, line, field: `\\${marker}` };
    if (marker === recordMarker) {
      result.records++;
      start(field);
    } else if (marker === 'se') {
      result.subentries++;
      start(field);
    } else if (marker === 'ps') {
      entry!.pos = value;
      if (isEmpty(sense)) sense!.pos = value;
      else if (sense) newSense();
    } else if (marker === 'sn') {
      if (!isEmpty(sense)) newSense();
    } else if (marker === 'ge') {
      (sense ?? newSense()).glosses.push(at);
    } else if (marker === 'de') {
      (sense ?? newSense()).definitions.push(at);
    } else {
      count(MDF_MARKERS.has(marker) ? result.leftOut : result.unknown, `\\${marker}`);
    }
  }
  finish();
  return result;
}
