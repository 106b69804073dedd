"""The seeds that are ordinary files, by target. Each function yields their contents."""

import io
import lzma
import struct
import sys
import zipfile
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import ffs
from update_image import FLASH_DRIVER_FILE, SEAL_FILE, capsule_header


def picture(kind, mode, **options):
    bands = [Image.radial_gradient("L"), Image.linear_gradient("L")] * 2
    image = Image.merge("RGBA", bands).resize((19, 17))
    image = image.convert("RGB").quantize(12) if mode == "P" else image.convert(mode)
    file = io.BytesIO()
    image.save(file, kind, **options)
    return file.getvalue()


def bmp():
    for mode in ("1", "P", "RGB", "RGBA"):
        yield picture("BMP", mode)


def jpeg():
    for subsampling in ("4:4:4", "4:2:0"):
        for optimize in (False, True):
            file = picture("JPEG", "RGB", subsampling=subsampling, optimize=optimize)
            yield file
            restart_after_each_unit = b"\xff\xdd\0\4\0\1"
            yield file.replace(b"\xff\xda", restart_after_each_unit + b"\xff\xda")


def png():
    # Stored blocks let a mutation reach the filter bytes and the pixels.
    for mode in ("1", "L", "LA", "I", "P", "RGB", "RGBA"):
        yield picture("PNG", mode, compress_level=0)
    yield picture("PNG", "P", transparency=1)


def zip():
    for level in (0, 9):
        file = io.BytesIO()
        with zipfile.ZipFile(file, "w", zipfile.ZIP_DEFLATED, compresslevel=level) as archive:
            archive.writestr("A.CAP", __doc__ * 3 + ffs.__doc__)
        yield file.getvalue()


def update_image():
    def volume(*files):
        """Without the erased space, in which most mutations would be lost."""
        data = ffs.pad(ffs.volume(files).rstrip(ffs.ERASED), ffs.FILE_ALIGNMENT, ffs.ERASED)
        return data[:32] + struct.pack("<Q", len(data)) + data[40:]

    def compressed(kind, packed):
        return ffs.section(0x01, struct.pack("<IB", 0, kind) + packed)

    def packings(content):
        packed = lzma.compress(content, lzma.FORMAT_ALONE)
        yield content
        yield ffs.lzma_section(content)
        yield compressed(0, content)
        yield compressed(1, struct.pack("<I", len(content)) + content)
        yield compressed(2, packed[:5] + struct.pack("<Q", len(content)) + packed[13:])

    other_file = ffs.file(SEAL_FILE, ffs.FILE_RAW, [b"seal"])
    for section in packings(ffs.join_sections(ffs.driver_sections("F", b"MZ program"))):
        image = volume(other_file, ffs.file(FLASH_DRIVER_FILE, ffs.FILE_DRIVER, [section]))
        yield image
    for section in packings(ffs.section(ffs.SECTION_VOLUME_IMAGE, image)):
        yield volume(ffs.file(SEAL_FILE, ffs.FILE_VOLUME_IMAGE, [section]))
    yield capsule_header(image) + image


BY_TARGET = {make.__name__: make for make in (bmp, jpeg, png, zip, update_image)}
