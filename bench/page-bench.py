#!/usr/bin/python3
"""The web page against the browser's own limit and against the native
programs, in one run: 256 MiB sealed and opened in the page (headless
Chromium, through the file picker's path: the page served from 127.0.0.1, an
origin-private file in place of the picker), each stage of that work alone in
a Worker of the page, a classic file of the same size opened in the page, and
native zubseal and zubopen; then the browser's peak memory growth for 1 GiB
each way. Prints Markdown tables (docs/performance.md).

    bench/page-bench.py [--page build/web/zub.html] [--bin build/bin] [--runs 5]
                        [--work /tmp] [--no-large]

Every round measures everything once, in turn: the stages alone (the
browser writing 256 MiB in the page's write size, the page reading the input,
AES-GCM over every piece with nothing read, the key derivation, the
verification pass of opening), then the page sealing, opening a strong file
and opening a classic one, then the native programs. Ratios are taken within
a round, against the floor measured in that round, and the median of the
rounds is printed: a busy moment of the machine slows a round's floor and its
runs alike. The page's times are taken inside the page (performance.now(), by
a script the benchmark adds before the page's own): from the click on Seal or
Decrypt to the state `done`, the key derivation (600000 iterations, as
natively) and, for opening, the verification pass included; for opening, the
wait between `verified` and the click on Save, which is the user's, left out.
The benchmark waits inside the page for each state (no polling), so the
driver's work stays out of the browser's CPU time. CPU times are the
browser's processes' (user and system). The 256 MiB runs are timed without
the memory sampler, which takes a share of the machine.
"""

import argparse
import filecmp
import os
import re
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
SIZE = 256 << 20
ITERATIONS = 600000
# The goals: the page within these multiples of the floor measured in the
# same round, its CPU time within this multiple of the stages' together,
# and a classic file opened within this multiple of a strong one.
TIME_GOAL = 1.15
CPU_GOAL = 1.1
CLASSIC_GOAL = 1.5


def page_write_size():
    """The size of the page's writes into a picked file: worker.js's batchSize."""
    with open(os.path.join(here, "..", "web", "page", "worker.js")) as f:
        found = re.search(r"^const batchSize = ([\d\s*]+);", f.read(), re.M)
    if not found:
        sys.exit("page-bench: no batchSize in web/page/worker.js")
    size = 1
    for factor in found.group(1).split("*"):
        size *= int(factor)
    return size


def stages_source():
    """The stage Worker's script: bench/page-stages.js and the page's modules
    it imports, joined as the page's build joins them."""
    return subprocess.run(
        ["node", "--input-type=module", "-e",
         "import {joinModules} from './web/build.mjs';"
         "process.stdout.write(joinModules('bench/page-stages.js'));"],
        cwd=os.path.join(here, ".."), check=True, capture_output=True, text=True,
    ).stdout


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
# data-state with performance.now(), for timing inside the page, and lets
# the benchmark wait for a state without polling.
_TIMELINE = """
window.__timeline = [];
window.__waiters = [];
document.addEventListener('click', event => {
    if (event.target && event.target.id)
        window.__timeline.push(['click ' + event.target.id, performance.now()]);
}, true);
document.addEventListener('DOMContentLoaded', () => {
    const status = document.getElementById('status');
    new MutationObserver(() => {
        window.__timeline.push([status.dataset.state, performance.now()]);
        window.__waiters = window.__waiters.filter(w => !w(status.dataset.state));
    }).observe(status, {attributes: true, attributeFilter: ['data-state']});
});
"""

_SETTLED = ["ready", "verified", "done", "wrong-phrase", "damaged", "not-sealed", "error"]
# Far longer than any state takes here, 1 GiB on a busy machine included.
WAIT_SECONDS = 300


class Page:
    def __init__(self, page):
        self.server = PageServer(page)
        self.browser = Browser(picker="private")
        self.driver = self.browser.driver
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _TIMELINE})
        self.driver.set_script_timeout(600)
        self.stages = stages_source()
        self.write_size = page_write_size()

    def version(self):
        return self.driver.capabilities.get("browserVersion", "?")

    def close(self):
        self.browser.close()
        self.server.close()

    def timeline(self):
        """{event: seconds since the page loaded}, the last of each kind."""
        return {event: ms / 1000 for event, ms in self.driver.execute_script("return window.__timeline")}

    def wait_for(self, state):
        """Waits inside the page until #status's data-state is state; fails
        on another settled state."""
        reached = self.driver.execute_async_script(
            """const [want, settled, seconds, done] = arguments;
            const status = document.getElementById('status');
            setTimeout(() => done('still ' + status.dataset.state + ' after ' + seconds + ' s'), seconds * 1000);
            const check = state => {
                if (state === want || (settled.includes(state) && state !== status.dataset.startedAs)) {
                    done(state);
                    return true;
                }
                return false;
            };
            if (!check(status.dataset.state))
                window.__waiters.push(check);""",
            state,
            [s for s in _SETTLED if s != state],
            WAIT_SECONDS,
        )
        if reached != state:
            raise RuntimeError(f"page-bench: the page reached {reached!r} ({self.browser.text('status')!r}), "
                               f"not {state!r}")

    def click(self, element_id):
        """Clicks and marks the state the page was in, which wait_for does
        not take for an outcome."""
        self.driver.execute_script(
            "const s = document.getElementById('status'); s.dataset.startedAs = s.dataset.state;")
        self.browser.click(element_id)

    # --- the stages alone, in a Worker of the page

    def start_stages(self, source):
        """Loads the page afresh, chooses source in its sealing form (for
        reading) and starts the stage Worker."""
        self.browser.load(self.server.url())
        self.browser.choose_file("seal-file", source)
        self.driver.execute_script(
            "window.__stages = new Worker(URL.createObjectURL(new Blob([arguments[0]], {type: 'text/javascript'})));",
            self.stages,
        )

    def stage(self, op, file_from=None, **args):
        """-> (seconds in the Worker, CPU seconds of the browser's processes);
        file_from: the id of the file input whose file the stage reads."""
        cpu = self.browser.cpu_seconds()
        answer = self.driver.execute_async_script(
            """const [message, fileFrom, done] = arguments;
            if (fileFrom)
                message.file = document.getElementById(fileFrom).files[0];
            window.__stages.onmessage = event => done(event.data);
            window.__stages.postMessage(message);""",
            {"op": op, **args},
            file_from,
        )
        if "error" in answer:
            raise RuntimeError(f"page-bench: stage {op}: {answer['error']}")
        return answer["seconds"], self.browser.cpu_seconds() - cpu

    # --- the page as a user drives it

    def seal(self, source, sample_memory=False):
        """-> (seconds in the page, CPU seconds, the browser's memory growth or None)."""
        b = self.browser
        b.load(self.server.url())
        b.fill_seal_form(source, PHRASE)
        memory = PeakMemory(b) if sample_memory else None
        cpu = b.cpu_seconds()
        self.click("seal")
        self.wait_for("done")
        cpu = b.cpu_seconds() - cpu
        t = self.timeline()
        return t["done"] - t["click seal"], cpu, memory and memory.stop()

    def open(self, sealed, sample_memory=False):
        """-> (seconds in the page, CPU seconds, memory growth or None)."""
        b = self.browser
        b.load(self.server.url())
        b.choose_file("file", sealed)
        self.wait_for("ready")
        b.fill("phrase", PHRASE)
        memory = PeakMemory(b) if sample_memory else None
        cpu = b.cpu_seconds()
        self.click("open")
        self.wait_for("verified")
        self.click("save")
        self.wait_for("done")
        cpu = b.cpu_seconds() - cpu
        t = self.timeline()
        users_wait = t["click save"] - t["verified"]
        return t["done"] - t["click open"] - users_wait, cpu, memory and memory.stop()


def native(bin_dir, work):
    phrase = os.path.join(work, "phrase")
    with open(phrase, "w") as f:
        f.write(PHRASE)

    def seal(source, out, *extra):
        return timed_process([f"{bin_dir}/zubseal", "--password-file", phrase, "-y", *extra, "-o", out, source],
                             "seal")

    def open_(sealed, out):
        return timed_process([f"{bin_dir}/zubopen", "--password-file", phrase, "-y", "-o", out, sealed], "open")

    return seal, open_


def check(same, what):
    if not same:
        sys.exit(f"page-bench: {what} differs from the input")


def one_round(page, source, sealed, classic, opened, native_seal, native_open, first):
    """Everything once: {measure: seconds or (seconds, cpu)}."""
    r = {}
    page.start_stages(source)
    r["write"] = page.stage("write", size=SIZE, writeSize=page.write_size)
    r["read"] = page.stage("read", file_from="seal-file")
    r["aes-seal"] = page.stage("aes-seal", size=SIZE)
    r["aes-open"] = page.stage("aes-open", size=SIZE)
    r["kdf"] = page.stage("kdf", iterations=ITERATIONS)
    page.browser.choose_file("file", sealed)
    r["verify"] = page.stage("verify", file_from="file", phrase=PHRASE)

    subprocess.run(["sync"])
    r["page seal"] = page.seal(source)[:2]
    if first:  # what the page sealed opens natively to the input
        native_open(page.browser.private_file_on_disk(os.path.getsize(sealed)), opened)
        check(filecmp.cmp(source, opened, shallow=False), "the page's sealed file")
    subprocess.run(["sync"])
    r["page open"] = page.open(sealed)[:2]
    if first:
        check(filecmp.cmp(source, page.browser.private_file_on_disk(SIZE), shallow=False), "the page's output")
    subprocess.run(["sync"])
    r["page open classic"] = page.open(classic)[:2]
    if first:
        check(filecmp.cmp(source, page.browser.private_file_on_disk(SIZE), shallow=False),
              "the page's output of the classic file")

    subprocess.run(["sync"])
    r["native seal"] = native_seal(source, os.path.join(os.path.dirname(sealed), "native.EXE"))
    subprocess.run(["sync"])
    r["native open"] = native_open(sealed, opened)
    if first:
        check(filecmp.cmp(source, opened, shallow=False), "zubopen's output")
    return r


def derived(r):
    """The floors, the ratios and the sums of one round."""
    sec = {k: v[0] if isinstance(v, tuple) else v for k, v in r.items()}
    cpu = {k: v[1] for k, v in r.items() if isinstance(v, tuple)}
    d = dict(sec)
    d["seal floor"] = max(sec["write"], sec["read"], sec["aes-seal"]) + sec["kdf"]
    d["open floor"] = max(sec["write"], sec["read"], sec["aes-open"]) + sec["kdf"] + sec["verify"]
    d["seal / floor"] = sec["page seal"] / d["seal floor"]
    d["open / floor"] = sec["page open"] / d["open floor"]
    d["seal cpu"] = cpu["page seal"]
    d["open cpu"] = cpu["page open"]
    d["classic cpu"] = cpu["page open classic"]
    d["seal stages cpu"] = cpu["write"] + cpu["read"] + cpu["aes-seal"] + cpu["kdf"]
    d["open stages cpu"] = cpu["write"] + cpu["read"] + cpu["aes-open"] + cpu["kdf"] + cpu["verify"]
    d["seal cpu / stages"] = d["seal cpu"] / d["seal stages cpu"]
    d["open cpu / stages"] = d["open cpu"] / d["open stages cpu"]
    d["classic / strong"] = sec["page open classic"] / sec["page open"]
    d["seal / native"] = sec["page seal"] / sec["native seal"]
    d["open / native"] = sec["page open"] / sec["native open"]
    for k in ("write", "read", "aes-seal", "aes-open", "kdf", "verify"):
        d[f"{k} cpu"] = cpu[k]
    return d


def report(rounds, page, load_start, load_end):
    m = {k: statistics.median(d[k] for d in rounds) for k in rounds[0]}
    met = lambda ratio, goal: "met" if ratio <= goal else f"no ({ratio / goal:.2f}× the goal)"  # noqa: E731
    mib = SIZE >> 20
    print(f"{mib} MiB, Chromium {page.version()}, picker path; median of {len(rounds)} rounds "
          f"(ratios: the median of each round's own ratio).")
    print(f"Load average at the start {' '.join(f'{x:.2f}' for x in load_start)}, "
          f"at the end {' '.join(f'{x:.2f}' for x in load_end)}; {os.cpu_count()} cores.\n")

    print("The stages alone, in a Worker of the page\n")
    print("| stage | seconds | CPU seconds |\n|---|---|---|")
    for key, what in (
        ("write", f"the browser writing {mib} MiB into the picked file's kind of file, "
                  f"{page.write_size >> 20} MiB writes (the page's), nothing read or encrypted"),
        ("read", f"the page reading the {mib} MiB input, nothing encrypted or written"),
        ("aes-seal", f"AES-GCM sealing {mib} MiB in 64 KiB pieces, nothing read or written"),
        ("aes-open", f"AES-GCM opening {mib} MiB in 64 KiB pieces, nothing read or written"),
        ("kdf", f"the key derivation, {ITERATIONS} iterations"),
        ("verify", "the verification pass: every piece of the strong file read, opened and checked, "
                   "nothing written"),
    ):
        print(f"| {what} | {m[key]:.2f} | {m[key + ' cpu']:.2f} |")

    print("\nThe page against the floor measured in the same round\n")
    print("| | page | floor | page / floor | goal | met? |\n|---|---|---|---|---|---|")
    print(f"| seal | {m['page seal']:.2f} s | {m['seal floor']:.2f} s | {m['seal / floor']:.2f}× | "
          f"≤ {TIME_GOAL}× | {met(m['seal / floor'], TIME_GOAL)} |")
    print(f"| open (strong) | {m['page open']:.2f} s | {m['open floor']:.2f} s | {m['open / floor']:.2f}× | "
          f"≤ {TIME_GOAL}× | {met(m['open / floor'], TIME_GOAL)} |")
    print(f"| open (classic) against open (strong) | {m['page open classic']:.2f} s | "
          f"{m['page open']:.2f} s | {m['classic / strong']:.2f}× | ≤ {CLASSIC_GOAL}× | "
          f"{met(m['classic / strong'], CLASSIC_GOAL)} |")
    print("\nFloor: the slowest of writing, reading and AES-GCM alone, plus the key derivation; for opening "
          "also the verification pass.\n")

    print(f"CPU seconds per {mib} MiB (the browser's processes)\n")
    print("| | page | the stages together | page / stages | goal | met? |\n|---|---|---|---|---|---|")
    for way, stages in (("seal", "write + read + AES-GCM + key derivation"),
                        ("open", "write + read + AES-GCM + key derivation + verification pass")):
        ratio = m[f"{way} cpu / stages"]
        print(f"| {way} | {m[f'{way} cpu']:.2f} | {m[f'{way} stages cpu']:.2f} ({stages}) | {ratio:.2f}× | "
              f"≤ {CPU_GOAL}× | {met(ratio, CPU_GOAL)} |")
    print(f"| open (classic) | {m['classic cpu']:.2f} | | | | |")

    print("\nThe page against the native programs\n")
    print("| | page | native | page / native |\n|---|---|---|---|")
    for way in ("seal", "open"):
        print(f"| {way} | {m[f'page {way}']:.2f} s | {m[f'native {way}']:.2f} s | {m[f'{way} / native']:.2f}× |")
    print(f"\nNative CPU seconds (median): seal {statistics.median(native_cpu['seal']):.2f}, "
          f"open {statistics.median(native_cpu['open']):.2f}.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", default="build/web/zub.html")
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work", default="/tmp")
    parser.add_argument("--no-large", action="store_true")
    args = parser.parse_args()

    load_start = os.getloadavg()
    work = tempfile.mkdtemp(prefix="zub-page-bench-", dir=args.work)
    page = Page(os.path.abspath(args.page))
    try:
        source = os.path.join(work, "input.bin")
        write_large_file(source, SIZE)
        native_seal, native_open = native(args.bin, work)
        sealed = os.path.join(work, "input.EXE")
        native_seal(source, sealed)
        classic = os.path.join(work, "classic.EXE")
        native_seal(source, classic, "--classic")
        del native_cpu["seal"][:]
        opened = os.path.join(work, "opened.bin")
        rounds = [derived(one_round(page, source, sealed, classic, opened, native_seal, native_open, i == 0))
                  for i in range(args.runs)]
        report(rounds, page, load_start, os.getloadavg())
        sys.stdout.flush()

        if not args.no_large:
            for name in ("input.EXE", "classic.EXE", "native.EXE", "opened.bin"):
                if os.path.exists(os.path.join(work, name)):
                    os.unlink(os.path.join(work, name))
            large = os.path.join(work, "large.bin")
            write_large_file(large, 1 << 30)
            os.unlink(source)
            seconds_seal, _, growth_seal = page.seal(large, sample_memory=True)
            large_sealed = os.path.join(work, "large.EXE")
            native_seal(large, large_sealed)
            os.unlink(large)
            seconds_open, _, growth_open = page.open(large_sealed, sample_memory=True)
            print("\n1 GiB in the page: the browser's peak resident memory above its level before the run\n")
            print("| | seconds | memory growth |\n|---|---|---|")
            print(f"| seal | {seconds_seal:.1f} | {growth_seal >> 20} MiB |")
            print(f"| open | {seconds_open:.1f} | {growth_open >> 20} MiB |")
    finally:
        page.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
