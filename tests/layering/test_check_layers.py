#!/usr/bin/env python3
"""The layering check on small planted trees: it must pass a clean tree and
fail each kind of fault, or the check on src/ proves nothing."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402

CLEAN = {
    "core/Clock.h": '#pragma once\n#include <QObject>\nclass Clock {};\n',
    "core/Clock.cpp": '#include "core/Clock.h"\n#include "Clock.h"\nnamespace {\nstruct Entry {};\n}\n',
    "engine/Control.h": '#pragma once\n#include "core/Clock.h"\nclass Control { struct Entry {}; };\n',
    "engine/Control.cpp": '#include "engine/Control.h"\n#include "core/ProjectSettingsValues.h"\n'
                          'void f() { struct Entry {}; }\n',
    "engine/CMakeLists.txt": "dh_library(dh_engine SOURCES Control.h LIBS dh_core Qt6::Widgets)\n",
    "foundation/notify/Notifications.h": '#include "../../engine/Control.h"\n#include "core/Clock.h"\n',
    "net/GameClient.h": '// #include "engine/Control.h" is what a net file must not do\n'
                        'const char* s = "#include \\"engine/Control.h\\"";\nclass GameClient;\n',
    "app/main.cpp": '#include "net/GameClient.h"\n#include "foundation/notify/Notifications.h"\n',
}

FAULTS = [
    ("upward include", {"core/Plant.h": '#include "engine/Control.h"\n'}, "core includes engine/Control.h of engine"),
    ("upward include in angle brackets", {"core/Plant.h": "#include <engine/Control.h>\n"}, "of engine"),
    ("relative reach upward", {"core/log/Plant.h": '#include "../../engine/Control.h"\n'}, "of engine"),
    ("sideways between the data layers", {"net/Plant.cpp": '#include "core/Clock.h"\n#include "state/Card.h"\n'},
     "net includes state/Card.h of state"),
    ("a link to an upper library", {"net/CMakeLists.txt": "dh_library(dh_net LIBS dh_core dh_engine)\n"},
     "net links dh_engine"),
    ("a folder that is no layer", {"widgets/Thing.h": "class Thing {};\n"}, "src/widgets/: a folder that is no layer"),
    ("a source outside the layers", {"Loose.h": "class Loose {};\n"}, "src/Loose.h: a source outside"),
    ("two classes of one name", {"engine/Entry.cpp": "struct Entry { int a; };\n",
                                  "net/Entry.cpp": "namespace {}\nclass Entry final : public QObject {\n};\n"},
     "two types named Entry"),
    ("two enums of one name in one namespace", {"engine/A.h": "namespace dh { enum class Team : int { Blue }; }\n",
                                                 "state/B.h": "namespace dh {\nenum class Team { Red };\n}\n"},
     "two types named dh::Team"),
]


def plant(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayers(unittest.TestCase):
    def run_on(self, extra):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            plant(src, {**CLEAN, **extra})
            # The generated header lives in the build tree, not under src/.
            return check_layers.check(src)

    def test_a_clean_tree_passes(self):
        self.assertEqual(self.run_on({}), [])

    def test_each_fault_is_reported(self):
        for name, files, expected in FAULTS:
            with self.subTest(name):
                faults = self.run_on(files)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(expected, faults[0])

    def test_every_layer_below_is_reachable_and_nothing_above(self):
        allowed = check_layers.allowed_layers()
        self.assertEqual(allowed["core"], {"core"})
        self.assertEqual(allowed["foundation"], {"foundation", "engine", "core", "assets"})
        self.assertEqual(allowed["board"], {"board", "foundation", "engine", "core", "assets", "state"})
        self.assertNotIn("net", allowed["board"])
        self.assertNotIn("match", allowed["coach"])
        self.assertIn("coach", allowed["match"])
        # The screens above the kit are siblings: none of them reaches into another.
        for one in ("online", "account", "news"):
            for other in ("online", "account", "news"):
                if one != other:
                    self.assertNotIn(other, allowed[one])
        self.assertEqual(allowed["app"], set(check_layers.USES))
        for layer, may in allowed.items():
            if layer != "app":
                self.assertNotIn("app", may)


if __name__ == "__main__":
    unittest.main()
