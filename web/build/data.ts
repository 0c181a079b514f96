// Reading and checking the three dictionary files before they are packed.
// A file that does not have the shape the lookup views read fails the build
// with a message naming the file, the record (counted from 1) and the field.
// The bytes are returned unchanged: the output holds the files byte for byte.
// Every string must be well-formed Unicode: JSON.parse takes an escaped lone
// surrogate ("\ud800"), but no UTF-8 reader can, and what the desktop
// search provider shows of a record goes out over D-Bus, which carries UTF-8.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { DATA_FILES, type DataFileName } from './paths';

export class DataError extends Error {}

const RECORD_FIELDS: Record<DataFileName, readonly string[] | null> = {
  'cenglishtokaren.json': ['word', 'verb', 'meaning', 'const', 'source'],
  'karentoenglish.json': ['karen', 'english'],
  'dictionary.json': null,
};

function kindOf(value: unknown): string {
  if (value === null) return 'null';
  return Array.isArray(value) ? 'array' : typeof value;
}

// With the u flag a class of surrogates matches only those not in a pair.
const LONE_SURROGATE = /[\ud800-\udfff]/u;
export const wellFormed = (text: string) => !LONE_SURROGATE.test(text);

// Where in `value` (a member's value) a string that is not well-formed
// Unicode is, member names included: "" for the value itself, " > name" and
// " > [i]" inside it; undefined when there is none.
function illFormedAt(value: unknown): string | undefined {
  if (typeof value === 'string') return wellFormed(value) ? undefined : '';
  if (Array.isArray(value)) {
    for (const [i, item] of value.entries()) {
      const at = illFormedAt(item);
      if (at !== undefined) return ` > [${i}]${at}`;
    }
  } else if (kindOf(value) === 'object') {
    for (const [name, member] of Object.entries(value as Record<string, unknown>)) {
      if (!wellFormed(name)) return ` > the member name ${JSON.stringify(name)}`;
      const at = illFormedAt(member);
      if (at !== undefined) return ` > ${JSON.stringify(name)}${at}`;
    }
  }
  return undefined;
}

const ILL_FORMED = 'not well-formed Unicode (a lone surrogate)';

// The first field of `record` holding text that is not well-formed.
function checkRecordText(record: object, where: string): void {
  for (const [name, member] of Object.entries(record)) {
    const at = wellFormed(name) ? illFormedAt(member) : '';
    if (at !== undefined)
      throw new DataError(`${where}: field ${JSON.stringify(name)}${at}: ${ILL_FORMED}`);
  }
}

// Checks one file's bytes; `label` names it in messages.
export function checkDataFile(name: DataFileName, bytes: Uint8Array, label: string = name): void {
  let text: string;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    throw new DataError(`${label}: not valid UTF-8`);
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    throw new DataError(`${label}: not valid JSON: ${(error as Error).message}`);
  }

  const fields = RECORD_FIELDS[name];
  if (fields === null) {
    if (kindOf(value) !== 'object') {
      throw new DataError(`${label}: expected an object of strings, found ${kindOf(value)}`);
    }
    Object.entries(value as Record<string, unknown>).forEach(([key, member], i) => {
      if (typeof member !== 'string') {
        throw new DataError(
          `${label}: member ${i + 1} ("${key}"): expected a string, found ${kindOf(member)}`,
        );
      }
      if (!wellFormed(key) || !wellFormed(member))
        throw new DataError(`${label}: member ${i + 1} (${JSON.stringify(key)}): ${ILL_FORMED}`);
    });
    return;
  }

  if (!Array.isArray(value)) {
    throw new DataError(`${label}: expected an array of records, found ${kindOf(value)}`);
  }
  value.forEach((record: unknown, i) => {
    if (kindOf(record) !== 'object') {
      throw new DataError(`${label}: record ${i + 1}: expected an object, found ${kindOf(record)}`);
    }
    for (const field of fields) {
      const member = (record as Record<string, unknown>)[field];
      if (member === undefined)
        throw new DataError(`${label}: record ${i + 1}: field "${field}" is missing`);
      if (typeof member !== 'string') {
        throw new DataError(
          `${label}: record ${i + 1}: field "${field}": expected a string, found ${kindOf(member)}`,
        );
      }
    }
    checkRecordText(record as object, `${label}: record ${i + 1}`);
  });
}

// Reads and checks the three files of a data directory.
export function readDataDir(dir: string): Map<DataFileName, Buffer> {
  const files = new Map<DataFileName, Buffer>();
  for (const name of DATA_FILES) {
    const path = join(dir, name);
    let bytes: Buffer;
    try {
      bytes = readFileSync(path);
    } catch (error) {
      throw new DataError(
        `${path}: cannot read: ${(error as NodeJS.ErrnoException).code ?? error}`,
      );
    }
    checkDataFile(name, bytes, path);
    files.set(name, bytes);
  }
  return files;
}
