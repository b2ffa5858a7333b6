#!/usr/bin/python3
"""The web page against the native programs, in the same run: a 256 MiB file
sealed and opened in the page (headless Chromium, through the file picker's
path: the page served from 127.0.0.1, an origin-private file in place of the
picker) and with native zubseal and zubopen, the median of a few runs each,
taking turns; then the browser's peak memory growth for 1 GiB each way.
Prints Markdown tables (docs/performance.md).

    bench/page-bench.py [--page build/web/zub.html] [--bin build/bin] [--runs 3]
                        [--work /tmp] [--no-large]

The page's times run from the click to the state `done`: the key derivation
(600000 iterations, as natively), every piece, and the writing; opening also
takes the Save click in between, made at once by the script.
"""

import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web", "page"))
from browser import Browser, PageServer, PeakMemory, write_large_file  # noqa: E402


PHRASE = "correct horse battery"


def timed(action):
    start = time.monotonic()
    action()
    return time.monotonic() - start


class Page:
    def __init__(self, page):
        self.server = PageServer(page)
        self.browser = Browser(picker="private")

    def close(self):
        self.browser.close()
        self.server.close()

    def seal(self, source):
        b = self.browser
        b.load(self.server.url())
        b.choose_file("seal-file", source)
        b.fill("seal-phrase", PHRASE)
        b.fill("seal-phrase-again", PHRASE)
        memory = PeakMemory(b)
        seconds = timed(lambda: (b.click("seal"), b.wait_for_state("done", deadline=3600)))
        return seconds, memory.stop()

    def open(self, sealed):
        b = self.browser
        b.load(self.server.url())
        b.choose_file("file", sealed)
        b.wait_for_state("ready")
        b.fill("phrase", PHRASE)

        def run():
            b.click("open")
            b.wait_for_state("verified", deadline=600)
            b.click_save()
            b.wait_for_state("done", deadline=3600)

        memory = PeakMemory(b)
        seconds = timed(run)
        return seconds, memory.stop()


def native(bin_dir, work):
    phrase = os.path.join(work, "phrase")
    with open(phrase, "w") as f:
        f.write(PHRASE)

    def seal(source, out):
        return timed(lambda: subprocess.run(
            [f"{bin_dir}/zubseal", "--password-file", phrase, "-y", "-o", out, source], check=True))

    def open_(sealed, out):
        return timed(lambda: subprocess.run(
            [f"{bin_dir}/zubopen", "--password-file", phrase, "-y", "-o", out, sealed], check=True))

    return seal, open_


def check(same, what):
    if not same:
        sys.exit(f"page-bench: {what} differs from the input")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", default="build/web/zub.html")
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work", default="/tmp")
    parser.add_argument("--no-large", action="store_true")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="zub-page-bench-", dir=args.work)
    page = Page(os.path.abspath(args.page))
    try:
        source = os.path.join(work, "input.bin")
        write_large_file(source, 256 << 20)
        sealed = os.path.join(work, "input.EXE")
        native_seal, native_open = native(args.bin, work)
        times = {"page seal": [], "native seal": [], "page open": [], "native open": []}
        opened = os.path.join(work, "opened.bin")
        for run in range(args.runs):
            subprocess.run(["sync"])
            times["native seal"].append(native_seal(source, sealed))
            subprocess.run(["sync"])
            times["page seal"].append(page.seal(source)[0])
            if run == 0:  # what the page sealed opens natively to the input
                native_open(page.browser.private_file_on_disk(os.path.getsize(sealed)), opened)
                check(filecmp.cmp(source, opened, shallow=False), "the page's sealed file")
            subprocess.run(["sync"])
            times["native open"].append(native_open(sealed, opened))
            subprocess.run(["sync"])
            times["page open"].append(page.open(sealed)[0])
            if run == 0:
                check(filecmp.cmp(source, opened, shallow=False), "zubopen's output")
                page_opened = page.browser.private_file_on_disk(os.path.getsize(source))
                check(filecmp.cmp(source, page_opened, shallow=False), "the page's output")
        median = {k: statistics.median(v) for k, v in times.items()}
        print(f"256 MiB, strong format, median of {args.runs} runs (wall clock, seconds)\n")
        print("| | page | native | page / native |\n|---|---|---|---|")
        for way in ("seal", "open"):
            p, n = median[f"page {way}"], median[f"native {way}"]
            print(f"| {way} | {p:.2f} | {n:.2f} | {p / n:.2f}× |")

        if not args.no_large:
            os.unlink(sealed)
            os.unlink(os.path.join(work, "opened.bin"))
            large = os.path.join(work, "large.bin")
            write_large_file(large, 1 << 30)
            os.unlink(source)
            seconds_seal, growth_seal = page.seal(large)
            large_sealed = os.path.join(work, "large.EXE")
            native_seal(large, large_sealed)
            os.unlink(large)
            seconds_open, growth_open = page.open(large_sealed)
            print("\n1 GiB in the page: the browser's peak resident memory above its level before the run\n")
            print("| | seconds | memory growth |\n|---|---|---|")
            print(f"| seal | {seconds_seal:.1f} | {growth_seal >> 20} MiB |")
            print(f"| open | {seconds_open:.1f} | {growth_open >> 20} MiB |")
    finally:
        page.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
