"""Boot options as an operating system would write them."""

import struct
import uuid

import disks

# The options that the board makes for its drives.
DISK, STICK = 0x1000, 0x1001

DEFAULT_LOADER = "/EFI/BOOT/BOOTX64.EFI"
ACTIVE, HIDDEN = 1, 8


def numbers(*values):
    return struct.pack(f"<{len(values)}H", *values)


def text(value):
    return (value + "\0").encode("utf-16-le")


def node(kind, sub_kind, body):
    return struct.pack("<BBH", kind, sub_kind, 4 + len(body)) + body


END = node(0x7F, 0xFF, b"")
ANY_USB_DRIVE = node(3, 15, struct.pack("<HHBBB", 0xFFFF, 0xFFFF, 8, 0xFF, 0xFF))


def on_disk(file):
    """The short form of a file's path: the partition, wherever its disk may be."""
    extent = struct.pack("<IQQ", 1, disks.PARTITION_START, disks.PARTITION_SECTORS)
    partition = node(4, 1, extent + uuid.UUID(disks.PARTITION_GUID).bytes_le + b"\2\2")
    return partition + node(4, 4, text(file.replace("/", "\\")))


def add_option(machine, number, name, path, options=b"", attributes=ACTIVE):
    """Returns the variable's value."""
    value = struct.pack("<IH", attributes, len(path + END)) + text(name) + path + END + options
    machine.variables.set(f"Boot{number:04X}", value)
    return value


def set_order(machine, *order):
    """The board drops the numbers of its own options until it has made them, at the first boot."""
    machine.variables.set("BootOrder", numbers(*order))


def install_probe(machine, drive, file=DEFAULT_LOADER):
    drive.write(file, machine.image("boot_probe"))


def probe_report(machine):
    return machine.wait_for_log("Probe: (.*)\n")[1]
