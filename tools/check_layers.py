#!/usr/bin/env python3
"""Checks the layering of src/: which layer may include which, and that no two
classes share a name.

The build keeps the include rule too (each layer's include root holds only the
layers it may use, and a layer library links with -z defs; see
cmake/Duneholme.cmake), but only for sources it compiles and headers a source
includes. This script reads every file, and checks what the build cannot:

  * an #include of a header of a layer the file's own layer may not use;
  * a dh_* library linked by a layer it may not use (src/<layer>/CMakeLists.txt);
  * a folder under src/ that is not in the table below (add it first);
  * two classes, structs, unions or enums of one name at namespace scope in
    different files. Everything lives in the global namespace, so two
    `struct Entry` in two .cpp files break the one-definition rule without a
    word from the compiler or the linker (one inline member wins at random).
    Types inside an anonymous namespace, a class or a function are exempt.

It also checks that records are read through views:

  * a keyed read whose key is written out as a literal where it is read
    (`Rec::text(post, "title")`, `Rec::map(m, QStringLiteral("data"))`,
    `m.value("kind")`, `m.value(QStringLiteral("kind"))`) outside the data
    layers (core, state, net). Such a key belongs in a view derived from
    RecordView, named once as a constant; a read through a named constant
    passes.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside tools/)
Exit status 0 when clean, 1 with one line per fault otherwise.

       check_layers.py --cmake-table
prints, one line per layer, "layer=used,used,..." with every layer it may
include (itself first); the build reads it to give each layer an include
root that holds only those, so an upward include fails to compile too.
"""

import os
import re
import sys

# What each layer uses directly; a layer may use everything below those too.
# One line per layer, lowest first. `assets` is the packaged-files library built
# by tools/artgen (no headers under src/); `app` is the program and may use all.
USES = {
    "core": [],
    "engine": ["core"],
    "assets": [],
    "foundation": ["engine", "assets"],
    "net": ["core"],
    "state": ["core"],
    "board": ["foundation", "state"],
    "panels": ["board"],
    "phone": ["panels"],
    "coach": ["phone"],
    "match": ["coach", "net"],
    "online": ["foundation", "net", "state"],
    "account": ["foundation", "net", "state"],
    "news": ["foundation", "net", "state"],
    "shell": ["match", "online", "account", "news"],
    "app": None,  # everything
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".h.in")


def allowed_layers():
    """Layer -> the set of layers its files may include (itself included)."""
    out = {}

    def below(layer, seen):
        for used in USES[layer] or []:
            if used not in seen:
                seen.add(used)
                below(used, seen)
        return seen

    for layer, uses in USES.items():
        out[layer] = set(USES) if uses is None else below(layer, {layer})
    return out


# --- reading sources -------------------------------------------------------

def _pieces(text):
    """The text cut into runs of code, comments and literals, each as
    (kind, begin, end): kind is "code", "comment", "raw" (a raw string
    literal, `begin` at its R) or "quoted" (a string or character literal,
    `end` past its closing quote, or past the newline that ends an unclosed
    one)."""
    i, n, code = 0, len(text), 0
    while i < n:
        c = text[i]
        nxt = text[i + 1] if i + 1 < n else ""
        kind = None
        if c == "/" and nxt == "/":
            j = text.find("\n", i)
            kind, j = "comment", (n if j < 0 else j)
        elif c == "/" and nxt == "*":
            j = text.find("*/", i + 2)
            kind, j = "comment", (n if j < 0 else j + 2)
        elif c == "R" and nxt == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                kind, j = "raw", (n if end < 0 else end + len(m.group(1)) + 2)
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            kind, j = "quoted", min(j + 1, n)
        if kind is None:
            i += 1
            continue
        if code < i:
            yield "code", code, i
        yield kind, i, j
        i = code = j
    if code < n:
        yield "code", code, n


def strip_comments(text, blank_strings=False):
    """The text without its comments (newlines kept, so line numbers still
    hold); with `blank_strings` string and character literals are emptied too."""
    out = []
    for kind, i, j in _pieces(text):
        part = text[i:j]
        if kind == "comment":
            out.append("" if part.startswith("//") else "\n" * part.count("\n"))
        elif kind == "raw" and blank_strings:
            out.append('""' + "\n" * part.count("\n"))
        elif kind == "quoted" and blank_strings:
            out.append(part[0] * 2)
        else:
            out.append(part)
    return "".join(out)


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def includes(text):
    """(line, path, quoted) for every #include outside comments."""
    for m in INCLUDE.finditer(text):
        yield text.count("\n", 0, m.start()) + 1, m.group(2).strip(), m.group(1) == '"'


TOKEN = re.compile(r"[A-Za-z_]\w*|::|\[\[|\]\]|\S")


def type_definitions(text):
    """(line, qualified name) of each class/struct/union/enum defined at
    namespace scope, outside anonymous namespaces."""
    # Preprocessor lines say nothing about scopes here; blank them.
    text = re.sub(r"^\s*#.*?(?<!\\)$", "", text, flags=re.M | re.S)
    tokens = [(m.group(), text.count("\n", 0, m.start()) + 1) for m in TOKEN.finditer(text)]
    scopes = []  # each: ("ns", name) | ("anon",) | ("class",) | ("block",)
    pending = None  # the scope the next "{" opens
    found = []
    i = 0
    while i < len(tokens):
        tok, line = tokens[i]
        if tok == "namespace":
            j, names = i + 1, []
            while j < len(tokens) and tokens[j][0] not in ("{", ";", "="):
                if tokens[j][0] != "::":
                    names.append(tokens[j][0])
                j += 1
            if j < len(tokens) and tokens[j][0] == "{":
                pending = ("ns", "::".join(names)) if names else ("anon",)
                i = j
                continue
            i = j
            continue
        if tok == "extern" and i + 2 < len(tokens) and tokens[i + 1][0] == '""' and tokens[i + 2][0] == "{":
            pending = ("ns", "")
            i += 2
            continue
        if tok in ("class", "struct", "union", "enum"):
            j = i + 1
            if tok == "enum" and j < len(tokens) and tokens[j][0] in ("class", "struct"):
                j += 1
            while j < len(tokens) and tokens[j][0] == "[[":  # attributes
                while j < len(tokens) and tokens[j][0] != "]]":
                    j += 1
                j += 1
            if j < len(tokens) and re.match(r"[A-Za-z_]", tokens[j][0]):
                name = tokens[j][0]
                k = j + 1
                if k < len(tokens) and tokens[k][0] == "final":
                    k += 1
                opens = False
                if k < len(tokens) and tokens[k][0] == "{":
                    opens = True
                elif k < len(tokens) and tokens[k][0] == ":":
                    while k < len(tokens) and tokens[k][0] not in ("{", ";"):
                        k += 1
                    opens = k < len(tokens) and tokens[k][0] == "{"
                if opens:
                    if all(s[0] == "ns" for s in scopes):
                        qual = "::".join([s[1] for s in scopes if s[1]] + [name])
                        found.append((line, qual))
                    pending = ("class",)
                    i = k
                    continue
            i += 1
            continue
        if tok == "{":
            scopes.append(pending or ("block",))
            pending = None
        elif tok == "}":
            if scopes:
                scopes.pop()
        elif tok == ";":
            pending = None
        i += 1
    return found


def mask_literals(text):
    """The text with comments and the insides of string and character literals
    turned to spaces (quotes and newlines kept), so offsets still match the
    original text and nothing inside a literal or a comment looks like code."""

    def blank(part):
        return re.sub(r"[^\n]", " ", part)

    out = []
    for kind, i, j in _pieces(text):
        part = text[i:j]
        if kind == "comment":
            out.append(blank(part))
        elif kind == "raw":
            # A raw literal reads as an ordinary one: R"(x)" is ' "    "'.
            out.append(' "' + blank(part[2:-1]) + '"')
        elif kind == "quoted":
            # The closing quote, or the newline that ends an unclosed one, stays.
            out.append(part[0] + blank(part[1:-1]) + (part[-1] if len(part) > 1 else ""))
        else:
            out.append(part)
    return "".join(out)


def call_arguments(masked, start):
    """The (begin, end) offsets of each argument of the call whose "(" is at
    `start`, split at the commas of its own level; None when it never closes."""
    depth, begin, args = 0, start + 1, []
    closing = {")": "(", "]": "[", "}": "{"}
    for i in range(start, len(masked)):
        c = masked[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                if closing[c] != "(":
                    return None
                args.append((begin, i))
                return args
        elif c == "," and depth == 1:
            args.append((begin, i))
            begin = i + 1
    return None


# A key written where it is read: "key", or one wrapped in QStringLiteral or
# QLatin1String (checked on the masked text, where the key's letters are spaces).
LITERAL_KEY = re.compile(r'^\s*(?:(?:QStringLiteral|QLatin1String)\s*\(\s*)?"[ ]*"\s*\)?\s*$')
KEYED_READ = re.compile(r"\bRec\s*::\s*(\w+)\s*\(|(?:\.|->)\s*value\s*\(")
# The layers that hold the views (and Rec itself): a literal key there is the
# one place the name is written.
VIEW_LAYERS = {"core", "state", "net"}


def literal_key_reads(text):
    """(line, read, key) of each keyed read whose key is a literal: the second
    argument of a Rec:: read, the first of a .value(...)."""
    masked = mask_literals(text)
    for m in KEYED_READ.finditer(masked):
        args = call_arguments(masked, m.end() - 1)
        index = 1 if m.group(1) else 0
        if not args or len(args) <= index:
            continue
        begin, end = args[index]
        literal = LITERAL_KEY.match(masked[begin:end])
        if not literal or (literal.group(0).count("(") != literal.group(0).count(")")):
            continue
        key = text[begin:end].strip()
        read = f"Rec::{m.group(1)}" if m.group(1) else "value"
        yield masked.count("\n", 0, m.start()) + 1, read, key


# --- the checks ------------------------------------------------------------

def layer_of(src, path):
    rel = os.path.relpath(path, src)
    return rel.split(os.sep)[0] if os.sep in rel else None


def included_layer(src, including_file, path, quoted, layers):
    """The layer an include reaches, or None for a header outside src/."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(including_file), path))
        if os.path.isfile(beside) and os.path.commonpath([beside, src]) == src:
            return layer_of(src, beside)
    if os.path.isfile(os.path.join(src, path)):
        return path.split("/")[0]
    first = path.split("/")[0]
    # A header generated into the build tree under a layer's name (core/ProjectSettingsValues.h).
    if quoted and "/" in path and first in layers:
        return first
    return None


LINKED = re.compile(r"\bdh_(\w+)\b")


def check(src, string_keys=True):
    """The faults found under `src`; with `string_keys` also the literal-key
    reads outside the data layers."""
    src = os.path.abspath(src)
    allowed = allowed_layers()
    faults = []
    types = {}  # qualified name -> [(file, line)]

    for layer in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, layer)) and layer not in USES:
            faults.append(f"src/{layer}/: a folder that is no layer; add it to the table in tools/check_layers.py")

    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            rel = "src/" + os.path.relpath(path, src).replace(os.sep, "/")
            layer = layer_of(src, path)
            if name == "CMakeLists.txt":
                if layer in USES:
                    with open(path, encoding="utf-8") as f:
                        cmake = re.sub(r"#.*", "", f.read())
                    for m in LINKED.finditer(cmake):
                        used = m.group(1)
                        if used in USES and used not in allowed[layer]:
                            line = cmake.count("\n", 0, m.start()) + 1
                            faults.append(f"{rel}:{line}: {layer} links dh_{used}, a layer it may not use")
                continue
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            if layer is None:
                faults.append(f"{rel}: a source outside any layer folder")
                continue
            if layer not in USES:
                continue  # reported once above
            with open(path, encoding="utf-8", errors="replace") as f:
                raw = f.read()
            for line, inc, quoted in includes(strip_comments(raw)):
                reached = included_layer(src, path, inc, quoted, USES)
                if reached is None or reached in allowed[layer]:
                    continue
                if reached not in USES:
                    faults.append(f"{rel}:{line}: includes {inc} from src/{reached}/, which is no layer")
                else:
                    may = ", ".join(sorted(allowed[layer] - {layer})) or "nothing else"
                    faults.append(f"{rel}:{line}: {layer} includes {inc} of {reached}; {layer} may use: {may}")
            if string_keys and layer not in VIEW_LAYERS:
                for line, read, key in literal_key_reads(raw):
                    faults.append(
                        f"{rel}:{line}: {read} with the literal key {key}; read it through a view "
                        "(a RecordView with the key as a named constant)"
                    )
            if name.endswith(".h.in"):
                continue
            for line, qual in type_definitions(strip_comments(raw, blank_strings=True)):
                types.setdefault(qual, []).append((rel, line))

    for qual, places in sorted(types.items()):
        files = sorted({f for f, _ in places})
        if len(files) > 1:
            where = ", ".join(f"{f}:{l}" for f, l in places)
            faults.append(f"two types named {qual}: {where} (rename one or put it in an anonymous namespace)")
    return faults


def cmake_table():
    """The allowed layers of each layer, in the form the build reads."""
    allowed = allowed_layers()
    for layer in USES:
        rest = sorted(allowed[layer] - {layer})
        print(f"{layer}=" + ",".join([layer] + rest))
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--cmake-table":
        return cmake_table()
    args = argv[1:]
    src = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(src):
        print(f"check_layers: no folder {src}", file=sys.stderr)
        return 2
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s); the table is USES in tools/check_layers.py", file=sys.stderr)
        return 1
    print("layering clean")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
