#!/usr/bin/env python3
"""Pages exported by `pyokora --export-web`, played in headless Chromium.

Each test writes its own game as the maker would, exports it with the
launcher from a shell (no display) and opens the page from disk. The page's
clock is stopped through its test hook and moved by hand, so no round waits
on the wall clock.
usage: tst_page.py KIT_DIR ARTEFACT_DIR
"""
import base64
import hashlib
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.support.ui import WebDriverWait

KIT = pathlib.Path(sys.argv[1])
ARTEFACTS = pathlib.Path(sys.argv[2])


def browser(phone=False, scripts=True):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for argument in ['--headless=new', '--disable-gpu', '--window-size=800,600', '--lang=ja',
                     '--disable-background-networking', '--no-first-run']:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    if phone:
        options.add_experimental_option('mobileEmulation', {
            'deviceMetrics': {'width': 360, 'height': 640, 'pixelRatio': 3.0, 'touch': True},
            'userAgent': 'Mozilla/5.0 (Linux; Android 13; Phone) AppleWebKit/537.36 (KHTML, like Gecko) '
                         'Chrome/120.0 Mobile Safari/537.36'})
    if not scripts:
        options.add_experimental_option('prefs', {'profile.managed_default_content_settings.javascript': 2})
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL', 'performance': 'ALL'})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def export(game, kit=KIT):
    """The page of `game`, exported as from a shell without a display."""
    env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    done = subprocess.run([str(kit / 'pyokora'), '--export-web', str(game)], env=env, capture_output=True,
                          check=True)
    page = pathlib.Path(os.fsdecode(done.stdout.rstrip(b'\n')))
    assert page.is_file(), done
    return page


def png(width, height):
    """A PNG of `width` x `height` opaque red pixels."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    rows = b''.join(b'\0' + b'\xff\0\0' * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


class PageCase(unittest.TestCase):
    """A browser for the class's tests, a folder of games for each test."""

    @classmethod
    def setUpClass(cls):
        cls.driver = browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix='mogu-page-'))
        self.driver.get_log('browser')
        self.driver.get_log('performance')

    def tearDown(self):
        shutil.rmtree(self.folder)

    def game(self, name='game', entries=None, utf8=False, pictures=True):
        """A game file as the maker writes it, with the kit's pictures beside it."""
        values = {'mname': 'mogu.ico', 'aname': 'kihon.ico', 'title': 'もぐらたたき', 'mogu': '1'}
        values.update(entries or {})
        text = '\r\n'.join(['[data]'] + ['%s=%s' % item for item in values.items()]) + '\r\n'
        path = self.folder / (name + '.mogu')
        path.write_bytes(b'\xef\xbb\xbf' + text.encode('utf-8') if utf8 else text.encode('cp932'))
        if pictures:
            for picture in ('mogu.ico', 'kihon.ico'):
                shutil.copy(KIT / picture, self.folder / picture)
        return path

    def open(self, page, driver=None):
        driver = driver or self.driver
        driver.get(page.as_uri())
        WebDriverWait(driver, 10, 0.02).until(
            lambda d: d.execute_script('return document.documentElement.dataset.ready') == 'true')
        return driver

    def stop_time(self, randoms, driver=None):
        (driver or self.driver).execute_script('moguPage.stopTime(); moguPage.useRandom(arguments[0]);', randoms)

    def advance(self, ms, driver=None):
        (driver or self.driver).execute_script('moguPage.advance(arguments[0]);', ms)

    def text(self, element_id, driver=None):
        return (driver or self.driver).execute_script(
            'return document.getElementById(arguments[0]).textContent;', element_id)

    def message(self):
        return self.driver.execute_script(
            'const m = document.getElementById("message");'
            'return m.hidden ? null : document.getElementById("message-text").textContent;')

    def hole(self, index, driver=None):
        return (driver or self.driver).find_elements('css selector', '.hole')[index]

    def mole_at(self, driver=None):
        return (driver or self.driver).execute_script(
            'return Array.from(document.querySelectorAll(".hole")).findIndex(h => h.classList.contains("mole"));')

    def tap(self, element, driver=None):
        driver = driver or self.driver
        finger = PointerInput(interaction.POINTER_TOUCH, 'finger')
        actions = ActionBuilder(driver, mouse=finger)
        actions.pointer_action.move_to(element).pointer_down().pointer_up()
        actions.perform()

    def key(self, keys):
        ActionChains(self.driver).send_keys(keys).perform()

    def press(self, key, repeat=False, release=True):
        """Enter or Space as a keyboard sends it: a repeat is the key held down."""
        code, text, number = {'Enter': ('Enter', '\r', 13), ' ': ('Space', ' ', 32)}[key]
        event = {'key': key, 'code': code, 'windowsVirtualKeyCode': number, 'autoRepeat': repeat}
        self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', dict(event, type='keyDown', text=text))
        if release:
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', dict(event, type='keyUp'))

    def start(self, driver=None):
        self.tap((driver or self.driver).find_element('id', 'start'), driver)

    def started(self):
        return not self.driver.find_element('id', 'start').is_enabled()

    def close_message(self):
        self.driver.find_element('id', 'ok').click()

    def errors(self, driver=None):
        return [entry for entry in (driver or self.driver).get_log('browser') if entry['level'] == 'SEVERE']

    def play(self, hits, close=True):
        """A round of a 3-second game: a mole each half second, `hits` of them tapped."""
        self.stop_time([0.1, 0.5, 0.9])
        self.start()
        for tick in range(6):
            self.advance(500)
            if tick < hits:
                self.tap(self.hole(self.mole_at()))
        message = self.message()
        if close:
            self.close_message()
        return message


class PageTest(PageCase):
    # A round by touch and keys scores by the lenient rule, shows the sum as
    # the launcher does (0.1 + 0.1 + 0.1 is 0.3), locks the keys after a
    # miss until the next mole, and ends at 0 with the design's message. The
    # sound is decoded and the audio made before any tap, runs while a round
    # runs, and is suspended after it.
    def test_round_by_touch_and_keys(self):
        self.open(export(self.game(entries={'point': '0.1', 'time': '3', 'msp': '500'})))
        self.assertEqual(self.text('time'), '3')
        self.assertEqual(self.text('score'), '0')
        self.stop_time([0.1, 0.5, 0.9])
        WebDriverWait(self.driver, 10, 0.02).until(
            lambda d: d.execute_script('return moguPage.sound();') == {'state': 'suspended', 'decoded': True})
        self.tap(self.hole(0))
        self.assertEqual(self.text('score'), '0', 'a hole scores before the first mole')
        self.start()
        self.assertTrue(self.started())
        WebDriverWait(self.driver, 10, 0.02).until(
            lambda d: d.execute_script('return moguPage.sound().state;') == 'running')
        self.advance(499)
        self.assertEqual(self.mole_at(), -1)
        self.advance(1)
        self.assertEqual(self.mole_at(), 0)
        self.tap(self.hole(0))
        self.assertEqual((self.text('score'), self.mole_at()), ('0.1', -1))
        self.tap(self.hole(0))
        self.assertEqual(self.text('score'), '0.1', 'the mole scored twice')
        self.advance(500)
        self.assertEqual((self.text('time'), self.mole_at()), ('2', 2))
        self.key('3')
        self.assertEqual(self.text('score'), '0.2')
        self.advance(500)
        self.assertEqual(self.mole_at(), 4)
        self.tap(self.hole(4))
        self.assertEqual(self.text('score'), '0.3')
        self.advance(500)
        self.assertEqual((self.text('time'), self.mole_at()), ('1', 0))
        self.key('2')
        self.key('1')
        self.assertEqual((self.text('score'), self.mole_at()), ('0.3', 0), 'a key scored after a miss')
        self.advance(500)
        self.key('5')
        self.key('3')
        self.assertEqual(self.text('score'), '0.3')
        self.key('5')
        self.assertEqual(self.text('score'), '0.3', 'a miss did not lock the keys')
        self.assertIsNone(self.message())
        self.advance(500)
        self.assertEqual(self.text('time'), '0')
        self.assertEqual(self.message(), '得点は0.3点でした。\n最高得点：0.3点')
        WebDriverWait(self.driver, 10, 0.02).until(
            lambda d: d.execute_script('return moguPage.sound().state;') == 'suspended')
        self.driver.save_screenshot(str(ARTEFACTS / 'round-end.png'))
        self.close_message()
        self.assertEqual((self.text('time'), self.text('score')), ('3', '0'))
        self.assertFalse(self.started())
        self.assertEqual(self.errors(), [])

    # A real round of two seconds ends on time, and a page that slept (a
    # hidden tab, whose timers the browser slows) counts the time that passed.
    def test_round_ends_on_time(self):
        page = export(self.game(entries={'time': '2'}))
        self.open(page)
        self.stop_time([0.5])
        self.start()
        self.advance(1999)
        self.assertIsNone(self.message())
        self.assertEqual(self.text('time'), '1')
        self.advance(1)
        self.assertEqual(self.message(), '得点は0点でした。\n最高得点：0点')

        self.open(export(self.game(name='long', entries={'time': '60'})))
        self.stop_time([0.5])
        self.start()
        self.driver.execute_script('moguPage.oversleep(5000);')
        self.assertEqual(self.text('time'), '55')
        self.driver.execute_script('moguPage.oversleep(60000);')
        self.assertEqual(self.text('time'), '0')
        self.assertEqual(self.message(), '得点は0点でした。\n最高得点：0点')

    # What a game's texts hold is shown as written and runs nothing: no
    # script, no handler, no element of its own, and a link only for the web.
    def test_hostile_texts_run_nothing(self):
        cases = [
            ('</script><script>window.pwned=1</script>', '<img src=x onerror="window.pwned=2">',
             'javascript:window.pwned=3', False),
            ('<b>太字</b>\u2028<!--<script>', '<svg onload=alert(4)>', 'https://example.invalid/?q=<i>x</i>', True),
            ('{{core}} &amp; "\'', 'a\u2029b', 'data:text/html,<script>alert(5)</script>', False),
        ]
        for index, (title, author, home, link) in enumerate(cases):
            with self.subTest(title=title):
                page = export(self.game(name='hostile%d' % index, utf8=True,
                                        entries={'title': title, 'sakusya': author, 'hp': home,
                                                 'time': '<b>%d</b>' % index}))
                self.open(page)
                with self.assertRaises(NoAlertPresentException):
                    self.driver.switch_to.alert.text
                state = self.driver.execute_script(
                    'return [window.pwned, document.title, document.scripts.length, '
                    'document.images.length, document.querySelectorAll("b, svg, i, img").length];')
                self.assertEqual(state, [None, title, 3, 0, 0])
                self.assertEqual(self.text('title'), title)
                self.assertEqual(self.text('author'), author)
                self.assertEqual(self.text('homepage'), home)
                self.assertEqual(self.text('time'), '<b>%d</b>' % index)
                anchors = self.driver.find_elements('css selector', '#homepage a')
                self.assertEqual(len(anchors), 1 if link else 0)
                if link:
                    self.assertTrue(anchors[0].get_attribute('href').startswith('https://example.invalid/'))
                self.stop_time([0.5])
                self.start()
                self.advance(1000)
                self.assertEqual(self.driver.execute_script(
                    'return document.getElementById("message-title").textContent;'), title)
                self.assertIsNone(self.driver.execute_script('return window.pwned;'))
                self.close_message()
                self.assertEqual(self.errors(), [])

    # The page asks nothing of the network: the only request is the page's
    # own file (pictures are data inside it), nothing breaks the page's
    # policy of no requests at all, and the policy allows exactly the page's
    # own scripts and style, by the hashes of the bytes that stand in it.
    def test_no_request_beyond_itself(self):
        page = export(self.game(entries={'hp': 'https://example.invalid/'}))
        self.open(page)
        self.stop_time([0.1])
        self.start()
        self.advance(500)
        self.tap(self.hole(0))
        self.advance(60000)
        self.close_message()
        urls = []
        for entry in self.driver.get_log('performance'):
            event = json.loads(entry['message'])['message']
            if event['method'] == 'Network.requestWillBeSent':
                urls.append(event['params']['request']['url'])
        self.assertIn(page.as_uri(), urls)
        self.assertEqual([url for url in urls if url != page.as_uri() and not url.startswith('data:')], [])
        self.assertEqual(self.errors(), [])
        policy = self.driver.execute_script(
            'return document.querySelector(\'meta[http-equiv="Content-Security-Policy"]\').content;')
        self.assertTrue(policy.startswith("default-src 'none';"), policy)
        html = page.read_text(encoding='utf-8')
        for kind in ('script', 'style'):
            placed = ["'sha256-%s'" % base64.b64encode(hashlib.sha256(body.encode()).digest()).decode()
                      for body in re.findall('<%s>(.*?)</%s>' % (kind, kind), html, re.S)]
            allowed = re.search(kind + r"-src ((?:'sha256-[^']+' ?)+)", policy).group(1).split()
            self.assertEqual(allowed, placed, kind)

    # The best of each game survives a reload, a higher score is a new
    # record, and another game's page keeps a best of its own.
    def test_best_survives_reload(self):
        page = export(self.game(entries={'time': '3', 'point': '5'}))
        other = export(self.game(name='other', entries={'time': '3', 'point': '5', 'title': 'ほかのゲーム'}))
        rounds = [
            (page, 1, '得点は5点でした。\n最高得点：5点'),
            (page, 2, '得点は10点でした。\n最高得点：10点　新記録です！'),
            (other, 1, '得点は5点でした。\n最高得点：5点'),
            (page, 0, '得点は0点でした。\n最高得点：10点'),
        ]
        for played, hits, message in rounds:
            self.open(played)
            self.assertEqual(self.play(hits), message)

    # A best planted in the browser's storage by any page of the same origin
    # is taken only as a short number text the rules keep: anything else is
    # no best, and the round plays and ends as a game's first one.
    def test_planted_best_of_every_shape(self):
        page = export(self.game(entries={'time': '3', 'point': '5'}))
        first = '得点は5点でした。\n最高得点：5点'
        planted = [
            ('7' * 2000000, first),
            ('7' * 33, first),
            ('NaN', first),
            ('テキスト', first),
            ('', first),
            ('-5', '得点は5点でした。\n最高得点：5点　新記録です！'),
            ('20', '得点は5点でした。\n最高得点：20点'),
        ]
        for best, message in planted:
            with self.subTest(best=best[:12]):
                self.driver.get(page.as_uri())
                self.driver.execute_script(
                    'localStorage.setItem("mogu-best:" + JSON.parse(document.getElementById("game").textContent).id,'
                    ' arguments[0]);', best)
                self.open(page)
                self.assertEqual(self.play(1), message)
                self.assertFalse(self.started())
                self.assertEqual(self.errors(), [])

    # Without a sound (none beside the game or the kit), a hit beeps: each
    # hit is drawn and counts, and the next mole is hit by its key.
    def test_beep_draws_each_hit(self):
        silent = self.folder / 'kit'
        silent.mkdir()
        shutil.copy(KIT / 'pyokora', silent / 'pyokora')
        self.open(export(self.game(entries={'time': '3', 'point': '5'}), kit=silent))
        self.assertIsNone(self.driver.execute_script('return JSON.parse(document.getElementById("game").textContent)'
                                                     '.sound;'))
        self.stop_time([0.1, 0.5, 0.9])
        self.start()
        for hit, (tick, hole) in enumerate([(500, 0), (500, 2), (500, 4)]):
            self.advance(tick)
            if hit == 2:
                self.key(str(hole + 1))
            else:
                self.tap(self.hole(hole))
            self.assertEqual((self.text('score'), self.mole_at()), (str(5 * (hit + 1)), -1))
        self.assertEqual(self.driver.execute_script('return moguPage.sound();'),
                         {'state': 'running', 'decoded': False})
        self.assertEqual(self.errors(), [])

    # Only a fresh Enter or Space closes the score message: the same key
    # held down closes nothing, and once the message is closed it starts no
    # round from START, where the focus went.
    def test_held_key_on_ok(self):
        self.open(export(self.game(entries={'time': '3', 'point': '5'})))
        for key in ('Enter', ' '):
            with self.subTest(key=key):
                self.assertTrue(self.play(0, close=False).startswith('得点は0点でした。'))
                self.press(key, repeat=True)
                self.assertIsNotNone(self.message(), 'a held key closed the message')
                self.press(key)
                self.assertIsNone(self.message())
                self.assertEqual(self.driver.execute_script('return document.activeElement.id;'), 'start')
                self.press(key, repeat=True)
                self.assertFalse(self.started(), 'a held key started a round')
        self.press('Enter')
        self.assertTrue(self.started(), 'a fresh Enter on START started no round')

    # A picture larger than its 32-pixel place is drawn whole, scaled down
    # keeping its proportions, smoothly; a smaller one at its own size from
    # the hole's top left, its pixels kept crisp.
    def test_pictures_drawn_by_their_place(self):
        (self.folder / 'wide.png').write_bytes(png(64, 48))
        (self.folder / 'small.png').write_bytes(png(16, 16))
        self.open(export(self.game(entries={'mname': 'wide.png', 'aname': 'small.png'}, pictures=False)))
        self.stop_time([0.1])
        self.start()
        self.advance(500)
        drawn = self.driver.execute_script(
            'const u = document.getElementById("field").getBoundingClientRect().width / 185;'
            'return Array.from(document.querySelectorAll("#h1, #h2")).map(h => {'
            '  const s = getComputedStyle(h);'
            '  return [s.backgroundSize.split(" ").map(v => Math.round(parseFloat(v) / u)), s.backgroundPosition,'
            '          s.imageRendering]; });')
        self.assertEqual(drawn, [[[32, 24], '0px 0px', 'auto'], [[16, 16], '0px 0px', 'pixelated']])


class NoScriptTest(PageCase):
    """The page as a browser shows it before or without its script."""

    @classmethod
    def setUpClass(cls):
        cls.driver = browser(scripts=False)

    # The board is in the page itself: its colours, its holes where the
    # game puts them with their pictures, the time, score and START, drawn
    # with no script run.
    def test_board_without_script(self):
        page = export(self.game(entries={'mcolor': '&H000000FF&', 'x3': '100', 'y3': '70', 'time': '45'}))
        self.driver.get(page.as_uri())
        board = self.driver.execute_script(
            'const u = document.getElementById("field").getBoundingClientRect().width / 185;'
            'const hole = document.getElementById("h3");'
            'return [document.documentElement.dataset.ready === undefined,'
            ' getComputedStyle(document.getElementById("field")).backgroundColor,'
            ' Math.round(hole.offsetLeft / u), Math.round(hole.offsetTop / u),'
            ' getComputedStyle(hole).backgroundImage.startsWith("url(\\"data:image/png;base64,"),'
            ' document.getElementById("time").textContent, document.getElementById("score").textContent,'
            ' document.getElementById("start").disabled, document.getElementById("author").textContent];')
        self.assertEqual(board, [True, 'rgb(255, 0, 0)', 100, 70, True, '45', '0', True, 'ZUKU'])
        self.driver.save_screenshot(str(ARTEFACTS / 'no-script.png'))


class NoWebAssemblyTest(PageCase):
    # Where the browser has no WebAssembly, the page says so in Japanese and
    # START stays disabled.
    def test_no_webassembly(self):
        page = export(self.game())
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': 'delete window.WebAssembly;'})
        self.driver.get(page.as_uri())
        notice = self.driver.find_element('id', 'notice')
        WebDriverWait(self.driver, 10, 0.02).until(lambda d: notice.is_displayed())
        self.assertEqual(notice.text, 'このブラウザではWebAssemblyが使えないため、ゲームを始められません。')
        self.assertFalse(self.driver.find_element('id', 'start').is_enabled())


class PhoneTest(PageCase):
    """The page on a phone held upright (360 x 640 CSS pixels, touch)."""

    @classmethod
    def setUpClass(cls):
        cls.driver = browser(phone=True)

    # The field spans the width with the game's places kept, the time, score
    # and START below it, the strip below them, and the page fills the
    # height without scrolling; a tap is a click at once (no double-tap
    # zoom to wait for), and pixel pictures stay crisp.
    def test_phone_fills_the_screen(self):
        self.open(export(self.game()))
        layout = self.driver.execute_script(
            'const box = (id) => document.getElementById(id).getBoundingClientRect();'
            'return {width: innerWidth, height: innerHeight, scroll: document.documentElement.scrollHeight,'
            ' field: box("field"), hole: box("h1"), time: box("time"), score: box("score"), start: box("start"),'
            ' strip: box("strip")};')
        width, field, hole = layout['width'], layout['field'], layout['hole']
        self.assertEqual(width, 360)
        self.assertEqual((field['left'], field['width']), (0, width))
        self.assertAlmostEqual(hole['width'], width * 34 / 185, delta=1)
        self.assertAlmostEqual(hole['left'], width * 16 / 185, delta=1)
        self.assertLessEqual(layout['scroll'], layout['height'])
        self.assertGreaterEqual(layout['time']['top'], field['bottom'] - 2)
        self.assertAlmostEqual(layout['score']['right'], width, delta=1)
        self.assertGreaterEqual(layout['start']['top'], layout['time']['bottom'])
        self.assertGreaterEqual(layout['strip']['top'], layout['start']['bottom'])
        self.assertAlmostEqual(layout['strip']['bottom'], layout['height'], delta=1)
        styles = self.driver.execute_script(
            'return [getComputedStyle(document.body).touchAction, '
            'getComputedStyle(document.querySelector(".hole")).imageRendering];')
        self.assertEqual(styles, ['manipulation', 'pixelated'])
        self.stop_time([0.7])
        self.start()
        self.advance(500)
        self.tap(self.hole(3))
        self.assertEqual(self.text('score'), '5')
        self.driver.save_screenshot(str(ARTEFACTS / 'phone.png'))

    test_round_by_touch_and_keys = PageTest.test_round_by_touch_and_keys


if __name__ == '__main__':
    unittest.main(argv=[sys.argv[0], '-v'])
