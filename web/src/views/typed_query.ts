// The search field's text and the query the list shows, a frame apart. An
// input changes the field at once, and the next frame holds the field alone,
// so the typed letter reaches the screen as soon as a bare field's would. The
// query that filters the list, the hints and the card follows once that frame
// is painted, so their work goes into the frame after; a text typed meanwhile
// replaces the one waiting, and the old rows stay until the new ones replace
// them. A key that acts on the list (Enter, the arrows) arriving between the
// two frames first brings the query up to date, then acts on the list of the
// field's text.
import { afterNextPaint } from './after_paint';

/**
 * Hands the view its new query: the field's text, and whether an input
 * emptied the field since the last query was handed over (the Karen view
 * drops its selection then, even when the field has text again).
 */
export type HandQuery = (query: string, emptied: boolean) => void;

export class TypedQuery {
  /** What the field shows. */
  text: string;
  /** Called when `text` changes, by an input or not (the field box follows it). */
  onText: (text: string, input: boolean) => void = () => {};
  // The query last handed to the view, and the last one the view rendered.
  private sent: string;
  private rendered: string;
  private emptied = false;
  private cancel: (() => void) | null = null;
  private waiting: (() => void)[] = [];

  constructor(
    initial: string,
    private readonly hand: HandQuery,
  ) {
    this.text = this.sent = this.rendered = initial;
  }

  /** Whether the field has text the view has not been handed yet. */
  get pending(): boolean {
    return this.cancel !== null;
  }

  /** An input left `text` in the field: the view gets it after the next paint. */
  type(text: string): void {
    this.text = text;
    if (text === '') this.emptied = true;
    this.onText(text, true);
    // The wait starts again, so that the field's latest text is painted first.
    this.cancel?.();
    this.cancel = afterNextPaint(() => this.handOver());
  }

  /**
   * Runs `action` on the list of the field's text: at once when the view
   * shows it, else once the view has rendered it.
   */
  whenCurrent(action: () => void): void {
    if (this.pending) this.handOver();
    if (this.sent === this.rendered) action();
    else this.waiting.push(action);
  }

  /** Empties the field and the view's query at once (the view empties its own). */
  clear(): void {
    this.drop();
    this.text = this.sent = '';
    this.emptied = false;
    this.onText('', false);
  }

  /**
   * The view has rendered `query`. A query the view set itself (not one
   * handed over) replaces the field's text; returns whether it did.
   */
  didRender(query: string): boolean {
    if (query !== this.rendered) {
      this.rendered = query;
      if (query !== this.sent) {
        this.drop();
        this.text = this.sent = query;
        this.emptied = false;
        this.onText(query, false);
        return true;
      }
    }
    if (query === this.sent && this.waiting.length > 0) {
      const actions = this.waiting;
      this.waiting = [];
      for (const action of actions) action();
    }
    return false;
  }

  /** Forgets what waits (the view goes away). */
  drop(): void {
    this.cancel?.();
    this.cancel = null;
    this.waiting = [];
  }

  private handOver(): void {
    this.cancel?.();
    this.cancel = null;
    const emptied = this.emptied;
    this.emptied = false;
    this.sent = this.text;
    this.hand(this.text, emptied);
  }
}
