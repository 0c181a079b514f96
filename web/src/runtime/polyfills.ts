// Compatibility script: fills in the few newer built-ins that page code may
// use, where an older web engine lacks them. Each is added only if missing.
const arrayProto = Array.prototype as unknown as Record<string, unknown>;
if (!arrayProto.at) {
  Object.defineProperty(Array.prototype, 'at', {
    configurable: true,
    writable: true,
    value: function at<T>(this: T[], index: number): T | undefined {
      const i = Math.trunc(index) || 0;
      return this[i < 0 ? this.length + i : i];
    },
  });
}
const objectCtor = Object as unknown as Record<string, unknown>;
if (!objectCtor.hasOwn) {
  Object.defineProperty(Object, 'hasOwn', {
    configurable: true,
    writable: true,
    value: (object: object, key: PropertyKey) => Object.prototype.hasOwnProperty.call(object, key),
  });
}
if (typeof globalThis.queueMicrotask !== 'function') {
  (globalThis as Record<string, unknown>).queueMicrotask = (callback: () => void) => {
    Promise.resolve().then(callback);
  };
}
export {};
