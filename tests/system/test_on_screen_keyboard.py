"""The board's on-screen keyboard inside the setup's frame."""

import struct

from setup_screen import VALUE_X, SetupScreen, area_of

FRAME = (0xF0, 0x80, 0x40)
TITLE_HEIGHT, KEY_HEIGHT = 35, 42
# Of the number pad: the row, and the share of the keyboard's width.
FOUR, TWO, ENTER = (1, 0.1), (2, 0.4), (3, 0.8)


def frame_of(setup):
    return area_of(setup.look(), FRAME, solid=True)


def tap(setup, row, across):
    left, top, right, _ = frame_of(setup)
    setup.click_at(left + int((right - left) * across), top + TITLE_HEIGHT + int(KEY_HEIGHT * (row + 0.5)))


def test_a_click_on_a_field_brings_a_keyboard_that_types_moves_and_leaves(machine):
    setup = SetupScreen(machine).enter().open_tab("Boot").activate("Boot Configuration")
    setup.choose("On-Screen Keyboard", "Enabled").save_and_reset().enter().open_tab("Boot")
    assert frame_of(setup) is None
    setup.click_at(VALUE_X + 100, setup.find("Boot Delay")[1])
    left, top, _, _ = setup.wait(lambda: frame_of(setup), "the keyboard")
    tap(setup, *FOUR)

    # Partly off the screen, from where it comes back.
    machine.move(left + 400, top + 10)
    setup.settle()
    machine.button(True)
    setup.settle().act(lambda: machine.move(20, top - 90))
    setup.act(lambda: machine.button(False))
    setup.wait(lambda: frame_of(setup)[0] == 0 and frame_of(setup)[1] < top - 90, "the keyboard to move")
    machine.screenshot("keyboard")
    tap(setup, *TWO)
    tap(setup, *ENTER)
    setup.wait(lambda: frame_of(setup) is None, "the keyboard to leave")
    setup.save_and_reset()
    assert machine.variables.get("Timeout") == struct.pack("<H", 42)
