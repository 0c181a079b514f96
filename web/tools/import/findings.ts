// What the importer reports about the records it reads: each finding names
// the input file, the line the record starts on (in a file without lines, a
// StarDict index, the entry's position), the field and what was found.
// A warning leaves the record in the output; an error means the record cannot
// be used, and any error stops the import before anything is written.

/** Where a value came from: input file (as given), the line its record starts on, the field. */
export interface Location {
  file: string;
  /** The line; with `entry`, the entry's position in the file, counted from 1. */
  line: number;
  entry?: boolean;
  field: string;
}

export const KINDS = {
  'no-myanmar-letter': 'Karen text without a Myanmar-script letter',
  'leading-mark': 'text beginning with a combining sign or medial',
  invisible: 'invisible characters',
  'legacy-encoding': 'text that looks like a legacy font encoding or mis-decoded text',
  control: 'control characters',
  'ill-formed': 'text that is not well-formed Unicode',
  duplicate: 'duplicate records',
  'empty-headword': 'empty headwords',
  'no-headword': 'entries without a headword',
  'no-gloss': 'entries without a gloss',
} as const;

export type Kind = keyof typeof KINDS;
export type Severity = 'warning' | 'error';

export interface Finding {
  kind: Kind;
  severity: Severity;
  at: Location;
  message: string;
}

/** "file:12", or "file: entry 12" in a file without lines. */
export function formatPlace(file: string, line: number, entry?: boolean): string {
  return entry ? `${file}: entry ${line}` : `${file}:${line}`;
}

export function formatLocation(at: Location): string {
  return `${formatPlace(at.file, at.line, at.entry)}: ${at.field}`;
}

export function formatFinding(finding: Finding): string {
  return `${finding.severity}: ${formatLocation(finding.at)}: ${finding.message}`;
}

/** `--strict`: every warning counts as an error. */
export function applyStrict(findings: readonly Finding[]): Finding[] {
  return findings.map((f) => ({ ...f, severity: 'error' }));
}

/** One line per kind that occurred, in the order of KINDS: "  3 warnings, 1 error: <kind>". */
export function summarise(findings: readonly Finding[]): string[] {
  const lines: string[] = [];
  for (const kind of Object.keys(KINDS) as Kind[]) {
    const of = findings.filter((f) => f.kind === kind);
    if (of.length === 0) continue;
    const errors = of.filter((f) => f.severity === 'error').length;
    const warnings = of.length - errors;
    const counts = [
      warnings ? `${warnings} warning${warnings === 1 ? '' : 's'}` : '',
      errors ? `${errors} error${errors === 1 ? '' : 's'}` : '',
    ].filter(Boolean);
    lines.push(`${counts.join(', ')}: ${KINDS[kind]}`);
  }
  return lines;
}

/** Bad input that stops the import with one message: unreadable file, invalid UTF-8, missing column, malformed line or XML. */
export class ImportError extends Error {}
