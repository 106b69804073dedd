"""The host's end of meter.cc."""

import collections
import socket
import struct

from rig import PATIENCE

PORT = 0x2E8
KEY, POINT, REST, BLEND, WATCH_MEMORY = range(5)
COMMAND, ANSWER = struct.Struct("<3H"), struct.Struct("<2I2i")
PAGE_SIZE = 4096
# Scan code and character.
KEYS = {"up": (1, 0), "down": (2, 0), "right": (3, 0), "left": (4, 0), "home": (5, 0), "end": (6, 0),
        "delete": (8, 0), "esc": (23, 0), "ret": (0, 13), **{f"f{n}": (10 + n, 0) for n in range(1, 11)}}

Reading = collections.namedtuple("Reading", "ms pixels memory peak_memory")


class Meter:
    """Powers the machine on with the meter in it, and waits at the power-on screen."""

    def __init__(self, machine, qemu_arguments=()):
        self.machine = machine
        with socket.create_server(("127.0.0.1", 0)) as server:
            machine.add_driver("meter")
            machine.qemu_arguments = [
                *["-chardev", f"socket,id=meter,host=127.0.0.1,port={server.getsockname()[1]},nodelay=on"],
                *["-device", f"isa-serial,chardev=meter,iobase={PORT}", *qemu_arguments]]
            machine.power_on()
            machine.qemu_arguments = []
            self.line, _ = server.accept()
        self.line.settimeout(PATIENCE)
        self.answers = self.line.makefile("rb")
        machine.wait_for_log("Boot flow: waiting for hot keys")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.machine.power_off()
        self.answers.close()
        self.line.close()

    def ask(self, kind, first=0, second=0):
        self.line.sendall(COMMAND.pack(kind, first, second))
        microseconds, pixels, pages, peak_pages = ANSWER.unpack(self.answers.read(ANSWER.size))
        return Reading(microseconds / 1000, pixels, pages * PAGE_SIZE, peak_pages * PAGE_SIZE)

    def press(self, *keys):
        """The reading of the last key."""
        return [self.ask(KEY, *KEYS[key]) for key in keys][-1]

    def point(self, x, y):
        return self.ask(POINT, x, y)

    def rest(self, seconds=0):
        return self.ask(REST, *divmod(round(seconds * 1000), 1000))

    def blend(self):
        return self.ask(BLEND)

    def watch_memory(self):
        return self.ask(WATCH_MEMORY)
