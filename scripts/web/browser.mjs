// What the page's test and benchmark share: the page's folder served on 127.0.0.1, Debian's
// chromium headless through puppeteer-core, and the page's pixels read back in the browser.
import {spawnSync} from 'node:child_process';
import {createReadStream, existsSync, mkdtempSync, rmSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves `folder` on 127.0.0.1, on the first free port of ZOLT_WEB_PORTS ("8150 8151") when
// that is set, else on any free one. Resolves to {server, url}.
export async function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path);
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[extname(file)] || 'application/octet-stream'});
    createReadStream(file).pipe(response);
  });
  const ports = (process.env.ZOLT_WEB_PORTS || '0').split(/\s+/).filter(Boolean).map(Number);
  for (const port of ports) {
    const listening = await new Promise((resolve) => {
      server.once('error', () => resolve(false));
      server.listen(port, '127.0.0.1', () => resolve(true));
    });
    if (listening) return {server, url: `http://127.0.0.1:${server.address().port}/`};
  }
  throw new Error(`no free port among ZOLT_WEB_PORTS (${process.env.ZOLT_WEB_PORTS})`);
}

// The chromium on PATH (or CHROMIUM), headless, with a profile of its own that goes with it.
export async function launch() {
  const found = process.env.CHROMIUM ||
      ['chromium', 'chromium-browser'].map((name) => spawnSync('sh', ['-c', `command -v ${name}`],
          {encoding: 'utf8'}).stdout.trim()).find(Boolean);
  if (!found) throw new Error('no chromium on PATH (setup.sh installs Debian\'s)');
  const profile = mkdtempSync(join(tmpdir(), 'zolt-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required'];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: found, headless: true, userDataDir: profile, args,
    defaultViewport: {width: 800, height: 600},
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens the page with the query, its console lines kept for a failure's report.
export async function open(browser, url, query) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  await page.goto(url + 'drizel.html' + query);
  page.lines = lines;
  return page;
}

// Figures of screenshots (PNG), decoded and measured in a blank page of the browser:
//   colours: pixels brighter than 96 in their strongest channel, and how many of them have
//            green or red as that channel by 40 or more, or neither {bright, green, red,
//            other, total};
//   blocks:  of the 2 x 2 blocks at even places that are not all black, the share whose four
//            pixels are equal, and the same at odd places {even, odd, blocks};
//   changed: the share of pixels that differ between the first and the second picture.
export async function measure(browser, kind, ...pngs) {
  const helper = await browser.newPage();
  try {
    return await helper.evaluate(async (kind, sources) => {
      const pictures = [];
      for (const source of sources) {
        const image = new Image();
        image.src = 'data:image/png;base64,' + source;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        pictures.push(context.getImageData(0, 0, image.width, image.height));
      }
      const {width, height, data} = pictures[0];
      if (kind === 'colours') {
        const counts = {bright: 0, green: 0, red: 0, other: 0, total: width * height};
        for (let i = 0; i < data.length; i += 4) {
          const r = data[i], g = data[i + 1], b = data[i + 2];
          if (Math.max(r, g, b) <= 96) continue;
          ++counts.bright;
          if (g >= r + 40 && g >= b + 40) ++counts.green;
          else if (r >= g + 40 && r >= b + 40) ++counts.red;
          else ++counts.other;
        }
        return counts;
      }
      if (kind === 'blocks') {
        const share = (offset) => {
          let blocks = 0, equal = 0;
          const at = (x, y) => (y * width + x) * 4;
          for (let y = offset; y + 1 < height; y += 2) {
            for (let x = offset; x + 1 < width; x += 2) {
              const p = [at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)];
              if (p.every((q) => data[q] + data[q + 1] + data[q + 2] === 0)) continue;
              ++blocks;
              if (p.every((q) => data[q] === data[p[0]] && data[q + 1] === data[p[0] + 1] &&
                                 data[q + 2] === data[p[0] + 2])) {
                ++equal;
              }
            }
          }
          return {blocks, share: blocks > 0 ? equal / blocks : 0};
        };
        const even = share(0), odd = share(1);
        return {even: even.share, odd: odd.share, blocks: even.blocks};
      }
      const other = pictures[1].data;
      let changed = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] !== other[i] || data[i + 1] !== other[i + 1] || data[i + 2] !== other[i + 2]) {
          ++changed;
        }
      }
      return changed / (width * height);
    }, kind, pngs.map((png) => Buffer.from(png).toString('base64')));
  } finally {
    await helper.close();
  }
}

export const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
