"""Turns a formset into its HII form package, and notes where each control's opcodes went."""

import ast
import enum
import struct
from contextlib import contextmanager
from dataclasses import dataclass
from uuid import UUID

from .model import Check, Condition, Form, Statement, Storage

PACKAGE_FORMS = 0x02
PACKAGE_HEADER_SIZE = 4
SCOPE_BIT = 0x80
LONGEST_OPCODE = 0x7F
NO_STORAGE_OFFSET = 0xFFFF
STORED_IN_CLOCK = 0x10
# The engine takes its manufacturing defaults from store 0x20, not from the standard's store 1.
DEFAULT_STORES = (0x00, 0x20)
EXTENSION_GUID = UUID("0F0B1735-87A0-4193-B266-538C38AF48CE")
EXTENSION_CLASS, EXTENSION_SUBCLASS = 3, 4
NUMBER_TYPES = {1: 0, 2: 1, 4: 2, 8: 3}  # By width.
OTHER_TYPES = {"checkbox": 0x04, "string": 0x07, "ordered-list": 0x0B}
# An action under EQ_ID_VAL with this value is run on a timer.
TIMED_ACTION_VALUE = 11


class Op(enum.IntEnum):
    FORM = 0x01
    SUBTITLE = 0x02
    TEXT = 0x03
    ONE_OF = 0x05
    CHECKBOX = 0x06
    NUMERIC = 0x07
    PASSWORD = 0x08
    ONE_OF_OPTION = 0x09
    SUPPRESS_IF = 0x0A
    ACTION = 0x0C
    RESET_BUTTON = 0x0D
    FORM_SET = 0x0E
    REF = 0x0F
    NO_SUBMIT_IF = 0x10
    INCONSISTENT_IF = 0x11
    EQ_ID_VAL = 0x12
    AND = 0x15
    OR = 0x16
    NOT = 0x17
    GRAY_OUT_IF = 0x19
    DATE = 0x1A
    TIME = 0x1B
    STRING = 0x1C
    REFRESH = 0x1D
    DISABLE_IF = 0x1E
    ORDERED_LIST = 0x23
    VARSTORE = 0x24
    VARSTORE_NAME_VALUE = 0x25
    VARSTORE_EFI = 0x26
    END = 0x29
    EQUAL = 0x2F
    NOT_EQUAL = 0x30
    GREATER_THAN = 0x31
    GREATER_EQUAL = 0x32
    LESS_THAN = 0x33
    LESS_EQUAL = 0x34
    QUESTION_REF1 = 0x40
    UINT64 = 0x45
    TRUE = 0x46
    FALSE = 0x47
    DEFAULT = 0x5B
    DEFAULTSTORE = 0x5C
    GUID = 0x5F


CONDITIONS = {"suppress": Op.SUPPRESS_IF, "gray": Op.GRAY_OUT_IF, "disable": Op.DISABLE_IF}
CHECKS = {"inconsistent": Op.INCONSISTENT_IF, "no-submit": Op.NO_SUBMIT_IF}
COMPARISONS = {
    ast.Eq: Op.EQUAL,
    ast.NotEq: Op.NOT_EQUAL,
    ast.Gt: Op.GREATER_THAN,
    ast.GtE: Op.GREATER_EQUAL,
    ast.Lt: Op.LESS_THAN,
    ast.LtE: Op.LESS_EQUAL,
}
CONSTANTS = {"true": Op.TRUE, "false": Op.FALSE}


@dataclass
class Placed:
    """Offsets from the start of the package; 0 for none."""

    item: Statement | Check
    opcode: int
    condition: int


@dataclass
class FormPackage:
    data: bytes
    controls: dict[Form, list[Placed]]


def build_form_package(formset) -> FormPackage:
    return _Writer(formset).write()


class _Writer:
    def __init__(self, formset):
        self.formset = formset
        self.data = bytearray(PACKAGE_HEADER_SIZE)
        self.placed = []

    def emit(self, op, payload=b"", scope=False):
        offset = len(self.data)
        self.data += bytes([op, len(payload) + 2 | (SCOPE_BIT if scope else 0)]) + payload
        return offset

    @contextmanager
    def scope(self, op, payload=b""):
        yield self.emit(op, payload, scope=True)
        self.emit(Op.END)

    def write(self):
        formset = self.formset
        controls = {}
        header = struct.pack("<HHB", formset.title, formset.help, 1)
        with self.scope(Op.FORM_SET, formset.guid.bytes_le + header + formset.class_guid.bytes_le):
            self.extension(EXTENSION_CLASS, formset.formset_class)
            self.extension(EXTENSION_SUBCLASS, formset.subclass)
            for store in DEFAULT_STORES:
                self.emit(Op.DEFAULTSTORE, struct.pack("<HH", 0, store))
            used = {question.field.variable for question in formset.questions if question.field}
            for variable in filter(used.__contains__, formset.variables.values()):
                self.varstore(variable)
            for form in formset.forms.values():
                self.placed = controls[form] = []
                with self.scope(Op.FORM, struct.pack("<HH", form.form_id, form.title)):
                    self.body(form.body, condition=0)
        struct.pack_into("<I", self.data, 0, len(self.data) | PACKAGE_FORMS << 24)
        return FormPackage(bytes(self.data), controls)

    def extension(self, code, value):
        self.emit(Op.GUID, EXTENSION_GUID.bytes_le + struct.pack("<BH", code, value))

    def varstore(self, variable):
        guid, store_id = variable.guid.bytes_le, struct.pack("<H", variable.varstore_id)
        size_and_name = struct.pack("<H", variable.size) + variable.name.encode() + b"\0"
        if variable.storage is Storage.BUFFER:
            self.emit(Op.VARSTORE, guid + store_id + size_and_name)
        elif variable.storage is Storage.NAME_VALUE:
            self.emit(Op.VARSTORE_NAME_VALUE, store_id + guid)
        else:
            attributes = struct.pack("<I", variable.attributes)
            self.emit(Op.VARSTORE_EFI, store_id + guid + attributes + size_and_name)

    def body(self, items, condition):
        for item in items:
            if not isinstance(item, Condition):
                self.statement(item, condition)
                continue
            with self.scope(CONDITIONS[item.kind]) as opener:
                if field := item.special_field:
                    question = self.formset.question_named(f"{field.variable.symbol}.{field.name}")
                    self.emit(Op.EQ_ID_VAL, struct.pack("<HH", question.question_id, item.item))
                else:
                    self.expression(item.line, item.expression)
                self.body(item.body, condition or opener)

    # Statements.

    def statement(self, item, condition):
        texts = struct.pack("<HH", item.prompt, item.help)
        self.placed.append(Placed(item, len(self.data), condition))
        if item.kind == "subtitle":
            self.emit(Op.SUBTITLE, texts + b"\0")
        elif item.kind == "text":
            self.emit(Op.TEXT, texts + struct.pack("<H", item.second_text))
        elif item.kind == "reset-button":
            with self.scope(Op.RESET_BUTTON, texts + struct.pack("<H", DEFAULT_STORES[0])):
                pass
        else:
            op, details = self.question_details(item)
            with self.scope(op, texts + self.question_header(item) + details):
                self.question_scope(item)

    @staticmethod
    def question_header(question):
        store_id, place = 0, NO_STORAGE_OFFSET
        if question.field:
            store_id = question.field.variable.varstore_id
            place = question.storage_name or question.field.offset
        return struct.pack("<HHHB", question.question_id, store_id, place, question.question_flags)

    @staticmethod
    def question_details(question):
        match question.kind:
            case "link":
                return Op.REF, struct.pack("<H", question.target.form_id if question.target else 0)
            case "action":
                return Op.ACTION, struct.pack("<H", question.second_text)
            case "date":
                return Op.DATE, bytes([STORED_IN_CLOCK])
            case "time":
                return Op.TIME, bytes([STORED_IN_CLOCK])
            case "checkbox":
                return Op.CHECKBOX, b"\0"
            case "string":
                return Op.STRING, bytes([question.minimum, question.maximum, 0])
            case "password":
                return Op.PASSWORD, struct.pack("<HH", question.minimum, question.maximum)
            case "ordered-list":
                return Op.ORDERED_LIST, bytes([question.count, 0])
        limits = b"".join(
            (value % 256**question.width).to_bytes(question.width, "little")
            for value in (question.minimum, question.maximum, question.step)
        )
        flags = bytes([NUMBER_TYPES[question.width] | question.display])
        return Op.ONE_OF if question.kind == "one-of" else Op.NUMERIC, flags + limits

    def question_scope(self, question):
        number_type = NUMBER_TYPES.get(question.width)
        # The options come first: the engine's list builders copy the one right behind the question.
        for option in question.options or ():
            value = option.value.to_bytes(question.width, "little")
            header = struct.pack("<HBB", option.text, number_type, number_type)
            self.emit(Op.ONE_OF_OPTION, header + value)
        for store, (value, _) in zip(DEFAULT_STORES, question.defaults):
            header = struct.pack("<HB", store, OTHER_TYPES.get(question.kind, number_type))
            if len(header + value) + 2 > LONGEST_OPCODE:
                raise question.line.error("the default is too long for an opcode")
            self.emit(Op.DEFAULT, header + value)
        if question.refresh_seconds:
            self.emit(Op.REFRESH, bytes([question.refresh_seconds]))
        for check in sorted(question.checks, key=lambda each: each.line.keyword):
            with self.scope(CHECKS[check.line.keyword], struct.pack("<H", check.message)) as opener:
                self.expression(check.line, check.expression)
            self.placed.append(Placed(check, 0, opener))

    # Expressions.

    def expression(self, line, text):
        try:
            tree = ast.parse(text, mode="eval").body
        except SyntaxError:
            raise line.error(f"'{text}' is no expression") from None
        start = len(self.data)
        self.truth(line, tree)
        if self.data[start + 1] != len(self.data) - start:  # Several opcodes form a scope.
            self.data[start + 1] |= SCOPE_BIT
            self.emit(Op.END)

    def truth(self, line, node):
        match node:
            case ast.Name(id=name) if name in CONSTANTS:
                self.emit(CONSTANTS[name])
            case ast.UnaryOp(op=ast.Not(), operand=operand):
                self.truth(line, operand)
                self.emit(Op.NOT)
            case ast.BoolOp(op=op, values=[first, *others]):
                self.truth(line, first)
                for other in others:
                    self.truth(line, other)
                    self.emit(Op.AND if isinstance(op, ast.And) else Op.OR)
            case ast.Compare(left=left, ops=[op], comparators=[right]) if type(op) in COMPARISONS:
                self.comparison(line, left, COMPARISONS[type(op)], right)
            case _:
                raise line.error(f"'{ast.unparse(node)}' is neither true nor false")

    def comparison(self, line, left, op, right):
        if op in (Op.EQUAL, Op.NOT_EQUAL) and self.has_short_form(line, left, right):
            question_id = self.question(line, left).question_id
            self.emit(Op.EQ_ID_VAL, struct.pack("<HH", question_id, right.value))
            if op is Op.NOT_EQUAL:
                self.emit(Op.NOT)
            return
        for operand in (left, right):
            if isinstance(operand, ast.Constant):
                value = line.number(ast.unparse(operand), high=2**64 - 1)
                self.emit(Op.UINT64, struct.pack("<Q", value))
            else:
                question_id = self.question(line, operand).question_id
                self.emit(Op.QUESTION_REF1, struct.pack("<H", question_id))
        self.emit(op)

    def has_short_form(self, line, left, right):
        """EQ_ID_VAL is how the engine recognises special controls and timed actions, so a plain
        condition that would look like one of those is spelled out instead."""
        if isinstance(left, ast.Constant) or not isinstance(right, ast.Constant):
            return False
        question = self.question(line, left)
        special_guids = {each.guid for each in self.formset.variables.values() if each.special}
        if question.width > 2 or (question.field and question.field.variable.guid in special_guids):
            return False
        return right.value in range(0xFFFF) and right.value != TIMED_ACTION_VALUE

    def question(self, line, node):
        question = self.formset.question_named(ast.unparse(node))
        if not question:
            raise line.error(f"there is no question or field {ast.unparse(node)}")
        return question
