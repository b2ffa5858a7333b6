"""The page (build/web/zub.html) in Debian's headless Chromium, against the
native programs: it opens what native zubseal wrote, in both formats; it
refuses a wrong phrase and a damaged piece without delivering anything; what
it seals opens with native zubopen and carries the stub of the same build.
Every case runs each way of saving: through the file picker (the page served
from 127.0.0.1, an origin-private file in place of the picker, which headless
Chromium cannot show), as a download held in memory (the page from disk,
where Chromium refuses the origin-private file system, without
showSaveFilePicker) and as a download from the page's spool (served from
127.0.0.1 without showSaveFilePicker), in English and in Japanese. After
every case the DevTools network log may hold only the page itself and blob:
URLs, and no content may have been blocked.

    ZUB_PAGE=build/web/zub.html ZUB_BIN=build/bin ZUB_STUB=build/win/zubopen.exe \\
        /usr/bin/python3 tests/web/page/page_test.py
"""

import html.parser
import json
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageServer  # noqa: E402

PAGE = os.path.abspath(os.environ["ZUB_PAGE"])
BIN = os.environ["ZUB_BIN"]
STUB = os.environ["ZUB_STUB"]

PHRASE = "correct horse battery"
NAME = "報告書.txt"
HINT = "いつもの合言葉"
HINT_HEADING = "パスワード文のヒント：\r\n"
FILETIME_AT_1970 = 116444736000000000
MODIFIED = 1714525200  # 2024-05-01 01:00:00 UTC, as the input files' last write

# The texts the page must show, in the stub's words.
TEXTS = {
    "ja-JP": {
        "lang": "ja",
        "open": "暗号解除",
        "wrong-phrase": "パスワード文が違います。",
        "damaged": "ファイルが壊れています。",
        "not-sealed": "暗号ファイルではありません。",
        "saved": "ファイル [{}] を保存しました。",
        "handed-over": "ファイル [{}] をブラウザーに渡しました。",
        "sealed-handed-over": "暗号ファイル [{}] をブラウザーに渡しました。",
        "cancelled": "中止しました。何も保存していません。",
        "hint-heading": HINT_HEADING,
    },
    "en-US": {
        "lang": "en",
        "open": "Decrypt",
        "wrong-phrase": "The password phrase is wrong.",
        "damaged": "The file is damaged.",
        "not-sealed": "This is not a sealed file.",
        "saved": "The file [{}] has been saved.",
        "handed-over": "The file [{}] has been handed to the browser",
        "sealed-handed-over": "The encrypted file [{}] has been handed to the browser",
        "cancelled": "Cancelled. Nothing was saved.",
        "hint-heading": "Hint:\r\n",
    },
}

# Each way of saving, with the language it runs in and where the page comes from.
MODES = {
    "picker": {"picker": "private", "language": "en-US", "served": True},
    "download": {"picker": "none", "language": "ja-JP", "served": False},
    "spool": {"picker": "none", "language": "en-US", "served": True},
}
PICKED_EMPTIED = "The chosen file [{}] now holds nothing: the browser emptied it when it was chosen."

work = None  # a temporary folder with the fixtures


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, **kwargs)


def native_seal(content_path, out, classic=False, phrase=PHRASE):
    phrase_file = os.path.join(work, "phrase.txt")
    pathlib.Path(phrase_file).write_bytes(phrase.encode())
    run([f"{BIN}/zubseal", "--password-file", phrase_file, *(["--classic"] if classic else []), "-y", "-o", out,
         content_path, f"HINT={HINT}"])
    return out


def native_info(path):
    return json.loads(run([f"{BIN}/zubopen", "--info", "--json", path]).stdout)


def native_open(path, phrase):
    phrase_file = os.path.join(work, "open-phrase.txt")
    pathlib.Path(phrase_file).write_bytes(phrase.encode())
    return run([f"{BIN}/zubopen", "--password-file", phrase_file, "-o", "-", path]).stdout


def damaged_copy(path, out):
    """path with 64 bytes zeroed in its second piece, which native zubopen
    reports as damage too."""
    data = bytearray(pathlib.Path(path).read_bytes())
    if data[-32:-28] == b"ZUB2":
        payload, _, _, name, hint = struct.unpack_from("<16x Q Q I I I", data, len(data) - 80)
        start = len(data) - 96 - hint - name - payload
        second = start + 65536 + 16
    else:
        payload, name, hint = struct.unpack_from("<8x I H H", data, len(data) - 32)
        start = len(data) - 32 - name - hint - payload
        second = start + 65544
    data[second + 1000 : second + 1064] = bytes(64)
    pathlib.Path(out).write_bytes(data)
    assert subprocess.run([f"{BIN}/zubopen", "--password-file", os.path.join(work, "phrase.txt"), "--test", out],
                          capture_output=True).returncode != 0
    return out


def setUpModule():
    global work, content, sealed
    work = tempfile.mkdtemp(prefix="zub-web-")
    content = os.urandom(150000)  # three pieces in either format
    source = os.path.join(work, NAME)
    pathlib.Path(source).write_bytes(content)
    os.utime(source, (MODIFIED, MODIFIED))
    strong = native_seal(source, os.path.join(work, "strong.EXE"))
    classic = native_seal(source, os.path.join(work, "classic.EXE"), classic=True)
    # The same data without the program in front: a .zub.
    stub = pathlib.Path(STUB).read_bytes()
    data = pathlib.Path(strong).read_bytes()
    assert data.startswith(stub)
    zub = os.path.join(work, "strong.zub")
    pathlib.Path(zub).write_bytes(data[len(stub) :])
    # Large enough that a click lands while its pieces are being written.
    large = os.path.join(work, "large.bin")
    # Large enough that the page is still writing when the test cancels,
    # however fast the machine: the page takes a second or more for it.
    pathlib.Path(large).write_bytes(os.urandom(1 << 20) * 256)
    large_sealed = native_seal(large, os.path.join(work, "large.EXE"))
    os.unlink(large)
    plain = os.path.join(work, "plain.txt")
    pathlib.Path(plain).write_text("not sealed\n")
    sealed = {
        "strong": strong,
        "classic": classic,
        "zub": zub,
        "large": large_sealed,
        "strong-damaged": damaged_copy(strong, os.path.join(work, "strong-damaged.EXE")),
        "classic-damaged": damaged_copy(classic, os.path.join(work, "classic-damaged.EXE")),
        "plain": plain,
    }


def open_in_page(browser, path, phrase):
    """Chooses path, types phrase, presses Decrypt (and Save, when the page
    offers it); -> the state the page settles in, and whether it waited for
    Save."""
    browser.choose_file("file", path)
    browser.wait_for_state("ready")
    browser.fill("phrase", phrase)
    browser.click("open")
    state = browser.wait_for_state("verified", "done", "handed-over", "wrong-phrase", "damaged", "error")
    if state != "verified":
        return state, False
    browser.click_save()
    return browser.wait_for_state("done", "damaged", "error"), True


class PageCase(unittest.TestCase):
    """One browser per way of saving, shared by the cases of a test class."""

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(PAGE)
        cls.browsers = {}

    @classmethod
    def tearDownClass(cls):
        for browser in cls.browsers.values():
            browser.close()
        cls.server.close()

    def browser(self, mode):
        if mode not in self.browsers:
            self.browsers[mode] = Browser(language=MODES[mode]["language"], picker=MODES[mode]["picker"])
        return self.browsers[mode]

    def url(self, mode):
        return self.server.url() if MODES[mode]["served"] else pathlib.Path(PAGE).as_uri()

    def load(self, mode):
        browser = self.browser(mode)
        browser.load(self.url(mode))
        return browser

    def assertOnlyThePage(self, browser, mode):
        """The page asked for nothing but itself and its own blob: URLs, and
        its policy blocked nothing."""
        foreign = [u for u in browser.requested_urls() if u != self.url(mode) and not u.startswith("blob:")]
        self.assertEqual(foreign, [])
        self.assertEqual(browser.violations(), [])

    def delivered(self, browser, mode, name):
        """What reached the user: the picked file's bytes, or the download's."""
        if mode == "picker":
            self.assertEqual(browser.picked_names(), [name])
            return browser.private_file(name)
        return browser.downloaded(name)

    def assertNothingDelivered(self, browser, mode):
        """No file was picked (the picker empties what it is given), nothing
        downloaded, no spool file left."""
        self.assertEqual(browser.picked_names(), [])
        self.assertEqual(browser.download_names(), [])
        if mode == "spool":
            self.assertEqual(browser.spool_files(), [])

    def assertDelivered(self, browser, mode, name, sealing=False):
        """The words for what happened: saved (after the picked file was
        closed), or handed to the browser as a download, never "saved";
        leaving the page asks while a download is handed over, and no more
        once the user says it finished."""
        texts = TEXTS[MODES[mode]["language"]]
        if mode == "picker":
            self.assertEqual(browser.state(), "done")
            if not sealing:
                self.assertEqual(browser.text("status"), texts["saved"].format(name))
            self.assertFalse(browser.leave())
            return
        self.assertEqual(browser.state(), "handed-over")
        self.assertTrue(browser.text("status").startswith(
            texts["sealed-handed-over" if sealing else "handed-over"].format(name)), browser.text("status"))
        self.assertNotIn(texts["saved"].format(name)[-8:], browser.text("status"))
        self.assertTrue(browser.element("download-done").is_displayed())
        browser.click("download-done")
        self.assertEqual(browser.state(), "done")
        self.assertFalse(browser.element("download-done").is_displayed())

    def open_in_page(self, browser, mode, path, phrase):
        state, saved_through_picker = open_in_page(browser, path, phrase)
        if saved_through_picker:
            self.assertEqual(mode, "picker", "only the picker's way waits for a Save click")
        return state


class OpenTest(PageCase):
    def test_opens_native_files_and_refuses_bad_ones(self):
        # (file, phrase, state the page ends in: "done" for "saved" or "handed over")
        cases = [
            ("strong", PHRASE, "done"),
            ("classic", PHRASE, "done"),
            ("zub", PHRASE, "done"),
            ("strong", "correct horse battery!", "wrong-phrase"),
            ("classic", "correct horse battery!", "wrong-phrase"),
            ("strong-damaged", PHRASE, "damaged"),
            ("classic-damaged", PHRASE, "damaged"),
        ]
        for mode in MODES:
            texts = TEXTS[MODES[mode]["language"]]
            for which, phrase, expected in cases:
                with self.subTest(mode=mode, file=which, phrase=phrase):
                    browser = self.load(mode)
                    self.assertEqual(browser.text("open"), texts["open"])
                    self.assertEqual(browser.driver.find_element("tag name", "html").get_attribute("lang"),
                                     texts["lang"])
                    state = self.open_in_page(browser, mode, sealed[which], phrase)
                    if state == "handed-over":
                        state = "done"
                    self.assertEqual(state, expected, browser.text("status"))
                    # The stored texts, kept as they are (CR LF and all); the
                    # hint's Japanese heading line is shown in the page's language.
                    self.assertEqual(browser.text("name"), NAME)
                    self.assertEqual(browser.text("hint"), HINT_HEADING + HINT)
                    self.assertEqual(browser.text("hint-shown"), texts["hint-heading"] + HINT)
                    self.assertTrue(browser.element("hint-shown").is_displayed())
                    self.assertFalse(browser.element("hint").is_displayed())
                    if expected == "done":
                        self.assertEqual(self.delivered(browser, mode, NAME), content)
                        self.assertOnlyThePage(browser, mode)
                        self.assertDelivered(browser, mode, NAME)
                    else:
                        self.assertEqual(browser.text("status"), texts[expected])
                        self.assertNothingDelivered(browser, mode)
                        self.assertOnlyThePage(browser, mode)

    def test_a_file_that_is_not_sealed_is_named_so(self):
        for mode in MODES:
            with self.subTest(mode=mode):
                browser = self.load(mode)
                # Where there is no picker, the page says results are downloads.
                self.assertEqual(browser.element("download-note").is_displayed(), mode != "picker")
                browser.choose_file("file", sealed["plain"])
                browser.wait_for_state("not-sealed")
                self.assertEqual(browser.text("status"), TEXTS[MODES[mode]["language"]]["not-sealed"])
                self.assertFalse(browser.element("open").is_enabled())
                self.assertOnlyThePage(browser, mode)

    def test_the_memory_a_download_needs_is_stated_where_it_is_held_in_memory(self):
        """Only the download without a spool holds the result in memory: there
        the need for the chosen file, in bytes, stands beside each button
        before anything starts (large_test.py checks it against the
        browser's growth); the picker and the spool need none."""
        size = os.path.getsize(sealed["large"])
        for mode in MODES:
            with self.subTest(mode=mode):
                browser = self.load(mode)
                browser.choose_file("file", sealed["large"])
                browser.wait_for_state("ready")
                browser.choose_file("seal-file", sealed["large"])
                for element in ("open-memory", "seal-memory"):
                    shown = browser.element(element).is_displayed()
                    self.assertEqual(shown, mode == "download", element)
                    if shown:
                        need = int(re.search(r"[\d,]{6,}", browser.text(element)).group().replace(",", ""))
                        self.assertGreater(need, size)

    def test_a_download_too_large_for_the_device_is_refused(self):
        """Where the engine tells the device's memory (navigator.deviceMemory,
        here made 256 MB), a need above it is refused before anything starts,
        with what to do instead, both ways."""
        browser = Browser(language="en-US", picker="none")
        try:
            browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                "source": "Object.defineProperty(Navigator.prototype, 'deviceMemory', {get: () => 0.25});"})
            for way in ("open", "seal"):
                with self.subTest(way=way):
                    browser.load(pathlib.Path(PAGE).as_uri())
                    if way == "open":
                        browser.choose_file("file", sealed["large"])
                        browser.wait_for_state("ready")
                        browser.fill("phrase", PHRASE)
                    else:
                        browser.fill_seal_form(sealed["large"], PHRASE)
                    self.assertIn("more than this device has", browser.text(f"{way}-memory"))
                    browser.click(way)
                    browser.wait_for_state("error")
                    self.assertIn("more than this device has", browser.text("status"))
                    self.assertIn("Chrome or Edge on a computer", browser.text("status"))
                    self.assertFalse(browser.leave())
                    self.assertEqual(browser.download_names(), [])
        finally:
            browser.close()

    def test_cancel_before_saving_leaves_nothing_and_the_page_usable(self):
        browser = self.load("picker")
        browser.choose_file("file", sealed["strong"])
        browser.wait_for_state("ready")
        browser.fill("phrase", PHRASE)
        browser.click("open")
        browser.wait_for_state("verified")
        browser.click("cancel")
        browser.wait_for_state("ready")
        self.assertEqual(browser.picked_names(), [])
        # The Worker takes the next job; the cancel emptied the phrase box.
        self.assertEqual(browser.element("phrase").get_property("value"), "")
        browser.fill("phrase", PHRASE)
        browser.click("open")
        browser.wait_for_state("verified")
        browser.click_save()
        browser.wait_for_state("done")
        self.assertEqual(browser.private_file(NAME), content)
        self.assertOnlyThePage(browser, "picker")

    def writing_large(self, mode):
        """A page opening the large file, its result being written (through
        the picker, after its first pass and Save)."""
        browser = self.load(mode)
        browser.choose_file("file", sealed["large"])
        browser.wait_for_state("ready")
        browser.fill("phrase", PHRASE)
        browser.click("open")
        if mode == "picker":
            browser.wait_for_state("verified")
            browser.click_save()
        self.assertEqual(browser.state(), "working")
        return browser

    def test_cancel_while_writing_discards_what_was_written(self):
        """A cancel after Save leaves the picked file as the picker left it,
        empty, and says so; a download or its spool leaves nothing."""
        for mode in MODES:
            with self.subTest(mode=mode):
                browser = self.writing_large(mode)
                browser.click("cancel")
                browser.wait_for_state("ready")
                if mode == "picker":
                    self.assertEqual(browser.text("status"), "Cancelled.\n" + PICKED_EMPTIED.format("large.bin"))
                    self.assertEqual(browser.private_file("large.bin"), b"")
                else:
                    self.assertEqual(browser.text("status"), TEXTS[MODES[mode]["language"]]["cancelled"])
                    self.assertNothingDelivered(browser, mode)
                self.assertOnlyThePage(browser, mode)

    def test_leaving_while_a_job_runs_asks_first(self):
        for mode in MODES:
            with self.subTest(mode=mode):
                browser = self.writing_large(mode)
                self.assertTrue(browser.leave())

    def test_a_damaged_file_never_reaches_the_picker(self):
        """Every piece is checked before Save is offered: a damaged file over
        a file the user had leaves that file's bytes, since the picker, which
        empties it, is never shown."""
        browser = self.load("picker")
        browser.put_private_file(NAME, b"the user's older file")
        self.assertEqual(self.open_in_page(browser, "picker", sealed["strong-damaged"], PHRASE), "damaged")
        self.assertEqual(browser.picked_names(), [])
        self.assertEqual(browser.private_file(NAME), b"the user's older file")
        self.assertOnlyThePage(browser, "picker")


class SpoolTest(PageCase):
    def test_a_spool_does_not_outlive_the_next_load(self):
        """A result handed over from the spool stays there while the page is
        open; leaving asks first; the next load removes it."""
        browser = self.load("spool")
        self.assertEqual(self.open_in_page(browser, "spool", sealed["strong"], PHRASE), "handed-over")
        self.assertEqual(browser.downloaded(NAME), content)
        self.assertEqual(len(browser.spool_files()), 1)
        self.assertTrue(browser.leave())
        browser.driver.get(self.url("spool"))
        end = time.monotonic() + 10
        while browser.spool_files() and time.monotonic() < end:
            time.sleep(0.05)
        self.assertEqual(browser.spool_files(), [])


class WriteFailureTest(PageCase):
    def test_a_refused_write_reports_the_failure_and_leaves_no_file(self):
        """The origin's storage quota, set below the result's size through
        DevTools, makes the browser refuse the writes, as a full disk would:
        the page says the file could not be written (or that sealing failed),
        never "saved" nor "handed over"; the picked file stays as the picker
        left it, empty, and the page says so; a spool leaves nothing."""
        # (way, mode)
        cases = [("open", "picker"), ("seal", "picker"), ("open", "spool"), ("seal", "spool")]
        for way, mode in cases:
            with self.subTest(way=way, mode=mode):
                browser = self.load(mode)
                origin = "/".join(self.server.url().split("/")[:3])
                browser.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                               {"origin": origin, "quotaSize": 64 * 1024})
                try:
                    if way == "open":
                        self.assertEqual(self.open_in_page(browser, mode, sealed["strong"], PHRASE), "error")
                        expected, name = "The file could not be written.\n", NAME
                    else:
                        browser.fill_seal_form(os.path.join(work, NAME), PHRASE)
                        browser.click("seal")
                        browser.wait_for_state("error")
                        expected, name = "Encryption failed.\n", "報告書.EXE"
                    status = browser.text("status")
                    self.assertTrue(status.startswith(expected), status)
                    if mode == "picker":
                        self.assertTrue(status.endswith("\n" + PICKED_EMPTIED.format(name)), status)
                        self.assertEqual(browser.private_file(name), b"")
                    else:
                        self.assertNothingDelivered(browser, mode)
                    self.assertFalse(browser.leave())
                finally:
                    browser.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})


class SealTest(PageCase):
    def test_what_the_page_seals_opens_natively(self):
        stub = pathlib.Path(STUB).read_bytes()
        source = os.path.join(work, NAME)
        # (phrase, hint, heading line, run after, ask first, without the
        # program, the flags stored, the file written)
        cases = [
            (PHRASE, "いつもの\n二行目", True, True, True, False, 3, "報告書.EXE"),
            ("合言葉は\nやまかわ", "", True, True, False, False, 1, "報告書.EXE"),
            (PHRASE, "hint", False, False, True, True, 0, "報告書.zub"),
        ]
        for mode in MODES:
            for phrase, hint, heading, run_after, ask, no_program, flags, written in cases:
                with self.subTest(mode=mode, phrase=phrase, no_program=no_program):
                    browser = self.load(mode)
                    browser.fill_seal_form(source, phrase, hint=hint)
                    browser.set_checked("seal-prefix", heading)
                    browser.set_checked("seal-exec", run_after)
                    if run_after:
                        browser.set_checked("seal-ask", ask)
                    browser.set_checked("seal-no-program", no_program)
                    browser.click("seal")
                    browser.wait_for_state("done", "handed-over")
                    result = self.delivered(browser, mode, written)
                    path = os.path.join(work, f"sealed-{mode}-{written}")
                    pathlib.Path(path).write_bytes(result)

                    # The program in front is the stub of this build, or nothing.
                    if no_program:
                        self.assertNotEqual(result[:2], b"MZ")
                    else:
                        self.assertEqual(result[: len(stub)], stub)
                    info = native_info(path)
                    stored_hint = (HINT_HEADING if heading and hint else "") + hint.replace("\n", "\r\n")
                    filetime = MODIFIED * 10**7 + FILETIME_AT_1970
                    self.assertEqual(
                        (info["format"], info["name"], info["hint"] or "", info["flags"], info["kdf_iterations"],
                         info["creation_time_filetime"], info["last_write_time_filetime"]),
                        ("strong", NAME, stored_hint, flags, 600000, filetime, filetime),
                    )
                    # Inner line breaks of the phrase are CR LF, as Windows types them.
                    self.assertEqual(native_open(path, phrase.replace("\n", "\r\n")), content)
                    self.assertOnlyThePage(browser, mode)
                    self.assertDelivered(browser, mode, written, sealing=True)

    def test_refuses_what_the_native_sealer_refuses(self):
        source = os.path.join(work, NAME)
        # (phrase, again, hint, message in English)
        cases = [
            ("short", "short", "", "The password phrase is too short."),
            ("\U0001F600 emoji phrase", "\U0001F600 emoji phrase", "",
             "The password phrase contains a character without a Shift-JIS form, so no sealed file can use it."),
            (PHRASE, PHRASE + "x", "", "The two password phrases differ."),
            (PHRASE, PHRASE, "smile \U0001F600",
             "The hint contains a character without a Shift-JIS form, so a sealed file cannot keep it."),
            # The sealer's dialog takes 4096 bytes of hint; a Japanese character is two.
            (PHRASE, PHRASE, "あ" * 2049, "The hint is too long."),
        ]
        browser = self.load("picker")
        for phrase, again, hint, message in cases:
            with self.subTest(message=message):
                browser.load(self.url("picker"))
                browser.fill_seal_form(source, phrase, again, hint)
                browser.click("seal")
                browser.wait_for_state("error")
                self.assertEqual(browser.text("status"), message)
                self.assertEqual(browser.picked_names(), [])


class PlainHttpTest(unittest.TestCase):
    def test_says_it_needs_web_crypto(self):
        server = PageServer(PAGE)
        # Any name but localhost and 127.0.0.1 is an insecure origin over HTTP.
        browser = Browser(extra_flags=["--host-resolver-rules=MAP zub.test 127.0.0.1"])
        try:
            browser.load(server.url("zub.test"))
            browser.wait_for_state("error")
            self.assertTrue(browser.element("no-crypto").is_displayed())
            self.assertIn("Web Crypto", browser.text("status"))
            self.assertFalse(browser.element("file").is_enabled())
        finally:
            browser.close()
            server.close()


class HttpsHostTest(unittest.TestCase):
    def test_opens_and_seals_from_an_https_host(self):
        """Served over HTTPS under a name of its own (not localhost), the page
        opens and seals through the picker's path and asks for nothing else."""
        server = PageServer(PAGE, tls_host="zub.test")
        browser = Browser(extra_flags=["--host-resolver-rules=MAP zub.test 127.0.0.1",
                                       "--ignore-certificate-errors"])
        url = server.url("zub.test")
        try:
            browser.load(url)
            self.assertEqual(open_in_page(browser, sealed["strong"], PHRASE), ("done", True))
            self.assertEqual(browser.private_file(NAME), content)

            browser.load(url)
            browser.fill_seal_form(os.path.join(work, NAME), PHRASE)
            browser.click("seal")
            browser.wait_for_state("done")
            path = os.path.join(work, "sealed-over-https.EXE")
            pathlib.Path(path).write_bytes(browser.private_file("報告書.EXE"))
            self.assertEqual(native_open(path, PHRASE), content)

            self.assertEqual([u for u in browser.requested_urls() if u != url and not u.startswith("blob:")], [])
            self.assertEqual(browser.violations(), [])
        finally:
            browser.close()
            server.close()


class _Tags(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.tags = []

    def handle_starttag(self, tag, attrs):
        self.tags.append((tag, dict(attrs)))


class SelfContainedTest(unittest.TestCase):
    def test_one_file_with_a_hash_only_policy(self):
        text = pathlib.Path(PAGE).read_text(encoding="utf-8")
        parser = _Tags()
        parser.feed(text)
        policies = [a["content"] for t, a in parser.tags if t == "meta" and a.get("http-equiv") == "Content-Security-Policy"]
        digest = r"'sha256-[A-Za-z0-9+/]{43}='"
        self.assertEqual(len(policies), 1)
        self.assertRegex(policies[0],
                         rf"^default-src 'none'; script-src {digest}; style-src {digest}; worker-src blob:$")
        # Nothing that could load from elsewhere: no source attributes at all.
        self.assertEqual([(t, a) for t, a in parser.tags if set(a) & {"src", "href", "srcset", "action"}], [])
        self.assertEqual(sorted(t for t, _ in parser.tags if t in ("script", "style", "link", "img", "iframe")),
                         ["script", "style"])


class WithinReachTest(unittest.TestCase):
    """What an action shows stays where the user is looking: on a phone
    (390x844) and a laptop (1366x768), in Japanese and English, the status,
    the progress bar and Cancel are in view after a wrong phrase, while a
    file is being opened, after a cancel and at the result, for opening and
    for sealing. The stored time of the last write is shown in the device's
    time zone; the phrase boxes are emptied after success and after a
    cancel. Screenshots of each moment go to the fixtures' folder."""

    # (name, width, height, mobile, language, saving)
    SCREENS = [
        ("phone-ja", 390, 844, True, "ja-JP", "none"),
        ("phone-en", 390, 844, True, "en-US", "none"),
        ("laptop-ja", 1366, 768, False, "ja-JP", "private"),
        ("laptop-en", 1366, 768, False, "en-US", "private"),
    ]
    MODIFIED_IN_TOKYO = {"ja-JP": "更新日時: 2024/05/01 10:00:00", "en-US": "Last modified: 2024-05-01 10:00:00"}

    def in_view(self, browser, *ids):
        """The ids of the elements not wholly inside the viewport."""
        return browser.driver.execute_script(
            """return arguments[0].filter(id => {
                const r = document.getElementById(id).getBoundingClientRect();
                return !(r.height > 0 && r.top >= 0 && r.left >= 0 &&
                         r.bottom <= window.innerHeight && r.right <= window.innerWidth);
            });""",
            list(ids),
        )

    def assertInView(self, browser, shot, *ids):
        """ids in view, within a moment (the page scrolls once the status is
        set); the screenshot shows what the user sees then."""
        for _ in range(40):
            outside = self.in_view(browser, *ids)
            if not outside:
                break
            time.sleep(0.05)
        browser.driver.save_screenshot(os.path.join(work, f"reach-{shot}.png"))
        self.assertEqual(outside, [], f"{shot}: {browser.text('status')!r}")

    def value(self, browser, element_id):
        return browser.element(element_id).get_property("value")

    def press(self, browser, element_id, then=None):
        """Presses the button as a finger would, with the page scrolled just
        far enough to show it at the screen's bottom edge (then: the
        browser's own way of pressing it, when it has one)."""
        browser.driver.execute_script("window.scrollTo(0, 0);")
        browser.driver.execute_script("document.getElementById(arguments[0]).scrollIntoView(false);", element_id)
        (then or (lambda: browser.click(element_id)))()

    def test_status_progress_and_cancel_beside_the_button(self):
        for shot, width, height, mobile, language, picker in self.SCREENS:
            with self.subTest(screen=shot):
                browser = Browser(language=language, picker=picker)
                try:
                    self.check_screen(browser, shot, width, height, mobile, language, picker)
                finally:
                    browser.close()

    def check_screen(self, browser, shot, width, height, mobile, language, picker):
        cdp = browser.driver.execute_cdp_cmd
        cdp("Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
        cdp("Emulation.setTimezoneOverride", {"timezoneId": "Asia/Tokyo"})
        server = PageServer(PAGE)
        url = server.url() if picker == "private" else pathlib.Path(PAGE).as_uri()
        try:
            # A wrong phrase: the message below the button pressed.
            browser.load(url)
            self.assertEqual(browser.driver.execute_script("return [innerWidth, innerHeight]"), [width, height])
            browser.choose_file("file", sealed["strong"])
            browser.wait_for_state("ready")
            self.assertEqual(browser.text("modified"), self.MODIFIED_IN_TOKYO[language])
            browser.fill("phrase", "correct horse battery!")
            self.press(browser, "open")
            browser.wait_for_state("wrong-phrase")
            self.assertInView(browser, f"{shot}-wrong-phrase", "status", "open")

            # Opening a large file: progress, Cancel and the status in view;
            # after the cancel, the message, and the phrase box empty.
            browser.choose_file("file", sealed["large"])
            browser.wait_for_state("ready")
            browser.fill("phrase", PHRASE)
            self.press(browser, "open")
            if picker == "private":
                browser.wait_for_state("verified")
                self.assertInView(browser, f"{shot}-verified", "status", "save", "cancel")
                self.press(browser, "save", then=browser.click_save)
            self.assertEqual(browser.state(), "working")
            self.assertInView(browser, f"{shot}-progress", "status", "progress", "cancel")
            browser.click("cancel")
            browser.wait_for_state("ready")
            self.assertInView(browser, f"{shot}-cancelled", "status")
            self.assertEqual(self.value(browser, "phrase"), "")

            # The result, and the phrase gone from its box.
            browser.choose_file("file", sealed["strong"])
            browser.wait_for_state("ready")
            browser.fill("phrase", PHRASE)
            self.press(browser, "open")
            state = browser.wait_for_state("verified", "done", "handed-over")
            if state == "verified":
                browser.click_save()
                browser.wait_for_state("done")
            self.assertInView(browser, f"{shot}-opened", "status",
                              *(["download", "download-done"] if state == "handed-over" else []))
            self.assertEqual(self.value(browser, "phrase"), "")
            self.assertEqual(browser.text("modified"), self.MODIFIED_IN_TOKYO[language])

            # Sealing: a refusal and the result below the Encrypt button, the
            # phrase boxes emptied after success.
            browser.load(url)
            browser.fill_seal_form(os.path.join(work, NAME), PHRASE, again=PHRASE + "x")
            self.press(browser, "seal")
            browser.wait_for_state("error")
            self.assertInView(browser, f"{shot}-seal-refused", "status", "seal")
            refusal = browser.text("status")
            browser.fill("seal-phrase-again", PHRASE)
            self.press(browser, "seal")
            # The refusal stays shown until the picker has answered.
            for _ in range(600):
                if browser.text("status") != refusal:
                    break
                time.sleep(0.05)
            handed_over = browser.wait_for_state("done", "handed-over") == "handed-over"
            self.assertInView(browser, f"{shot}-sealed", "status", *(["download", "download-done"] if handed_over else []))
            self.assertEqual([self.value(browser, "seal-phrase"), self.value(browser, "seal-phrase-again")], ["", ""])
        finally:
            server.close()


class OfferedNameTest(PageCase):
    """The name a stored name is offered under is the name the browser saves
    it as, and the status names it: a name over the file system's limit (100
    Japanese characters, 300 bytes, a legal Windows name) arrives cut to
    240 bytes with its extension; a character Chromium would replace is
    replaced by the page; a Windows device name gets its "_"."""

    # zubseal cannot store a name longer than its own file system takes: the
    # format code the page runs on seals these, under Node.
    SEAL = """
        import {readFileSync, writeFileSync} from 'node:fs';
        import {encodeCp932} from './web/src/cp932.js';
        import {sealStrong} from './web/src/sealed.js';
        const [name, source, out, phrase] = process.argv.slice(1);
        const parts = [];
        const sink = {write: async bytes => parts.push(Buffer.from(bytes)), close: async () => {}, abort: async () => {}};
        await sealStrong(new Blob([readFileSync(source)]), {name: encodeCp932(name), phrase: encodeCp932(phrase),
                         iterations: 100000, creationTime: 0n, lastWriteTime: 0n}, sink);
        writeFileSync(out, Buffer.concat(parts));
    """

    def test_the_download_has_the_name_the_page_reports(self):
        # (stored name, name offered)
        cases = [
            ("報" * 100 + ".txt", "報" * 78 + ".txt"),
            ("b>.txt", "b_.txt"),
            ("CON.txt", "_CON.txt"),
        ]
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
        browser = self.browser("download")
        for stored, offered in cases:
            with self.subTest(offered=offered):
                path = os.path.join(work, "named.zub")
                run(["node", "--input-type=module", "-e", self.SEAL, stored, os.path.join(work, NAME), path, PHRASE],
                    cwd=root)
                browser.load(self.url("download"))
                self.assertIn(open_in_page(browser, path, PHRASE)[0], ("done", "handed-over"))
                self.assertEqual(browser.text("name"), stored)
                self.assertIn(f"[{offered}]", browser.text("status"))
                self.assertEqual(browser.downloaded(offered), content)
                self.assertEqual(browser.download_names(), [offered])


if __name__ == "__main__":
    unittest.main(verbosity=2)
