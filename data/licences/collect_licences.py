#!/usr/bin/env python3
"""Writes the licence notices of the libraries the client ships with, for the
credits page, from the Debian packages they were built from.

  collect_licences.py --qt-version 6.4.2 --out engine_licences.json

The result holds the toolkit's own notice ("engine"), one entry per library
with the copyright holders and licence of its main files ("components"), and
the full text of every licence those name ("licenses"). A package that is not
installed leaves its entry without parts; a licence text that cannot be found
is left out. Nothing here is written by hand but the toolkit's short notice.
"""
import argparse
import json
import os

DOC = "/usr/share/doc"
COMMON = "/usr/share/common-licenses"

# (shown name, Debian package whose copyright file describes it)
COMPONENTS = [
    ("Qt Base: Core, Gui, Widgets, Network and Test", "libqt6core6"),
    ("Qt SVG", "libqt6svg6"),
    ("Qt Multimedia", "libqt6multimedia6"),
    ("Qt WebSockets", "libqt6websockets6"),
    ("QCoro", "qcoro-qt6-dev"),
    ("zlib", "zlib1g"),
]


def stanzas(path):
    """The paragraphs of a machine-readable Debian copyright file, as lists of
    (field, value lines)."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return []
    out = []
    for block in text.split("\n\n"):
        fields = []
        for line in block.split("\n"):
            if not line.strip() or line.startswith("#"):
                continue
            if line[0] in " \t" and fields:
                fields[-1][1].append(line[1:] if line.startswith(" ") else line.lstrip("\t"))
            elif ":" in line:
                name, _, value = line.partition(":")
                fields.append((name.strip(), [value.strip()] if value.strip() else []))
        if fields:
            out.append(fields)
    return out


def field(stanza, name):
    for key, lines in stanza:
        if key.lower() == name.lower():
            return lines
    return None


def body_text(lines):
    # " ." stands for a blank line in the copyright format.
    return "\n".join("" if l.strip() == "." else l for l in lines).strip()


def without_packaging(text):
    """A licence paragraph of a copyright file without the packager's pointers
    to files of the build machine ("On Debian systems, the complete text ...")."""
    kept = [p for p in text.split("\n\n") if "On Debian systems" not in p and "/usr/share/common-licenses" not in p]
    return "\n\n".join(kept).strip()


def licence_ids(expression):
    ids = []
    for part in expression.replace(",", " ").split(" or "):
        part = part.strip()
        if part and part not in ids:
            ids.append(part)
    return ids


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--qt-version", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    components, texts, notices = [], {}, {}
    for name, package in COMPONENTS:
        found = stanzas(os.path.join(DOC, package, "copyright"))
        parts = []
        for st in found:
            files = field(st, "Files")
            if files is None:
                # A stand-alone licence paragraph: its name and its text.
                lic = field(st, "License")
                if lic and len(lic) > 1:
                    notices.setdefault(lic[0], body_text(lic[1:]))
                continue
            if files[0].strip() != "*":
                continue
            holders = [l.strip() for l in (field(st, "Copyright") or []) if l.strip()]
            lic = (field(st, "License") or [""])[0]
            parts.append({"copyright": holders, "license": lic})
            for ident in licence_ids(lic):
                texts.setdefault(ident, None)
        components.append({"name": name, "parts": parts})
    # The LGPL is written as additions to the GPL version 3, so that text goes too.
    if "LGPL-3" in texts:
        texts.setdefault("GPL-3", None)

    licenses = {}
    for ident in texts:
        text = None
        path = os.path.join(COMMON, ident)
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                text = f.read().strip()
        elif ident in notices:
            text = without_packaging(notices[ident])
        if text:
            licenses[ident] = text

    # The engine's fold shows the LGPL-3 itself under the toolkit's name. The
    # packager's notice ("This program is free software ...", "On Debian
    # systems ...") is left out: on the game's credits page it reads as the
    # game's own licence and points at files of the build machine.
    engine_text = "\n\n".join(
        p
        for p in (
            f"Duneholme is built with the Qt toolkit, version {args.qt_version}, which it uses under the "
            "GNU Lesser General Public License version 3 (LGPL-3). Qt is copyright The Qt Company Ltd. "
            "and other contributors; its source code is available from https://download.qt.io/. "
            "The LGPL-3 adds to the GNU General Public License version 3, whose text is under "
            "\"Licence texts of the components\".",
            licenses.get("LGPL-3", ""),
        )
        if p
    )

    data = {
        "engine": {"name": f"Qt {args.qt_version}", "license": "LGPL-3", "text": engine_text},
        "components": components,
        "licenses": licenses,
    }
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
