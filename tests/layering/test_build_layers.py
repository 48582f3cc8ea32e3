#!/usr/bin/env python3
"""The build itself keeps the layers apart: planted files compiled and linked
with a layer's own flags, taken from the build tree.

  * Includes: a layer's include root holds only the layers it may use, so a
    file of the board that includes a header of the match screen (or of any
    layer it may not use) does not compile, while one that includes a layer
    below it does.
  * Calls: a layer library links with `-z defs`, so one that calls into a
    layer above fails at its own link; the same object links once the upper
    library is added, which shows the failure is the missing layer's and not
    the planted file's.

Usage: test_build_layers.py BUILD_DIR ZDEFS   (ZDEFS: 1 when the libraries
link with -z defs; sanitizer builds do not, and skip the call cases).
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile

# (the layer whose flags compile the file, the header it includes, compiles?)
INCLUDE_CASES = [
    ("board", "match/Main.h", False),
    ("board", "panels/HandCard.h", False),
    ("net", "engine/Control.h", False),
    ("state", "net/GameClient.h", False),
    ("online", "match/Main.h", False),
    ("account", "online/GameCard.h", False),
    ("news", "account/DisplayConfirm.h", False),
    ("news", "online/GamesScreen.h", False),
    ("board", "engine/Control.h", True),
    ("board", "state/MatchStateView.h", True),
    ("match", "net/GameClient.h", True),
    ("match", "board/BoardView.h", True),
    ("account", "foundation/uikit/ProfileCard.h", True),
    ("news", "foundation/uikit/ParchmentKit.h", True),
]

# A reference to a symbol the match screen defines, declared here as its own
# header would (every Q_OBJECT class defines `staticMetaObject`).
UPPER_CALL = """
#include <QtCore/QMetaObject>
class Main {
 public:
  static const QMetaObject staticMetaObject;
};
const void *planted_reference() { return &Main::staticMetaObject; }
"""


def compile_command(build, layer):
    """The compiler words of one source of the layer, without its source,
    output and dependency-file arguments."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    marker = os.sep + os.path.join("src", layer) + os.sep
    for entry in entries:
        if marker in entry["file"] and entry["file"].endswith(".cpp") and "_autogen" not in entry["file"]:
            words = shlex.split(entry["command"])
            out, skip = [], False
            for word in words:
                if skip:
                    skip = False
                    continue
                if word in ("-o", "-MF", "-MT", "-c"):
                    skip = True
                    continue
                if word in ("-MD", "-MMD") or word == entry["file"]:
                    continue
                out.append(word)
            if out and os.path.basename(out[0]) == "ccache":
                out = out[1:]
            return out, entry["directory"]
    raise SystemExit(f"no source of src/{layer} in compile_commands.json")


def link_command(build, layer):
    """The words of the layer library's link, as ninja would run it."""
    target = os.path.join("src", layer, f"libdh_{layer}.so")
    text = subprocess.run(["ninja", "-C", build, "-t", "commands", target],
                          capture_output=True, text=True, check=True).stdout
    last = text.strip().splitlines()[-1]
    # ninja wraps a link in ": && ... && :"
    last = last.strip()
    if last.startswith(": &&"):
        last = last[4:]
    if last.endswith("&& :"):
        last = last[:-4]
    words = shlex.split(last)
    if words and os.path.basename(words[0]) == "ccache":
        words = words[1:]
    return words


def run(words, cwd):
    return subprocess.run(words, cwd=cwd, capture_output=True, text=True)


def check_includes(build, scratch):
    faults = []
    for layer, header, should_compile in INCLUDE_CASES:
        words, cwd = compile_command(build, layer)
        source = os.path.join(scratch, f"planted_{layer}.cpp")
        with open(source, "w") as f:
            f.write(f'#include "{header}"\n')
        result = run(words + ["-fsyntax-only", source], cwd)
        compiled = result.returncode == 0
        if compiled != should_compile:
            faults.append(f"{layer} including {header}: compiled={compiled}, expected {should_compile}\n"
                          + result.stderr[-2000:])
        elif not compiled and "No such file" not in result.stderr:
            faults.append(f"{layer} including {header} failed for another reason:\n" + result.stderr[-2000:])
    return faults


def check_calls(build, scratch):
    words, cwd = compile_command(build, "board")
    source = os.path.join(scratch, "planted_call.cpp")
    obj = os.path.join(scratch, "planted_call.o")
    with open(source, "w") as f:
        f.write(UPPER_CALL)
    result = run(words + ["-c", source, "-o", obj], cwd)
    if result.returncode != 0:
        return ["the planted call did not compile:\n" + result.stderr[-2000:]]

    link = link_command(build, "board")
    out_at = link.index("-o")
    library = os.path.join(scratch, "libplanted.so")
    words = [w for i, w in enumerate(link) if not w.endswith(".o") and i != out_at + 1]
    words[words.index("-o") + 1:words.index("-o") + 1] = [library, obj]

    faults = []
    if "-Wl,-z,defs" not in words:
        faults.append("the board library does not link with -z defs: " + " ".join(link))
    alone = run(words, build)
    if alone.returncode == 0 or "undefined reference" not in alone.stderr:
        faults.append("a board library calling into the match screen linked:\n" + alone.stderr[-2000:])
    with_upper = run(words + [os.path.join(build, "src", "match", "libdh_match.so")], build)
    if with_upper.returncode != 0:
        faults.append("the planted call does not link even with the match library:\n" + with_upper.stderr[-2000:])
    return faults


def main(argv):
    build, zdefs = argv[1], argv[2] == "1"
    with tempfile.TemporaryDirectory() as scratch:
        faults = check_includes(build, scratch)
        if zdefs:
            faults += check_calls(build, scratch)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(INCLUDE_CASES)} include cases" + (" and the upper-layer call" if zdefs else "") + " as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
