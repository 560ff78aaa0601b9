#!/usr/bin/env python3
"""The layer check on small planted trees: it passes a clean tree and names the file and line
of an upward include, of an include between peers, of an include outside an "only:" row and
of a file whose folder has no row; a listed exception passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layers.py")

TABLE = """# Architecture
## Layers
| folder | floor | may include |
|---|---|---|
| `Runtime/Core` | 1 | lower floors |
| `Runtime/Scene` | 2 | lower floors |
| `Runtime/Graphics` | 3 | lower floors |
| `Runtime/Physics` | 3 | lower floors |
| `Runtime/Physics/Kit` | 3 | lower floors, `Runtime/Physics` |
| `game` | 4 | only: `game` |
## Known exceptions
- `game/Exception.cpp` `Runtime/Scene/Scene.h` (until the script API has it)
"""

CLEAN = {
    "Runtime/Core/Core.h": "#pragma once\n",
    "Runtime/Scene/Scene.h": '#pragma once\n#include "Runtime/Core/Core.h"\n#include <vector>\n',
    "Runtime/Graphics/Mesh.h": '#include "Runtime/Scene/Scene.h"\n#include "Runtime/Graphics/Mesh.h"\n',
    "Runtime/Physics/Body.h": '#include "Runtime/Scene/Scene.h"\n',
    "Runtime/Physics/Kit/World.cpp": '#include "Runtime/Physics/Body.h"\n',
    "game/Exception.cpp": '#include "Runtime/Scene/Scene.h"\n',
    "game/Kart.cpp": '#include "game/Kart.h"\n',
    "game/Kart.h": "#pragma once\n",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as f:
            f.write(TABLE)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class LayerCheck(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(0, code, out)

    def test_planted_includes_are_named_with_file_and_line(self):
        cases = [
            ("upward", "Runtime/Core/Core.cpp", '// one\n#include "Runtime/Scene/Scene.h"\n',
             "Runtime/Core/Core.cpp:2: includes Runtime/Scene/Scene.h (upward"),
            ("between peers", "Runtime/Graphics/Mesh.cpp", '#include "Runtime/Physics/Body.h"\n',
             "Runtime/Graphics/Mesh.cpp:1: includes Runtime/Physics/Body.h (between peers"),
            ("outside only", "game/Race.cpp", '#include "Runtime/Core/Core.h"\n',
             "game/Race.cpp:1: includes Runtime/Core/Core.h (outside what its row allows"),
            ("no row", "Runtime/Audio/Mixer.cpp", "int x;\n",
             "Runtime/Audio/Mixer.cpp: its folder has no row"),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                code, out = run({**CLEAN, path: text})
                self.assertEqual(1, code, out)
                self.assertIn(expected, out)

    def test_exception_covers_only_its_own_pair(self):
        code, out = run({**CLEAN, "game/Exception.cpp": '#include "Runtime/Scene/Scene.h"\n#include "Runtime/Core/Core.h"\n'})
        self.assertEqual(1, code, out)
        self.assertIn("game/Exception.cpp:2:", out)
        self.assertNotIn("game/Exception.cpp:1:", out)


if __name__ == "__main__":
    unittest.main()
