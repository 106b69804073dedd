"""Checks the lines of a forms source and builds the formset from them."""

import re
from decimal import Decimal
from uuid import UUID

from strings import SourceError

from .lines import read_lines
from .model import (TEMPLATE_ITEM, Check, Condition, Field, Form, Formset, Option, Special,
                    Statement, Storage, Variable)

KNOWN_GUIDS = {
    "EFI_GLOBAL": UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C"),
    "PLATFORM_SETUP": UUID("93039971-8545-4B04-B45E-32EB8326040E"),
    "DRIVER_HEALTH": UUID("F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"),
}
WIDTHS = {"u8": 1, "u16": 2, "u32": 4, "u64": 8, "char": 2}
DISPLAYS = {"signed": 0x00, "decimal": 0x10, "hex": 0x20}
QUESTION_FLAGS = {"read-only": 0x01, "callback": 0x04, "reset": 0x10}
SPECIAL_KINDS = {
    "boot-option": 1,
    "exit-action": 2,
    "driver-callback": 3,
    "language": 5,
    "legacy-group": 7,
    "drive-security": 8,
    "driver-page": 14,
    "driver-health": 16,
    "health-repair": 17,
    "driver-option": 18,
}
SPECIAL_HAS_KIND, SPECIAL_BOOTS_FILE, SPECIAL_BOOTS_PATHS = 0x01, 0x02, 0x04
MAX_NAME_LENGTH = 39
FIRST_AUTOMATIC_QUESTION_ID = 0x4000
OPTION_LINES = ("option", "range")
DEFAULT_OPTIONS = ["default", "manufacturing"]


def read_formset(path, strings) -> Formset:
    lines = read_lines(path)
    if not any(line.keyword == "formset" for line in lines):
        raise SourceError(f"{path}:1: there is no 'formset' line")
    return _Reader(strings).read(lines)


class _Reader:
    def __init__(self, strings):
        self.strings = strings
        self.guids = dict(KNOWN_GUIDS)
        self.option_sets = {}
        self.formset = None
        self.tested_fields = {}  # By name: the fields that conditions read, and where.

    def read(self, lines):
        declarations = {
            "guid": self.declare_guid,
            "formset": self.declare_formset,
            "variable": self.declare_variable,
            "options": self.declare_options,
            "form": self.declare_form,
        }
        for line in lines:
            if self.formset is None and line.keyword not in ("guid", "formset"):
                raise line.error("the 'formset' line must come first")
            line.choice(line.keyword, declarations)(line)
        for form in self.formset.forms.values():
            form.body = self.body(form.line.children, outermost=True)
        self.add_hidden_questions()
        self.number_questions()
        return self.formset

    # Declarations.

    def guid(self, line, word):
        try:
            return self.guids.get(word) or UUID(word)
        except ValueError:
            raise line.error(f"'{word}' is no GUID") from None

    def declare_guid(self, line):
        found = line.arguments(["name", "GUID"])
        self.guids[found["name"]] = self.guid(line, found["GUID"])

    def declare_formset(self, line):
        if self.formset:
            raise line.error("a source holds one formset")
        found = line.arguments(["GUID", "title"], ["help", "class", "subclass", "class-guid"])
        self.formset = Formset(
            guid=self.guid(line, found["GUID"]),
            class_guid=self.guid(line, found.get("class-guid", "PLATFORM_SETUP")),
            title=self.strings.id(line, found["title"]),
            help=self.help(line, found, found["title"]),
            formset_class=line.number(found.get("class", "0")),
            subclass=line.number(found.get("subclass", "0")),
        )

    def declare_variable(self, line):
        found = line.arguments(
            ["name", "GUID", "size"],
            ["stored-as", "number", "storage", "attributes", "id", "special", "boot-paths"],
            ["read-only", "create", "boot-file"],
        )
        variables = self.formset.variables
        name = found.get("stored-as", found["name"])
        if len(name) > MAX_NAME_LENGTH or not name.isascii():
            raise line.error(f"a name has at most {MAX_NAME_LENGTH} ASCII characters")
        variable = Variable(
            line=line,
            symbol=found["name"],
            name=name,
            guid=self.guid(line, found["GUID"]),
            size=line.number(found["size"]),
            storage=line.choice(found.get("storage", "efi"), {s.value: s for s in Storage}),
            attributes=line.number(found.get("attributes", "7")),
            varstore_id=line.number(found.get("id", str(len(variables) + 1)), low=1),
            number=line.number(found["number"]) if "number" in found else None,
            read_only="read-only" in found,
            created="create" in found,
            special=self.special(line, found, name),
        )
        for other in variables.values():
            for what in ("symbol", "varstore_id", "number"):
                if getattr(other, what) == getattr(variable, what) is not None:
                    raise line.error(f"{other.symbol} has the same {what.replace('_', ' ')}")
        for child in line.children:
            self.declare_field(child, variable)
        variables[variable.symbol] = variable

    @staticmethod
    def special(line, found, name):
        if "special" in found:
            return Special(SPECIAL_HAS_KIND, line.choice(found["special"], SPECIAL_KINDS), name)
        if "boot-file" in found:
            return Special(SPECIAL_BOOTS_FILE, 0, name)
        if "boot-paths" not in found:
            return None
        if len(found["boot-paths"]) > MAX_NAME_LENGTH:
            raise line.error(f"the paths have at most {MAX_NAME_LENGTH} characters in all")
        return Special(SPECIAL_BOOTS_PATHS, 0, found["boot-paths"])

    @staticmethod
    def field_type(line, word):
        """`u8`, `u16[4]` or `char[20]` as the element's width, the count and whether it is text."""
        match = re.fullmatch(r"(\w+)(?:\[(\w+)\])?", word)
        if not match or match[1] not in WIDTHS:
            raise line.error(f"'{word}' is no type")
        return WIDTHS[match[1]], line.number(match[2] or "1", 1, 255), match[1] == "char"

    def declare_field(self, line, variable):
        if len(line.words) < 3 or line.words[3:4] not in ([], ["="]):
            raise line.error("a field is: offset type name [= values]")
        offset, name, values = line.number(line.words[0]), line.words[2], line.words[4:]
        width, count, is_text = self.field_type(line, line.words[1])
        if len(values) > count:
            raise line.error(f"{name} holds only {count}")
        initial = b"".join(self.integer(line, word, width) for word in values)
        field = Field(variable, name, offset, width, count, is_text, initial)
        if offset + field.size > variable.size:
            raise line.error(f"{name} ends beyond the variable's {variable.size} bytes")
        for other in variable.fields.values():
            if other.name == name:
                raise line.error(f"there is a field {name} already")
            if offset < other.offset + other.size and other.offset < offset + field.size:
                raise line.error(f"{name} overlaps {other.name}")
        variable.fields[name] = field

    def declare_options(self, line):
        self.option_sets[line.arguments(["name"])["name"]] = line.children

    def declare_form(self, line):
        found = line.arguments(["name", "id", "title"])
        form_id = line.number(found["id"], low=1)
        for other in self.formset.forms.values():
            if found["name"] == other.name or form_id == other.form_id:
                raise line.error(f"the form at {other.line.place} has the same name or id")
        title = self.strings.id(line, found["title"])
        self.formset.forms[found["name"]] = Form(line, found["name"], form_id, title)

    # Conditions.

    def body(self, lines, outermost=False):
        items = []
        for line in lines:
            if line.keyword in ("suppress", "gray", "disable"):
                expression = self.expression(line, line.words[1:])
                items.append(Condition(line, line.keyword, self.body(line.children), expression))
            elif line.keyword in ("each", "item"):
                if not outermost:
                    raise line.error("the engine sees the mark of a special control only outermost")
                items.append(self.special_mark(line))
            else:
                items.append(self.statement(line))
        return items

    def expression(self, line, words):
        if words[:1] != ["if"] or len(words) < 2:
            raise line.error("'if' and an expression are missing")
        text = " ".join(words[1:])
        for name in re.findall(r"[A-Za-z_]\w*\.\w+", text):
            self.tested_fields.setdefault(name, line)
        return text

    def special_mark(self, line):
        found = line.arguments(["field"] if line.keyword == "each" else ["field", "value"])
        field = self.field(line, found["field"])
        if not field.variable.special:
            raise line.error(f"{field.variable.symbol} is no special variable")
        self.tested_fields.setdefault(found["field"], line)
        item = line.number(found["value"]) if "value" in found else TEMPLATE_ITEM
        return Condition(line, "suppress", self.body(line.children), special_field=field, item=item)

    def field(self, line, name):
        symbol, _, field = name.partition(".")
        variable = self.formset.variables.get(symbol)
        if not variable or field not in variable.fields:
            raise line.error(f"there is no field {name}")
        return variable.fields[field]

    def add_hidden_questions(self):
        """Conditions can only read questions: a field without one gets one on the last form."""
        hidden = []
        for name, line in self.tested_fields.items():
            if self.formset.question_named(name):
                continue
            question = Statement(line, "numeric", prompt=0, display=DISPLAYS["decimal"])
            self.bind(question, name)
            self.require_number(question)
            question.maximum = 256**question.width - 1
            self.formset.questions.append(question)
            hidden.append(question)
        if hidden:
            last = list(self.formset.forms.values())[-1]
            last.body.append(Condition(last.line, "suppress", hidden, "true"))

    def number_questions(self):
        taken = {}
        for index, question in enumerate(self.formset.questions):
            question.question_id = question.question_id or FIRST_AUTOMATIC_QUESTION_ID + index
            for key in filter(None, (question.question_id, question.name)):
                if taken.setdefault(key, question) is not question:
                    raise question.line.error(f"{key} is taken at {taken[key].line.place}")

    # Statements.

    def statement(self, line):
        readers = {
            "subtitle": self.subtitle,
            "text": self.text,
            "separator": self.separator,
            "link": self.link,
            "action": self.action,
            "reset-button": self.text,
            "date": self.clock,
            "time": self.clock,
            "checkbox": self.checkbox,
            "one-of": self.one_of,
            "numeric": self.numeric,
            "string": self.string,
            "password": self.string,
            "ordered-list": self.ordered_list,
        }
        statement = line.choice(line.keyword, readers)(line)
        for child in line.children:
            is_check = child.keyword in ("inconsistent", "no-submit") and statement.checks
            if not is_check and not (child.keyword in OPTION_LINES and statement.options):
                raise child.error(f"'{child.keyword}' cannot stand under '{line.keyword}'")
        return statement

    def help(self, line, found, prompt):
        """The help given, else the string that is named like the prompt with _HELP, else none."""
        if "help" in found:
            return self.strings.id(line, found["help"])
        return self.strings.find(f"{prompt}_HELP")

    def subtitle(self, line):
        return Statement(line, "subtitle", self.strings.id(line, line.arguments(["text"])["text"]))

    def separator(self, line):
        line.arguments([])
        return Statement(line, "text", self.strings.id(line, '":--:"'))

    def text(self, line):
        options = ["help", "value"] if line.keyword == "text" else ["help"]
        found = line.arguments(["prompt"], options)
        return Statement(
            line,
            line.keyword,
            self.strings.id(line, found["prompt"]),
            self.help(line, found, found["prompt"]),
            self.strings.id(line, found.get("value", "none")),
        )

    def question(self, line, required, options=(), flags=()):
        found = line.arguments(
            required, ["help", "id", "name", "refresh", *options], [*QUESTION_FLAGS, *flags]
        )
        question = Statement(
            line,
            line.keyword,
            self.strings.id(line, found["prompt"]),
            self.help(line, found, found["prompt"]),
            name=found.get("name"),
            question_id=line.number(found.get("id", "0")),
            question_flags=sum(bit for flag, bit in QUESTION_FLAGS.items() if flag in found),
            refresh_seconds=line.number(found.get("refresh", "0"), high=255),
            checks=[self.check(each) for each in line.children if each.keyword not in OPTION_LINES],
        )
        if "field" in found:
            self.bind(question, found["field"])
        self.formset.questions.append(question)
        return question, found

    def bind(self, question, word):
        """To a field, or to no storage when the word is only a type."""
        if "." not in word:
            question.width, question.count, _ = self.field_type(question.line, word)
            return
        field = question.field = self.field(question.line, word)
        question.width, question.count = field.width, field.count
        if field.variable.storage is Storage.NAME_VALUE:
            question.storage_name = self.strings.id(question.line, f'"{field.name}"')

    def check(self, line):
        if line.keyword not in ("inconsistent", "no-submit") or len(line.words) < 2:
            raise line.error("a rule is: inconsistent|no-submit message if expression")
        message = self.strings.id(line, line.words[1])
        return Check(line, message, self.expression(line, line.words[2:]))

    @staticmethod
    def require_number(question):
        if question.count != 1:
            raise question.line.error("the field is not a single number")

    @staticmethod
    def bounds(width, signed):
        low = -(256**width) // 2 if signed else 0
        return low, low + 256**width - 1

    def integer(self, line, word, width, signed=False):
        value = line.number(word, *self.bounds(width, signed))
        return value.to_bytes(width, "little", signed=signed)

    @staticmethod
    def default_words(question, found):
        if "default" not in found:
            if "manufacturing" in found:
                raise question.line.error("a manufacturing default needs a standard one")
            return []
        return [found["default"], found.get("manufacturing", found["default"])]

    def number_defaults(self, question, found, allowed, signed=False):
        question.defaults = []
        for word in self.default_words(question, found):
            stored = self.integer(question.line, word, question.width, signed)
            if int(word, 0) not in allowed:
                raise question.line.error(f"the question cannot have the value {word}")
            question.defaults.append((stored, stored))

    def options(self, question, found):
        line = question.line
        lines = [child for child in line.children if child.keyword in OPTION_LINES]
        if "options" in found:
            lines = line.choice(found["options"], self.option_sets) + lines
        if not lines:
            raise line.error("there are no options")
        question.options = []
        for each in lines:
            read = each.choice(each.keyword, {"option": self.option, "range": self.option_range})
            for option in read(each, 256**question.width - 1):
                if any(option.value == other.value for other in question.options):
                    raise each.error(f"another option has the value {option.value}")
                question.options.append(option)
        return [option.value for option in question.options]

    def option(self, line, highest):
        found = line.arguments(["value", "text"])
        yield Option(self.strings.id(line, found["text"]), line.number(found["value"], 0, highest))

    def option_range(self, line, highest):
        found = line.arguments(["first", "last", "format"], ["from", "step"])
        first = line.number(found["first"], 0, highest)
        pattern = self.strings.literal(line, found["format"])
        for value in range(first, line.number(found["last"], first, highest) + 1):
            try:
                start, step = Decimal(found.get("from", first)), Decimal(found.get("step", 1))
                text = pattern.format(start + (value - first) * step)
            except (ArithmeticError, LookupError, ValueError):
                raise line.error("the format or its numbers are not valid") from None
            yield Option(self.strings.add(text), value)

    def link(self, line):
        question, found = self.question(line, ["form", "prompt"])
        if found["form"] != "here":
            question.target = self.formset.forms.get(found["form"])
            if not question.target:
                raise line.error(f"there is no form {found['form']}")
        return question

    def action(self, line):
        question, found = self.question(line, ["prompt"], ["config"])
        question.second_text = self.strings.id(line, found.get("config", "none"))
        return question

    def clock(self, line):
        return self.question(line, ["prompt"])[0]

    def checkbox(self, line):
        question, found = self.question(line, ["field", "prompt"], DEFAULT_OPTIONS)
        if question.width * question.count != 1:
            raise line.error("a checkbox needs a field of one byte")
        self.number_defaults(question, found, range(2))
        return question

    def one_of(self, line):
        question, found = self.question(line, ["field", "prompt"], ["options", *DEFAULT_OPTIONS])
        self.require_number(question)
        question.display = DISPLAYS["decimal"]
        values = self.options(question, found)
        question.minimum, question.maximum = min(values), max(values)
        self.number_defaults(question, found, values)
        return question

    def numeric(self, line):
        question, found = self.question(
            line, ["field", "prompt", "minimum", "maximum"], ["step", "display", *DEFAULT_OPTIONS]
        )
        self.require_number(question)
        question.display = line.choice(found.get("display", "decimal"), DISPLAYS)
        signed = question.display == DISPLAYS["signed"]
        limits = (found["minimum"], found["maximum"], found.get("step", "1"))
        question.minimum, question.maximum, question.step = (
            line.number(word, *self.bounds(question.width, signed)) for word in limits
        )
        if question.minimum > question.maximum:
            raise line.error("the minimum is above the maximum")
        self.number_defaults(question, found, range(question.minimum, question.maximum + 1), signed)
        return question

    def string(self, line):
        defaults = DEFAULT_OPTIONS if line.keyword == "string" else []
        question, found = self.question(line, ["field", "prompt"], ["shortest", *defaults])
        if question.width != WIDTHS["char"] or (question.field and not question.field.is_text):
            raise line.error("the field is not of type char")
        question.maximum = question.count
        question.minimum = line.number(found.get("shortest", "0"), high=question.count)
        question.defaults = []
        size = question.width * question.count
        for word in self.default_words(question, found):
            stored = self.strings.literal(line, word).encode("utf-16-le")
            if len(stored) > size:
                raise line.error(f"{word} is longer than the field")
            string_id = self.strings.id(line, word).to_bytes(2, "little")
            question.defaults.append((string_id, stored.ljust(size, b"\0")))
        return question

    def ordered_list(self, line):
        question, found = self.question(line, ["field", "prompt"], ["options", *DEFAULT_OPTIONS])
        values = self.options(question, found)
        question.defaults = []
        for order in (word.split(",") for word in self.default_words(question, found)):
            stored = b"".join(self.integer(line, word, question.width) for word in order)
            if len(order) != question.count or not {int(word, 0) for word in order} <= set(values):
                raise line.error(f"a default is {question.count} of the options' values")
            question.defaults.append((stored, stored))
        return question
