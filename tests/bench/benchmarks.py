"""Measures speed and memory and prints one table. Name some groups to run only those.

Each time is a median, and takes turns with its reference so that a busy host slows both alike. The
machine is always emulated. B is one plain scalar alpha blend over 1024 x 768 inside it.
"""

import argparse
import concurrent.futures
import dataclasses
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import time
from pathlib import Path
from statistics import median

ROOT = Path(__file__).resolve().parents[2]
sys.path += [str(ROOT / "tools"), str(ROOT / "tests/system")]

from machine import BUILD
from meter import Meter
from network import Network
from rig import Machine
from setup_screen import SCREEN, TABS, SetupScreen

KIB, MIB = 1 << 10, 1 << 20
SCREEN_PIXELS = 1024 * 768
LARGE_CHANGE = SCREEN_PIXELS // 4  # A tab or a popup presents more than this.
LOADER = "/EFI/BOOT/BOOTX64.EFI"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
ANIMATIONS_OFF = 448  # In the variable Setup.
# The guest's clock counts instructions and skips the time that it sleeps.
FAST_FORWARD = ["-icount", "shift=0,sleep=off", "-rtc", "clock=vm"]


@dataclasses.dataclass
class Row:
    what: str
    measured: str
    reference: str
    figure: float
    goal: float
    unit: str

    def cells(self):
        return [self.what, self.measured, self.reference, f"{self.figure:.2f} {self.unit}",
                f"{self.goal:g} {self.unit}", "met" if self.figure <= self.goal else "MISSED"]


def milliseconds(value):
    return f"{value:.{2 if value < 100 else 0}f} ms"


def ratio(what, times, reference, reference_times, goal, unit="x"):
    ours, theirs = median(times), median(reference_times)
    return Row(what, milliseconds(ours), f"{milliseconds(theirs)} {reference}", ours / theirs, goal, unit)


def in_blends(what, pairs, goal):
    times, blends = zip(*pairs)
    return ratio(what, times, "B", blends, goal, "B")


# The machine


def new_machine(name):
    """Its disk's loader is the stopwatch."""
    folder = ROOT / "build/benchmarks" / name
    shutil.rmtree(folder, ignore_errors=True)
    machine = Machine(folder)
    machine.disk.write(LOADER, machine.image("stopwatch"))
    set_timeout(machine, 0)
    return machine


def set_timeout(machine, seconds):
    machine.variables.set("Timeout", struct.pack("<H", seconds))


def time_to_loader(machine):
    try:
        return int(machine.power_on().wait_for_log(r"Loader started after (\d+) us")[1]) / 1000
    finally:
        machine.power_off()


def machine_for_setup(name):
    """Past its first boot, which creates the variables, and with the animations off."""
    machine = new_machine(name)
    time_to_loader(machine)
    setup = bytearray(machine.variables.get("Setup", SETUP_GUID))
    setup[ANIMATIONS_OFF] = 1
    machine.variables.set("Setup", setup, SETUP_GUID)
    set_timeout(machine, 60)
    return machine


def expect(meter, text):
    """Makes sure that what is measured is what was meant."""
    assert SetupScreen(meter.machine).shows(text, SCREEN), f'"{text}" is not on the screen'


def with_blend(meter, reading, min_pixels=1):
    assert reading.pixels >= min_pixels, f"only {reading.pixels} pixels were presented"
    return reading.ms, meter.blend().ms


# The groups


def edit():
    source = ROOT / "app/advanced/advanced_page.cc"

    def seconds():
        start = time.monotonic()
        source.touch()
        subprocess.run([ROOT / "build.sh", "firmware"], env=os.environ | {"CCACHE_DISABLE": "1"},
                       stdout=subprocess.DEVNULL, check=True)
        time_to_loader(new_machine("edit"))
        return time.monotonic() - start

    yield Row("one-file edit to a booted machine (once)", "", "", seconds(), 30, "s")


def power_on():
    ours, bare = new_machine("power_on"), new_machine("power_on_bare")
    del bare.volume_files()["VornSetup"]
    # Side by side, as a boot is too long for turns to meet the same load. The first creates the variables.
    with concurrent.futures.ThreadPoolExecutor() as pool:
        _, *pairs = [list(pool.map(time_to_loader, (ours, bare))) for _ in range(10)]
    times, bare_times = zip(*pairs)
    yield ratio("power-on to the loader, timeout 0", times, "without the driver", bare_times, 1.1)


def entry():
    machine, pairs = machine_for_setup("entry"), []
    for _ in range(5):
        with Meter(machine) as meter:
            pairs.append(with_blend(meter, meter.press("delete"), SCREEN_PIXELS))
            expect(meter, "Advanced Mode")
    yield in_blends("DEL to the first complete frame", pairs, 60)


def input_rows(meter):
    keys = (["down"] * 6 + ["up"] * 6) * 5
    yield in_blends("key to frame, focus moving one row", [with_blend(meter, meter.press(key)) for key in keys], 2)

    # Every move is to another row, which lights up.
    places = [(100 + 5 * step, 145 + 38 * (step % 7)) for step in range(60)]
    yield in_blends("pointer move to frame", [with_blend(meter, meter.point(*place)) for place in places], 0.25)
    meter.point(0, 0)

    # Most seconds present nothing, so this is the busiest and not the median.
    pixels = max(meter.rest(1).pixels for _ in range(6))
    yield Row("idle Advanced page: presented in a second", f"{pixels} pixels", f"{SCREEN_PIXELS} pixels",
              100 * pixels / SCREEN_PIXELS, 10, "%")


def tab_rows(meter):
    lap = ["right"] * len(TABS)
    meter.press(*lap)
    pairs = [with_blend(meter, meter.press(key), LARGE_CHANGE) for key in lap * 5]
    yield in_blends("switch to a tab built before, no animation", pairs, 6)


def long_form_rows(meter):
    meter.press("end")
    meter.rest(1)
    meter.press("ret")
    expect(meter, "400 rows")
    times = []
    for _ in range(12):
        times.append(meter.press("ret").ms)
        assert SetupScreen(meter.machine).shows("Setting number 2")
        meter.press("esc", "down")
    # The first pair pays for the emulator's translation of the code.
    yield ratio("opening a form of 400 rows", times[3::2], "100 rows", times[2::2], 4.5)


def setup():
    machine = machine_for_setup("setup")
    machine.add_driver("long_forms")
    with Meter(machine) as meter:
        meter.press("delete", "right", "right")
        expect(meter, "SATA Configuration")
        yield from input_rows(meter)
        yield from tab_rows(meter)
        yield from long_form_rows(meter)


def growth(what, step, warm_up, count):
    # The firmware's pool takes and gives back a page now and then, so each is the least of a few steps.
    before, after = (min([step().memory for _ in range(steps)][-3:]) for steps in (warm_up, count))
    return Row(f"pool growth over {what}", f"{after // KIB} KiB", f"{before // KIB} KiB after warm-up",
               (after - before) / KIB, 0, "KiB")


def memory():
    machine = machine_for_setup("memory")
    # With nothing to boot, leaving setup starts its next run.
    machine.disk.write(LOADER, b"")
    with Meter(machine, FAST_FORWARD) as meter:
        meter.watch_memory()
        meter.press("delete")

        def show(*keys):
            for key in keys:
                reading = meter.press(key)
                assert reading.pixels >= LARGE_CHANGE, f"the {key} key showed nothing new"
            return reading

        def lap():
            """Every tab, and on each a popup."""
            return show(*["right", "f1", "esc", "right", "f5", "esc"] * (len(TABS) // 2))

        def run():
            """Both modes and the large popups, and out by the front page."""
            show("f7", "f7", "f3", "esc", "f6", "esc", "f9", "esc", "esc", "ret")
            meter.press("right")
            meter.machine.seen = len(meter.machine.log)
            reading = meter.press("ret")
            meter.machine.wait_for_log("entering setup", patience=5)
            return reading

        yield growth("1,000 tab switches and popups", lap, 5, 1000 // len(TABS))
        yield growth("ten idle minutes", lambda: meter.rest(60), 3, 10)
        yield growth("20 setup runs", run, 10, 20)
        peak = meter.rest().peak_memory
        yield Row("peak pool use in setup, with the driver", f"{peak // KIB} KiB", "", peak / MIB, 64, "MiB")


def size():
    length = (BUILD / "VornSetup.efi").stat().st_size
    yield Row("VornSetup.efi", f"{length} bytes", "", length / MIB, 2, "MiB")


def kit():
    lines = subprocess.run([ROOT / "build/bench/kit_bench"], stdout=subprocess.PIPE, text=True, check=True).stdout
    for name, ours, theirs in (line.split("\t") for line in lines.splitlines()):
        yield ratio(f"kit on the host: {name}", [float(ours)], "pixman", [float(theirs)], 1.25)


def download():
    machine = new_machine("download")
    machine.disk.write(LOADER, machine.image("timed_download"))
    network = Network(machine)
    try:
        network.publish("small", random.randbytes(4 * MIB))
        network.publish("large", random.randbytes(16 * MIB))
        network.serve_names()
        network.serve_files()
        status = machine.power_on().wait_for_log(r"Downloads ended: (.*)\n")[1]
        assert status == "Success", f"a download failed: {status}"
    finally:
        machine.power_off()
        network.close()

    def times(length):
        return [int(us) / 1000 for us in re.findall(rf"Downloaded {length} bytes in (\d+) us", machine.log)]

    yield ratio("downloading 16 MiB", times(16 * MIB), "4 MiB", times(4 * MIB), 4.5)


GROUPS = {group.__name__: group for group in (power_on, entry, setup, memory, size, kit, download, edit)}


def measure(name):
    start = time.monotonic()
    rows = list(GROUPS[name]())
    print(f"Measured {name} in {time.monotonic() - start:.0f} s.", file=sys.stderr)
    return rows


def print_table(rows):
    lines = [["what", "measured", "reference", "figure", "goal", ""], *(row.cells() for row in rows)]
    widths = [max(map(len, column)) for column in zip(*lines)]
    for line in lines:
        print("  ".join(f"{cell:{side}{width}}" for cell, side, width in zip(line, "<><>><", widths)).rstrip())


def main():
    parser = argparse.ArgumentParser(prog="bench.sh", description=__doc__)
    parser.add_argument("groups", nargs="*", metavar="GROUP", help=", ".join(GROUPS))
    names = parser.parse_args().groups or list(GROUPS)
    if unknown := set(names) - set(GROUPS):
        parser.error(f"there is no group {unknown.pop()}")

    # The edit rebuilds what the others run. Memory takes longest and times nothing, so it runs beside them.
    rows = {name: measure(name) for name in names if name == "edit"}
    with concurrent.futures.ThreadPoolExecutor() as pool:
        beside = {name: pool.submit(measure, name) for name in names if name == "memory"}
        rows |= {name: measure(name) for name in names if name not in rows | beside}
        rows |= {name: future.result() for name, future in beside.items()}
    print_table(row for name in names for row in rows[name])


if __name__ == "__main__":
    main()
