"""Compiles a folder of string files, one per language, into HII string packages and a C++ header.

en-US.txt defines the strings:        STR_NAME  557  "text"      ("-" for any free id)
Every other file translates them all: STR_NAME  "text"           (or "=" to keep the English)
"""

import argparse
import re
import struct
import sys
import uuid
from dataclasses import dataclass
from pathlib import Path

LANGUAGES = ["en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
DRIVER_PACKAGE_GUID = "5D0C8A31-7E4B-4F62-9A17-3C6B2E90D4F8"
LANGUAGE_NAME_ID = 1

PACKAGE_STRINGS, PACKAGE_END = 0x04, 0xDF
BLOCK_END, BLOCK_UCS2, BLOCK_SKIP2 = 0x00, 0x14, 0x21

LINE = re.compile(r'(\w+)\s+(?:(\d+|0x[0-9A-Fa-f]+|-)\s+)?(?:"((?:[^"\\]|\\.)*)"|=)\s*(?:#.*)?')
ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]{2}|u[0-9A-Fa-f]{4}|.)")
CONVERSION = re.compile(r"%[-0-9.*]*[lL]*[diuxXpsacgr%]")


class SourceError(Exception):
    """A fault in a source file; its text names the place."""


@dataclass
class StringTable:
    ids: dict[str, int]  # by name
    texts: dict[str, dict[int, str]]  # by language, then by id


def unescape(text, place):
    def replace(match):
        code = match[1]
        if len(code) > 1:
            return chr(int(code[1:], 16))
        if code not in 'nrt"\\':
            raise SourceError(f"{place}: unknown escape \\{code}")
        return {"n": "\n", "r": "\r", "t": "\t"}.get(code, code)

    text = ESCAPE.sub(replace, text)
    if any(not 0 < ord(character) <= 0xFFFF for character in text):
        raise SourceError(f"{place}: a character lies outside UCS-2")
    return text


def read_lines(path):
    """Yields (place, name, id field, text) for each string of a file; the text of "=" is None."""
    if not path.exists():
        raise SourceError(f"{path}: the file of this language is missing")
    names = set()
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        line, place = line.strip(), f"{path}:{number}"
        if not line or line.startswith("#"):
            continue
        match = LINE.fullmatch(line)
        if not match:
            raise SourceError(f"{place}: expected a name and a quoted text")
        name, field, text = match.groups()
        if name in names:
            raise SourceError(f"{place}: {name} is defined twice")
        names.add(name)
        yield place, name, field, None if text is None else unescape(text, place)


def read_english(path):
    lines = list(read_lines(path))
    fixed = [int(field, 0) for _, _, field, _ in lines if field not in (None, "-")]
    next_free = max(fixed, default=LANGUAGE_NAME_ID) + 1
    ids, texts = {}, {}
    for place, name, field, text in lines:
        if field is None or text is None:
            raise SourceError(f"{place}: {name} needs an id or '-', and a text")
        if field == "-":
            ids[name], next_free = next_free, next_free + 1
        else:
            ids[name] = int(field, 0)
        if ids[name] in texts or not 0 < ids[name] < 0xFFFF:
            raise SourceError(f"{place}: the id {ids[name]} is taken or out of range")
        texts[ids[name]] = text
    return ids, texts


def read_translation(path, ids, english):
    texts = {}
    for place, name, _, text in read_lines(path):
        if name not in ids:
            raise SourceError(f"{place}: en-US has no {name}")
        original = english[ids[name]]
        text = original if text is None else text
        if CONVERSION.findall(text) != CONVERSION.findall(original):
            raise SourceError(f"{place}: the conversions of {name} differ from the English")
        texts[ids[name]] = text
    missing = [name for name, number in ids.items() if number not in texts]
    if missing:
        raise SourceError(f"{path}: no translation of {', '.join(missing)}")
    return texts


def load(folder):
    folder = Path(folder)
    ids, english = read_english(folder / "en-US.txt")
    texts = {"en-US": english}
    for language in LANGUAGES[1:]:
        texts[language] = read_translation(folder / f"{language}.txt", ids, english)
    return StringTable(ids, texts)


def package(kind, body):
    return struct.pack("<I", (len(body) + 4) | kind << 24) + body


def string_package(language, texts):
    """One language's package, from its texts by id."""
    blocks, expected = bytearray(), 1
    for number in sorted(texts):
        if number > expected:
            blocks += struct.pack("<BH", BLOCK_SKIP2, number - expected)
        blocks += bytes([BLOCK_UCS2]) + (texts[number] + "\0").encode("utf-16-le")
        expected = number + 1
    code = language.encode("ascii") + b"\0"
    header_size = 46 + len(code)
    header = struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + code
    return package(PACKAGE_STRINGS, header + blocks + bytes([BLOCK_END]))


def string_packages(table):
    return [string_package(language, texts) for language, texts in table.texts.items()]


def package_list(guid, packages):
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return uuid.UUID(guid).bytes_le + struct.pack("<I", len(body) + 20) + body


def header(table):
    lines = ["// Written by tools/strings.py.", "#pragma once", '#include "platform/uefi/base.h"']
    lines += [f"inline constexpr EFI_STRING_ID {name} = {n};" for name, n in table.ids.items()]
    return "\n".join(lines) + "\n"


def write_if_changed(path, data):
    """Leaves an unchanged file's time alone, so that what includes it is not rebuilt."""
    path = Path(path)
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--package", required=True)
    parser.add_argument("--header", required=True)
    arguments = parser.parse_args()
    try:
        table = load(arguments.folder)
    except SourceError as error:
        sys.exit(f"error: {error}")
    Path(arguments.package).write_bytes(package_list(DRIVER_PACKAGE_GUID, string_packages(table)))
    write_if_changed(arguments.header, header(table).encode())


if __name__ == "__main__":
    main()
