"""Takes the documents' screenshots on the emulated machine. Run ./build.sh firmware first."""

import sys
import tempfile
import time
from pathlib import Path

DOCS = Path(__file__).resolve().parent
sys.path[:0] = [str(DOCS.parent / "tools"), str(DOCS.parent / "tests/system")]

from rig import Machine  # noqa: E402
from update_screen import BrowserScreen  # noqa: E402

# Long enough for a page's animation, and for the temperature chart to fill.
PAGE_SECONDS, CHART_SECONDS = 3, 25


def take_all(machine):
    def take(name, seconds=PAGE_SECONDS):
        time.sleep(seconds)
        machine.screenshot().save(DOCS / f"images/{name}.png", optimize=True)

    setup = BrowserScreen(machine).enter()
    machine.move(1022, 766)
    setup.open_tab("Tuning").focus("CPU Core Ratio")
    take("advanced")
    machine.press("f6")
    take("fans")
    setup.press("esc")
    machine.press("f7")
    take("lumo", CHART_SECONDS)
    machine.press("f7")
    setup.wait_for_advanced_mode().open_utility().pick("Firmware")
    take("update")


if __name__ == "__main__":
    (DOCS / "images").mkdir(exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        machine = Machine(Path(folder))
        try:
            take_all(machine)
        finally:
            machine.power_off()
