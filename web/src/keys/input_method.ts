// Whether a key event belongs to an input method (Karen and Burmese are often
// typed through one), so that no page handler takes it for its own key.
// `isComposing` covers the keys in the middle of a composition. The key that
// ends one can arrive with `isComposing` already false and `keyCode` 229, the
// engine's mark for a key handed to the input method (WebKit on macOS sends
// the Enter that commits a composition this way): that one is the input
// method's too.
export function isInputMethodKey(event: KeyboardEvent): boolean {
  return event.isComposing || event.keyCode === 229;
}
