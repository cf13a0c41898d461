// The browser test: the page built by scripts/web.sh, in headless Chromium on SwiftShader.
//   node web/browser_test.mjs BUILD_DIR NATIVE_BINARY SCRIPT FRAMES
// 1. plays SCRIPT in the page, and headless in the page the driving scene, the T-rex run and the
//    bull chase (the scripts beside SCRIPT), and compares their traces with the native headless
//    traces of the same runs: the same events in the same frames;
// 2. takes a picture of the menu and checks that it draws more than the sky;
// 3. reports the time to the first frame and the menu's frame rate at 1280x720;
// 4. clicks and taps a menu button (which starts the sound), and resizes a window of pixel ratio 2;
// 5. checks the manifest and that an offline reload, after a first visit, draws the menu;
// 6. at 412 x 915 on a phone: the rotate picture upright, the whole screen turned, back as the
//    game's back key;
// 7. "Salir" shows the end picture, and a tap on it starts again.
// Needs playwright-core (NODE_PATH) and Debian's chromium. Exits non-zero on any failure.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';

const [buildDir, nativeBinary, scriptFile, framesArg] = process.argv.slice(2);
if (!buildDir || !nativeBinary || !scriptFile || !framesArg) {
  console.error('usage: node web/browser_test.mjs BUILD_DIR NATIVE_BINARY SCRIPT FRAMES');
  process.exit(2);
}
const frames = Number(framesArg);
const { chromium } = createRequire(import.meta.url)('playwright-core');
const options = { dt: '0.0166667', frames: String(frames), ads: 'none' };

let failures = 0;
function fail(message) {
  console.log('FAIL: ' + message);
  failures++;
}

// Events compared by frame, name and fields; numbers to 1e-3, since the two builds' compilers
// may round the last bits of a float apart.
function eventsOf(text, where) {
  return text.split('\n').filter((l) => l.trim()).map((line, i) => {
    try {
      return JSON.stringify(JSON.parse(line), (k, v) => (k === 't' || k === 'rt' ? undefined
        : typeof v === 'number' ? Math.round(v * 1e3) / 1e3 : v));
    } catch (e) {
      throw new Error(`${where}:${i + 1}: not a JSON line: ${line.slice(0, 80)}`);
    }
  });
}

function compareTraces(name, page, native) {
  const n = Math.max(page.length, native.length);
  let shown = 0;
  for (let i = 0; i < n && shown < 5; i++) {
    if (page[i] === native[i]) continue;
    fail(`${name}: trace line ${i + 1}: page ${page[i] ?? '(none)'} / native ${native[i] ?? '(none)'}`);
    shown++;
  }
  if (!shown) console.log(`browser: ${name}: the page's trace matches the native one (${native.length} events)`);
}

// python3's HTTP server on a port the system picks; it names the port on its first line.
function startServer(root) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '-b', '127.0.0.1', '-d', root, '0'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => { server.kill(); reject(new Error('the HTTP server did not start')); }, 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/port (\d+)/);
      if (!m) return;
      clearTimeout(timer);
      server.stdout.removeAllListeners('data').resume();
      resolve({ server, url: `http://127.0.0.1:${m[1]}` });
    });
    server.on('exit', (code) => reject(new Error(`the HTTP server exited (${code})`)));
  });
}

async function waitForEnd(page, seconds) {
  await page.waitForFunction(() => document.title.startsWith('pradera: '), null, { timeout: seconds * 1000 });
  return page.title();
}

// More than the sky: the share of a picture's pixels far from the colour of its top left corner.
async function notSkyShare(page, path) {
  const png = await page.screenshot(path ? { path } : {});
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let other = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 60) other++;
    }
    return other / (d.length / 4);
  }, png.toString('base64'));
}

const tmp = mkdtempSync(join(tmpdir(), 'pradera-browser-'));
mkdirSync(join(buildDir, 'test'), { recursive: true });
const scripts = dirname(scriptFile);
for (const f of readdirSync(scripts).filter((n) => n.endsWith('.script'))) copyFileSync(join(scripts, f), join(buildDir, 'test', f));

// The native headless trace of a run with these options.
function nativeTrace(name, args) {
  const file = join(tmp, name + '.native.jsonl');
  const run = spawnSync(nativeBinary, ['--headless', ...args, '--trace', file], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${nativeBinary} exited ${run.status}: ${run.stderr}`);
  return readFileSync(file, 'utf8');
}

// A chase in the page that ends as it should: a wreck, then the game-over screen.
function checkCatch(run, pageTrace) {
  const events = eventsOf(pageTrace, run.name).map(JSON.parse);
  const wreck = events.find((e) => e.ev === 'clone' && e.template?.startsWith('destruido'));  // each vehicle has its own wreck
  const over = events.find((e) => e.ev === 'scene' && e.name === 'GameOver');
  if (!wreck || !over || over.frame < wreck.frame) fail(`${run.name}: not as it should: ${run.catches}`);
  else console.log(`browser: ${run.name}: ${run.catches} at frame ${wreck.frame}`);
}

function optionArgs(o) {
  return Object.entries(o).flatMap(([k, v]) => ['--' + k, v]);
}

const { server, url } = await startServer(buildDir);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });

  // 1. The same runs in the page and natively: the script in the page's window, and headless in
  // the page the driving scene (physics, flowers placed at random) and the two chases (navigation).
  const driving = { scene: 'driving', frames: '900', ads: 'none' };
  const scripted = (name, o) => ({ name, page: { headless: '', ...o, script: `test/${name}.script` },
    native: { ...o, script: join(scripts, `${name}.script`) } });
  const runs = [
    { name: 'menu-parade', page: { ...options, script: 'test/' + basename(scriptFile) }, native: { ...options, script: scriptFile } },
    { name: 'driving', page: { headless: '', ...driving }, native: driving },
    { ...scripted('trex_run', { dt: options.dt, frames: String(60 * 32), ads: 'none', watch: 'tRex,Auto_jeep' }), catches: 'the T-rex catches the jeep' },
    { ...scripted('bull_chase', { dt: options.dt, scene: 'driving', frames: String(60 * 34), ads: 'none', watch: 'toro,tractor_poly' }), catches: 'the bull catches the tractor' },
  ];
  for (const run of runs) {
    const page = await context.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    await page.goto(`${url}/pradera.html?${new URLSearchParams({ ...run.page, trace: 'dom' })}`);
    const title = await waitForEnd(page, 120);
    if (title !== 'pradera: ended') fail(`${run.name}: the page ended as "${title}":\n  ${logs.join('\n  ')}`);
    const pageTrace = await page.locator('#trace').textContent();
    writeFileSync(join(tmp, run.name + '.page.jsonl'), pageTrace);
    const native = nativeTrace(run.name, optionArgs(run.native));
    compareTraces(run.name, eventsOf(pageTrace, run.name + ' page trace'), eventsOf(native, run.name + ' native trace'));
    if (run.catches) checkCatch(run, pageTrace);
    await page.close();
  }

  // 2 and 3. The menu as a person opens it: first frame, frame rate, picture.
  const menu = await context.newPage();
  const menuLogs = [];
  let firstFrameAt = null;
  menu.on('console', async (m) => {
    menuLogs.push(m.text());
    if (m.text().includes('first frame drawn') && firstFrameAt === null)
      firstFrameAt = await menu.evaluate(() => performance.now()).catch(() => null);
  });
  await menu.goto(`${url}/pradera.html?mute`);
  for (let i = 0; i < 100 && firstFrameAt === null; i++) await menu.waitForTimeout(100);
  if (firstFrameAt === null) fail(`the menu drew no frame in 10 s:\n  ${menuLogs.join('\n  ')}`);
  else console.log(`browser: first menu frame ${Math.round(firstFrameAt)} ms after the page began loading`);
  const fps = await menu.evaluate(() => new Promise((done) => {
    let n = 0;
    const start = performance.now();
    const tick = (now) => (now - start < 3000 ? (n++, requestAnimationFrame(tick)) : done(n * 1000 / (now - start)));
    requestAnimationFrame(tick);
  }));
  console.log(`browser: menu at ${fps.toFixed(1)} frames per second (1280x720, SwiftShader)`);
  const shot = join(tmp, 'menu.png');
  // More than the sky: a good share of the pixels far from the colour of the top left corner.
  const share = await notSkyShare(menu, shot);
  console.log(`browser: ${(share * 100).toFixed(0)}% of the menu picture is not sky (${shot})`);
  if (!(share > 0.2)) fail(`the menu picture is mostly sky (${(share * 100).toFixed(1)}% else)`);

  // 4. Real input: a click, and a tap on a phone-like screen (twice the pixels, half the size),
  // on the Christmas switch at the top centre; the canvas keeps the device's pixels when resized.
  for (const [how, device] of [['click', { viewport: { width: 1280, height: 720 } }],
    ['tap', { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, hasTouch: true }]]) {
    const ctx = await browser.newContext(device);
    const p = await ctx.newPage();
    const seen = [];
    p.on('console', (m) => seen.push(m.text()));
    await p.goto(`${url}/pradera.html?frames=90&trace=dom`);
    for (let i = 0; i < 100 && !seen.some((l) => l.includes('first frame drawn')); i++) await p.waitForTimeout(100);
    const sound = () => p.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const before = await sound();
    const { width, height } = device.viewport;
    if (how === 'click') await p.mouse.click(width / 2, height * 0.15);
    else await p.touchscreen.tap(width / 2, height * 0.15);
    await p.waitForTimeout(200);
    const after = await sound();
    // Browsers hold sound back until a gesture; the first one starts it.
    if (before !== 'suspended' || after !== 'running') fail(`a ${how}: sound ${before} before it, ${after} after it`);
    if (device.deviceScaleFactor) {
      await p.setViewportSize({ width: 800, height: 400 });
      await p.waitForTimeout(500);
      const size = await p.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      if (size[0] !== 1600 || size[1] !== 800) fail(`an 800x400 window at pixel ratio 2 drew ${size.join('x')} pixels`);
    }
    const ended = await waitForEnd(p, 60);
    const presses = eventsOf(await p.locator('#trace').textContent(), how).map(JSON.parse).filter((e) => e.ev === 'press');
    if (ended !== 'pradera: ended' || presses.length !== 1 || presses[0].object !== 'Gorros')
      fail(`a ${how} on the Christmas switch: ${ended}, presses ${JSON.stringify(presses)}`);
    else console.log(`browser: a ${how} presses the Christmas switch once`);
    await ctx.close();
  }

  // 5. Installable and offline: the manifest names the game, full screen and landscape, with
  // icons that load; after a first visit the service worker keeps the page, and a reload with
  // the network gone draws the menu.
  {
    const ctx = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const p = await ctx.newPage();
    const seen = [];
    p.on('console', (m) => seen.push(m.text()));
    await p.goto(`${url}/pradera.html?mute`);
    const manifest = await p.evaluate(async () => {
      const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => (await fetch(i.src)).ok && i.sizes));
      return { ...m, icons };
    });
    if (manifest.name !== 'Pradera' || manifest.display !== 'fullscreen' || manifest.orientation !== 'landscape' ||
        manifest.icons.join() !== '192x192,512x512') fail(`the manifest: ${JSON.stringify(manifest)}`);
    const kept = await p.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 100));
      return (await (await caches.open('pradera')).keys()).length;
    });
    await ctx.setOffline(true);
    seen.length = 0;
    await p.reload();
    for (let i = 0; i < 150 && !seen.some((l) => l.includes('first frame drawn')); i++) await p.waitForTimeout(100);
    await p.waitForTimeout(1000);
    const share = await notSkyShare(p);
    if (kept < 7 || !seen.some((l) => l.includes('first frame drawn')) || !(share > 0.2))
      fail(`an offline reload: ${kept} files kept, ${(share * 100).toFixed(0)}% not sky:\n  ${seen.join('\n  ')}`);
    else console.log(`browser: an offline reload draws the menu (${kept} files kept by the service worker)`);
    await ctx.close();
  }

  // 6. A phone, 412 x 915 at pixel ratio 2.6: held upright it shows the picture asking to turn
  // it; turned, the game fills the screen at the device's pixels; the browser's back reaches
  // the game as its back key.
  {
    const ctx = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true });
    const p = await ctx.newPage();
    await p.goto(`${url}/pradera.html?mute`);
    await p.waitForTimeout(2000);
    const shown = () => p.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
    const upright = await shown();
    await p.setViewportSize({ width: 915, height: 412 });
    await p.waitForTimeout(1000);
    const turned = await shown();
    const size = await p.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    await p.screenshot({ path: join(tmp, 'phone.png') });  // the menu as a phone shows it, for a look
    const back = await p.evaluate(() => new Promise((done) => {
      const keys = [];
      window.addEventListener('keyup', (e) => { keys.push(e.key); done(keys); });
      setTimeout(() => done(keys), 2000);
      history.back();
    }));
    const wanted = [Math.round(915 * 2.6), Math.round(412 * 2.6)];
    if (!upright || turned || Math.abs(size[0] - wanted[0]) > 2 || Math.abs(size[1] - wanted[1]) > 2 || back.join() !== 'Escape')
      fail(`a phone: rotate picture upright ${upright}, turned ${turned}; canvas ${size.join('x')}; back gave ${JSON.stringify(back)}`);
    else console.log(`browser: a phone upright asks to turn it; turned it draws ${size.join('x')}; its back is the game's back key`);
    await ctx.close();
  }

  // 7. "Salir" in a player's run: a page cannot close itself, so it shows a calm picture, and a
  // tap on it starts the game again.
  {
    const p = await context.newPage();
    await p.goto(`${url}/pradera.html?mute&script=test/salir.script`);
    await waitForEnd(p, 60);
    const ended = await p.evaluate(() => getComputedStyle(document.getElementById('ended')).display !== 'none');
    await p.mouse.click(640, 360);
    const restarted = await p.waitForFunction(() => document.title === 'pradera' && !document.getElementById('ended').classList.contains('shown'),
      null, { timeout: 20000 }).then(() => true, () => false);
    if (!ended || !restarted) fail(`"Salir": end picture shown ${ended}, a tap started again ${restarted}`);
    else console.log('browser: "Salir" shows the end picture and a tap starts the game again');
    await p.close();
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(failures ? `browser: ${failures} failure(s); traces in ${tmp}` : 'browser: ok');
process.exit(failures ? 1 : 0);
