// Ink of text as the screen shows it: the rows of device pixels that a text
// covers, read from the X server. While a measurement is taken every other
// text on the page is transparent, and so are carets and selections, so a
// neighbour's letters never count; backgrounds, borders and clipping stay as
// they are, so a mark that a field clips is missing from the ink. A reference
// copy of each text, drawn by the same engine in the same font and colours in
// a box of its own with room to spare, shows what the whole text covers.

// Runs in the page: marks the texts of `targets` as the ones to draw (or,
// with `probe`, draws a reference copy of each at the window's top left,
// side by side) and returns, per target, where to look in CSS pixels. A
// target names an element (`selector`, `index` among its matches), the
// ancestor whose box bounds the search (`room`, by default the element), and
// optionally `chars`: the characters of its text to measure, found in the
// first text node that holds them. A text field's text is its value, or its
// placeholder while it is empty. A copy is placed at the same fraction of a
// device pixel as its text, so that both are rasterised alike.
function isolateInk(targets, probe) {
  document.getElementById('ink-isolation')?.remove();
  document.getElementById('ink-probes')?.remove();
  for (const marked of document.querySelectorAll('[data-ink]')) marked.removeAttribute('data-ink');
  const transparent = 'rgba(0, 0, 0, 0)';
  const colorOf = (value) =>
    (/rgba?\(([^)]+)\)/.exec(value)?.[1] ?? '0,0,0')
      .split(/[ ,/]+/)
      .slice(0, 3)
      .map(Number);
  // The box of `chars` in `element`'s text, or of all its text.
  const textRect = (element, chars) => {
    const range = document.createRange();
    if (chars === undefined) {
      range.selectNodeContents(element);
      return range.getBoundingClientRect();
    }
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    let node = walker.nextNode();
    while (node && !node.data.includes(chars)) node = walker.nextNode();
    if (!node) throw new Error(`no text ${chars} in ${element.outerHTML.slice(0, 80)}`);
    const at = node.data.indexOf(chars);
    range.setStart(node, at);
    range.setEnd(node, at + chars.length);
    return range.getBoundingClientRect();
  };

  const found = targets.map(({ selector, index = 0, room, chars }) => {
    const element = Array.from(document.querySelectorAll(selector))[index];
    if (!element) throw new Error(`no element ${selector} [${index}]`);
    const field = element instanceof HTMLInputElement;
    const style = getComputedStyle(element);
    const color =
      field && element.value === ''
        ? getComputedStyle(element, '::placeholder').color
        : style.color;
    const text = field ? element.value || element.placeholder : element.textContent;
    const roomElement = room ? element.closest(room) : element;
    if (!roomElement) throw new Error(`no ${room} around ${selector} [${index}]`);
    const rect = field ? null : textRect(element, chars);
    // What the text is drawn on: the first background around it.
    let background = transparent;
    for (let e = roomElement; e && background === transparent; e = e.parentElement)
      background = getComputedStyle(e).backgroundColor;
    if (background === transparent) background = getComputedStyle(document.body).backgroundColor;
    return { element, field, style, color, text, roomElement, chars, rect, background };
  });

  if (probe) {
    const probes = document.createElement('div');
    probes.id = 'ink-probes';
    Object.assign(probes.style, {
      position: 'fixed',
      left: '0',
      top: '0',
      zIndex: '100',
      display: 'flex',
      flexWrap: 'wrap',
      alignItems: 'flex-start',
      width: '100vw',
    });
    for (const target of found) {
      // One line in the element's font and colours, with room above and below.
      const copy = document.createElement('div');
      copy.textContent = target.chars ?? target.text;
      Object.assign(copy.style, {
        position: 'relative',
        padding: '1.5em 0.5em',
        whiteSpace: 'pre',
        fontFamily: target.style.fontFamily,
        fontSize: target.style.fontSize,
        fontWeight: target.style.fontWeight,
        fontStyle: target.style.fontStyle,
        lineHeight: '1',
        color: target.color,
        backgroundColor: target.background,
      });
      probes.append(copy);
      target.element = target.roomElement = copy;
      target.field = false;
      target.text = copy.textContent;
      target.chars = undefined;
    }
    document.body.append(probes);
    const scale = devicePixelRatio;
    const fraction = (v) => (((v * scale) % 1) + 1) % 1;
    for (const target of found) {
      if (target.rect === null) continue;
      const own = textRect(target.element);
      const shift = (want, have) => (((fraction(want) - fraction(have)) % 1) + 1) % 1;
      target.element.style.left = `${shift(target.rect.left, own.left) / scale}px`;
      target.element.style.top = `${shift(target.rect.top, own.top) / scale}px`;
    }
  }

  const sheet = document.createElement('style');
  sheet.id = 'ink-isolation';
  sheet.textContent = `
    *, *::placeholder, *::before, *::after {
      color: transparent !important;
      -webkit-text-fill-color: transparent !important;
      caret-color: transparent !important;
      text-shadow: none !important;
    }
    ::selection { background: transparent !important; }`;
  found.forEach((target, n) => {
    target.element.setAttribute('data-ink', String(n));
    const c = target.color;
    sheet.textContent += `
      [data-ink="${n}"], [data-ink="${n}"] *, [data-ink="${n}"]::placeholder {
        color: ${c} !important; -webkit-text-fill-color: ${c} !important;
      }`;
  });
  document.head.append(sheet);

  return found.map((target) => {
    const { element, roomElement, style } = target;
    let columns;
    if (target.field) {
      // The field's content box: its text, scrolled or not.
      const r = element.getBoundingClientRect();
      columns = {
        left: r.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft),
        right: r.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight),
      };
    } else {
      const r = textRect(element, target.chars);
      columns = { left: r.left, right: r.right };
    }
    // Inside the room's borders; a text field's text is clipped to its
    // content box, so that is its room.
    const box = roomElement.getBoundingClientRect();
    const inner = getComputedStyle(roomElement);
    const inset = (side) =>
      parseFloat(inner[`border${side}Width`]) +
      (target.field ? parseFloat(inner[`padding${side}`]) : 0);
    return {
      text: target.chars ?? target.text,
      columns,
      room: { top: box.top + inset('Top'), bottom: box.bottom - inset('Bottom') },
      color: colorOf(target.color),
      fontSize: parseFloat(style.fontSize),
      lineHeight: parseFloat(style.lineHeight),
    };
  });
}

function endIsolation() {
  document.getElementById('ink-isolation')?.remove();
  document.getElementById('ink-probes')?.remove();
  for (const marked of document.querySelectorAll('[data-ink]')) marked.removeAttribute('data-ink');
}

// The first and last rows with ink in `columns` between the room's top and
// bottom. A pixel is ink when it differs from the background (the commonest
// colour of the box) by at least 40 % of the text colour's own difference
// from it, in the channel that differs most: whatever the colours, the faint
// edges of antialiasing do not count.
function inkRows({ width, height, scale, data }, { columns, room, color }) {
  const x0 = Math.max(0, Math.floor(columns.left * scale));
  const x1 = Math.min(width, Math.ceil(columns.right * scale));
  const y0 = Math.max(0, Math.round(room.top * scale));
  const y1 = Math.min(height, Math.round(room.bottom * scale));
  const pixel = (x, y) => {
    const i = (y * width + x) * 3;
    return [data[i], data[i + 1], data[i + 2]];
  };
  const counts = new Map();
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const key = pixel(x, y).join();
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  const bg = [...counts]
    .reduce((a, b) => (b[1] > a[1] ? b : a), ['255,255,255', -1])[0]
    .split(',')
    .map(Number);
  const differs = (p) => Math.max(...p.map((v, k) => Math.abs(v - bg[k])));
  const needed = Math.max(1, 0.4 * differs(color));
  let top = null;
  let bottom = null;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++)
      if (differs(pixel(x, y)) >= needed) {
        top ??= y;
        bottom = y;
        break;
      }
  return {
    height: top === null ? 0 : bottom - top + 1,
    // Rows of ink between the room's edges and the ink: 0 where it meets them.
    above: top === null ? null : top - y0,
    below: top === null ? null : y1 - 1 - bottom,
  };
}

// Runs in the page: which of `targets` can be seen whole (their rooms inside
// the window, nothing drawn over them); with `reveal`, first scrolls the
// first target to the middle of the window.
function visibleTargets(targets, reveal) {
  const elementOf = ({ selector, index = 0 }) => document.querySelectorAll(selector)[index];
  if (reveal) elementOf(targets[0])?.scrollIntoView({ block: 'center', inline: 'nearest' });
  return targets.flatMap((target, n) => {
    const element = elementOf(target);
    if (!element) return [];
    const room = (target.room ? element.closest(target.room) : element) ?? element;
    const r = room.getBoundingClientRect();
    const e = element.getBoundingClientRect();
    const inside = r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
    const hit = document.elementFromPoint(e.left + e.width / 2, e.top + e.height / 2);
    return inside && hit !== null && (element.contains(hit) || hit.contains(element)) ? [n] : [];
  });
}

/**
 * Measures the ink of each target's text on the screen (see isolateInk) and
 * of its reference copy. Targets that can be seen at once are measured from
 * one screenshot (they must not share columns within their rooms); the page
 * is scrolled to bring the others into view. Returns per target its text,
 * the ink's height and its distance from the room's edges in device pixels
 * (`ink`), the same of the reference copy (`whole`), the scale, and the
 * element's font size and line height in CSS pixels. With INK_DEBUG set,
 * each screenshot measured is also saved (build/e2e-screenshots/ink-*.png).
 */
let shots = 0;
export async function measureInk(session, targets) {
  const results = new Array(targets.length);
  let pending = targets.map((_, n) => n);
  while (pending.length > 0) {
    const ask = pending.map((n) => targets[n]);
    let seen = await session.exec(visibleTargets, ask, false);
    if (seen.length === 0) seen = await session.exec(visibleTargets, ask, true);
    if (seen.length === 0)
      throw new Error(`cannot bring ${JSON.stringify(ask[0])} into view whole`);
    const batch = seen.map((i) => pending[i]);
    const chosen = batch.map((n) => targets[n]);
    for (const probe of [false, true]) {
      const places = await session.exec(isolateInk, chosen, probe);
      try {
        const pixels = await session.pixels();
        if (process.env.INK_DEBUG)
          await session.screenshot(`ink-${shots++}-${probe ? 'copies' : 'page'}`);
        places.forEach((place, i) => {
          const n = batch[i];
          const rows = inkRows(pixels, place);
          if (probe) results[n].whole = rows;
          else results[n] = { ...place, scale: pixels.scale, ink: rows };
        });
      } finally {
        await session.exec(endIsolation);
      }
    }
    pending = pending.filter((n) => !batch.includes(n));
  }
  return results;
}
