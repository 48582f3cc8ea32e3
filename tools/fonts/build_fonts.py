#!/usr/bin/env python3
"""Puts the packaged font faces and their licence texts into the build tree.

  build_fonts.py --modules NODE_MODULES --glyphs GLYPHS.json --out DIR

- Barlow Medium, SemiBold and Bold: the TTF cuts of @expo-google-fonts/barlow.
- Pixelify Sans 400, 600 and 700: the WOFF2 cuts of @fontsource/pixelify-sans,
  unpacked to TTF with Latin and Latin Extended joined (the 400 cut under the display face's variable-font name).
- Duneholme Symbols: the symbols the interface shows, cut from Debian's Noto faces.
- The pixel number face: built from the glyph table artgen writes.
"""
import argparse
import json
import os
import shutil
import sys

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.merge import Merger
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

NOTO_DIR = "/usr/share/fonts/truetype/noto"
# Every symbol the interface's texts show outside plain ASCII, so the fallback face
# covers them: arrows, marks, triangles, dashes, the minus and times signs.
SYMBOLS = "·…−×▸←→–•✓▾▴▼—✕⚔›‹’‘©÷≤≥"
NOTO_ORDER = [
    "NotoSansSymbols2-Regular.ttf",
    "NotoSansSymbols-Regular.ttf",
    "NotoSansMath-Regular.ttf",
    "NotoSans-Regular.ttf",
]


def set_names(font, family, style, full, postscript, copyright_text, version="1.000"):
    name = font["name"]
    name.names = []
    for nid, text in [(0, copyright_text), (1, family), (2, style), (3, f"{postscript};{version}"),
                      (4, full), (5, f"Version {version}"), (6, postscript)]:
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)


def ofl_body(licence_path):
    """The licence text after its copyright lines: the OFL 1.1 itself."""
    with open(licence_path, encoding="utf-8") as f:
        text = f.read()
    start = text.find("This Font Software is licensed")
    if start < 0:
        sys.exit(f"build_fonts: no OFL text in {licence_path}")
    return text[start:]


def copy_licence(src, dst):
    with open(src, encoding="utf-8") as f:
        text = f.read()
    with open(dst, "w", encoding="utf-8") as f:
        f.write(text.strip() + "\n")


def barlow(modules, out):
    pkg = os.path.join(modules, "@expo-google-fonts", "barlow")
    for cut, name in [("500Medium", "Medium"), ("600SemiBold", "SemiBold"), ("700Bold", "Bold")]:
        shutil.copyfile(os.path.join(pkg, cut, f"Barlow_{cut}.ttf"), os.path.join(out, f"Barlow-{name}.ttf"))
    copy_licence(os.path.join(pkg, "LICENSE_FONT"), os.path.join(out, "OFL-Barlow.txt"))


def pixelify(modules, out, work):
    """Each weight's Latin and Latin Extended cuts joined into one TTF, so player
    names with accented letters stay in the display face."""
    pkg = os.path.join(modules, "@fontsource", "pixelify-sans")
    for weight, name in [(400, "PixelifySans[wght].ttf"), (600, "PixelifySans-SemiBold.ttf"), (700, "PixelifySans-Bold.ttf")]:
        parts = []
        for sub in ["latin", "latin-ext"]:
            font = TTFont(os.path.join(pkg, "files", f"pixelify-sans-{sub}-{weight}-normal.woff2"))
            font.flavor = None
            path = os.path.join(work, f"pixelify-{sub}-{weight}.ttf")
            font.save(path)
            parts.append(path)
        Merger().merge(parts).save(os.path.join(out, name))
    copy_licence(os.path.join(pkg, "LICENSE"), os.path.join(out, "OFL.txt"))


def symbols(out, work, ofl_source):
    left = list(dict.fromkeys(SYMBOLS))
    parts, copyrights = [], []
    for face in NOTO_ORDER:
        font = TTFont(os.path.join(NOTO_DIR, face))
        cmap = font.getBestCmap()
        take = [c for c in left if ord(c) in cmap]
        if not take:
            continue
        left = [c for c in left if c not in take]
        copyrights.append(font["name"].getDebugName(0))
        opts = subset.Options()
        opts.layout_features = []
        opts.name_IDs = ["*"]
        opts.notdef_outline = True
        opts.drop_tables += ["GSUB", "GPOS", "GDEF", "MATH"]
        sub = subset.Subsetter(opts)
        sub.populate(unicodes=[ord(c) for c in take])
        sub.subset(font)
        path = os.path.join(work, f"symbols-{len(parts)}.ttf")
        font.save(path)
        parts.append(path)
    if left:
        sys.exit("build_fonts: no Noto face has " + "".join(left))
    merged = Merger().merge(parts)
    notice = "; ".join(dict.fromkeys(copyrights)) + " Subset and renamed for Duneholme."
    set_names(merged, "Duneholme Symbols", "Regular", "Duneholme Symbols Regular", "DuneholmeSymbols-Regular", notice)
    merged.save(os.path.join(out, "DuneholmeSymbols-Regular.ttf"))
    with open(os.path.join(out, "OFL-Noto.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(dict.fromkeys(copyrights)) + "\n\n")
        f.write("Duneholme Symbols is a subset of these Noto faces, renamed.\n\n")
        f.write(ofl_body(ofl_source).strip() + "\n")


def numbers(glyph_file, out):
    with open(glyph_file, encoding="utf-8") as f:
        table = json.load(f)
    grid, ascent, descent, spacing = table["grid"], table["ascent"], table["descent"], table["spacing"]
    upm = 1000
    unit = upm // grid  # one pixel of the native 8 px grid
    order = [".notdef"]
    cmap, glyphs, metrics = {}, {}, {}

    def pixel_glyph(rows):
        pen = TTGlyphPen(None)
        for r, row in enumerate(rows):
            top = (ascent - r) * unit
            x = 0
            while x < len(row):
                if row[x] != "#":
                    x += 1
                    continue
                start = x
                while x < len(row) and row[x] == "#":
                    x += 1
                # One clockwise rectangle per horizontal run of pixels.
                pen.moveTo((start * unit, top))
                pen.lineTo((x * unit, top))
                pen.lineTo((x * unit, top - unit))
                pen.lineTo((start * unit, top - unit))
                pen.closePath()
        return pen.glyph()

    notdef = ["####", "#..#", "#..#", "#..#", "#..#", "#..#", "####", "...."]
    glyphs[".notdef"] = pixel_glyph(notdef)
    metrics[".notdef"] = ((4 + spacing) * unit, 0)
    for ch, rows in table["glyphs"].items():
        widths = {len(r) for r in rows}
        if len(rows) != ascent + descent or len(widths) != 1:
            sys.exit(f"build_fonts: glyph {ch!r} is not {ascent + descent} rows of one width")
        name = f"uni{ord(ch):04X}"
        order.append(name)
        cmap[ord(ch)] = name
        glyphs[name] = pixel_glyph(rows)
        metrics[name] = ((widths.pop() + spacing) * unit, 0)

    fb = FontBuilder(upm, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    for name, (adv, _) in metrics.items():
        glyph = fb.font["glyf"][name]
        glyph.recalcBounds(fb.font["glyf"])
        metrics[name] = (adv, getattr(glyph, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent * unit, descent=-descent * unit)
    fb.setupNameTable({
        "copyright": "Copyright the Duneholme authors. Part of the Duneholme client, under its licence.",
        "familyName": "Duneholme Numbers",
        "styleName": "Bold",
        "uniqueFontIdentifier": "DuneholmeNumbers-Bold;1.000",
        "fullName": "Duneholme Numbers Bold",
        "psName": "DuneholmeNumbers-Bold",
        "version": "Version 1.000",
    })
    fb.setupOS2(sTypoAscender=ascent * unit, sTypoDescender=-descent * unit, sTypoLineGap=0,
                version=4, usWinAscent=ascent * unit, usWinDescent=descent * unit, usWeightClass=700,
                fsSelection=0x20 | 0x80, achVendID="DUNE", sxHeight=5 * unit, sCapHeight=ascent * unit)
    fb.setupPost(isFixedPitch=0, underlinePosition=-unit, underlineThickness=unit)
    fb.font["head"].macStyle = 0x01
    # Keep every size crisp: no smoothing and no grid-fitting changes at any size.
    gasp = newTable("gasp")
    gasp.gaspRange = {0xFFFF: 0x0001 | 0x0004}
    fb.font["gasp"] = gasp
    fb.save(os.path.join(out, "PixelOperator8-Bold.ttf"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--modules", required=True)
    ap.add_argument("--glyphs", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--stamp", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.work, exist_ok=True)
    barlow(args.modules, args.out)
    pixelify(args.modules, args.out, args.work)
    symbols(args.out, args.work, os.path.join(args.modules, "@fontsource", "pixelify-sans", "LICENSE"))
    numbers(args.glyphs, args.out)
    with open(args.stamp, "w") as f:
        f.write("fonts\n")


if __name__ == "__main__":
    main()
