// The start page's frame: heading band, a main area that grows to push the
// footer bands to the bottom of a tall window, and two footer bands.
import type { ComponentChildren } from 'preact';

export function PageFrame({ children }: { children?: ComponentChildren }) {
  return (
    <div class="flex flex-col min-h-screen">
      <div class="p-3 bg-blue-950">
        <h2 class="text-4xl font-bold mb-4 text-center text-white font-bokor p-2">The Lexivane</h2>
      </div>
      <main class="flex-grow">{children}</main>
      <div class="p-2 bg-red-950">
        <p class="text-white text-center font-bokor">Made With ❤️ in Kawthoolei.</p>
      </div>
      <div class="p-1 bg-blue-950">
        <p class="text-white text-center font-bokor">Version 1.0</p>
      </div>
    </div>
  );
}
