"""Writes the setup data: a formset's pages, controls and variables as the engine's own parse of
the form package would make them, so that entering setup need not parse them."""

import struct
from uuid import UUID

from .ifr import DEFAULT_STORES
from .model import Check, Storage

ROOT_FORMSET_GUID = UUID("5B1E6C0A-7D43-4F8E-9A21-3C64D0E8B7F5")
HEADER_SIZE = 68
SCREEN_HEADER_SIZE = 16
# The engine gives roles and storage rules to the numbers below this one.
FIRST_FREE_VARIABLE = 55
VARIABLE_RECORD_SIZE = 128
NAME_SIZE = 80
VAR_NO_WRITE, VAR_CACHE_ONLY, VAR_EFI = 0x2, 0x4, 0x1000
FIRST_PAGE = 1
NO_DESTINATION = 0xFFFF
FIRST_ROOT_LINK_OFFSET = 27  # In the package that the engine makes for the root page.

CONTROL_KINDS = {
    "root": 0,
    "link": 1,
    "text": 3,
    "date": 4,
    "time": 5,
    "one-of": 6,
    "subtitle": 8,
    "inconsistent": 9,
    "checkbox": 10,
    "numeric": 11,
    "password": 13,
    "ordered-list": 15,
    "string": 19,
    "no-submit": 22,
    "action": 27,
    "reset-button": 28,
}
CTL_VALID = 0x01
CONTROL_FLAG_OF_QUESTION_FLAG = {0x01: 0x10, 0x04: 0x20, 0x10: 0x08}
TICKS_PER_SECOND = 5
REFRESH_SHIFT = 8


def build_setup_data(formset, package) -> bytes:
    variables = _number_variables(formset)
    pages, pool = _pages_and_controls(formset, package, variables)
    formsets = [
        ROOT_FORMSET_GUID.bytes_le + bytes(4),
        formset.guid.bytes_le + struct.pack("<HH", formset.formset_class, formset.subclass),
    ]
    specials = [_special_record(each) for each in variables if each and each.special]
    tables = [
        bytes(SCREEN_HEADER_SIZE),
        _indexed(pages, base=HEADER_SIZE + SCREEN_HEADER_SIZE),
        pool,
        _indexed([_variable_record(variable) for variable in variables]),
        struct.pack("<II", len(package.data), 0),
        _indexed(specials),
        _indexed(formsets),
    ]
    header = b"$SETUP".ljust(20, b"\0") + ROOT_FORMSET_GUID.bytes_le + bytes(4)
    offset = HEADER_SIZE
    for table in tables:
        header += struct.pack("<I", offset)
        offset += len(table)
    return header + b"".join(tables)


def _indexed(records, base=0):
    index = struct.pack("<I", len(records))
    offset = base + 4 + 4 * len(records)
    for record in records:
        index += struct.pack("<I", offset)
        offset += len(record)
    return index + b"".join(records)


def _number_variables(formset):
    """The variables by engine variable number, with None where a number is not used."""
    table = [None] * FIRST_FREE_VARIABLE
    for variable in formset.variables.values():
        if variable.storage is Storage.NAME_VALUE:
            raise variable.line.error("name/value storage cannot be precompiled")
        if variable.number is None:
            table.append(variable)
        elif variable.number < FIRST_FREE_VARIABLE:
            table[variable.number] = variable
        else:
            raise variable.line.error(f"fixed numbers are below {FIRST_FREE_VARIABLE}")
    return table


def _name(text):
    return text.encode("utf-16-le").ljust(NAME_SIZE, b"\0")


def _variable_record(variable):
    if variable is None:
        return struct.pack("<104xI20x", VAR_NO_WRITE | VAR_CACHE_ONLY)
    is_efi = variable.storage is Storage.EFI
    flags = (VAR_EFI if is_efi else 0) | (VAR_NO_WRITE if variable.read_only else 0)
    attributes = variable.attributes if is_efi else 0
    fields = struct.pack("<III12xH6x", attributes, variable.varstore_id, flags, variable.size)
    return variable.guid.bytes_le + _name(variable.name) + fields


def _special_record(variable):
    special = variable.special
    fields = struct.pack("<II", special.flags, special.kind)
    record = variable.guid.bytes_le + _name(special.text) + fields
    return record.ljust(VARIABLE_RECORD_SIZE, b"\0")


def _parents(package, numbers):
    """A form hangs under the last other form that links to it, else under the first form."""
    first = next(iter(numbers))
    parents = {form: first for form in numbers if form is not first}
    for form, controls in package.controls.items():
        for placed in controls:
            target = getattr(placed.item, "target", None)
            if target in parents and target is not form:
                parents[target] = form
    for form in parents:
        ancestor = form
        for _ in parents:
            ancestor = parents.get(ancestor, first)
        if ancestor is not first:
            raise form.line.error("the links that lead to this form run in a circle")
    return {form: numbers[parent] for form, parent in parents.items()}


def _pages_and_controls(formset, package, variables):
    numbers = {form: number for number, form in enumerate(formset.forms.values(), FIRST_PAGE)}
    parents = _parents(package, numbers)
    pool = bytearray()

    def page(formset_index, form_id, title, number, parent, controls):
        record = struct.pack("<8xHH2xHHH8x", formset_index, form_id, title, number, parent)
        record += struct.pack("<I", len(controls))
        for control in controls:
            record += struct.pack("<I", len(pool))
            pool.extend(control + bytes(-len(control) % 8))
        return record

    root_link = _control_header("root", 0, destination=FIRST_PAGE, opcode=FIRST_ROOT_LINK_OFFSET)
    pages = [page(0, 0, 0, 0, 0, [root_link])]
    for form, number in numbers.items():
        controls = [_control(each, number, numbers, variables) for each in package.controls[form]]
        pages.append(page(1, form.form_id, form.title, number, parents.get(form, 0), controls))
    return pages, bytes(pool)


def _control_header(kind, page, *, variable=0, question_id=0, list_count=0, flags=CTL_VALID,
                    destination=NO_DESTINATION, help_id=0, prompt=0, opcode=0, condition=0,
                    width=0):
    return struct.pack(
        "<8xIH2xB3xHHIIH6xQqHHH2x", variable, question_id, list_count, CONTROL_KINDS[kind], page,
        destination, flags, help_id, opcode, condition, width, width, prompt)


def _control_flags(item):
    flags = CTL_VALID
    for question_flag, control_flag in CONTROL_FLAG_OF_QUESTION_FLAG.items():
        flags |= control_flag if item.question_flags & question_flag else 0
    seconds = item.refresh_seconds or int(item.kind in ("date", "time"))
    return flags | min(seconds * TICKS_PER_SECOND, 0xFF) << REFRESH_SHIFT


def _control(placed, page, numbers, variables):
    item = placed.item
    if isinstance(item, Check):
        return _control_header(item.line.keyword, page, condition=placed.condition)
    slots = [stored for _, stored in item.defaults]
    header = _control_header(
        item.kind,
        page,
        variable=variables.index(item.field.variable) if item.field else 0,
        question_id=item.question_id,
        list_count=len(slots),
        flags=_control_flags(item),
        destination=numbers.get(item.target, page) if item.kind == "link" else NO_DESTINATION,
        help_id=item.help,
        prompt=item.prompt,
        opcode=placed.opcode,
        condition=placed.condition and placed.condition - placed.opcode,
        width=len(slots[0]) if slots else 0,
    )
    default_list = (struct.pack("<H", store) + value for store, value in zip(DEFAULT_STORES, slots))
    return header + b"".join(reversed(slots)) + b"".join(default_list)
