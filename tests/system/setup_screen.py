"""The graphical setup as its user sees it: texts are read off the screen with Tesseract.

    setup = SetupScreen(machine).enter()
    setup.open_tab("Boot").fill("Boot Delay", "7").save_and_reset()

Places are in pixels of the 1024 x 768 design, whatever the display's size.
"""

import functools
import io
import os
import re
import struct
import subprocess
import time

from PIL import ImageChops, ImageFilter, ImageOps

DESIGN = (1024, 768)
SCREEN = (0, 0, *DESIGN)
MENU_BAR = (0, 82, 837, 118)
ROWS = (0, 122, 820, 626)
HELP_LINE = (50, 632, 837, 704)
MONITOR = (838, 80, 1024, 708)
FOOTER = (512, 710, 1024, 740)
CLOCK = (120, 58)
VALUE_X = 524
# The two columns of the rows, without the fields' outlines, which would be read as a picture.
PROMPTS = (20, ROWS[1], VALUE_X - 4, ROWS[3])
VALUES = (VALUE_X + 4, ROWS[1], VALUE_X + 250, ROWS[3])
TABS = ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tools", "Exit"]

# From app/theme.h; the translucent ones as they come out.
ACCENT, CARD, POPUP = (0x1C, 0xEC, 0xFE), (0x15, 0x1C, 0x26), (0x1B, 0x24, 0x30)
FOCUSED_ROW, FOCUSED_CHOICE, FOCUSED_BUTTON = (17, 56, 66), (24, 192, 208), (27, 196, 213)

MAGNIFICATION = 3
MAX_STEPS = 60
# How long a key that may change nothing is given to change something.
REACTION_SECONDS = 5
LOOK_ALIKES = str.maketrans("l1|!o5", "iiii0s")


def plain(text):
    """Without what a reader of small print cannot be sure of."""
    return re.sub(r"[^a-z0-9]", "", text.lower().translate(LOOK_ALIKES))


def area_of(screen, colour, solid=False):
    """The box around all pixels of that colour, or None. Solid leaves out those that stand alone."""
    masks = (band.point(lambda v, c=c: 255 * (abs(v - c) <= 2)) for band, c in zip(screen.split(), colour))
    mask = functools.reduce(ImageChops.darker, masks)
    return (mask.filter(ImageFilter.MinFilter(3)).filter(ImageFilter.MaxFilter(3)) if solid else mask).getbbox()


@functools.lru_cache(maxsize=256)
def recognise(png):
    """Each line as a list of (word, x, y), with the word's centre."""
    table = subprocess.run(["tesseract", "-", "-", "--psm", "6", "--dpi", "300", "tsv"], input=png,
                           capture_output=True, check=True, env=os.environ | {"OMP_THREAD_LIMIT": "1"})
    lines = {}
    for row in table.stdout.decode().splitlines()[1:]:
        *place, _, left, top, width, height, _, word = row.split("\t")
        if word.strip():
            centre = int(left) + int(width) // 2, int(top) + int(height) // 2
            lines.setdefault(tuple(place), []).append((word, *centre))
    return list(lines.values())


class SetupScreen:
    def __init__(self, machine):
        self.machine = machine

    # Getting there

    def enter(self, key="delete"):
        """Powers on unless the machine runs, and enters setup from the power-on screen."""
        self.request(key)
        return self.wait_for_advanced_mode()

    def request(self, key="delete"):
        if not self.machine.process:
            if self.machine.variables.get("Timeout") is None:
                self.machine.variables.set("Timeout", struct.pack("<H", 60))
            self.machine.power_on()
        self.machine.wait_for_log("Boot flow: waiting for hot keys")
        self.machine.press(key)
        return self

    def wait_for_advanced_mode(self):
        self.wait(lambda: self.colour_at(1020, 690) == CARD, "Advanced mode")
        return self.settle()

    def save_and_reset(self):
        self.press("f10").expect("Save configuration and reset?")
        self.machine.press("ret")
        self.machine.wait_for_reset()
        return self

    # Looking

    def wait(self, condition, what):
        return self.machine.wait_until(condition, what)

    def look(self, box=SCREEN):
        """That part of the screen, at the design's size."""
        screen = self.machine.screenshot()
        return (screen if screen.size == DESIGN else screen.resize(DESIGN)).crop(box)

    def colour_at(self, x, y):
        return self.look().getpixel((x, y))

    def words(self, box):
        part = self.look(box)
        ink = ImageChops.lighter(*part.split()[:2])
        # Only these have dark text on a light ground.
        for colour in FOCUSED_CHOICE, FOCUSED_BUTTON:
            if light := area_of(part, colour, solid=True):
                ink.paste(ImageOps.invert(ink.crop(light)), light)
        ink = ink.resize([side * MAGNIFICATION for side in ink.size]).point(lambda v: 255 - 2 * max(v - 72, 0))
        png = io.BytesIO()
        ImageOps.expand(ink, 10 * MAGNIFICATION, 255).save(png, "PNG", compress_level=1)
        return [[(word, box[0] + x // MAGNIFICATION - 10, box[1] + y // MAGNIFICATION - 10) for word, x, y in line]
                for line in recognise(png.getvalue())]

    def lines(self, box=None):
        """The text in the box: by default in the popup, or else the prompts."""
        return [" ".join(word for word, _, _ in line) for line in self.words(box or self.popup() or PROMPTS)]

    def shows(self, text, box=None):
        return plain(text) in plain("".join(self.lines(box)))

    def expect(self, text, box=None):
        self.wait(lambda: self.shows(text, box), f'"{text}" on the screen')
        return self

    def find(self, text, box=None):
        """The centre of the first word of the text, where it stands last; or None."""
        for line in reversed(self.words(box or self.popup() or PROMPTS)):
            for start, (word, x, y) in enumerate(line):
                if plain(word) and plain("".join(word for word, _, _ in line[start:])).startswith(plain(text)):
                    return x, y
        return None

    def popup(self):
        """The box of the popup's band, or None."""
        band = area_of(self.look((0, 0, 4, DESIGN[1])), POPUP, solid=True)
        return band and (100, band[1], DESIGN[0] - 100, band[3])

    def focused_row(self):
        band = area_of(self.look((ROWS[0] + 17, ROWS[1], ROWS[0] + 19, ROWS[3])), FOCUSED_ROW)
        return band and (ROWS[0], ROWS[1] + band[1], ROWS[2], ROWS[1] + band[3])

    def focused(self):
        """The prompt of the row that has the focus."""
        row = self.focused_row()
        return " ".join(self.lines((PROMPTS[0], row[1], PROMPTS[2], row[3]))) if row else ""

    def value(self, prompt):
        """The text in the value column beside a prompt that is in sight."""
        _, y = self.wait(lambda: self.find(prompt, PROMPTS), f'the row "{prompt}"')
        return " ".join(self.lines((VALUES[0], y - 11, VALUES[2], y + 11)))

    def expect_value(self, prompt, text):
        self.wait(lambda: plain(self.value(prompt)).startswith(plain(text)), f'"{text}" in "{prompt}"')
        return self

    def tab(self):
        mark = area_of(self.look((0, 120, MENU_BAR[2], 121)), ACCENT)
        return " ".join(self.lines((mark[0] - 6, MENU_BAR[1], mark[2] + 6, MENU_BAR[3]))) if mark else ""

    # Acting. Setup drops keys that pile up, so each action waits for the screen's answer.

    def still_picture(self):
        """The screen without the clock and the monitor, which change by themselves."""
        picture = self.look()
        picture.paste(0, (0, 38, 172, 79))
        if picture.getpixel((1020, 690)) == CARD:
            picture.paste(0, MONITOR)
        return picture.tobytes()

    def settle(self):
        pictures = [None, self.still_picture()]

        def is_still():
            time.sleep(0.08)
            pictures[:] = pictures[1], self.still_picture()
            return pictures[0] == pictures[1]

        self.wait(is_still, "the screen to come to rest")
        return self

    def act(self, action):
        before = self.still_picture()
        action()
        deadline = time.monotonic() + REACTION_SECONDS
        self.wait(lambda: self.still_picture() != before or time.monotonic() > deadline, "an answer")
        return self.settle()

    def press(self, *keys):
        for key in keys:
            self.act(lambda: self.machine.press(key))
        return self

    def type(self, text):
        for character in text:
            self.act(lambda: self.machine.type(character))
        return self

    def click_at(self, x, y):
        width, height = self.machine.screenshot().size
        place = x * width // DESIGN[0], y * height // DESIGN[1]
        self.act(lambda: self.machine.move(*place))
        self.act(lambda: (self.machine.button(True), self.machine.button(False)))
        # The pointer would hide a part of the text.
        return self.act(lambda: self.machine.move(width - 2, height - 2))

    def click(self, text, box=None):
        return self.click_at(*self.wait(lambda: self.find(text, box), f'"{text}" on the screen'))

    def step_until(self, key, read, text):
        for _ in range(MAX_STEPS):
            if plain(text) in plain(read()):
                return self
            self.press(key)
        raise AssertionError(f'"{text}" was not reached with the {key} key: {self.lines()}')

    def open_tab(self, title):
        here = next((i for i, tab in enumerate(TABS) if plain(tab) == plain(self.tab())), 0)
        return self.step_until("right" if TABS.index(title) > here else "left", self.tab, title)

    def focus(self, prompt):
        """Moves to the row: upwards if it is in sight above the focus, else downwards."""
        row, place = self.focused_row(), self.find(prompt)
        return self.step_until("up" if row and place and place[1] < row[1] else "down", self.focused, prompt)

    def activate(self, prompt):
        return self.focus(prompt).press("ret")

    def choose(self, prompt, option):
        """From the drop-down list."""

        def highlighted():
            bar = area_of(self.look((VALUE_X + 5, ROWS[1], VALUE_X + 9, ROWS[3])), FOCUSED_CHOICE)
            return " ".join(self.lines((VALUE_X + 5, ROWS[1] + bar[1], VALUE_X + 265, ROWS[1] + bar[3])))

        self.activate(prompt)
        self.machine.press("home")
        return self.settle().step_until("down", highlighted, option).press("ret")

    def fill(self, prompt, text):
        self.focus(prompt).type(text)
        self.machine.press("ret")
        return self.settle()
