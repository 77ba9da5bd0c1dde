#!/usr/bin/env python3
"""Cuts a TrueType font down to the characters the interface draws.

Usage: font_subset.py CHARSET_HEADER FONT_IN FONT_OUT

The characters are the {0x..., 0x...} ranges of render/font_charset.h, the list the font atlas
rasterises. Hinting and layout tables other than kerning are dropped: the atlas is rasterised
unhinted and places glyphs with the font's kerning only, which stb_truetype reads from GPOS where
a font has one (the desktop's full font included), so the old kern table is dropped too: every pair
of the set kerns as it does in the full font.
"""
import os
import re
import sys

from fontTools import subset


def read_ranges(header_path):
    text = open(header_path, encoding="utf-8").read()
    pairs = re.findall(r"\{\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*\}", text)
    if not pairs:
        sys.exit(f"{header_path}: no {{0x..., 0x...}} character ranges found")
    codepoints = []
    for first, last in pairs:
        a, b = int(first, 16), int(last, 16)
        if a > b:
            sys.exit(f"{header_path}: the range 0x{first}..0x{last} runs backwards")
        codepoints.extend(range(a, b + 1))
    return codepoints


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    header, font_in, font_out = sys.argv[1:]
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["kern"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # the names, the copyright and the licence
    options.drop_tables += ["FFTM", "kern"]  # a font editor's timestamps; the kerning GPOS repeats
    options.notdef_outline = True
    font = subset.load_font(font_in, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=read_ranges(header))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(font_out)), exist_ok=True)
    subset.save_font(font, font_out, options)


if __name__ == "__main__":
    main()
