"""Only dirty rectangles reach the real screen, and they leave nothing behind."""

from PIL import ImageChops

from setup_screen import ROWS, VALUE_X, SetupScreen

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


def test_after_pages_pointer_and_popups_the_screen_is_as_first_painted_whole(machine):
    setup = SetupScreen(machine).enter()
    machine.move(*PARKED)
    setup.settle()
    # The first page has a clock too.
    _, clock_row = setup.wait(lambda: setup.find("System Time"), "the clock's row")

    def still_part():
        picture = setup.look()
        picture.paste(0, (VALUE_X, clock_row - 12, ROWS[2], clock_row + 12))
        return picture.crop(STILL_PART)

    # The renderer composes the whole screen when setup begins.
    first_paint = still_part()
    first_tab = setup.tab()
    setup.open_tab("Advanced").press("down", "down", "ret")
    for step in range(12):
        machine.move(40 + step * 61, 130 + step * 40)
    setup.settle().press("f1", "esc", "esc")
    setup.open_tab(first_tab)
    machine.move(*PARKED)
    setup.wait(lambda: not ImageChops.difference(first_paint, still_part()).getbbox(),
               "the first page as it was first painted")
