"""The streaming path with a 1 GiB file, both ways, through the file picker's
path (the page served from 127.0.0.1, an origin-private file in place of the
picker): sealed in the page and opened with native zubopen, sealed with native
zubseal and opened in the page. The browser's peak resident memory above
where it stood before each run is printed; a page that held the whole file
would take more than a gigabyte, so the growth must stay well below that.

    ZUB_PAGE=build/web/zub.html ZUB_BIN=build/bin ZUB_STUB=build/win/zubopen.exe \\
        /usr/bin/python3 tests/web/page/large_test.py
"""

import hashlib
import os
import pathlib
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


def digest(path):
    sha = hashlib.sha256()
    with open(path, "rb") as f:
        while block := f.read(1 << 20):
            sha.update(block)
    return sha.hexdigest()


class LargeFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zub-large-")
        cls.source = os.path.join(cls.work, "large.bin")
        write_large_file(cls.source, SIZE)
        cls.source_digest = digest(cls.source)
        pathlib.Path(cls.work, "phrase").write_text(PHRASE)
        cls.server = PageServer(PAGE)
        cls.browser = Browser(picker="private")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def report(self, what, growth, seconds):
        print(f"{what}: {SIZE >> 20} MiB in {seconds:.1f} s, browser memory +{growth >> 20} MiB", file=sys.stderr)
        self.assertLess(growth, GROWTH_LIMIT, what)

    def test_seal_in_the_page_then_open_natively(self):
        browser = self.browser
        browser.load(self.server.url())
        browser.fill_seal_form(self.source, PHRASE)
        memory, start = PeakMemory(browser), time.monotonic()
        browser.click("seal")
        browser.wait_for_state("done", deadline=1800)
        self.report("sealed in the page", memory.stop(), time.monotonic() - start)
        # The sealed file is the stub, the pieces with their tags, the name and the trailer.
        pieces = SIZE // 65536 + 1
        stub = os.path.getsize(STUB)
        sealed = browser.private_file_on_disk(stub + SIZE + 16 * pieces + len("large.bin") + 16 + 80)
        opened = os.path.join(self.work, "opened.bin")
        subprocess.run([f"{BIN}/zubopen", "--password-file", os.path.join(self.work, "phrase"), "-o", opened,
                        sealed], check=True)
        self.assertEqual(digest(opened), self.source_digest)
        os.unlink(opened)

    def test_seal_natively_then_open_in_the_page(self):
        sealed = os.path.join(self.work, "large.EXE")
        subprocess.run([f"{BIN}/zubseal", "--password-file", os.path.join(self.work, "phrase"), "-y", "-o", sealed,
                        self.source], check=True)
        browser = self.browser
        browser.load(self.server.url())
        browser.choose_file("file", sealed)
        browser.wait_for_state("ready")
        browser.fill("phrase", PHRASE)
        memory, start = PeakMemory(browser), time.monotonic()
        browser.click("open")
        browser.wait_for_state("verified", deadline=600)
        browser.click_save()
        browser.wait_for_state("done", deadline=1800)
        self.report("opened in the page", memory.stop(), time.monotonic() - start)
        self.assertEqual(digest(browser.private_file_on_disk(SIZE)), self.source_digest)
        os.unlink(sealed)


if __name__ == "__main__":
    unittest.main(verbosity=2)
