"""Makes a copy of the emulator's firmware in which our board is the boot manager."""

import argparse
import lzma
import sys
import uuid
from pathlib import Path

import ffs

# Only these go. Without the stock form browser, many drivers that have forms would never start.
REPLACED = {"BdsDxe", "UiApp"}
BOOT_MANAGER_FILE = "3B6F1D52-90A4-4C7E-8B35-D1E2A7C94F06"
LZMA_DATA_OFFSET = 20


def name_of(volume, span):
    if volume[span[0] + 18] not in (ffs.FILE_DRIVER, ffs.FILE_APPLICATION):
        return None
    names = [body for kind, body in ffs.file_sections(volume, span) if kind == ffs.SECTION_NAME]
    return names[0].decode("utf-16-le").rstrip("\0") if names else None


def overwrite(volume, start, end, data):
    """Puts a file in the place of what lies from start to end, taking free space if it must."""
    end = max(end, start + len(data))
    if end > ffs.volume_size(volume):
        sys.exit("error: the boot manager does not fit into the emulator's firmware")
    return volume[:start] + data.ljust(end - start, ffs.ERASED) + volume[end:]


def replace_boot_manager(volume, boot_manager):
    spans = ffs.file_spans(volume)
    stock = [span for span in spans if name_of(volume, span) in REPLACED]
    if not stock:
        return volume
    edited = bytearray(volume)
    for start, _ in stock:
        edited[start + ffs.STATE_OFFSET] &= ~ffs.STATE_DELETED_BIT
    free = spans[-1][1] + -spans[-1][1] % ffs.FILE_ALIGNMENT
    return overwrite(bytes(edited), free, free, boot_manager)


def repack(firmware, boot_manager):
    span = ffs.file_spans(firmware)[-1]
    kind, body = next(ffs.file_sections(firmware, span))
    if kind != ffs.SECTION_GUID_DEFINED or not body.startswith(ffs.guid(ffs.LZMA_SECTION)):
        sys.exit("error: the emulator's firmware is not laid out as Debian 12's is")

    sections = []
    for kind, inner in ffs.split_sections(lzma.decompress(body[LZMA_DATA_OFFSET:])):
        if kind == ffs.SECTION_VOLUME_IMAGE:
            inner = replace_boot_manager(inner, boot_manager)
        sections.append(ffs.section(kind, inner))

    name = str(uuid.UUID(bytes_le=firmware[span[0] : span[0] + 16]))
    packed = ffs.file(name, ffs.FILE_VOLUME_IMAGE, [ffs.lzma_section(ffs.join_sections(sections))])
    return overwrite(firmware, *span, packed)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("firmware", "boot_manager", "output"):
        parser.add_argument(name, type=Path)
    arguments = parser.parse_args()
    sections = ffs.driver_sections("BootManager", arguments.boot_manager.read_bytes())
    boot_manager = ffs.file(BOOT_MANAGER_FILE, ffs.FILE_DRIVER, sections)
    arguments.output.write_bytes(repack(arguments.firmware.read_bytes(), boot_manager))


if __name__ == "__main__":
    main()
