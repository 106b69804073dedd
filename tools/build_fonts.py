"""Builds the setup's fonts from Debian's.

A label has one typeface and no fallback, so each text font is merged from several sources and holds
every character that a string uses.

  build_fonts.py characters OUTPUT SOURCE...   lists the characters that the text fonts need
  build_fonts.py font NAME OUTPUT [CHARACTERS] builds a font; an OUTPUT ending in .inc is C++ text
"""

import io
import sys
import unicodedata
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

import strings

FONT_FOLDER = Path("/usr/share/fonts/truetype")
ROBOTO = "roboto/unhinted/RobotoTTF/Roboto-{}.ttf"
DROID = "droid/DroidSansFallbackFull.ttf"

# For each font, where a glyph is looked for, in order.
SOURCES = {
    "regular": [ROBOTO.format("Regular"), "dejavu/DejaVuSans.ttf", DROID, "nanum/NanumGothic.ttf"],
    "medium": [ROBOTO.format("Medium"), "dejavu/DejaVuSans.ttf", DROID, "nanum/NanumGothicBold.ttf"],
    "light": [ROBOTO.format("Light")],
}

UNITS_PER_EM = 2048
# Chosen so that capitals sit in the middle of a line that is four pixels taller than the text size.
ASCENT = round(0.98 * UNITS_PER_EM)
DESCENT = round(0.24 * UNITS_PER_EM)


def span(first, last):
    return {chr(code) for code in range(first, last + 1)}


LATIN_1 = span(0x20, 0x7E) | span(0xA0, 0xFF)
# What other drivers' forms, file names and drive names may bring, though no string of ours does.
COMMON = LATIN_1 | span(0x100, 0x17F) | span(0x400, 0x45F) | set("\u2007–—‘’‚“”„•…‹›€™℃Ωμ←↑→↓↔↕−≤≥■□▲▶►▼◀◄○●✓")


def list_characters(output, sources):
    source = "".join(path.read_text(encoding="utf-8") for path in sources)
    escaped = (code for code in strings.ESCAPE.findall(source) if len(code) > 1)
    used = set(source) | {chr(int(code[1:], 16)) for code in escaped}
    visible = {character for character in used if unicodedata.category(character) != "Cc"}
    text = "".join(sorted(COMMON | visible))
    # Left alone when nothing changed, which spares the build the fonts.
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8")


class Source:
    def __init__(self, name):
        font = TTFont(FONT_FOLDER / name, lazy=True)
        self.names = font.getBestCmap()
        self.glyphs = font.getGlyphSet()
        self.scale = UNITS_PER_EM / font["head"].unitsPerEm

    def copy(self, name):
        """Returns a glyph, free of components and hints, and its advance."""
        recording = DecomposingRecordingPen(self.glyphs)
        self.glyphs[name].draw(recording)
        pen = TTGlyphPen(None)
        recording.replay(TransformPen(pen, (self.scale, 0, 0, self.scale, 0, 0)))
        return pen.glyph(), round(self.glyphs[name].width * self.scale)


def collect_glyphs(source_names, characters):
    """Returns {code: (glyph, advance)}, with the box for missing characters under None."""
    glyphs = {}
    missing = set(map(ord, characters))
    for source in map(Source, source_names):
        glyphs.setdefault(None, source.copy(".notdef"))
        found = missing & source.names.keys()
        glyphs.update({code: source.copy(source.names[code]) for code in sorted(found)})
        missing -= found
        if not missing:
            return glyphs
    listing = ", ".join(f"U+{code:04X} {chr(code)}" for code in sorted(missing))
    sys.exit(f"error: no font has a glyph for {listing}")


def assemble(style, glyphs):
    names = {code: ".notdef" if code is None else f"u{code:04X}" for code in glyphs}
    builder = FontBuilder(UNITS_PER_EM)
    builder.updateHead(created=0, modified=0)
    builder.font.recalcTimestamp = False
    builder.setupGlyphOrder(list(names.values()))
    builder.setupCharacterMap({code: name for code, name in names.items() if code is not None})
    builder.setupGlyf({names[code]: glyph for code, (glyph, _) in glyphs.items()})
    builder.setupHorizontalMetrics(
        {names[code]: (width, getattr(glyph, "xMin", 0)) for code, (glyph, width) in glyphs.items()}
    )
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({"familyName": "Vorn Setup", "styleName": style.title()})
    builder.setupPost(keepGlyphNames=False)
    file = io.BytesIO()
    builder.save(file)
    return file.getvalue()


def build_font(style, output, character_list=None):
    characters = Path(character_list).read_text(encoding="utf-8") if character_list else LATIN_1
    font = assemble(style, collect_glyphs(SOURCES[style], characters))
    if output.endswith(".inc"):
        rows = (font[start : start + 24] for start in range(0, len(font), 24))
        font = "".join(",".join(map(str, row)) + ",\n" for row in rows).encode()
    Path(output).write_bytes(font)


def main():
    match sys.argv[1:]:
        case ["characters", output, *sources]:
            list_characters(Path(output), map(Path, sources))
        case ["font", *arguments]:
            build_font(*arguments)
        case _:
            sys.exit(__doc__)


if __name__ == "__main__":
    main()
