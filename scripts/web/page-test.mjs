// The page in headless chromium: the Welcome dialog and Return, green glyphs that move, 2 x 2
// blocks at ?zoom=2, red glyphs at ?colour=red, a glyph set, the grid with a glow at
// ?style=grid&glow, refusals shown on the page (pointing at ?help),
// Escape leaving the last frame, and 25 frames per second counted in the page over 10 s with
// either pacing.
//
//   node scripts/web/page-test.mjs PAGE_FOLDER SCREENSHOT_FOLDER
import {mkdirSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {launch, measure, open, serve, sleep} from './browser.mjs';

const folder = resolve(process.argv[2] || 'build/web/app');
const shots = resolve(process.argv[3] || 'build/web/screenshots');
mkdirSync(shots, {recursive: true});

let failures = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail === undefined ? '' : ': ' + detail}`);
  if (!ok) failures += 1;
}

async function shoot(page, name) {
  const png = await page.screenshot({type: 'png'});
  writeFileSync(join(shots, name + '.png'), png);
  return png;
}

const state = (page) => page.evaluate(() => ({
  state: document.body.dataset.state || '',
  exitCode: document.body.dataset.exitCode,
  frames: (window.Module && Module.framesShown) || 0,
  box: document.querySelector('#zolt-box[open]') !== null,
  caption: document.querySelector('#zolt-box h2')?.textContent || '',
  text: document.querySelector('#zolt-box p')?.textContent || '',
  status: document.getElementById('drizel-status').textContent,
}));

async function waitFor(page, test, milliseconds = 10000) {
  const end = Date.now() + milliseconds;
  for (;;) {
    const now = await state(page);
    if (test(now) || Date.now() > end) return now;
    await sleep(50);
  }
}

// The frames the page counted over `seconds` of its own clock, as frames per second.
async function rate(page, seconds) {
  return page.evaluate(async (seconds) => {
    const start = performance.now(), first = Module.framesShown;
    await new Promise((done) => setTimeout(done, seconds * 1000));
    return (Module.framesShown - first) * 1000 / (performance.now() - start);
  }, seconds);
}

const {server, url} = await serve(folder);
const {browser, close} = await launch();
try {
  // The Welcome box first, closed by Return; then the rain.
  let page = await open(browser, url, '');
  let now = await waitFor(page, (s) => s.box);
  await shoot(page, 'welcome');
  check('the Welcome box comes first', now.box && now.caption === 'Welcome' && now.frames === 0,
        JSON.stringify({caption: now.caption, frames: now.frames}));
  check('its text is the welcome text', now.text.startsWith('...to Brightpane Drizel Demo'), now.text);
  await page.keyboard.press('Enter');
  now = await waitFor(page, (s) => !s.box && s.frames > 10);
  check('Return closes it and the frames start', !now.box && now.frames > 10, `${now.frames} frames`);
  await sleep(500);
  const first = await shoot(page, 'rain');
  await sleep(400);
  const second = await shoot(page, 'rain-later');
  const colours = await measure(browser, 'colours', first);
  check('the rain is green glyphs', colours.bright > colours.total * 0.02 &&
        colours.green > colours.bright * 0.95, JSON.stringify(colours));
  const changed = await measure(browser, 'changed', first, second);
  check('the glyphs move between two screenshots', changed > 0.02, `${(changed * 100).toFixed(1)} %`);

  // Escape ends the run and leaves the last frame, with the line that says how to start again.
  await page.keyboard.press('Escape');
  now = await waitFor(page, (s) => s.state === 'ended');
  const stopped = now.frames;
  const last = await shoot(page, 'stopped');
  await sleep(1000);
  const after = await shoot(page, 'stopped-later');
  now = await state(page);
  check('Escape ends the run with 0', now.state === 'ended' && now.exitCode === '0',
        JSON.stringify({state: now.state, exitCode: now.exitCode}));
  check('no frame after it', now.frames === stopped, `${stopped} then ${now.frames}`);
  check('the page does not change after it', (await measure(browser, 'changed', last, after)) === 0);
  const lastColours = await measure(browser, 'colours', last);
  check('the last frame stays', lastColours.green > lastColours.total * 0.02, JSON.stringify(lastColours));
  check('a line says how to start again', /Reload the page/.test(now.status), now.status);
  await page.close();

  // ?zoom=2: every frame pixel a 2 x 2 block.
  page = await open(browser, url, '?zoom=2&no-welcome');
  await waitFor(page, (s) => s.frames > 10);
  await sleep(300);
  const blocks = await measure(browser, 'blocks', await shoot(page, 'zoom-2'));
  check('?zoom=2 gives 2 x 2 blocks', blocks.blocks > 1000 && blocks.even > 0.999 && blocks.odd < 0.9,
        JSON.stringify(blocks));
  await page.close();

  // ?colour=red: red glyphs.
  page = await open(browser, url, '?colour=red&no-welcome');
  await waitFor(page, (s) => s.frames > 10);
  await sleep(300);
  const red = await measure(browser, 'colours', await shoot(page, 'colour-red'));
  check('?colour=red gives red glyphs', red.bright > red.total * 0.02 && red.red > red.bright * 0.95,
        JSON.stringify(red));
  await page.close();

  // A named glyph set, packed into the page with the program's own files.
  page = await open(browser, url, '?glyphs=binary&no-welcome');
  now = await waitFor(page, (s) => s.frames > 10 || s.state === 'ended');
  await sleep(300);
  const binary = await measure(browser, 'colours', await shoot(page, 'glyphs-binary'));
  check('?glyphs=binary rains the binary set', now.state === 'running' &&
        binary.green > binary.total * 0.01, JSON.stringify({status: now.status, ...binary}));
  await page.close();

  // ?style=grid&glow: the grid with a glow, green.
  page = await open(browser, url, '?style=grid&glow&no-welcome');
  now = await waitFor(page, (s) => s.frames > 10 || s.state === 'ended');
  await sleep(300);
  const grid = await measure(browser, 'colours', await shoot(page, 'style-grid-glow'));
  check('?style=grid&glow rains green glyphs', now.state === 'running' &&
        grid.green > grid.total * 0.01, JSON.stringify({status: now.status, ...grid}));
  await page.close();

  // Refusals: the program's own and the page's, their text on the page, no frame shown.
  for (const [query, wanted, name] of [
    ['?zoom=9', /^drizel: bad value "9" for --zoom/, 'refused'],
    ['?colour=mauve', /bad value "mauve" for --colour.*; see drizel\.html\?help$/, null],
    ['?colur=red', /unknown option "--colur=red" \(did you mean --colour\?\); see drizel\.html\?help$/,
     null],
    ['?window', /drizel: option --window has no meaning in a page/, null],
    ['?--window', /drizel: option --window has no meaning in a page/, null],
    ['?no-welcome&-root', /drizel: option --root has no meaning in a page/, null],
    ['?--&--window', /drizel: "--" has no meaning in a page/, null],
    ['?%2D%2Dwindow-id=5', /drizel: option --window-id has no meaning in a page/, null],
    ['?%', /drizel: the address has a malformed percent escape in "%"/, null],
    ['?no-welcome&%E0%A4%A', /malformed percent escape in "%E0%A4%A"/, null],
    ['?no-welcome&30000&30000', /the display cannot show frames of 30000 x 30000 pixels/, null],
  ]) {
    page = await open(browser, url, query);
    now = await waitFor(page, (s) => s.state === 'ended');
    if (name) await shoot(page, name);
    check(`${query} is refused on the page`, wanted.test(now.status) && now.exitCode !== '0' &&
          now.frames === 0, JSON.stringify({status: now.status, exitCode: now.exitCode}));
    await page.close();
  }

  // 25 frames per second over 10 s, by the system timer (the default) and by polling (E).
  page = await open(browser, url, '?no-welcome');
  await waitFor(page, (s) => s.frames > 10);
  await sleep(1000);
  const timed = await rate(page, 10);
  check('25 frames per second by the timer, within 2 %', Math.abs(timed - 25) <= 0.5, timed.toFixed(2));
  await page.keyboard.press('KeyE');
  await sleep(1000);
  const polled = await rate(page, 10);
  check('25 frames per second by polling, within 2 %', Math.abs(polled - 25) <= 0.5, polled.toFixed(2));
  await page.close();
} catch (error) {
  check('the page test ran to its end', false, error.stack);
} finally {
  await close();
  server.close();
}
console.log(failures === 0 ? 'page test: all passed' : `page test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
