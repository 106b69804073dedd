"""Another driver's popups over the power-on screen."""

import time

import pytest
from PIL import ImageChops

from test_power_on import NO_TIMEOUT, set_record, set_timeout

# In the order of drivers/popup_caller.cc: the keys that work each popup, and what it then returns.
POPUPS = [
    ("message", ["right", "ret"], "Success 1"),
    ("buttons", ["right", "right", "ret"], "Success 2 0"),
    ("exit_key", ["f1"], "Success 9 11"),
    ("progress", ["x"], "Success x"),
    ("list", ["down", "down", "ret"], "Success 4"),
    ("entry", ["2", "6", "ret", "p", "w", "ret"], "Success 2026 pw"),
    ("info", [], "Success"),
]


def differs(a, b):
    return ImageChops.difference(a, b).getbbox() is not None


def press_and_watch(machine, key):
    """Returns the screen once it has changed and come to rest."""
    last = machine.screenshot()
    machine.press(key)
    machine.wait_for_screen(lambda screen: differs(screen, last), f"the answer to {key}")
    while differs(last, last := machine.screenshot()):
        time.sleep(0.3)
    return last


@pytest.mark.parametrize("quiet_boot", [1, 0], ids=["logo", "text"])
def test_each_popup_answers_and_restores_the_screen(machine, quiet_boot):
    set_timeout(machine, NO_TIMEOUT)
    set_record(machine, quiet_boot=quiet_boot)
    machine.add_driver("popup_caller")
    machine.power_on().wait_for_log("Popups: ready")
    before = machine.screenshot("before")

    for name, keys, result in POPUPS:
        screen = press_and_watch(machine, "spc")
        if name == "list":
            time.sleep(2)  # Left alone, it must go on taking keys.
        for key in keys[:-1]:
            screen = press_and_watch(machine, key)
        screen.save(machine.folder / f"{name}.png")
        machine.press(*keys[-1:])
        assert machine.wait_for_log(r"Popups: (.*?)\s*\n")[1] == result
        machine.wait_for_screen(lambda screen: not differs(screen, before), f"{name} to go away")
