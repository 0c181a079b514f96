// linkedom keeps no keyboard focus. This stand-in does what the engine does
// with the page's own focus(), blur() and select() calls and reports the
// focused element as document.activeElement, so that a view test can tell
// where the focus went. A pointer press is sent as the engine sends it: the
// press focuses the pressed element unless its default is prevented, then the
// click follows with `detail` 1 (a click from Enter or Space has 0).
export function trackFocus(window: any): void {
  const { document } = window;
  listenAsTheEngine(window);
  let focused: any = null;
  const element = window.HTMLElement.prototype;
  element.focus = function (this: any) {
    if (focused === this) return;
    const left = focused;
    focused = this;
    left?.dispatchEvent(new window.Event('blur'));
    this.dispatchEvent(new window.Event('focus'));
  };
  element.blur = function (this: any) {
    if (focused !== this) return;
    focused = null;
    this.dispatchEvent(new window.Event('blur'));
  };
  window.HTMLInputElement.prototype.select = function (this: any) {
    this.selectionStart = 0;
    this.selectionEnd = this.value.length;
  };
  Object.defineProperty(document, 'activeElement', {
    configurable: true,
    get: () => (focused?.isConnected ? focused : document.body),
  });
  document.hasFocus = () => true;
}

// linkedom calls a listener with `this` set to the event's target, not to the
// element it listens on; Preact's handlers read `this`, so a key handled on an
// ancestor (the hints region's arrows) needs the engine's `this`.
function listenAsTheEngine(window: any): void {
  const element = window.HTMLElement.prototype;
  const add = element.addEventListener;
  const remove = element.removeEventListener;
  const wrappers = new WeakMap<object, Map<unknown, unknown>>();
  element.addEventListener = function (this: any, type: string, listener: any, options?: unknown) {
    if (typeof listener !== 'function') return add.call(this, type, listener, options);
    let own = wrappers.get(this);
    if (!own) wrappers.set(this, (own = new Map()));
    if (!own.has(listener)) own.set(listener, (event: Event) => listener.call(this, event));
    return add.call(this, type, own.get(listener), options);
  };
  element.removeEventListener = function (this: any, type: string, listener: any) {
    return remove.call(this, type, wrappers.get(this)?.get(listener) ?? listener);
  };
}

/** A pointer press and click on `target`; true when the press kept the focus where it was. */
export function pointerClick(window: any, target: any): boolean {
  const down = new window.Event('mousedown', { bubbles: true, cancelable: true });
  target.dispatchEvent(down);
  if (!down.defaultPrevented) target.focus();
  target.dispatchEvent(new window.CustomEvent('click', { bubbles: true, detail: 1 }));
  return down.defaultPrevented;
}

/** The click that Enter or Space on a focused button makes. */
export function keyboardClick(window: any, target: any): void {
  target.dispatchEvent(new window.CustomEvent('click', { bubbles: true, detail: 0 }));
}

/** A cancelable keydown of `key` (KeyboardEvent.key) with `init`'s modifiers and code. */
export function keyDown(
  window: any,
  target: any,
  key: string,
  init: { ctrlKey?: boolean; shiftKey?: boolean; altKey?: boolean; code?: string } = {},
): boolean {
  const event = new window.Event('keydown', { bubbles: true, cancelable: true });
  Object.assign(event, { key, code: '', ctrlKey: false, shiftKey: false, altKey: false }, init);
  Object.assign(event, { metaKey: false, isComposing: false, keyCode: 0 });
  target.dispatchEvent(event);
  return event.defaultPrevented;
}
