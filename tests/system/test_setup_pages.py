"""Beside the main road: favourites, search, boot menus, the front page, screenshots, languages."""

import io
import re
import struct

import pytest
from PIL import Image, ImageChops

import machine as reference
import strings
from boot_options import (ACTIVE, DISK, HIDDEN, STICK, add_option, install_probe, numbers, on_disk,
                          probe_report, set_order)
from setup_screen import MENU_BAR, SetupScreen, plain

FORM_TABS, FAVORITES = (40, 104, 192, 524), (644, 104, 988, 588)
FAVORITE_BUTTONS = (700, 600, 972, 724)
RESULT_PROMPTS = (110, 250, 600, 690)
TILES, DEVICES = (56, 366, 968, 402), (384, 190, 950, 500)
TILE_HINT = (40, 446, 500, 474)
MODE_NAME = (170, 8, 500, 36)
LANGUAGE_BUTTON = (232, 59)
TEXTS = strings.load(reference.ROOT / "resources/strings").texts


@pytest.fixture
def setup(machine):
    return SetupScreen(machine)


def test_favourites_are_added_deleted_and_recovered_and_survive_a_reset(machine, setup):
    setup.enter().press("f3").expect("Overclock Tuner", FAVORITES)
    setup.click("Delete All", FAVORITE_BUTTONS)
    assert setup.lines(FAVORITES) == []
    setup.click("Boot", FORM_TABS).press("ret", "down", "ret", "down", "ret")
    setup.expect("Boot Delay", FAVORITES).click("Compatibility", FAVORITES).press("delete")
    machine.screenshot("tree_map")
    setup.press("esc").save_and_reset()

    setup.enter().open_tab("My Favorites")
    assert setup.shows("Boot Configuration") and not setup.shows("Compatibility")
    setup.fill("Boot Delay", "59")
    machine.screenshot("tab")
    setup.press("f3").click("Recover Default", FAVORITE_BUTTONS).press("esc").expect("Overclock Tuner")
    setup.save_and_reset()
    assert machine.variables.get("Timeout") == struct.pack("<H", 59)
    assert len(machine.variables.get("MyFav")) == 16 * 6


def test_a_setting_that_the_search_finds_is_edited_in_place(machine, setup):
    setup.enter().press("f9").type("boot delay").press("ret").expect("Boot Delay", RESULT_PROMPTS)
    setup.type("58").press("ret")
    machine.screenshot("results")
    setup.press("esc")
    assert plain("System Language") in plain(setup.focused())
    setup.save_and_reset()
    assert machine.variables.get("Timeout") == struct.pack("<H", 58)


def add_loaders(machine, options=b""):
    """In boot order: the default, a hidden one and another."""
    for number, name, attributes in (3, "Daily", ACTIVE), (1, "Secret", ACTIVE | HIDDEN), (2, "Rescue", ACTIVE):
        install_probe(machine, machine.disk, f"/{name}.efi")
        add_option(machine, number, f"{name} system", on_disk(f"/{name}.efi"), options, attributes)
    set_order(machine, 3, 1, 2)


def booted_option(machine):
    return int(re.search(r"Boot(\w+)", probe_report(machine))[1], 16)


@pytest.mark.parametrize("keys, option", [(["down", "ret"], 2), (["down", "esc"], 3)], ids=["chosen", "escape"])
def test_f8_at_power_on_boots_the_choice_or_else_the_default(machine, setup, keys, option):
    add_loaders(machine)
    setup.request("f8").expect("Rescue system")
    machine.screenshot("menu")
    assert not setup.shows("Secret")
    setup.press(*keys[:-1])
    machine.press(keys[-1])
    assert booted_option(machine) == option


def test_f8_in_lumo_mode_boots_the_choice(machine, setup):
    add_loaders(machine)
    # Its fans keep turning, so there is no waiting for the screen to come to rest.
    setup.enter()
    machine.press("f7")
    setup.expect("LUMO Mode", MODE_NAME)
    machine.press("f8")
    setup.wait(setup.popup, "the popup")
    place = setup.wait(lambda: setup.find("Rescue"), "the device")
    machine.screenshot("menu")
    machine.click(*place)
    assert booted_option(machine) == 2


def open_front_page(setup):
    return setup.enter().press("esc", "ret").expect("Drag the tiles", TILE_HINT)


def test_the_front_page_boots_a_device_and_the_dragged_boot_order(machine, setup):
    add_loaders(machine, b"fail")
    open_front_page(setup).click("BBS Menu", TILES).expect("Rescue system", DEVICES)
    machine.screenshot("devices")
    setup.click("Rescue", DEVICES)
    assert booted_option(machine) == 2

    setup.expect("Drag the tiles", TILE_HINT).click("Boot Order", TILES).expect("Rescue system", DEVICES)
    setup.act(lambda: machine.drag(setup.find("Rescue", DEVICES), setup.find("Daily", DEVICES)))
    machine.screenshot("boot_list")
    setup.press("tab", "ret").expect("Save configuration and exit?").press("ret")
    assert machine.variables.get("BootOrder") == numbers(2, 3, 1, DISK, STICK)
    setup.click("Continue Booting", TILES)
    assert booted_option(machine) == 2


def test_the_front_page_starts_the_shell_and_keeps_its_dragged_tiles(machine, setup):
    install_probe(machine, machine.stick, "/shell.efi")
    open_front_page(setup)
    setup.act(lambda: machine.drag(setup.find("BBS", TILES), setup.find("Enter", TILES), steps=16))
    setup.click("Enter Setup", TILES).wait_for_advanced_mode().save_and_reset()
    assert machine.variables.get("FPLayoutOrder") == numbers(9, 5, 6, 7, 8)
    open_front_page(setup)
    machine.screenshot("front_page")
    assert setup.shows("BBS Menu Enter Setup", TILES)
    setup.press("right", "right", "right")
    machine.press("ret")
    assert "from the stick" in probe_report(machine)


def test_f12_writes_the_screen_to_the_stick(machine, setup):
    screen = open_front_page(setup).look()  # It has no clock.
    setup.press("f12").expect("Please select the USB flash drive")
    machine.screenshot("drives")
    setup.press("ret").expect("Image saved in")
    machine.screenshot("saved")
    (name,) = (name for name in machine.stick.list() if re.fullmatch(r"/\d{12}\.BMP", name))
    picture = Image.open(io.BytesIO(machine.stick.read(name))).convert("RGB")
    assert picture.size == screen.size and ImageChops.difference(picture, screen).getbbox() is None


def test_f12_without_a_stick_says_so(machine, setup):
    machine.options["stick"] = False
    setup.enter().press("f12").expect("Screen Capture Failed").press("ret")
    assert setup.popup() is None


def test_each_language_shows_at_once_and_survives_a_reset(machine, setup):
    """Leaves a picture of the main screens in each, to look at."""

    def menu_bar():
        return setup.look(MENU_BAR).tobytes()

    seen = set()
    setup.enter()
    for language in TEXTS:
        setup.click_at(*LANGUAGE_BUTTON)
        machine.screenshot("languages")
        setup.press("home", *["down"] * strings.LANGUAGES.index(language))
        chosen = setup.press("ret").look(MENU_BAR).tobytes()
        assert chosen not in seen, language
        seen.add(chosen)
        for key, name in ("f3", "tree_map"), ("f9", "search"):
            setup.press(key)
            machine.screenshot(f"{language}_{name}")
            setup.press("esc")

        setup.press("f10")
        machine.press("ret")
        machine.wait_for_reset()
        assert machine.variables.get("PlatformLang").rstrip(b"\0").decode() == language
        setup.enter().wait(lambda: menu_bar() == chosen, f"the menu bar in {language}")
        machine.screenshot(f"{language}_main")
        setup.press("esc", "ret")
        machine.screenshot(f"{language}_front_page")
        setup.press("ret").wait_for_advanced_mode()
