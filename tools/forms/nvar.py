"""Writes NVRAM store images, the form in which the engine takes a board's default values."""

import struct

HEADER_SIZE = 10
NO_NEWER_VALUE = b"\xff\xff\xff"
VALID, ASCII_NAME = 0x80, 0x02


def build_default_store(formset, manufacturing):
    """The defaults of the variables that the board creates and that outlast a reset."""
    guids = []
    records = b""
    for variable in formset.variables.values():
        if not (variable.created and variable.attributes & 1):
            continue
        if variable.guid not in guids:
            guids.append(variable.guid)
        body = bytes([guids.index(variable.guid)]) + variable.name.encode() + b"\0"
        body += formset.value(variable, manufacturing)
        size = struct.pack("<H", HEADER_SIZE + len(body))
        records += b"NVAR" + size + NO_NEWER_VALUE + bytes([VALID | ASCII_NAME]) + body
    erased = b"\xff" * HEADER_SIZE  # Ends the walk before it reaches the GUIDs.
    return records + erased + b"".join(guid.bytes_le for guid in reversed(guids))
