"""The driver's image, the libraries inside the firmware, and the board by itself."""

import io
import lzma
import struct
import subprocess
import zlib

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from PIL import Image

import machine as reference

INPUTS = "0E5A7C19-3B42-4D86-A1F0-92C4D6E8B357"
BOOT_SERVICE_DRIVER = 11
WRITABLE_AND_EXECUTABLE = 0xA0000000


def test_the_driver_is_a_self_contained_image(machine):
    image = machine.image("VornSetup")
    (header,) = struct.unpack_from("<I", image, 0x3C)
    section_count, optional_size = struct.unpack_from("<H12xH", image, header + 6)
    assert struct.unpack_from("<H", image, header + 92) == (BOOT_SERVICE_DRIVER,)
    for index in range(section_count):
        name, flags = struct.unpack_from("<8s28xI", image, header + 24 + optional_size + 40 * index)
        assert flags & WRITABLE_AND_EXECUTABLE != WRITABLE_AND_EXECUTABLE, name

    dump = ["x86_64-w64-mingw32-objdump", "-ptC", reference.BUILD / "VornSetup.debug"]
    listing = subprocess.run(dump, capture_output=True, text=True, check=True).stdout
    assert "SetupEngineEntry" in listing
    for foreign in ("DLL Name", " board::", " sim::"):
        assert foreign not in listing


def font_with_a_square_x():
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    for corner in (0, 500), (500, 500), (500, 0):
        pen.lineTo(corner)
    pen.closePath()
    font = FontBuilder(1000)
    font.setupGlyphOrder([".notdef", "x"])
    font.setupCharacterMap({ord("x"): "x"})
    font.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "x": pen.glyph()})
    font.setupHorizontalMetrics({".notdef": (500, 0), "x": (500, 0)})
    font.setupHorizontalHeader(ascent=800, descent=-200)
    font.setupNameTable({"familyName": "Square", "styleName": "Regular"})
    font.setupPost()
    font.save(file := io.BytesIO())
    return file.getvalue()


def test_the_libraries_work_inside_the_firmware(machine):
    Image.new("RGB", (4, 4), (0x12, 0x34, 0x56)).save(png := io.BytesIO(), "PNG")
    for name, value in {
        "Deflated": zlib.compress(b"one two one two"),
        "Lzma": lzma.compress(b"three four three four", lzma.FORMAT_ALONE),
        "Png": png.getvalue(),
        "Font": font_with_a_square_x(),
    }.items():
        machine.variables.set(name, value, INPUTS)
    machine.disk.write("/EFI/BOOT/BOOTX64.EFI", machine.image("library_check"))
    del machine.volume_files()["VornSetup"]  # The board then starts the loader itself.

    report = machine.power_on().wait_for_log(r"zlib:[\s\S]*?checked")[0]
    assert report.splitlines() == [
        "zlib: one two one two",
        "lzma: three four three four",
        "png: 563412",
        "png: refused",
        "freetype: 10x10 255",
        "bearssl: ba7816bf",
        "math: 598 -801 82 9882 -3000 -3000",
        "checked",
    ]


def test_the_board_lists_its_drives_and_keeps_the_users_order(machine):
    def order_after_power_on():
        machine.power_on().wait_for_log("Board: starting the volume")
        machine.power_off()
        return machine.variables.get("BootOrder")

    disk, stick = struct.pack("<H", 0x1000), struct.pack("<H", 0x1001)
    assert order_after_power_on() == disk + stick
    machine.variables.set("BootOrder", stick + disk)
    assert order_after_power_on() == stick + disk
    machine.options["stick"] = False
    assert order_after_power_on() == disk
    assert machine.variables.get("Boot1001") is None
