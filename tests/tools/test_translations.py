"""The build stops at a translation that is incomplete, misprints its values or cannot be drawn."""

import subprocess
import sys
from pathlib import Path

import pytest

TOOLS = Path(__file__).parents[2] / "tools"
TRANSLATIONS = ["fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"]
ENGLISH = 'STR_NAME 1 "English"\nSTR_FILE - "File %d: %s"\n'
GERMAN = 'STR_NAME "Deutsch"\nSTR_FILE "Datei %d: %s"\n'


def run(folder, tool, *arguments):
    command = [sys.executable, TOOLS / tool, *arguments]
    return subprocess.run(command, cwd=folder, capture_output=True, text=True)


def compile_strings(folder, german):
    (folder / "en-US.txt").write_text(ENGLISH)
    for language in TRANSLATIONS:
        text = german if language == "de-DE" else "STR_NAME =\nSTR_FILE =\n"
        if text is not None:
            (folder / f"{language}.txt").write_text(text)
    return run(folder, "strings.py", ".", "--package", "a.hii", "--header", "a.h")


def test_every_language_reaches_the_package(tmp_path):
    assert compile_strings(tmp_path, GERMAN).returncode == 0
    package = (tmp_path / "a.hii").read_bytes()
    assert package.count("Datei %d: %s".encode("utf-16-le")) == 1
    assert package.count("File %d: %s".encode("utf-16-le")) == len(TRANSLATIONS)


@pytest.mark.parametrize(
    "german, reason",
    [
        (None, "de-DE.txt: the file of this language is missing"),
        ('STR_NAME "Deutsch"\n', "de-DE.txt: no translation of STR_FILE"),
        (GERMAN + 'STR_GONE "Weg"\n', "de-DE.txt:3: en-US has no STR_GONE"),
        (GERMAN.replace("%d: %s", "%d"), "de-DE.txt:2: the conversions of STR_FILE differ"),
        (GERMAN.replace("%d: %s", "%s: %d"), "de-DE.txt:2: the conversions of STR_FILE differ"),
    ],
)
def test_a_faulty_translation_is_refused(tmp_path, german, reason):
    result = compile_strings(tmp_path, german)
    assert result.returncode != 0 and reason in result.stderr
    assert not (tmp_path / "a.hii").exists()


@pytest.mark.parametrize("written", ["\ua98f", r"\uA98F"])
def test_a_character_without_a_glyph_is_refused(tmp_path, written):
    (tmp_path / "ja-JP.txt").write_text(f'STR_NAME "日本語 {written}"\n', encoding="utf-8")
    assert run(tmp_path, "build_fonts.py", "characters", "used.txt", "ja-JP.txt").returncode == 0
    result = run(tmp_path, "build_fonts.py", "font", "regular", "a.ttf", "used.txt")
    assert result.returncode != 0 and "no font has a glyph for U+A98F" in result.stderr
