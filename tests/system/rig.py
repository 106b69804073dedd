"""The reference machine, driven as a person would drive it."""

import json
import os
import re
import socket
import subprocess
import tempfile
import time
import uuid

from PIL import Image

import disks
import ffs
import machine as reference
import volume
from nvram import Nvram

# Only a test that fails waits this long, so it is generous towards a loaded host.
PATIENCE = int(os.environ.get("VORN_PATIENCE", 180))
# The guest polls its USB devices, and must see each state before the next replaces it.
INPUT_PACE = 0.06
TABLET_RANGE = 0x7FFF

KEYS = dict(zip(" \n\t-=[];'`\\,./", "spc ret tab minus equal bracket_left bracket_right semicolon "
                "apostrophe grave_accent backslash comma dot slash".split()))
SHIFTED = dict(zip('!@#$%^&*()_+{}:"~|<>?', "1234567890-=[];'`\\,./"))


class Machine:
    """Arrange it (variables, files, drivers, options), then power_on()."""

    def __init__(self, folder):
        reference.prepare(folder, fresh=True)
        self.folder = folder
        self.clear_logs()
        self.variables = Nvram(folder / "nvram.fd")
        self.stick = disks.Fat(folder / "usb.img")
        self.disk = disks.Fat(folder / "disk.img", disks.PARTITION_START)
        self.options = {}  # For machine.command.
        self.qemu_arguments = []
        self.launcher = []  # Runs QEMU, as in ["ip", "netns", "exec", name].
        self.process = None
        self.seen = 0
        self.files = None

    # Before power-on

    @staticmethod
    def image(name):
        """A built image, such as one of tests/system/applications."""
        return (reference.BUILD / f"{name}.efi").read_bytes()

    def volume_files(self):
        """Our volume's files by name. Changes reach the flash at the next power-on."""
        if self.files is None:
            self.files = volume.read_list(reference.ROOT / "board/volume.txt", reference.BUILD)
        return self.files

    def add_driver(self, name, before="VornSetup"):
        """Puts a driver of tests/system/drivers into the volume; with before=None, last."""
        file_guid = str(uuid.uuid5(uuid.NAMESPACE_OID, name))
        driver = ffs.file(file_guid, ffs.FILE_DRIVER, ffs.driver_sections(name, self.image(name)))
        files = list(self.volume_files().items())
        files.insert(list(self.files).index(before) if before else len(files), (name, driver))
        self.files = dict(files)

    # Power

    def power_on(self):
        if self.files is not None:
            reference.write_flash(self.folder, ffs.volume(self.files.values()))
            self.files = None
        self.clear_logs()
        ours, theirs = socket.socketpair()
        monitor = ["-chardev", f"socket,id=qmp,fd={theirs.fileno()}", "-mon", "qmp,mode=control"]
        line = reference.command(self.folder, **self.options) + ["-display", "none"] + monitor
        with theirs:
            self.process = subprocess.Popen(
                self.launcher + line + self.qemu_arguments, pass_fds=[theirs.fileno()])
        ours.settimeout(PATIENCE)
        self.monitor = ours.makefile("rw")
        self.qmp("qmp_capabilities")
        return self

    def clear_logs(self):
        for name in "debug.log", "serial.log":
            (self.folder / name).write_text("")
        self.seen = 0

    def power_off(self):
        if self.process:
            self.process.kill()
            self.process.wait()
            self.process = None

    def reset(self):
        self.qmp("system_reset")
        self.wait_for_reset()

    def wait_for_reset(self):
        """Waits for the board's next power-on after what has been seen of the log."""
        self.wait_for_log("Board: power on")

    def qmp(self, command, **arguments):
        self.monitor.write(json.dumps({"execute": command, "arguments": arguments}) + "\n")
        self.monitor.flush()
        for reply in map(json.loads, self.monitor):
            assert "error" not in reply, reply
            if "return" in reply:
                return reply["return"]
        raise AssertionError("QEMU has ended")

    # Watching

    def wait_until(self, condition, what="the condition", patience=PATIENCE):
        """Returns the condition's first true result."""
        deadline = time.monotonic() + patience
        while not (result := condition()):
            fault = re.search(r"!!!! .*Exception[\s\S]{0,400}|Stopped: .*", self.serial + self.log)
            assert not fault, f"the machine crashed: {fault[0]}\n{self.log[-1500:]}"
            assert time.monotonic() < deadline, f"gave up waiting for {what}\n{self.log[-1500:]}"
            time.sleep(0.05)
        return result

    @property
    def log(self):
        return (self.folder / "debug.log").read_text(errors="replace")

    @property
    def serial(self):
        """The serial port, where the firmware reports processor faults."""
        return (self.folder / "serial.log").read_text(errors="replace")

    def wait_for_log(self, pattern, patience=PATIENCE):
        """Waits for a regular expression after the last one that was waited for."""
        search = re.compile(pattern).search
        match = self.wait_until(lambda: search(self.log, self.seen), f'"{pattern}"', patience)
        self.seen = match.end()
        return match

    def screenshot(self, name=None):
        """The screen. With a name it is also kept as a PNG file in the machine's folder."""
        with tempfile.NamedTemporaryFile(suffix=".ppm") as file:
            self.qmp("screendump", filename=file.name)
            screen = Image.open(file.name).convert("RGB")
        if name:
            screen.save(self.folder / f"{name}.png")
        return screen

    def wait_for_screen(self, condition, what="the screen", patience=PATIENCE):
        """Returns the first screenshot that satisfies the condition."""

        def satisfying():
            screen = self.screenshot()
            return [screen] if condition(screen) else None

        return self.wait_until(satisfying, what, patience)[0]

    # Keyboard and pointer

    def send(self, *events):
        self.qmp("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])
        time.sleep(INPUT_PACE)

    def press(self, *keys):
        """Each key is a QEMU name or a combination: "delete", "ret", "f10", "shift+tab"."""
        for key in keys:
            codes = [{"type": "qcode", "data": name} for name in key.split("+")]
            # Down and up are queued together, so a slow guest never sees a key held and repeats it.
            self.send(*[("key", {"down": True, "key": code}) for code in codes],
                      *[("key", {"down": False, "key": code}) for code in reversed(codes)])

    def type(self, text):
        for character in text:
            plain = SHIFTED.get(character, character.lower())
            self.press(("shift+" if plain != character else "") + KEYS.get(plain, plain))

    def move(self, x, y):
        width, height = self.screenshot().size
        self.send(("abs", {"axis": "x", "value": round((x + 0.5) * TABLET_RANGE / width)}),
                  ("abs", {"axis": "y", "value": round((y + 0.5) * TABLET_RANGE / height)}))

    def button(self, down, name="left"):
        self.send(("btn", {"down": down, "button": name}))

    def click(self, x, y, button="left"):
        """The button may also be "right", "wheel-up" or "wheel-down"."""
        self.move(x, y)
        self.button(True, button)
        self.button(False, button)

    def drag(self, start, end, steps=8):
        self.move(*start)
        self.button(True)
        for step in range(1, steps + 1):
            self.move(*(a + (b - a) * step // steps for a, b in zip(start, end)))
        self.button(False)
