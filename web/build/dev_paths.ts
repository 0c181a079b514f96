// Request path to file for the development server, resolved as the app origin
// resolves a path against the compiled-in table: one trailing "/" dropped,
// percent escapes decoded leniently (a "%" not followed by two hex digits
// stays as it is; bytes that are not UTF-8 become U+FFFD), then the
// candidates "/p", "/p.html", "/p/index.html" and "/index.html", the first
// that exists winning. The table holds only plain paths, so a candidate with
// an empty, "." or ".." segment or a NUL matches nothing here either, and the
// file must lie inside the output directory by path segments.
import { statSync } from 'node:fs';
import { isAbsolute, join, relative, resolve, sep } from 'node:path';

/** Decodes %XX escapes into bytes and the bytes as UTF-8, replacing ill-formed sequences; never throws. */
export function decodeRequestPath(path: string): string {
  const bytes: number[] = [];
  const raw = Buffer.from(path, 'utf8');
  const hex = (b: number | undefined) =>
    b !== undefined && ((b >= 0x30 && b <= 0x39) || ((b | 0x20) >= 0x61 && (b | 0x20) <= 0x66));
  for (let i = 0; i < raw.length; i++) {
    if (raw[i] === 0x25 && hex(raw[i + 1]) && hex(raw[i + 2])) {
      bytes.push(parseInt(String.fromCharCode(raw[i + 1], raw[i + 2]), 16));
      i += 2;
    } else {
      bytes.push(raw[i]);
    }
  }
  return new TextDecoder('utf-8').decode(Uint8Array.from(bytes));
}

/** The path part of a request target: no query, no fragment, no scheme and host. */
export function requestPath(target: string): string {
  const path = target.replace(/[?#].*$/s, '');
  const absolute = /^[a-z][a-z0-9+.-]*:\/\/[^/]*/i.exec(path);
  return absolute ? path.slice(absolute[0].length) : path;
}

/** True when `file` is `dir` itself or lies below it, compared segment by segment. */
export function isInside(dir: string, file: string): boolean {
  const rel = relative(resolve(dir), resolve(file));
  return rel === '' || (!isAbsolute(rel) && rel.split(sep)[0] !== '..');
}

/** The table-style candidate keys for a request path, in the order they are tried. */
export function candidateKeys(path: string): string[] {
  let trimmed = path;
  if (trimmed.endsWith('/')) trimmed = trimmed.slice(0, -1);
  const decoded = decodeRequestPath(trimmed);
  // The first character is the path's leading "/"; what follows is the asset path.
  const p =
    decoded === ''
      ? 'index.html'
      : decoded.slice(String.fromCodePoint(decoded.codePointAt(0)!).length);
  const key = (x: string) => (x.startsWith('/') ? x : `/${x}`);
  return [key(p), key(`${p}.html`), key(`${p}/index.html`), '/index.html'];
}

function fileForKey(outDir: string, key: string): string | undefined {
  const segments = key.slice(1).split('/');
  if (segments.some((s) => s === '' || s === '.' || s === '..' || s.includes('\0')))
    return undefined;
  const file = join(outDir, ...segments);
  if (!isInside(outDir, file)) return undefined;
  try {
    return statSync(file).isFile() ? file : undefined;
  } catch {
    return undefined; // missing, a file used as a directory, a name too long: not there
  }
}

export interface Resolved {
  key: string;
  file: string;
}

/** The file that answers `target` from `outDir`, or undefined when not even the start page exists. */
export function resolveRequest(outDir: string, target: string): Resolved | undefined {
  for (const key of candidateKeys(requestPath(target))) {
    const file = fileForKey(outDir, key);
    if (file !== undefined) return { key, file };
  }
  return undefined;
}
