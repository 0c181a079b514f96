// A process and all of its descendants, as the benchmarks read them: a
// program and the engine processes it starts (WebKitGTK's web and network
// processes are children of the program), and their PSS.
import { closeSync, openSync, readdirSync, readFileSync, readSync } from 'node:fs';

/** `pid` and every process below it, parents before their children. */
export function processTree(pid) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  const out = [];
  const visit = (p) => {
    out.push(p);
    for (const c of children.get(p) ?? []) visit(c);
  };
  visit(pid);
  return out;
}

/** PSS in kB of `pid` and every process below it. */
export function treePssKib(pid) {
  let total = 0;
  for (const p of processTree(pid)) {
    try {
      const m = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${p}/smaps_rollup`, 'utf8'));
      total += m ? Number(m[1]) : 0;
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

// The pages of a mapped file are shared with every other process on the
// machine that maps the same file (the engine's libraries, the fonts), so on
// a shared machine a tree's PSS falls as other engine windows start. The
// tree's own cost leaves those out: a file's pages count once for the tree,
// however many of its processes map them and whatever else does (the
// distinct physical pages, from /proc/PID/pagemap, which gives page frames
// to root only); every other mapping (the heaps, shared memory between the
// tree's processes) counts its PSS, which nothing outside the tree shares.
const PAGE = 4096;
const MAPPING = /^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \d+\s*(.*)$/;

/**
 * kB of `pid` and every process below it as if no other process mapped the
 * same files; null when the page frames cannot be read (not root).
 */
export function treeOwnPssKib(pid) {
  const frames = new Set();
  let other = 0;
  for (const p of processTree(pid)) {
    let smaps;
    let pagemap;
    try {
      smaps = readFileSync(`/proc/${p}/smaps`, 'utf8').split('\n');
      pagemap = openSync(`/proc/${p}/pagemap`, 'r');
    } catch {
      continue; // gone meanwhile
    }
    try {
      let file = null;
      for (const line of smaps) {
        const m = MAPPING.exec(line);
        if (m) {
          const path = m[3];
          file =
            path.startsWith('/') && !path.startsWith('/memfd:') && !path.startsWith('/dev/')
              ? [parseInt(m[1], 16), parseInt(m[2], 16)]
              : null;
          continue;
        }
        if (line.startsWith('Pss:') && file === null) other += Number(line.split(/\s+/)[1]);
        if (!line.startsWith('Rss:') || file === null || line.split(/\s+/)[1] === '0') continue;
        const count = (file[1] - file[0]) / PAGE;
        const entries = Buffer.alloc(count * 8);
        readSync(pagemap, entries, 0, entries.length, (file[0] / PAGE) * 8);
        for (let i = 0; i < count; i++) {
          const high = entries.readUInt32LE(i * 8 + 4);
          // Bit 63: present; bits 0-54: the page frame.
          if (high & 0x80000000)
            frames.add((high & 0x7fffff) * 2 ** 32 + entries.readUInt32LE(i * 8));
        }
      }
    } catch {
      // gone meanwhile
    } finally {
      closeSync(pagemap);
    }
  }
  if (frames.has(0)) return null;
  return other + (frames.size * PAGE) / 1024;
}
