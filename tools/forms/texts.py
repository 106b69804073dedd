"""The strings of a formset: named ones from a folder of string files, and quoted literals, which
read the same in every language."""

import strings


class Texts:
    def __init__(self, folder=None):
        english = strings.StringTable({}, {"en-US": {strings.LANGUAGE_NAME_ID: "English"}})
        self.table = strings.load(folder) if folder else english
        self.literals = {}

    def find(self, name):
        """A named string's id; 0 when there is none."""
        return self.table.ids.get(name, 0)

    def id(self, line, word):
        if word.startswith('"'):
            return self.add(self.literal(line, word))
        if word != "none" and not self.find(word):
            raise line.error(f"there is no string {word}")
        return self.find(word)

    @staticmethod
    def literal(line, word):
        if not (word.startswith('"') and word.endswith('"')):
            raise line.error(f"{word} is not a quoted text")
        return strings.unescape(word[1:-1], line.place)

    def add(self, text):
        if text not in self.literals:
            self.literals[text] = max(self.table.texts["en-US"]) + 1
            for texts in self.table.texts.values():
                texts[self.literals[text]] = text
        return self.literals[text]
