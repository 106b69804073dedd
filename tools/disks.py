"""Makes the machine's drives: a FAT stick without partitions, or a GPT disk with one ESP."""

import argparse
import struct
import subprocess
import zlib
from pathlib import Path

import ffs

MIB = 1 << 20
SECTOR = 512
DRIVE_SIZE = 64 * MIB
MBR_TABLE_OFFSET, MBR_TABLE_SIZE = 446, 64

ESP_TYPE = "C12A7328-F81F-11D2-BA4B-00A0C93EC93B"
DISK_GUID = "6E1D7A40-52B3-4C88-9F21-0A7C5D3E8B11"
PARTITION_GUID = "6E1D7A41-52B3-4C88-9F21-0A7C5D3E8B11"
PARTITION_START = MIB // SECTOR
PARTITION_SECTORS = (DRIVE_SIZE - 2 * MIB) // SECTOR


class Fat:
    """The file system in an image. Paths are written like "/EFI/BOOT/BOOTX64.EFI"."""

    def __init__(self, image, first_sector=0):
        self.image = f"{image}@@{first_sector * SECTOR}"

    def run(self, tool, *arguments, check=True, data=None):
        command = [tool, "-i", self.image, *arguments]
        return subprocess.run(command, input=data or b"", capture_output=True, check=check).stdout

    def format(self, sectors, label):
        self.run("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "-v", label, "::")

    def write(self, path, data):
        for folder in reversed(Path(path).parents[:-1]):
            self.run("mmd", "-D", "s", f"::{folder}", check=False)  # It may be there already.
        self.run("mcopy", "-o", "-", f"::{path}", data=data)

    def read(self, path):
        return self.run("mcopy", f"::{path}", "-")

    def delete(self, path):
        self.run("mdel", f"::{path}")

    def list(self):
        """Every file and folder."""
        listing = self.run("mdir", "-/", "-b", "::", check=False).decode()
        return sorted(line.removeprefix("::") for line in listing.splitlines())


def blank(path, size):
    with open(path, "wb") as image:
        image.truncate(size)


def write_partition_table(path):
    last, table_sectors = DRIVE_SIZE // SECTOR - 1, 32
    extent = struct.pack("<QQ", PARTITION_START, PARTITION_START + PARTITION_SECTORS - 1)
    table = (ffs.guid(ESP_TYPE) + ffs.guid(PARTITION_GUID) + extent).ljust(table_sectors * SECTOR, b"\0")

    def header(own, other, table_start, crc=0):
        usable = (2 + table_sectors, last - 1 - table_sectors)
        data = struct.pack("<8sIII4xQQQQ", b"EFI PART", 0x10000, 92, crc, own, other, *usable)
        data += ffs.guid(DISK_GUID) + struct.pack("<QIII", table_start, 128, 128, zlib.crc32(table))
        return data if crc else header(own, other, table_start, zlib.crc32(data))

    protective = struct.pack("<446xB3sB3sII48xH", 0, b"\0\2\0", 0xEE, b"\xff" * 3, 1, last, 0xAA55)
    with open(path, "r+b") as image:
        for sector, data in {
            0: protective,
            1: header(1, last, 2),
            2: table,
            last - table_sectors: table,
            last: header(last, 1, last - table_sectors),
        }.items():
            image.seek(sector * SECTOR)
            image.write(data)


def make_stick(path, size=DRIVE_SIZE, label="VORN USB"):
    blank(path, size)
    stick = Fat(path)
    stick.format(size // SECTOR, label)
    with open(path, "r+b") as image:  # mformat enters the volume as its own partition.
        image.seek(MBR_TABLE_OFFSET)
        image.write(bytes(MBR_TABLE_SIZE))
    return stick


def make_disk(path):
    blank(path, DRIVE_SIZE)
    write_partition_table(path)
    partition = Fat(path, PARTITION_START)
    partition.format(PARTITION_SECTORS, "SYSTEM")
    return partition


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("kind", choices=["stick", "disk"])
    parser.add_argument("output")
    parser.add_argument("files", nargs="*", metavar="PATH=SOURCE")
    arguments = parser.parse_args()
    drive = (make_stick if arguments.kind == "stick" else make_disk)(arguments.output)
    for path, source in (entry.split("=", 1) for entry in arguments.files):
        drive.write(path, Path(source).read_bytes())


if __name__ == "__main__":
    main()
