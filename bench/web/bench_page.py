#!/usr/bin/env python3
"""Figures of an exported page in headless Chromium (BENCHMARKS.md).

- the page's size beyond its pictures and sound;
- time to first paint against a plain page that shows the same pictures, and
  the time until the board is dressed by the rules (the WebAssembly compiled);
- the time from a tap on a hole to the frame that shows it, against the
  browser's frame interval.
usage: bench_page.py PYOKORA FOLDER [RUNS]
"""
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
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


def median_ms(values):
    return '%.1f' % statistics.median(values)


# The sample game with the kit's pictures, exported from a shell.
for name in ('sample.mogu', 'mogu.ico', 'kihon.ico'):
    shutil.copy(kit / name, folder / name)
page = pathlib.Path(subprocess.run([str(pyokora), '--export-web', str(folder / 'sample.mogu')], check=True,
                                   capture_output=True).stdout.decode().strip())
html = page.read_text(encoding='utf-8')
start = html.index('<script type="application/json" id="game">')
data = json.loads(html[html.index('>', start) + 1:html.index('</script>', start)])
media = sum(len(data[k]['src']) for k in ('mole', 'hole') if data[k]) + len(data['sound'] or '')
size = len(page.read_bytes())
print('page: %d bytes, of which pictures and sound (base64) %d, the rest %d (%.1f KB)'
      % (size, media, size - media, (size - media) / 1024))

# A plain page showing the same two pictures, as small as a page can be.
plain = folder / 'plain.html'
plain.write_text('<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>%s</title></head><body>'
                 '<img src="%s" alt=""><img src="%s" alt=""></body></html>'
                 % (data['entries']['title'], data['mole']['src'], data['hole']['src']), encoding='utf-8')

driver = browser()
paint = {'plain': [], 'page': [], 'ready': []}
paint_js = 'return performance.getEntriesByName("first-contentful-paint")[0]?.startTime;'
for run in range(runs):
    for name, path in (('plain', plain), ('page', page)):
        driver.get('about:blank')
        driver.get(path.as_uri())
        WebDriverWait(driver, 10, 0.01).until(lambda d: d.execute_script(paint_js) is not None)
        paint[name].append(driver.execute_script(paint_js))
        if name == 'page':
            WebDriverWait(driver, 10, 0.01).until(
                lambda d: d.execute_script('return performance.getEntriesByName("mogu-ready").length') == 1)
            paint['ready'].append(driver.execute_script(
                'return performance.getEntriesByName("mogu-ready")[0].startTime;'))
print('first contentful paint, median of %d (ms): plain page %s, exported page %s (%.2fx); '
      'board dressed by the rules at %s'
      % (runs, median_ms(paint['plain']), median_ms(paint['page']),
         statistics.median(paint['page']) / statistics.median(paint['plain']), median_ms(paint['ready'])))

# Taps on the hole that shows the mole: from the tap's event time to the
# start of the frame that draws the hole back, next to the frame interval.
driver.execute_script('''
    window.benchTaps = [];
    moguPage.stopTime();
    moguPage.useRandom([0.1]);
    document.querySelector('.hole').addEventListener('pointerdown', (event) => {
        const tapped = event.timeStamp;
        requestAnimationFrame((frame) => window.benchTaps.push(frame - tapped));
    });
    window.benchFrames = [];
    let last = 0;
    (function frame(now) {
        if (last) window.benchFrames.push(now - last);
        last = now;
        if (window.benchFrames.length < 120) requestAnimationFrame(frame);
    })(0);''')
finger = PointerInput(interaction.POINTER_TOUCH, 'finger')
start_button = driver.find_element('id', 'start')
actions = ActionBuilder(driver, mouse=finger)
actions.pointer_action.move_to(start_button).pointer_down().pointer_up()
actions.perform()
hole = driver.find_elements('css selector', '.hole')[0]
for tap in range(50):
    driver.execute_script('moguPage.advance(500);')
    actions = ActionBuilder(driver, mouse=finger)
    actions.pointer_action.move_to(hole).pointer_down().pointer_up()
    actions.perform()
WebDriverWait(driver, 10, 0.01).until(lambda d: d.execute_script('return window.benchTaps.length') == 50)
taps = driver.execute_script('return window.benchTaps;')
frames = driver.execute_script('return window.benchFrames;')
score = driver.execute_script('return document.getElementById("score").textContent;')
print('tap to the frame that shows the hole, %d taps (score %s): median %s ms, max %.1f ms; frame interval median %s ms'
      % (len(taps), score, median_ms(taps), max(taps), median_ms(frames)))
driver.quit()
