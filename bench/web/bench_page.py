#!/usr/bin/env python3
"""Figures of an exported page in headless Chromium (BENCHMARKS.md).

- the page's size beyond its pictures and sound;
- the export of a game with two 1024 x 1024 pictures;
- first contentful paint against the same page without its scripts, at 1x,
  4x and 6x CPU slowdown (Chromium's own throttling), and the time until the
  rules are ready;
- at 6x, with the largest sound an export takes, the time from a tap on a
  hole to the frame that shows it, while the sound is decoded and after;
- how often the page wakes during a real round.
usage: bench_page.py PYOKORA FOLDER [RUNS]
"""
import json
import os
import pathlib
import re
import shutil
import statistics
import struct
import subprocess
import sys
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

pyokora = pathlib.Path(sys.argv[1])
folder = pathlib.Path(sys.argv[2])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
kit = pyokora.parent


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for argument in ['--headless=new', '--disable-gpu', '--window-size=800,600', '--no-first-run']:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def export(game, page=None):
    command = [str(pyokora), '--export-web', str(game)] + ([str(page)] if page else [])
    done = subprocess.run(command, check=True, capture_output=True)
    return pathlib.Path(done.stdout.decode().strip())


def median_ms(values):
    return '%.1f' % statistics.median(values)


def media_of(html):
    return re.findall(r'data:[a-z/]+;base64,[A-Za-z0-9+/=]+', html)


def noise_png(side, seed):
    """A PNG of `side` x `side` pixels that compresses badly, as a photograph does."""
    rows = bytearray()
    state = seed
    for _ in range(side):
        rows.append(0)
        for _ in range(side * 3 // 4):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            rows += struct.pack('<I', state)[:4]
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows), 6))
            + chunk(b'IEND', b''))


def largest_wave():
    """The largest hit sound an export takes whole: a wave file at its 16 MiB bound, 3 s at most."""
    rate, channels, width = 192000, 8, 4
    frames = (16 * 1024 * 1024 - 44) // (channels * width)
    data = bytes(frames * channels * width)
    header = (b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 3, channels, rate,
              rate * channels * width, channels * width, width * 8) + b'data' + struct.pack('<I', len(data)))
    return header + data


# The sample game with the kit's pictures, exported from a shell.
for name in ('sample.mogu', 'mogu.ico', 'kihon.ico'):
    shutil.copy(kit / name, folder / name)
page = export(folder / 'sample.mogu')
html = page.read_text(encoding='utf-8')
size = len(html.encode())
media = media_of(html)
once = sum(len(address) for address in set(media))
print('page: %d bytes; its pictures and sound (base64) %d, of which %d are the pictures\' second copies (style and '
      'data); the rest %d bytes (%.1f KB), %d with the second copies' %
      (size, sum(map(len, media)), sum(map(len, media)) - once, size - sum(map(len, media)),
       (size - sum(map(len, media))) / 1024, size - once))
for kind in ('script', 'style'):
    print('  %s elements: %s bytes' % (kind, [len(body) for body in re.findall('<%s>(.*?)</%s>' % (kind, kind), html, re.S)]))

# Two 1024 x 1024 pictures: a PNG goes in as its own bytes.
large = folder / 'large'
large.mkdir()
(large / 'mole.png').write_bytes(noise_png(1024, 1))
(large / 'hole.png').write_bytes(noise_png(1024, 2))
(large / 'large.mogu').write_bytes(b'[data]\r\nmogu=1\r\nmname=mole.png\r\naname=hole.png\r\n')
times = []
for run in range(max(5, runs // 3)):
    began = time.monotonic()
    export(large / 'large.mogu')
    times.append((time.monotonic() - began) * 1000)
print('export of two 1024 x 1024 PNG pictures (%d + %d bytes), median of %d: %s ms (fastest %.0f ms)' %
      ((large / 'mole.png').stat().st_size, (large / 'hole.png').stat().st_size, len(times), median_ms(times),
       min(times)))

# The same page without its scripts: what the markup, style, pictures and data cost to paint.
plain = folder / 'plain.html'
plain.write_text(re.sub(r'<script>.*?</script>\n', '', html, flags=re.S), encoding='utf-8')

driver = browser()
paint_js = 'return performance.getEntriesByName("first-contentful-paint")[0]?.startTime;'
for rate in (1, 4, 6):
    driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': rate})
    paint = {'plain': [], 'page': [], 'ready': []}
    for run in range(runs):
        for name, path in (('plain', plain), ('page', page)):
            driver.get('about:blank')
            driver.get(path.as_uri())
            WebDriverWait(driver, 30, 0.01).until(lambda d: d.execute_script(paint_js) is not None)
            paint[name].append(driver.execute_script(paint_js))
            if name == 'page':
                WebDriverWait(driver, 30, 0.01).until(
                    lambda d: d.execute_script('return performance.getEntriesByName("mogu-ready").length') == 1)
                paint['ready'].append(driver.execute_script(
                    'return performance.getEntriesByName("mogu-ready")[0].startTime;'))
    # Chromium gives paint times in steps of 4 ms: the mean tells apart what the median cannot.
    print('%dx CPU: first contentful paint over %d loads (ms), median / mean: without scripts %s / %.1f, '
          'the page %s / %.1f (%.2fx by the mean); rules ready at %s' %
          (rate, runs, median_ms(paint['plain']), statistics.mean(paint['plain']), median_ms(paint['page']),
           statistics.mean(paint['page']), statistics.mean(paint['page']) / statistics.mean(paint['plain']),
           median_ms(paint['ready'])))

# Taps at 6x on a page with the largest sound: from the tap's event time to
# the start of the frame that draws the hole back, next to the frame interval.
loud = folder / 'loud'
loud.mkdir()
for name in ('sample.mogu', 'mogu.ico', 'kihon.ico'):
    shutil.copy(kit / name, loud / name)
(loud / '!!.wav').write_bytes(largest_wave())
loud_page = export(loud / 'sample.mogu')
print('the page with the largest sound: %d bytes' % loud_page.stat().st_size)
# The taps begin as soon as the page is ready, so that the first fall while
# the sound is still decoded: START first, the page's first tap, then the
# mole, kept in the first hole with time stopped, so each tap is a hit. The
# taps go straight to the browser; a script of the benchmark's own times the
# page's handlers of each event of a tap, from the first listener to the last.
driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 6})
tapping = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': '''
    window.benchTaps = [];
    const began = {};
    let tap = null;
    for (const type of ['pointerdown', 'pointerup', 'touchend', 'click']) {
        window.addEventListener(type, () => { began[type] = performance.now(); }, { capture: true });
        document.addEventListener(type, (event) => {
            const on = event.target.id === 'start' ? 'start' : event.target.classList.contains('hole') ? 'hole' : '';
            if (!on)
                return;
            if (type === 'pointerdown') {
                tap = { on, handled: 0, decoded: moguPage.sound().decoded, frame: null };
                window.benchTaps.push(tap);
                const tapped = event.timeStamp;
                const counted = tap;
                requestAnimationFrame((frame) => { counted.frame = frame - tapped; });
            }
            tap.handled += performance.now() - began[type];
            if (type === 'click' && on === 'hole')
                moguPage.advance(500);
        });
    }
    new MutationObserver((changes, observer) => {
        if (document.documentElement.dataset.ready !== 'true')
            return;
        observer.disconnect();
        moguPage.stopTime();
        moguPage.useRandom([0.1]);
    }).observe(document, { attributes: true, subtree: true });'''})


def touch(element_id=None, selector=None):
    centre = driver.execute_script('const r = (arguments[0] ? document.getElementById(arguments[0]) :'
                                   ' document.querySelector(arguments[1])).getBoundingClientRect();'
                                   'return [r.left + r.width / 2, r.top + r.height / 2];', element_id, selector)
    point = {'x': centre[0], 'y': centre[1]}
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [point]})
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})


def measure_taps(page, name):
    driver.get(page.as_uri())
    WebDriverWait(driver, 60, 0.005).until(lambda d: d.execute_script('return document.documentElement.dataset.ready'))
    touch('start')
    WebDriverWait(driver, 30, 0.005).until(lambda d: d.execute_script('return document.getElementById("start").disabled'))
    driver.execute_script('moguPage.advance(500);')
    for tap in range(50):
        touch(selector='.hole')
    WebDriverWait(driver, 30, 0.01).until(lambda d: d.execute_script(
        'return window.benchTaps.filter((t) => t.on === "hole" && t.frame !== null).length') >= 50)
    taps = driver.execute_script('return window.benchTaps;')
    score = driver.execute_script('return document.getElementById("score").textContent;')
    ready = driver.execute_script('return performance.getEntriesByName("mogu-ready")[0].startTime;')
    first = taps[0]
    print('6x CPU, %s: rules ready at %.0f ms; START, the first tap: handled in %.1f ms, %.1f ms to its frame' %
          (name, ready, first['handled'], first['frame']))
    for decoded in (False, True):
        these = [tap for tap in taps if tap['on'] == 'hole' and tap['decoded'] == decoded]
        if these:
            print('  %s: %d taps on the mole; handled in median %s ms, slowest %.1f ms; to the frame that shows '
                  'the hole median %s ms, slowest %.1f ms' %
                  ('while the sound is decoded' if not decoded else 'after the sound was decoded', len(these),
                   median_ms([tap['handled'] for tap in these]), max(tap['handled'] for tap in these),
                   median_ms([tap['frame'] for tap in these]), max(tap['frame'] for tap in these)))
    frames = driver.execute_script('''return new Promise((done) => {
        const gaps = [];
        let last = 0;
        (function frame(now) {
            if (last) gaps.push(now - last);
            last = now;
            if (gaps.length < 120) requestAnimationFrame(frame); else done(gaps);
        })(0);
    });''')
    print('  score %s; frame interval median %s ms' % (score, median_ms(frames)))


measure_taps(page, 'the sample game')
measure_taps(loud_page, 'the page with the largest sound')

# A real round of 3 seconds at 1x: how often the page's timers wake it.
driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', tapping)
driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 1})
driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': '''
    window.benchWakes = 0;
    const setTimer = window.setTimeout;
    window.setTimeout = (call, delay, ...rest) =>
        setTimer(() => { if (window.benchCounting) window.benchWakes++; call(); }, delay, ...rest);'''})
(folder / 'short.mogu').write_bytes(b'[data]\r\nmogu=1\r\ntime=3\r\nmname=mogu.ico\r\naname=kihon.ico\r\n')
driver.get(export(folder / 'short.mogu').as_uri())
WebDriverWait(driver, 30, 0.01).until(lambda d: d.execute_script('return moguPage.sound().decoded'))
driver.execute_script('window.benchCounting = true; document.getElementById("start").click();')
WebDriverWait(driver, 30, 0.05).until(lambda d: not d.execute_script('return document.getElementById("message").hidden'))
print('a real round of 3 s woke the page %d times (a mole every 500 ms and each second, together: 6)' %
      driver.execute_script('return window.benchWakes;'))
driver.quit()
