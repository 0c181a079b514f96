// The import works in phases, each making large structures the next drops:
// the records, their order, the text of each file, the build's check of it.
// V8 lets garbage grow to a multiple of what is live before it collects, so
// the import collects between phases, where node runs with --expose-gc (as
// `npm run import` does): a 100 MB LIFT file of 120,000 entries then peaks
// at 380 MiB instead of 520. Without the flag this does nothing.
export const collectGarbage: () => void = (globalThis as { gc?: () => void }).gc ?? (() => {});
