// Unpaced frames per second of the page's rain in headless chromium: the page opened with
// `QUERY` (?no-welcome&640&480&0 and the like), frames counted in the page for SECONDS after
// two seconds of warming up. Prints one line: "QUERY FPS".
//
//   node scripts/web/page-bench.mjs PAGE_FOLDER SECONDS QUERY...
import {resolve} from 'node:path';
import {launch, open, serve, sleep} from './browser.mjs';

const folder = resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 10);
const queries = process.argv.slice(4);
const {server, url} = await serve(folder);
const {browser, close} = await launch();
try {
  for (const query of queries) {
    const page = await open(browser, url, query);
    await page.waitForFunction(() => (window.Module?.framesShown || 0) > 0, {timeout: 20000});
    await sleep(2000);
    const fps = await page.evaluate(async (seconds) => {
      const start = performance.now(), first = Module.framesShown;
      await new Promise((done) => setTimeout(done, seconds * 1000));
      return (Module.framesShown - first) * 1000 / (performance.now() - start);
    }, seconds);
    console.log(`${query} ${fps.toFixed(1)}`);
    await page.close();
  }
} finally {
  await close();
  server.close();
}
