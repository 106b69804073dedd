"""Only dirty rectangles reach the real screen, and they leave nothing behind."""

from PIL import ImageChops

from setup_screen import SetupScreen

# Without the clock and the hardware monitor, which change by themselves.
STILL_PART = (0, 82, 837, 768)
PARKED = (1000, 10)


def test_pointer_focus_and_popups_leave_no_trace(machine):
    setup = SetupScreen(machine).enter().open_tab("Advanced")
    machine.move(*PARKED)
    before = setup.settle().look(STILL_PART)

    def differs():
        return ImageChops.difference(before, setup.look(STILL_PART)).getbbox()

    for step in range(30):
        machine.move(step * 97 % 1024, 40 + step * 24)
    setup.wait(differs, "the pointer")
    machine.move(*PARKED)
    setup.wait(lambda: not differs(), "the page as it was before the pointer came")

    for there, back in ("down", "up"), ("f1", "ret"):
        machine.press(there)
        setup.wait(differs, f"the effect of {there}")
        machine.press(back)
        setup.wait(lambda: not differs(), f"the page as it was before {there}")
