"""Splits forms source into a tree of lines by indentation, and lines into arguments."""

import re
from dataclasses import dataclass, field
from pathlib import Path

from strings import SourceError

WORD = re.compile(r'(?:"(?:\\.|[^"\\])*"|[^\s"#])+|#.*|"')


@dataclass
class Line:
    place: str
    words: list[str]
    children: list["Line"] = field(default_factory=list)

    @property
    def keyword(self):
        return self.words[0]

    def error(self, reason):
        return SourceError(f"{self.place}: {reason}")

    def number(self, word, low=0, high=0xFFFF):
        try:
            value = int(word, 0)
        except ValueError:
            raise self.error(f"'{word}' is not a number") from None
        if not low <= value <= high:
            raise self.error(f"{word} is not between {low} and {high}")
        return value

    def choice(self, word, table):
        if word not in table:
            raise self.error(f"'{word}' is none of: {', '.join(table)}")
        return table[word]

    def arguments(self, required, options=(), flags=()):
        """The words after the keyword by name: `required` by position, then key=value and flags."""
        words = self.words[1:]
        if len(words) < len(required):
            raise self.error(f"'{self.keyword}' needs: {', '.join(required)}")
        found = dict(zip(required, words))
        for word in words[len(required) :]:
            key, has_value, value = word.partition("=")
            if key not in (options if has_value else flags):
                raise self.error(f"'{self.keyword}' does not take '{word}'")
            found[key] = value if has_value else True
        return found


def read_lines(path: Path, including=()) -> list[Line]:
    """The top-level lines of a file, with each `include` replaced by that file's."""
    top = []
    levels = [(0, top)]
    previous = None
    for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        words = [word for word in WORD.findall(text) if not word.startswith("#")]
        if not words:
            continue
        line = Line(f"{path}:{number}", words)
        if '"' in words:
            raise line.error("the text has no closing quote")
        if words[0] == "..." and previous:
            previous.words += words[1:]
            continue
        indent = len(text) - len(text.lstrip())
        if indent > levels[-1][0] and previous:
            levels.append((indent, previous.children))
        while indent < levels[-1][0]:
            levels.pop()
        if indent != levels[-1][0]:
            raise line.error("the indentation matches no line above")
        levels[-1][1].append(line)
        previous = line
    return [each for line in top for each in _expand(line, path, including)]


def _expand(line, path, including):
    if line.keyword != "include":
        return [line]
    included = path.parent / line.arguments(["file"])["file"]
    if not included.is_file():
        raise line.error(f"there is no file {included}")
    if included == path or included in including:
        raise line.error(f"{included} includes itself")
    return read_lines(included, (*including, path))
