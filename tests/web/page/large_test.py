"""The streaming path with a 1 GiB file, both ways (sealed in the page and
opened with native zubopen, sealed with native zubseal and opened in the
page), each way of saving:

- through the file picker's path (the page served from 127.0.0.1, an
  origin-private file in place of the picker) and as a download from the
  page's spool (served from 127.0.0.1 without the picker): the browser's
  memory must stay flat, well below the file's size;
- as a download held in memory (the page from disk, where Chromium refuses
  the origin-private file system): the need the page stated for the chosen
  file beforehand must cover what the browser took.

The browser's peak resident memory above where it stood before each run,
until the result is complete, is printed (ctest -V).

    ZUB_PAGE=build/web/zub.html ZUB_BIN=build/bin ZUB_STUB=build/win/zubopen.exe \\
        /usr/bin/python3 tests/web/page/large_test.py
"""

import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageServer, PeakMemory, write_large_file  # noqa: E402

PAGE = os.path.abspath(os.environ["ZUB_PAGE"])
BIN = os.environ["ZUB_BIN"]
STUB = os.environ["ZUB_STUB"]
SIZE = int(os.environ.get("ZUB_LARGE_SIZE", 1 << 30))
PHRASE = "correct horse battery"
# Far below the file's size: what a page that streams may take for its
# buffers, its Worker and the browser's own caches.
GROWTH_LIMIT = 512 << 20

# Each way of saving: the stand-in picker or none, and whether the page is served.
WAYS = {
    "picker": {"picker": "private", "served": True},
    "spool": {"picker": "none", "served": True},
    "memory": {"picker": "none", "served": False},
}


def digest(path):
    sha = hashlib.sha256()
    with open(path, "rb") as f:
        while block := f.read(1 << 20):
            sha.update(block)
    return sha.hexdigest()


def stated_need(text):
    """The bytes a #...-memory note states, as a number."""
    return int(re.search(r"[\d,.\s]{9,}", text).group().replace(",", "").replace(".", "").replace(" ", ""))


class LargeFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zub-large-")
        cls.source = os.path.join(cls.work, "large.bin")
        write_large_file(cls.source, SIZE)
        cls.source_digest = digest(cls.source)
        pathlib.Path(cls.work, "phrase").write_text(PHRASE)
        cls.sealed = os.path.join(cls.work, "large.EXE")
        subprocess.run([f"{BIN}/zubseal", "--password-file", os.path.join(cls.work, "phrase"), "-y", "-o",
                        cls.sealed, cls.source], check=True)
        cls.server = PageServer(PAGE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def each_way(self, run):
        for way, setting in WAYS.items():
            with self.subTest(way=way):
                browser = Browser(picker=setting["picker"])
                try:
                    browser.load(self.server.url() if setting["served"] else pathlib.Path(PAGE).as_uri())
                    run(way, browser)
                finally:
                    browser.close()

    def check_growth(self, what, way, growth, seconds, need):
        stated = f", {need >> 20} MiB stated" if need else ""
        print(f"{what} ({way}): {SIZE >> 20} MiB in {seconds:.1f} s, browser memory +{growth >> 20} MiB{stated}",
              file=sys.stderr)
        if way == "memory":
            self.assertLess(growth, need, what)
        else:
            self.assertIsNone(need, "a need stated where nothing is held in memory")
            self.assertLess(growth, GROWTH_LIMIT, what)

    def shown_need(self, browser, element):
        return stated_need(browser.text(element)) if browser.element(element).is_displayed() else None

    def test_seal_in_the_page_then_open_natively(self):
        def run(way, browser):
            browser.fill_seal_form(self.source, PHRASE)
            need = self.shown_need(browser, "seal-memory")
            memory, start = PeakMemory(browser), time.monotonic()
            browser.click("seal")
            browser.wait_for_state("done", "handed-over", deadline=1800)
            # The sealed file is the stub, the pieces with their tags, the name and the trailer.
            size = os.path.getsize(STUB) + SIZE + 16 * (SIZE // 65536 + 1) + len("large.bin") + 16 + 80
            sealed = (browser.private_file_on_disk(size) if way == "picker"
                      else browser.download_path("large.EXE", deadline=600))
            self.check_growth("sealed in the page", way, memory.stop(), time.monotonic() - start, need)
            self.assertEqual(os.path.getsize(sealed), size)
            opened = os.path.join(self.work, "opened.bin")
            subprocess.run([f"{BIN}/zubopen", "--password-file", os.path.join(self.work, "phrase"), "-o", opened,
                            sealed], check=True)
            self.assertEqual(digest(opened), self.source_digest)
            os.unlink(opened)

        self.each_way(run)

    def test_seal_natively_then_open_in_the_page(self):
        def run(way, browser):
            browser.choose_file("file", self.sealed)
            browser.wait_for_state("ready")
            browser.fill("phrase", PHRASE)
            need = self.shown_need(browser, "open-memory")
            memory, start = PeakMemory(browser), time.monotonic()
            browser.click("open")
            if way == "picker":
                browser.wait_for_state("verified", deadline=600)
                browser.click_save()
                browser.wait_for_state("done", deadline=1800)
                opened = browser.private_file_on_disk(SIZE)
            else:
                browser.wait_for_state("handed-over", deadline=1800)
                opened = browser.download_path("large.bin", deadline=600)
            self.check_growth("opened in the page", way, memory.stop(), time.monotonic() - start, need)
            self.assertEqual(digest(opened), self.source_digest)

        self.each_way(run)


if __name__ == "__main__":
    unittest.main(verbosity=2)
