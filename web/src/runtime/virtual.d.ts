// The page module of the current document, defined by its page script.
declare module 'lexivane:page' {
  import type { FunctionComponent } from 'preact';
  const page: FunctionComponent;
  export default page;
}
