"""The power-on screen, its hot keys, the timeout and the boot password."""

import io
import struct
import time

import pytest
from PIL import Image, ImageChops, ImageDraw, ImageStat

import ffs
import machine as reference

LOGO_FILE = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"
PASSWORDS = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
STORED_BOOT_ONLY = 3
NO_TIMEOUT = 0xFFFF

WAITING = "Boot flow: waiting for hot keys"
BOOTING = "Status code 00000001 03051001"
PASSWORD_REFUSED = "Status code 80000002 03051001"
SETUP_OPENED = "Status code 00000001 03050007"
# Whichever comes first tells what the boot flow decided.
DECISION = f"Boot flow: entering (.*)|{BOOTING}"

PROMPT_GREY = (0x98, 0x98, 0x98)
TEXT_ROW = 19


def artwork(name):
    return Image.open(reference.BUILD / f"generated/board/{name}.bmp").convert("RGB")


def set_timeout(machine, seconds):
    machine.variables.set("Timeout", struct.pack("<H", seconds))


def set_record(machine, user="", administrator="", quiet_boot=1):
    """In the record's plain form, which holds upper-case text."""
    fields = (text.upper().encode("utf-16-le").ljust(40, b"\0") for text in (user, administrator))
    record = b"".join(fields) + bytes([quiet_boot])
    machine.variables.set("OLMKESTSetup", record, PASSWORDS, STORED_BOOT_ONLY)


def set_logo(machine, content):
    section = ffs.section(ffs.SECTION_RAW, content)
    machine.volume_files()["Logo"] = ffs.file(LOGO_FILE, ffs.FILE_FREEFORM, [section])


def power_on_and_wait(machine):
    set_timeout(machine, NO_TIMEOUT)
    machine.power_on().wait_for_log(WAITING)


def decision(machine):
    return machine.wait_for_log(DECISION)[1] or "booting"


def part(screen, corner, size):
    return screen.crop((*corner, corner[0] + size[0], corner[1] + size[1]))


def difference(screen, corner, image):
    """The mean difference of the worst channel."""
    return max(ImageStat.Stat(ImageChops.difference(part(screen, corner, image.size), image)).mean)


def shows_centred(screen, image, tolerance=0):
    corner = (screen.width - image.width) // 2, (screen.height - image.height) // 2
    return difference(screen, corner, image) <= tolerance


def shows_prompt_line(screen):
    line = screen.crop((0, screen.height - 60 - TEXT_ROW, screen.width, screen.height - 60))
    return {colour for _, colour in line.getcolors()} == {(0, 0, 0), PROMPT_GREY}


def shows_text_screen(screen):
    """The small logo at the corner of the 100 x 31 cells, and the board's messages below it."""
    logo = artwork("small_logo")
    left, top = (screen.width - 800) // 2, (screen.height - 31 * TEXT_ROW) // 2
    below = screen.crop((0, top + logo.height, screen.width, screen.height)).getbbox()
    return difference(screen, (left, top), logo) == 0 and below and below[3] <= 2 * TEXT_ROW


def is_blue(pixel):
    return pixel[2] > 0x80 and pixel[:2] == (0, 0)


def field_is_open(screen):
    """The password box, with its light field between two blue margins."""
    middle, row = screen.width // 2, (screen.height - 31 * TEXT_ROW) // 2 + 15 * TEXT_ROW + 1
    return is_blue(screen.getpixel((middle - 92, row))) and min(screen.getpixel((middle, row))) > 0x80


def enter_password(machine, text):
    machine.wait_for_screen(field_is_open, "the password field")
    machine.type(text + "\n")


def dismiss_refusal(machine):
    machine.wait_for_screen(lambda screen: not field_is_open(screen), "the refusal")
    machine.press("ret")


def test_the_logo_and_its_prompt_give_way_to_the_text_screen_on_tab(machine):
    power_on_and_wait(machine)
    screen = machine.screenshot("logo")
    assert shows_centred(screen, artwork("logo")) and shows_prompt_line(screen)

    machine.press("tab")
    machine.wait_for_screen(shows_text_screen, "the text screen")
    machine.screenshot("text")
    machine.press("ctrl+delete", "f8")
    assert decision(machine) == "the boot menu"


def test_without_quiet_boot_the_text_screen_comes_first(machine):
    set_record(machine, quiet_boot=0)
    power_on_and_wait(machine)
    assert shows_text_screen(machine.screenshot())
    machine.press("f2")
    assert decision(machine) == "setup"


def test_the_native_resolution_logo_is_scaled_to_the_screen(machine):
    """Into 40% of each side: 409.6 pixels wide here, so 300 x 200 becomes 409 x 273."""
    logo = artwork("logo").resize((300, 200))
    ImageDraw.Draw(logo).rectangle((0, 0, 299, 199), outline=(255, 255, 255))
    logo.save(file := io.BytesIO(), "BMP")
    set_logo(machine, file.getvalue())
    set_record(machine, quiet_boot=2)
    power_on_and_wait(machine)
    screen = machine.screenshot("logo")
    assert screen.size == (1024, 768)
    assert screen.crop((0, 0, 1024, 600)).getbbox() == (307, 157, 307 + 409, 157 + 273)
    assert difference(screen, (307, 157), logo.resize((409, 273))) < 4
    machine.press("delete")
    assert decision(machine) == "setup"


@pytest.mark.parametrize("seconds", [0, 2])
def test_the_machine_boots_when_the_timeout_is_over(machine, seconds):
    set_timeout(machine, seconds)
    assert decision(machine.power_on()) == "booting"


def test_a_jpeg_logo_is_drawn(machine):
    logo = artwork("logo").resize((500, 375))
    logo.save(file := io.BytesIO(), "JPEG", quality=95)
    set_logo(machine, file.getvalue())
    power_on_and_wait(machine)
    assert shows_centred(machine.screenshot(), Image.open(file), tolerance=2)


def test_a_damaged_logo_is_left_out_and_the_boot_goes_on(machine):
    artwork("logo").save(file := io.BytesIO(), "BMP")
    set_logo(machine, file.getvalue()[:5000])
    power_on_and_wait(machine)
    assert machine.screenshot().getbbox() is None
    machine.press("delete")
    assert decision(machine) == "setup"


def test_the_right_password_brings_the_logo_back_and_boots(machine):
    set_record(machine, user="open+sesame")
    set_timeout(machine, NO_TIMEOUT)
    enter_password(machine.power_on(), "wrong")
    machine.screenshot("refused")
    dismiss_refusal(machine)
    enter_password(machine, "Open+sesame")
    machine.wait_for_log(WAITING)
    assert shows_centred(machine.screenshot(), artwork("logo"))
    machine.press("f8")  # It only ends the wait: this password does not open the boot menu.
    assert decision(machine) == "booting"


@pytest.mark.parametrize("password, outcome", [("guest", "booting"), ("owner", "setup")])
def test_only_the_administrator_gets_into_setup(machine, password, outcome):
    set_record(machine, user="guest", administrator="owner")
    set_timeout(machine, NO_TIMEOUT)
    enter_password(machine.power_on(), password)
    machine.wait_for_log(WAITING)
    machine.press("delete")
    assert decision(machine) == outcome


def test_three_wrong_passwords_stop_the_machine(machine):
    set_record(machine, user="guest")
    set_timeout(machine, 0)
    machine.power_on()
    for wrong in "one", "two":
        enter_password(machine, wrong)
        dismiss_refusal(machine)
    machine.wait_for_screen(field_is_open, "the password field")
    machine.type("six")
    machine.screenshot("typed")
    machine.press("ret")
    machine.wait_for_log(PASSWORD_REFUSED)

    machine.type("\nguest\n")
    time.sleep(2)  # That nothing happens cannot be waited for.
    assert "Board: boot flow" not in machine.log


def test_the_administrator_password_alone_guards_setup_and_not_the_boot(machine):
    set_record(machine, administrator="owner")
    power_on_and_wait(machine)
    machine.press("delete")
    enter_password(machine, "guest")
    dismiss_refusal(machine)
    assert SETUP_OPENED not in machine.log
    enter_password(machine, "owner")
    machine.wait_for_log(SETUP_OPENED)
