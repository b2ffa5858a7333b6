#!/usr/bin/python3
"""The web page against the native programs, in the same run: a 256 MiB file
sealed and opened in the page (headless Chromium, through the file picker's
path: the page served from 127.0.0.1, an origin-private file in place of the
picker) and with native zubseal and zubopen, the median of a few runs each,
taking turns; then the browser's peak memory growth for 1 GiB each way.
Prints Markdown tables (docs/performance.md).

    bench/page-bench.py [--page build/web/zub.html] [--bin build/bin] [--runs 3]
                        [--work /tmp] [--no-large]

The page's times are taken inside the page (performance.now(), by a script
the benchmark adds before the page's own): from the click on Seal or Decrypt
to the state `done`, the key derivation (600000 iterations, as natively),
every piece and the writing; for opening, less the wait between `verified`
and the click on Save, which is the user's. The driver's own delays (its
polling, its round trips) are not the page's and stay out. The native times
are whole processes. The 256 MiB runs are timed without the memory sampler,
which takes a share of the machine.
"""

import argparse
import filecmp
import os
import resource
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


native_cpu = {"seal": [], "open": []}


def timed_process(args, way):
    """Runs args; -> its wall-clock seconds (its CPU seconds go to native_cpu)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(args, check=True)
    seconds = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    native_cpu[way].append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)
    return seconds


# Records the clicks on the page's buttons and every change of #status's
# data-state with performance.now(), for timing inside the page.
_TIMELINE = """
window.__timeline = [];
document.addEventListener('click', event => {
    if (event.target && event.target.id)
        window.__timeline.push(['click ' + event.target.id, performance.now()]);
}, true);
document.addEventListener('DOMContentLoaded', () => {
    const status = document.getElementById('status');
    new MutationObserver(() => window.__timeline.push([status.dataset.state, performance.now()]))
        .observe(status, {attributes: true, attributeFilter: ['data-state']});
});
"""


class Page:
    def __init__(self, page):
        self.server = PageServer(page)
        self.browser = Browser(picker="private")
        self.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _TIMELINE})

    def timeline(self):
        """{event: seconds since the page loaded}, the last of each kind."""
        return {event: ms / 1000 for event, ms in self.browser.driver.execute_script("return window.__timeline")}

    def close(self):
        self.browser.close()
        self.server.close()

    def write_alone(self, size):
        """The browser writing size bytes of zeros into an origin-private file
        in 8 MiB writes, as the page's picker path does, with nothing read
        and nothing encrypted: (seconds in the page, CPU seconds of the
        browser's processes)."""
        b = self.browser
        b.load(self.server.url())
        cpu = b.cpu_seconds()
        seconds = b.driver.execute_async_script(
            """const [size, done] = arguments;
            (async () => {
                const root = await navigator.storage.getDirectory();
                const handle = await root.getFileHandle('write-alone', {create: true});
                const start = performance.now();
                const writable = await handle.createWritable();
                const batch = new Uint8Array(8 << 20);
                let writing = Promise.resolve();
                for (let at = 0; at < size; at += batch.length) {
                    await writing;
                    writing = writable.write(batch.subarray(0, Math.min(batch.length, size - at)));
                }
                await writing;
                await writable.close();
                const seconds = (performance.now() - start) / 1000;
                await root.removeEntry('write-alone');
                return seconds;
            })().then(done);""",
            size,
        )
        return seconds, b.cpu_seconds() - cpu

    def seal(self, source, sample_memory=False):
        """-> (seconds in the page, the browser's memory growth or None)."""
        b = self.browser
        b.load(self.server.url())
        b.fill_seal_form(source, PHRASE)
        memory = PeakMemory(b) if sample_memory else None
        b.click("seal")
        b.wait_for_state("done", deadline=3600)
        t = self.timeline()
        return t["done"] - t["click seal"], memory and memory.stop()

    def open(self, sealed, sample_memory=False):
        b = self.browser
        b.load(self.server.url())
        b.choose_file("file", sealed)
        b.wait_for_state("ready")
        b.fill("phrase", PHRASE)
        memory = PeakMemory(b) if sample_memory else None
        b.click("open")
        b.wait_for_state("verified", deadline=600)
        b.click_save()
        b.wait_for_state("done", deadline=3600)
        t = self.timeline()
        users_wait = t["click save"] - t["verified"]
        return t["done"] - t["click open"] - users_wait, memory and memory.stop()


def native(bin_dir, work):
    phrase = os.path.join(work, "phrase")
    with open(phrase, "w") as f:
        f.write(PHRASE)

    def seal(source, out):
        return timed_process([f"{bin_dir}/zubseal", "--password-file", phrase, "-y", "-o", out, source], "seal")

    def open_(sealed, out):
        return timed_process([f"{bin_dir}/zubopen", "--password-file", phrase, "-y", "-o", out, sealed], "open")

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
        alone = [page.write_alone(256 << 20) for _ in range(args.runs)]
        median = {k: statistics.median(v) for k, v in times.items()}
        print(f"256 MiB, strong format, median of {args.runs} runs (wall clock, seconds)\n")
        print("| | page | native | page / native |\n|---|---|---|---|")
        for way in ("seal", "open"):
            p, n = median[f"page {way}"], median[f"native {way}"]
            print(f"| {way} | {p:.2f} | {n:.2f} | {p / n:.2f}× |")
        print(f"\nNative CPU seconds (median): seal {statistics.median(native_cpu['seal']):.2f}, "
              f"open {statistics.median(native_cpu['open']):.2f}.")
        seconds, cpu = (statistics.median(x) for x in zip(*alone))
        print(f"\nThe browser writing 256 MiB alone into the picked file's kind of file (8 MiB writes, nothing "
              f"read or encrypted): {seconds:.2f} s, {cpu:.2f} CPU seconds in its processes "
              f"(this machine has {os.cpu_count()} cores).")

        if not args.no_large:
            os.unlink(sealed)
            os.unlink(os.path.join(work, "opened.bin"))
            large = os.path.join(work, "large.bin")
            write_large_file(large, 1 << 30)
            os.unlink(source)
            seconds_seal, growth_seal = page.seal(large, sample_memory=True)
            large_sealed = os.path.join(work, "large.EXE")
            native_seal(large, large_sealed)
            os.unlink(large)
            seconds_open, growth_open = page.open(large_sealed, sample_memory=True)
            print("\n1 GiB in the page: the browser's peak resident memory above its level before the run\n")
            print("| | seconds | memory growth |\n|---|---|---|")
            print(f"| seal | {seconds_seal:.1f} | {growth_seal >> 20} MiB |")
            print(f"| open | {seconds_open:.1f} | {growth_open >> 20} MiB |")
    finally:
        page.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
