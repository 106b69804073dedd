"""Sections, files and firmware volumes in the PI format."""

import lzma
import struct
import uuid

FILE_RAW, FILE_FREEFORM, FILE_DRIVER, FILE_APPLICATION, FILE_VOLUME_IMAGE = 0x01, 0x02, 0x07, 0x09, 0x0B
SECTION_COMPRESSION = 0x01
SECTION_GUID_DEFINED, SECTION_PE32, SECTION_DXE_DEPEX, SECTION_NAME = 0x02, 0x10, 0x13, 0x15
SECTION_VOLUME_IMAGE, SECTION_FREEFORM, SECTION_RAW = 0x17, 0x18, 0x19

FILE_SYSTEM_2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
LZMA_SECTION = "EE4E5898-3914-4259-9D6E-DC7BD79403CF"

ERASED = b"\xff"
BLOCK_SIZE = 4096
FILE_HEADER_SIZE = 24
FILE_ALIGNMENT = 8
# State bits are set by clearing them, as flash is programmed.
STATE_OFFSET, STATE_VALID, STATE_DELETED_BIT = 23, 0xF8, 0x10
# Readable, memory-mapped, erased to ones, aligned to 8 bytes.
VOLUME_ATTRIBUTES = 0x00030C06
ALWAYS_DISPATCH = bytes([0x06, 0x08])  # TRUE, END


def guid(text):
    return uuid.UUID(text).bytes_le


def pad(data, alignment, filler=b"\0"):
    return data + filler * (-len(data) % alignment)


def section(kind, body):
    return struct.pack("<I", (len(body) + 4) | kind << 24) + body


def join_sections(sections):
    return b"".join(pad(one, 4) for one in sections[:-1]) + sections[-1]


def split_sections(data):
    """Yields (kind, body)."""
    while len(data) >= 4:
        size = int.from_bytes(data[:3], "little")
        yield data[3], data[4:size]
        data = data[size + -size % 4 :]


def lzma_section(content, preset=1):
    packed = lzma.compress(content, lzma.FORMAT_ALONE, preset=preset)
    # Firmware decoders take the size from the header, where the encoder leaves "unknown".
    packed = packed[:5] + struct.pack("<Q", len(content)) + packed[13:]
    processing_required = 1
    header = guid(LZMA_SECTION) + struct.pack("<HH", 24, processing_required)
    return section(SECTION_GUID_DEFINED, header + packed)


def driver_sections(name, image):
    return [
        section(SECTION_DXE_DEPEX, ALWAYS_DISPATCH),
        section(SECTION_PE32, image),
        section(SECTION_NAME, (name + "\0").encode("utf-16-le")),
    ]


def file(name, kind, sections):
    body = join_sections(sections)
    size = (FILE_HEADER_SIZE + len(body)).to_bytes(3, "little")
    described = bytes([kind, 0]) + size
    header_checksum = -sum(guid(name) + described) % 256
    no_data_checksum = 0xAA
    checksums = bytes([header_checksum, no_data_checksum])
    return guid(name) + checksums + described + bytes([STATE_VALID]) + body


def volume(files):
    header_size = 72
    body = b"".join(pad(one, FILE_ALIGNMENT, ERASED) for one in files)
    blocks = -(-(header_size + len(body)) // BLOCK_SIZE)

    def header(checksum):
        start = bytes(16) + guid(FILE_SYSTEM_2)
        fields = (blocks * BLOCK_SIZE, b"_FVH", VOLUME_ATTRIBUTES, header_size, checksum, 0, 0, 2)
        return start + struct.pack("<Q4sIHHHBB", *fields) + struct.pack("<II8x", blocks, BLOCK_SIZE)

    checksum = -sum(struct.unpack(f"<{header_size // 2}H", header(0))) % 0x10000
    return pad(header(checksum) + body, BLOCK_SIZE, ERASED)


def volume_size(data):
    return struct.unpack_from("<Q", data, 32)[0]


def file_spans(data):
    """The (start, end) of each file of a volume."""
    (start,) = struct.unpack_from("<H", data, 48)
    spans = []
    while data[start : start + FILE_HEADER_SIZE].strip(ERASED) and start < volume_size(data):
        end = start + int.from_bytes(data[start + 20 : start + 23], "little")
        spans.append((start, end))
        start = end + -end % FILE_ALIGNMENT
    return spans


def file_sections(data, span):
    return split_sections(data[span[0] + FILE_HEADER_SIZE : span[1]])
