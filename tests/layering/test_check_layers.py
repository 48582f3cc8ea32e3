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


# Keyed reads with the key written where it is read, each planted in a panel
# file; a check may leave the rule out with string_keys=False.
LITERAL_READS = [
    ("Rec read with a plain literal", 'void f(const QVariantMap& m) { Rec::text(m, "title"); }\n', 'Rec::text with the literal key "title"'),
    ("Rec read with QStringLiteral", "int f(const QVariantMap& m) {\n  return Rec::whole(m, QStringLiteral(\"hp\"), 3);\n}\n",
     'panels/Plant.cpp:2: Rec::whole with the literal key QStringLiteral("hp")'),
    ("Rec read of a nested record", 'double f(const QVariantList& l) { return Rec::real(Rec::map(l[0]), QStringLiteral("start")); }\n',
     'Rec::real with the literal key QStringLiteral("start")'),
    ("value with a plain literal", 'QVariant f(const QVariantMap& m) { return m.value("kind"); }\n', 'value with the literal key "kind"'),
    ("value with QStringLiteral through a pointer", 'QVariant f(const QVariantMap* m) { return m->value(QStringLiteral("kind"), 1); }\n',
     'value with the literal key QStringLiteral("kind")'),
]

# Reads the rule lets through anywhere: keys named once as constants, a literal
# that is the fallback of a keyed read, and look-alikes in comments and texts.
NAMED_READS = (
    'const QString KIND = QStringLiteral("kind");\n'
    'void f(const QVariantMap& m, const QVariant& v) {\n'
    '  Rec::text(m, KIND);\n'
    '  Rec::text(m, KIND, QStringLiteral("news"));\n'
    '  Rec::whole(v, 3);\n'
    '  Rec::whole(Rec::map(m, KIND), PostView::ID);\n'
    '  m.value(KIND);\n'
    '  // Rec::text(m, "in a comment") and m.value("in a comment")\n'
    '  const char* t = "Rec::text(m, \\"in a text\\") m.value(\\"x\\")";\n'
    '  const char* r = R"(m.value("raw"))";\n'
    '}\n'
)


def plant(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayers(unittest.TestCase):
    def run_on(self, extra, string_keys=True):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            plant(src, {**CLEAN, **extra})
            # The generated header lives in the build tree, not under src/.
            return check_layers.check(src, string_keys)

    def test_a_clean_tree_passes(self):
        self.assertEqual(self.run_on({}), [])

    def test_each_fault_is_reported(self):
        for name, files, expected in FAULTS:
            with self.subTest(name):
                faults = self.run_on(files)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(expected, faults[0])

    def test_a_literal_key_read_is_rejected_in_a_panel(self):
        for name, text, expected in LITERAL_READS:
            with self.subTest(name):
                faults = self.run_on({"panels/Plant.cpp": text}, string_keys=True)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("src/panels/Plant.cpp:", faults[0])
                self.assertIn(expected, faults[0])

    def test_a_literal_key_read_is_accepted_in_the_data_layers(self):
        for layer in ("state", "net", "core"):
            for name, text, _ in LITERAL_READS:
                with self.subTest(layer=layer, read=name):
                    self.assertEqual(self.run_on({f"{layer}/Plant.cpp": text}, string_keys=True), [])

    def test_a_read_through_a_named_key_is_accepted(self):
        self.assertEqual(self.run_on({"panels/Plant.cpp": NAMED_READS}, string_keys=True), [])

    def test_literal_keys_can_be_left_out_of_a_check(self):
        self.assertEqual(self.run_on({"panels/Plant.cpp": LITERAL_READS[0][1]}, string_keys=False), [])

    def test_the_command_line_checks_literal_keys(self):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            plant(src, {**CLEAN, "panels/Plant.cpp": LITERAL_READS[0][1]})
            self.assertEqual(check_layers.main(["check_layers.py", src]), 1)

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
