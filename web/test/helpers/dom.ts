// A linkedom window installed as the global document, for rendering Preact
// components in tests, and key events shaped as the browser sends them.
import { parseHTML } from 'linkedom';

export function installDom(html = '<!DOCTYPE html><html><head></head><body></body></html>') {
  const window = parseHTML(html);
  addFrames(window);
  const globals = globalThis as Record<string, unknown>;
  globals.window = window;
  globals.document = window.document;
  return window;
}

// linkedom has no animation frames; the result list's scrolling waits for them
// as it does in the engine.
export function addFrames(window: any): void {
  window.requestAnimationFrame = (step: (time: number) => void) =>
    setTimeout(() => step(performance.now()), 16);
  window.cancelAnimationFrame = (handle: ReturnType<typeof setTimeout>) => clearTimeout(handle);
}

// A cancelable key event; `key` as KeyboardEvent.key gives it.
export function keyEvent(document: Document, type: string, key: string): Event {
  const event = document.createEvent('Event');
  event.initEvent(type, true, true);
  Object.defineProperty(event, 'key', { value: key });
  return event;
}

export function clickEvent(document: Document): Event {
  const event = document.createEvent('Event');
  event.initEvent('click', true, true);
  return event;
}
