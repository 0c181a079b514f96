// Plain-text clipboard writes of the copy buttons. Nothing confirms a copy, and
// a refused write (no permission, no focus, or no clipboard interface outside a
// secure context) is dropped without a trace.
export function copyText(text: string): void {
  navigator.clipboard?.writeText(text).catch(() => {});
}
