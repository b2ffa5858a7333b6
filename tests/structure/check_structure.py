#!/usr/bin/env python3
"""The rules of HACKING.md that the compiler does not keep: which folder may
include which, that the strong engine and the terminal library take nothing
of the classic engine, and that their libraries link none of its.

    check_structure.py SOURCE_ROOT

Prints one line per broken rule and exits 1, or exits 0 when all hold.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
WINDOWS_HEADER = re.compile(r'^\s*#\s*include\s+<windows\.h>', re.M | re.I)
LAYER_START = "<!-- layers: lowest first -->"
LAYER_END = "<!-- end of layers -->"
# Each engine's own folder, and the classic engine's libraries.
STRONG_ENGINE = "cipher/strong/"
CLASSIC_LIBRARY = re.compile(r"^zub_cipher_")
# The strong engine, the terminal library, and the strong engine's tests (on
# Linux and under Wine): none may need the classic engine.
ENGINE_FREE_TARGETS = ("zub_strong", "zub_terminal", "strong_tests", "strong_win_tests")


def read_layers(hacking_text):
    """The marked list of HACKING.md: one line per layer, lowest first, its
    folders in backticks before the first colon. Returns {folder: layer}."""
    try:
        block = hacking_text.split(LAYER_START, 1)[1].split(LAYER_END, 1)[0]
    except IndexError:
        raise SystemExit("HACKING.md has no list between %r and %r" % (LAYER_START, LAYER_END))
    layers = {}
    number = 0
    for line in block.splitlines():
        folders = re.findall(r"`([\w-]+)/`", line.split(":", 1)[0])
        if not folders:
            continue
        number += 1
        for folder in folders:
            layers[folder] = number
    if not layers:
        raise SystemExit("HACKING.md's list of layers names no folder")
    return layers


def sources_under(root, folder):
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith((".cpp", ".h", ".inc")):
                path = os.path.join(directory, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def text_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as source:
        return source.read()


def includes_of(root, path):
    return INCLUDE.findall(text_of(root, path))


def resolved(root, path, include):
    """The include as a path from the root: the include path starts at the
    root when its first part is a top-level folder, else at the including
    file's folder."""
    first = include.split("/", 1)[0]
    if "/" in include and first not in (".", "..") and os.path.isdir(os.path.join(root, first)):
        return include
    return os.path.normpath(os.path.join(os.path.dirname(path), include)).replace(os.sep, "/")


def layer_faults(root, layers):
    faults = []
    for folder in layers:
        for path in sources_under(root, folder):
            for include in includes_of(root, path):
                target = resolved(root, path, include).split("/", 1)[0]
                if target == folder or target not in layers:
                    continue
                if layers[target] >= layers[folder]:
                    faults.append("%s includes %s: %s/ is not below %s/ in HACKING.md"
                                  % (path, include, target, folder))
    return faults


def engine_faults(root):
    """The strong engine and the terminal library include no header of the
    classic engine; the byte helpers they share are in support/."""
    faults = []
    for folder in ("cipher/strong", "terminal"):
        for path in sources_under(root, folder):
            for include in includes_of(root, path):
                target = resolved(root, path, include)
                if target.startswith("cipher/") and not target.startswith(STRONG_ENGINE):
                    faults.append("%s includes %s, a header of the classic engine" % (path, include))
    return faults


def windows_faults(root, layers):
    """Only the Win32 front ends see windows.h: everything else builds on both
    platforms."""
    faults = []
    for folder in layers:
        for path in sources_under(root, folder):
            if "/win32/" not in path and WINDOWS_HEADER.search(text_of(root, path)):
                faults.append("%s includes windows.h outside a win32/ folder" % path)
    return faults


def declared_links(root):
    """target -> the libraries every CMakeLists.txt links it with, from
    target_link_libraries calls (keywords and generator expressions left out)."""
    links = {}
    call = re.compile(r"target_link_libraries\s*\(([^)]*)\)", re.S)
    for directory, folders, names in os.walk(root):
        folders[:] = [f for f in folders if f not in ("build", ".git", "node_modules")]
        for name in names:
            if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                continue
            with open(os.path.join(directory, name), encoding="utf-8") as listing:
                text = re.sub(r"#[^\n]*", "", listing.read())
            for arguments in call.findall(text):
                words = arguments.split()
                if not words:
                    continue
                items = [w for w in words[1:]
                         if w not in ("PUBLIC", "PRIVATE", "INTERFACE") and not w.startswith("$")]
                links.setdefault(words[0], set()).update(items)
    return links


def link_faults(links):
    faults = []
    for library in ENGINE_FREE_TARGETS:
        if library not in links:
            faults.append("no target_link_libraries(%s ...) found: the check would see nothing" % library)
            continue
        path = {library: [library]}
        pending = [library]
        while pending:
            current = pending.pop()
            for linked in sorted(links.get(current, ())):
                if linked in path:
                    continue
                path[linked] = path[current] + [linked]
                pending.append(linked)
                if CLASSIC_LIBRARY.match(linked):
                    faults.append("%s links the classic engine: %s" % (library, " -> ".join(path[linked])))
    return faults


def structure_faults(root):
    with open(os.path.join(root, "HACKING.md"), encoding="utf-8") as hacking:
        layers = read_layers(hacking.read())
    return (layer_faults(root, layers) + windows_faults(root, layers) + engine_faults(root)
            + link_faults(declared_links(root)))


def main():
    faults = structure_faults(os.path.abspath(sys.argv[1]))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
