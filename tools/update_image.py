"""Makes a signed update image (.CAP) of any version from what has been built.

The layout is described in board/flash/sealed_image.h.
"""

import argparse
import re
import struct
from pathlib import Path

import ffs
import update_key

BUILD = Path(__file__).resolve().parent.parent / "build/firmware"

CAPSULE = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"
SEAL_FILE = "5B0E7C31-94D6-4A8F-B2E3-1C67F08A4D59"
PAYLOAD_FILE = "E1A94F62-3B08-47C5-8D7E-60F2C5B9137A"
FLASH_DRIVER_FILE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"

# The record of platform/firmware_identity.cc: mark, version, model, date.
IDENTITY = struct.Struct("<16sI32s12s")
IDENTITY_MARK = b"$VORN_IDENTITY$\0"
# Signature, model, and the payload's offset and size.
SIGNATURE_SIZE = update_key.BITS // 8
SEAL = struct.Struct(f"<{SIGNATURE_SIZE}s32sII")
SEAL_OFFSET = 96


def read_identity(data):
    """The version, model and date of the first program in the data."""
    _, version, model, date = IDENTITY.unpack_from(data, data.index(IDENTITY_MARK))
    return version, model.rstrip(b"\0").decode(), date.rstrip(b"\0").decode()


def stamp(data, version, model, date):
    """Gives every program in the data that identity."""
    if not (0 <= version <= 9999 and len(model) < 32 and re.fullmatch(r"\d\d/\d\d/\d{4}", date)):
        raise ValueError("a version has four digits, a model 31 characters, a date is MM/DD/YYYY")
    record = IDENTITY.pack(IDENTITY_MARK, version, model.encode("ascii"), date.encode("ascii"))
    old_record = re.escape(IDENTITY_MARK) + b".{%d}" % (IDENTITY.size - len(IDENTITY_MARK))
    return re.sub(old_record, lambda _: record, data, flags=re.DOTALL)


def configured_key(build):
    return re.search(r"^VORN_UPDATE_KEY:\w+=(.*)", (build / "CMakeCache.txt").read_text(), re.M)[1]


def driver_file(program):
    return ffs.file(FLASH_DRIVER_FILE, ffs.FILE_DRIVER, [ffs.section(ffs.SECTION_PE32, program)])


def capsule_header(volume):
    # A whole block, so that the volume is also found in a file that has been padded.
    size = ffs.BLOCK_SIZE
    return ffs.pad(ffs.guid(CAPSULE) + struct.pack("<IIIH", size, 0, size + len(volume), size), size)


def make_image(version=None, *, date=None, model=None, build=BUILD, key=None, capsule=True,
               pack_driver=driver_file):
    """By default the version is the next after the build's, and the rest is the build's.

    pack_driver makes the volume's file out of the flash driver's program.
    """
    driver = (build / "FlashDriver.efi").read_bytes()
    built_version, built_model, built_date = read_identity(driver)
    version = built_version + 1 if version is None else version
    model, date = model or built_model, date or built_date
    payload = stamp((build / "machine/volume.fv").read_bytes(), version, model, date)

    # The payload's file follows the seal's directly.
    payload_offset = SEAL_OFFSET + SEAL.size + ffs.FILE_HEADER_SIZE
    seal = SEAL.pack(b"", model.encode(), payload_offset, len(payload))
    volume = ffs.volume([ffs.file(SEAL_FILE, ffs.FILE_RAW, [seal]),
                         ffs.file(PAYLOAD_FILE, ffs.FILE_RAW, [payload]),
                         pack_driver(stamp(driver, version, model, date))])

    before = (capsule_header(volume) if capsule else b"") + volume[:SEAL_OFFSET]
    after = volume[SEAL_OFFSET + SIGNATURE_SIZE :]
    return before + update_key.sign(key or configured_key(build), before + after) + after


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("--version", type=int, help="by default the next after the build's")
    parser.add_argument("--date", metavar="MM/DD/YYYY")
    parser.add_argument("--model")
    parser.add_argument("--build", type=Path, default=BUILD, metavar="DIR")
    parser.add_argument("--key", type=Path, help="by default the build's")
    options = vars(parser.parse_args())
    output = options.pop("output")
    try:
        output.write_bytes(make_image(**options))
    except (ValueError, OSError) as error:
        parser.error(str(error))


if __name__ == "__main__":
    main()
