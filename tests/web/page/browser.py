"""Debian's headless Chromium, driven through chromedriver, for the page's
tests: a fresh profile per browser, downloads into a folder of our own, the
page either from disk (file://) or served from 127.0.0.1 by a server of our
own, and the DevTools network log kept for checking that the page asks for
nothing from anywhere."""

import base64
import datetime
import functools
import http.server
import json
import os
import shutil
import ssl
import tempfile
import threading
import time

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Runs before the page's own script on every load: records any blocked
# content, and either removes the file picker (so the page falls back to
# downloads) or puts an origin-private file in its place (headless Chromium
# cannot show the real picker). The stand-in picker hands out a file of the
# suggested name in the folder "picked" and, as the File System Access
# standard has the real one do, empties it if it exists.
_BEFORE_PAGE = """
window.__violations = [];
document.addEventListener('securitypolicyviolation',
    event => window.__violations.push(event.violatedDirective + ' ' + event.blockedURI));
"""
_WITHOUT_PICKER = """
delete Window.prototype.showSaveFilePicker;
delete window.showSaveFilePicker;
"""
_PRIVATE_FILE_PICKER = """
window.__picked = [];
window.showSaveFilePicker = async options => {
    window.__picked.push(options && options.suggestedName);
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle('picked', {create: true});
    const handle = await folder.getFileHandle(options.suggestedName, {create: true});
    const emptying = await handle.createWritable();
    await emptying.close();
    return handle;
};
"""


class PageServer:
    """Serves one folder holding the page on 127.0.0.1, a secure context; with
    tls_host, over HTTPS with a certificate made for that name (the browser
    is told to take it: --ignore-certificate-errors)."""

    def __init__(self, page, tls_host=None):
        self.folder = tempfile.mkdtemp(prefix="zub-page-")
        shutil.copy(page, os.path.join(self.folder, "zub.html"))
        handler = functools.partial(_QuietHandler, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.scheme = "http"
        if tls_host:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*_self_signed(tls_host, self.folder))
            self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
            self.scheme = "https"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.port = self.server.server_address[1]

    def url(self, host="127.0.0.1"):
        return f"{self.scheme}://{host}:{self.port}/zub.html"

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


def _self_signed(host, folder):
    """A key and a certificate for host, written into folder: (cert, key)."""
    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, host)])
    now = datetime.datetime.now(datetime.timezone.utc)
    certificate = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(now - datetime.timedelta(days=1))
        .not_valid_after(now + datetime.timedelta(days=1))
        .add_extension(x509.SubjectAlternativeName([x509.DNSName(host)]), critical=False)
        .sign(key, hashes.SHA256())
    )
    cert_path, key_path = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    with open(cert_path, "wb") as f:
        f.write(certificate.public_bytes(serialization.Encoding.PEM))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    return cert_path, key_path


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium. picker: 'private' puts an origin-private file in
    place of showSaveFilePicker, 'none' removes it before the page runs."""

    def __init__(self, language="en-US", picker="private", extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="zub-profile-")
        self.downloads = None
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in (
            "--headless",
            "--disable-background-networking",
            "--disable-component-update",
            "--no-first-run",
            "--no-sandbox",  # the tests run as root, where the sandbox cannot start
            "--disable-dev-shm-usage",
            f"--user-data-dir={self.profile}",
            f"--lang={language}",
            *extra_flags,
        ):
            options.add_argument(flag)
        options.add_experimental_option(
            "prefs",
            {
                "intl.accept_languages": language,
                "download.prompt_for_download": False,
                "profile.default_content_setting_values.automatic_downloads": 1,
            },
        )
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        script = _BEFORE_PAGE + (_PRIVATE_FILE_PICKER if picker == "private" else _WITHOUT_PICKER)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        self.driver.set_script_timeout(120)
        # What the browser loaded for itself before the first page (its new
        # tab page) is not the page's doing.
        self.driver.get("about:blank")
        self.driver.get_log("performance")
        self.requests = []
        self.dialogs = []

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
        if self.downloads:
            shutil.rmtree(self.downloads, ignore_errors=True)

    # --- the page

    def load(self, url):
        """Loads the page afresh, with an empty download folder and no
        picked files left from an earlier case (the page's own spool is the
        page's to clear)."""
        if self.downloads:
            shutil.rmtree(self.downloads, ignore_errors=True)
        self.downloads = tempfile.mkdtemp(prefix="zub-downloads-")
        self.driver.execute_cdp_cmd(
            "Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads}
        )
        self.leave()
        self.driver.get(url)
        self.driver.execute_async_script(
            """const done = arguments[arguments.length - 1];
            (navigator.storage && navigator.storage.getDirectory
                ? navigator.storage.getDirectory().then(root => root.removeEntry('picked', {recursive: true}))
                    .catch(() => {})
                : Promise.resolve()).then(() => done());"""
        )

    def leave(self):
        """Leaves the page as a click on a link would, answering yes if it
        asks first (chromedriver accepts the question itself); -> whether
        it asked (a beforeunload dialog, seen in the DevTools log)."""
        self._read_log()
        self.dialogs = []
        self.driver.execute_script("window.location.href = 'about:blank';")
        end = time.monotonic() + 10
        while time.monotonic() < end:
            try:
                self.driver.switch_to.alert.accept()
                break
            except NoAlertPresentException:
                pass
            if self.driver.execute_script("return location.href") == "about:blank":
                break
            time.sleep(0.05)
        self._read_log()
        return "beforeunload" in self.dialogs

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def choose_file(self, element_id, path):
        self.element(element_id).send_keys(os.path.abspath(path))

    def fill(self, element_id, text):
        """Sets a field as typing would (line breaks as the textarea keeps them)."""
        self.driver.execute_script(
            "const e = document.getElementById(arguments[0]); e.value = arguments[1];"
            "e.dispatchEvent(new Event('input', {bubbles: true}));",
            element_id,
            text,
        )

    def fill_seal_form(self, source, phrase, again=None, hint=None):
        """Chooses the file to seal and types the phrase twice (again: a
        different second one) and, when given, the hint."""
        self.choose_file("seal-file", source)
        self.fill("seal-phrase", phrase)
        self.fill("seal-phrase-again", phrase if again is None else again)
        if hint is not None:
            self.fill("seal-hint", hint)

    def set_checked(self, element_id, checked):
        if self.element(element_id).is_selected() != checked:
            self.element(element_id).click()

    def click(self, element_id):
        self.element(element_id).click()

    def click_save(self, deadline=60):
        """Presses Save after the phrase was verified and waits until the page
        has left `verified`: it moves on only once the picker has answered,
        a moment after the click, so a state read at once may still be it."""
        self.click("save")
        end = time.monotonic() + deadline
        while self.state() == "verified":
            if time.monotonic() >= end:
                raise AssertionError(f"page stayed 'verified' ({self.text('status')!r}) after Save")
            time.sleep(0.02)

    def text(self, element_id):
        return self.element(element_id).get_property("textContent")

    def state(self):
        return self.element("status").get_attribute("data-state")

    def wait_for_state(self, *states, deadline=180):
        """Polls #status until its data-state is one of states; fails on
        another settled state or when the deadline passes."""
        settled = {"ready", "verified", "done", "handed-over", "wrong-phrase", "damaged", "not-sealed", "error"}
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            state = self.state()
            if state in states:
                return state
            if state in settled - set(states):
                raise AssertionError(f"page reached {state!r} ({self.text('status')!r}), expected {states}")
            time.sleep(0.05)
        raise AssertionError(f"page stayed {self.state()!r} ({self.text('status')!r}), expected {states}")

    def violations(self):
        return self.driver.execute_script("return window.__violations")

    def picked_names(self):
        return self.driver.execute_script("return window.__picked || []")

    def private_file(self, name):
        """The bytes of the origin-private file handed out as the picked one
        called name, or None when there is none."""
        encoded = self.driver.execute_async_script(
            """const [name, done] = arguments;
            navigator.storage.getDirectory()
                .then(root => root.getDirectoryHandle('picked'))
                .then(folder => folder.getFileHandle(name))
                .then(handle => handle.getFile())
                .then(file => file.arrayBuffer())
                .then(buffer => {
                    let text = '';
                    const bytes = new Uint8Array(buffer);
                    for (let i = 0; i < bytes.length; i += 32768)
                        text += String.fromCharCode(...bytes.subarray(i, i + 32768));
                    done(btoa(text));
                })
                .catch(() => done(null));""",
            name,
        )
        return None if encoded is None else base64.b64decode(encoded)

    def picked_files(self):
        """The names in the stand-in picker's folder."""
        return self.driver.execute_async_script(
            """const done = arguments[arguments.length - 1];
            (async () => {
                const names = [];
                const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('picked');
                for await (const name of folder.keys())
                    names.push(name);
                return names.sort();
            })().then(done, () => done([]));"""
        )

    def put_private_file(self, name, data):
        """Makes the origin-private file the stand-in picker hands out as name
        hold data before the page picks it: a file the user chose to replace."""
        self.driver.execute_async_script(
            """const [name, text, done] = arguments;
            const bytes = Uint8Array.from(atob(text), c => c.charCodeAt(0));
            navigator.storage.getDirectory()
                .then(root => root.getDirectoryHandle('picked', {create: true}))
                .then(folder => folder.getFileHandle(name, {create: true}))
                .then(handle => handle.createWritable())
                .then(writable => writable.write(bytes).then(() => writable.close()))
                .then(() => done());""",
            name,
            base64.b64encode(data).decode(),
        )

    def spool_files(self):
        """The names in the page's spool folder (None where the origin has no
        private file system)."""
        return self.driver.execute_async_script(
            """const done = arguments[arguments.length - 1];
            (async () => {
                const names = [];
                const root = await navigator.storage.getDirectory();
                const folder = await root.getDirectoryHandle('zub-spool', {create: true});
                for await (const name of folder.keys())
                    names.push(name);
                return names.sort();
            })().then(done, () => done(null));"""
        )

    def downloaded(self, name, deadline=60):
        """Waits for the finished download called name; returns its bytes."""
        with open(self.download_path(name, deadline), "rb") as f:
            return f.read()

    def download_path(self, name, deadline=60):
        """Waits for the finished download called name; returns its path."""
        path = os.path.join(self.downloads, name)
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            partial = [n for n in os.listdir(self.downloads) if n.endswith(".crdownload")]
            if os.path.exists(path) and not partial:
                return path
            time.sleep(0.05)
        raise AssertionError(f"no download {name!r}; the folder holds {os.listdir(self.downloads)}")

    def download_names(self):
        return sorted(os.listdir(self.downloads))

    def private_file_on_disk(self, size):
        """Where Chromium keeps the origin-private file of this size in the
        profile: for results too large to hand through the driver."""
        found = []
        for folder, _, names in os.walk(os.path.join(self.profile, "Default", "File System")):
            found += [os.path.join(folder, n) for n in names if os.path.getsize(os.path.join(folder, n)) == size]
        if len(found) != 1:
            raise AssertionError(f"{len(found)} files of {size} bytes in the profile's file system")
        return found[0]

    # --- the browser's memory

    def _processes(self):
        """The pids of the browser's processes (all descendants of chromedriver)."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        parent = int(f.read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    continue
                children.setdefault(parent, []).append(int(entry))
        found, todo = [], list(children.get(self.driver.service.process.pid, []))
        while todo:
            pid = todo.pop()
            found.append(pid)
            todo += children.get(pid, [])
        return found

    def cpu_seconds(self):
        """The CPU time (user and system) the browser's processes have used."""
        ticks = 0
        for pid in self._processes():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                ticks += int(fields[11]) + int(fields[12])
            except OSError:
                pass
        return ticks / os.sysconf("SC_CLK_TCK")

    def resident_bytes(self):
        """The resident memory of the browser's processes together."""
        total = 0
        for pid in self._processes():
            try:
                with open(f"/proc/{pid}/status") as f:
                    total += next(int(line.split()[1]) * 1024 for line in f if line.startswith("VmRSS:"))
            except (OSError, StopIteration):
                pass
        return total

    # --- what the page asked for

    def requested_urls(self):
        """Every URL the page's frames asked for since the last call, from the
        DevTools network log."""
        self._read_log()
        urls, self.requests = self.requests, []
        return urls

    def _read_log(self):
        """Takes the DevTools log's requests and dialogs into self.requests
        and self.dialogs."""
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Page.javascriptDialogOpening":
                self.dialogs.append(message["params"]["type"])
            if message["method"] == "Network.requestWillBeSent":
                self.requests.append(message["params"]["request"]["url"])


def write_large_file(path, size):
    """size bytes that differ from one MiB to the next."""
    block = bytearray(os.urandom(1 << 20))
    with open(path, "wb") as f:
        for i in range(0, size, len(block)):
            block[:8] = i.to_bytes(8, "little")
            f.write(block[: size - i])


class PeakMemory:
    """Samples the browser's resident memory until stopped: the peak above
    the level when it started."""

    def __init__(self, browser):
        self.browser = browser
        self.base = browser.resident_bytes()
        self.peak = self.base
        self.running = True
        self.thread = threading.Thread(target=self.sample, daemon=True)
        self.thread.start()

    def sample(self):
        while self.running:
            self.peak = max(self.peak, self.browser.resident_bytes())
            time.sleep(0.1)

    def stop(self):
        self.running = False
        self.thread.join()
        return self.peak - self.base
