// Start-up script: once the shared runtime and the document's page module
// are defined, takes over the pre-rendered body with the page component.
import { h, hydrate } from 'preact';
import * as page from 'lexivane:page';

hydrate(h(page.default, {}), document.body);
