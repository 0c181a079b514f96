// The wrapper every page component is rendered in; ours adds nothing.
import type { ComponentChildren } from 'preact';

export default function App({ children }: { children?: ComponentChildren }) {
  return <>{children}</>;
}
