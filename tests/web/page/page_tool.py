"""The page as a command, for tests in other languages (the Wine tests): opens
or seals one file in headless Chromium, the page from disk, saving as a
download, the way a user without Windows would.

    page_tool.py PAGE open SEALED PHRASE_FILE OUT       # exit 0: OUT holds the content
    page_tool.py PAGE seal INPUT PHRASE_FILE OUT [HINT]  # exit 0: OUT is the sealed file

The phrase file holds the phrase in UTF-8. On failure the page's state and
message go to standard error and the exit status is 1.
"""

import os
import pathlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402


def open_file(browser, sealed, phrase, out):
    browser.choose_file("file", sealed)
    browser.wait_for_state("ready")
    browser.fill("phrase", phrase)
    browser.click("open")
    browser.wait_for_state("handed-over")
    name = browser.element("download").get_attribute("download")
    pathlib.Path(out).write_bytes(browser.downloaded(name))


def seal_file(browser, source, phrase, out, hint=""):
    browser.fill_seal_form(source, phrase, hint=hint)
    browser.click("seal")
    browser.wait_for_state("handed-over")
    name = browser.element("download").get_attribute("download")
    pathlib.Path(out).write_bytes(browser.downloaded(name))


def main(argv):
    if len(argv) < 6 or argv[2] not in ("open", "seal"):
        print(__doc__, file=sys.stderr)
        return 2
    page, action, source, phrase_file, out = argv[1:6]
    phrase = pathlib.Path(phrase_file).read_text(encoding="utf-8")
    browser = Browser(language="ja-JP", picker="none")
    try:
        browser.load(pathlib.Path(os.path.abspath(page)).as_uri())
        if action == "open":
            open_file(browser, source, phrase, out)
        else:
            seal_file(browser, source, phrase, out, *argv[6:7])
        return 0
    except AssertionError as error:
        print(f"page_tool: {error}", file=sys.stderr)
        return 1
    finally:
        browser.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
