"""A formset as the source describes it, with names resolved."""

import enum
from dataclasses import dataclass, field
from uuid import UUID

from .lines import Line

TEMPLATE_ITEM = 0xFFFF  # The item that stands for every entry of a list.


class Storage(enum.Enum):
    EFI = "efi"
    BUFFER = "buffer"
    NAME_VALUE = "name-value"


@dataclass
class Special:
    """Marks the controls that are conditional on a variable as engine actions or lists."""

    flags: int
    kind: int
    text: str


@dataclass(eq=False)
class Variable:
    line: Line
    symbol: str
    name: str
    guid: UUID
    size: int
    storage: Storage
    attributes: int
    varstore_id: int
    number: int | None  # The engine variable number, where the source fixes it.
    read_only: bool
    created: bool  # By the board, with its standard value, when it is missing.
    special: Special | None
    fields: dict[str, "Field"] = field(default_factory=dict)


@dataclass(eq=False)
class Field:
    variable: Variable
    name: str
    offset: int
    width: int  # Of one element.
    count: int
    is_text: bool
    initial: bytes

    @property
    def size(self):
        return self.width * self.count


@dataclass
class Option:
    text: int
    value: int


@dataclass
class Check:
    """A rule of a question: `inconsistent` or `no-submit`."""

    line: Line
    message: int
    expression: str


@dataclass(eq=False)
class Statement:
    line: Line
    kind: str
    prompt: int
    help: int = 0
    second_text: int = 0  # A text's value, or an action's configuration string.
    name: str | None = None
    question_id: int = 0
    question_flags: int = 0
    field: Field | None = None
    storage_name: int = 0  # The string that names a name/value question.
    width: int = 0
    count: int = 1
    display: int = 0
    minimum: int = 0
    maximum: int = 0
    step: int = 0
    target: "Form | None" = None
    refresh_seconds: int = 0
    options: list[Option] = None
    checks: list[Check] = ()
    # Standard, then manufacturing: each as the DEFAULT opcode holds it and as the storage does.
    defaults: list[tuple[bytes, bytes]] = ()


@dataclass
class Condition:
    """`suppress`, `gray` or `disable` with an expression, or the mark of a special control."""

    line: Line
    kind: str
    body: list
    expression: str = ""
    special_field: Field | None = None
    item: int = 0


@dataclass(eq=False)
class Form:
    line: Line
    name: str
    form_id: int
    title: int
    body: list = field(default_factory=list)


@dataclass
class Formset:
    guid: UUID
    class_guid: UUID
    title: int
    help: int
    formset_class: int
    subclass: int
    variables: dict[str, Variable] = field(default_factory=dict)
    forms: dict[str, Form] = field(default_factory=dict)
    questions: list[Statement] = field(default_factory=list)

    def question_named(self, name):
        """The question with this name, or the first one that is bound to this field."""
        for question in self.questions:
            bound = question.field and f"{question.field.variable.symbol}.{question.field.name}"
            if name in (question.name, bound):
                return question
        return None

    def value(self, variable, manufacturing=False):
        """A variable's bytes with every initial value and every question's default in place."""
        value = bytearray(variable.size)
        for each in variable.fields.values():
            value[each.offset : each.offset + len(each.initial)] = each.initial
        for question in self.questions:
            if question.defaults and question.field and question.field.variable is variable:
                stored = question.defaults[manufacturing][1]
                value[question.field.offset : question.field.offset + len(stored)] = stored
        return bytes(value)
