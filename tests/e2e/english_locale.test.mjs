// The English list order in the real engine under the system locales it meets:
// C.UTF-8 (CI and minimal systems; WebKit's default collation there is the
// POSIX variant, which puts "x'mas" before "x-ray"), no LANG at all, and
// en_US.UTF-8 (a desktop session). The order must be the same in all three.
import { test } from 'node:test';
import { FIXTURE_APP, startDriver, newSession } from './harness.mjs';
import { FIXTURE_ENGLISH_LIST, fixtureList } from './fixture_keys.mjs';

const ALL = FIXTURE_ENGLISH_LIST;

const queries = ['', 'x', 'honour', 'a'];

for (const lang of ['C.UTF-8', undefined, 'en_US.UTF-8']) {
  test(`the English list keeps its order with LANG ${lang ?? 'unset'}`, async () => {
    const driver = await startDriver({ LANG: lang });
    let session;
    try {
      session = await newSession(driver, FIXTURE_APP);
      const engineDefault = await session.exec(() => new Intl.Collator().resolvedOptions().locale);
      console.log(
        `LANG ${lang ?? 'unset'}: the engine's default collation locale is ${engineDefault}`,
      );
      const listed = () => session.shown('ul > li span.font-medium');
      await session.eventually(listed, ALL, 15000);
      for (const query of queries) {
        await session.setQuery(query);
        await session.eventually(listed, fixtureList(query));
      }
    } finally {
      await session?.close();
      await driver.stop();
    }
  });
}
