#!/usr/bin/env python3
"""The house rules of HACKING.md on the real tree, and on a small tree that
breaks each of them once, so that a check that sees nothing cannot pass.

    test_structure.py SOURCE_ROOT
"""
import os
import sys
import tempfile
import unittest

import check_structure

HACKING = """# A house
<!-- layers: lowest first -->
1. `platform/`
2. `support/`
3. `cipher/`
4. `terminal/`
5. `opener/`, `sealer/`
<!-- end of layers -->
"""

# path -> what it includes; the comment says which rule each line breaks.
FILES = {
    "support/Up.h": ["cipher/Trailer.h"],                    # a layer above its own
    "sealer/Side.cpp": ["opener/Stub.h"],                    # a folder on its own line
    "cipher/strong/Key.cpp": ["cipher/CipherEngine.h",       # the classic engine
                              "support/Bytes.h", "StrongTrailer.h"],
    "cipher/strong/Relative.cpp": ["../Trailer.h"],          # the same, relatively
    "terminal/Secret.cpp": ["cipher/CipherEngine.h"],        # the same, from the library
    "opener/Fine.cpp": ["terminal/Text.h", "platform/Io.h", "Fine.h", "fuzz/Any.h"],
    "cipher/Trailer.h": ["support/Bytes.h"],
    "platform/win32/Io.cpp": ["<windows.h>"],
    "platform/posix/Io.cpp": ["<windows.h>"],               # Windows outside win32/
}
FAULTY = {"support/Up.h", "sealer/Side.cpp", "cipher/strong/Key.cpp", "cipher/strong/Relative.cpp",
          "terminal/Secret.cpp", "platform/posix/Io.cpp"}

CMAKE = """
target_link_libraries(zub_strong PUBLIC zub_bytes zub_strong_crypto)  # zub_cipher_common once
target_link_libraries(zub_bytes PUBLIC zub_flags
  zub_cipher_common)
target_link_libraries(zub_terminal PRIVATE $<BUILD_INTERFACE:zub_flags> Threads::Threads)
target_link_libraries(zub_terminal PUBLIC zub_cipher_decrypt)
target_link_libraries(strong_tests PRIVATE zub_strong GTest::gtest_main)
target_link_libraries(strong_win_tests PRIVATE zub_sealed_format gtest_main)
"""


def make_tree(root, hacking=HACKING):
    with open(os.path.join(root, "HACKING.md"), "w", encoding="utf-8") as out:
        out.write(hacking)
    for path, includes in FILES.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as out:
            out.write("".join(("#include %s\n" if include.startswith("<") else '#include "%s"\n') % include
                              for include in includes))
    os.makedirs(os.path.join(root, "fuzz"), exist_ok=True)
    with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as out:
        out.write(CMAKE)


class HouseRules(unittest.TestCase):
    def test_the_tree_keeps_them(self):
        self.assertEqual(check_structure.structure_faults(ROOT), [])

    def test_each_broken_rule_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root)
            faults = check_structure.structure_faults(root)
        source_faults = [f for f in faults if " links " not in f]
        self.assertEqual({f.split(" ", 1)[0] for f in source_faults}, FAULTY, "\n".join(faults))
        self.assertIn("zub_strong links the classic engine: zub_strong -> zub_bytes -> zub_cipher_common",
                      faults)
        self.assertIn("zub_terminal links the classic engine: zub_terminal -> zub_cipher_decrypt", faults)
        self.assertIn("strong_tests links the classic engine: strong_tests -> zub_strong -> zub_bytes -> "
                      "zub_cipher_common", faults)
        self.assertEqual(len([f for f in faults if f.startswith("strong_win_tests")]), 0, faults)

    def test_a_layer_list_must_be_there(self):
        for hacking in ("# A house without the list\n", "<!-- layers: lowest first -->\n<!-- end of layers -->\n"):
            with tempfile.TemporaryDirectory() as root:
                make_tree(root, hacking)
                with self.assertRaises(SystemExit, msg=hacking):
                    check_structure.structure_faults(root)


if __name__ == "__main__":
    ROOT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
