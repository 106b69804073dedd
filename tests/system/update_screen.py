"""The update utility and the profile page as their user sees them."""

from setup_screen import FOCUSED_CHOICE, SetupScreen, area_of

HEADER = (0, 0, 1024, 79)
PATH_LINE = (10, 92, 1014, 120)
FILES = (294, 161, 1002, 565)
PROGRESS = (291, 580, 1005, 696)


class BrowserScreen(SetupScreen):
    def open_utility(self):
        """From Advanced mode, by keyboard. The focus ends on the list of files."""
        self.open_tab("Tools").activate("Update Utility").expect("select the BIOS update method")
        return self.press("ret", "ret", "right")

    def open_profiles(self):
        return self.open_tab("Tools").activate("User Profile").expect("User Profile", HEADER).press("right")

    def focused_file(self):
        bar = area_of(self.look((FILES[0] + 1, FILES[1], FILES[0] + 4, FILES[3])), FOCUSED_CHOICE)
        return " ".join(self.lines((FILES[0], FILES[1] + bar[1], FILES[2], FILES[1] + bar[3]))) if bar else ""

    def pick(self, name):
        """Opens a folder or a file of the list."""
        self.machine.press("home")
        return self.settle().step_until("down", self.focused_file, name).press("ret")

    def answer(self, text):
        """Waits for a message, and takes its first button."""
        return self.expect(text).press("ret")

    def read_image(self, name):
        return self.pick(name).answer("Do you want to read this file?")
