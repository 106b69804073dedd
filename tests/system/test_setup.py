"""The main road: into Advanced mode, change, review, save, reset."""

import struct

import pytest

from boot_options import STICK, install_probe, probe_report
from setup_screen import (CLOCK, FOOTER, HELP_LINE, MENU_BAR, MONITOR, PROMPTS, TABS, VALUE_X, VALUES, SetupScreen,
                          area_of, plain)
from test_power_on import enter_password

SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
IP4_CONFIG = "5B446ED1-E30B-4FAA-871A-3654ECA36080"
BACK_ARROW = (32, 145)  # Before the path of a sub-form.
# In the board's Setup variable.
AUDIO, LAN, SERIAL_ADDRESS, SATA_MODE, HOT_PLUG_1 = 80, 81, 84, 247, 74


@pytest.fixture
def setup(machine):
    return SetupScreen(machine)


def stored_setup(machine):
    return machine.variables.get("Setup", SETUP_GUID)


def test_del_opens_main_with_the_tabs_the_help_line_and_a_live_monitor(machine, setup):
    setup.enter()
    machine.screenshot("main")
    assert setup.tab() == "Main" and setup.shows("".join(TABS), MENU_BAR)
    assert setup.shows("Choose the language", HELP_LINE)
    readings = setup.look(MONITOR)
    setup.wait(lambda: setup.look(MONITOR) != readings, "the monitor to move")
    setup.press("f1").expect("F10: Save").press("esc")
    assert plain("System Language") in plain(setup.focused())


def test_every_kind_of_question_is_reviewed_saved_and_there_after_the_reset(machine, setup):
    setup.enter().open_tab("Advanced").activate("Onboard Devices")
    setup.choose("HD Audio", "Disabled").activate("LAN Controller")
    assert not setup.shows("LAN Option ROM")
    setup.fill("Serial Port Address", "2f8").fill("Asset Tag", "Bench").press("f10")
    changes = ["HD Audio Controller [Enabled]->[Disabled]", "LAN Controller [Enabled]->[Disabled]",
               "Serial Port Address [3f8]->[2f8]", "Asset Tag [VORN-0001]->[Bench]"]
    machine.screenshot("review")
    assert [line.split()[0] for line in setup.lines() if ">" in line] == ["HD", "LAN", "Serial", "Asset"]
    assert setup.shows(changes[0]) and setup.shows(changes[1])
    setup.press("esc").save_and_reset()

    stored = stored_setup(machine)
    assert (stored[AUDIO], stored[LAN]) == (0, 0)
    assert struct.unpack_from("<H", stored, SERIAL_ADDRESS) == (0x2F8,)
    assert machine.variables.get("BiosEventLog").decode("utf-16-le").split("\0")[1:-1] == changes

    setup.enter().press("tab", "tab", "ret").expect(changes[0]).press("esc")
    setup.open_tab("Advanced").activate("Onboard Devices").expect_value("Asset Tag", "Bench")
    setup.press("f5", "ret").expect_value("HD Audio", "Enabled")
    setup.press("f2", "ret").expect_value("HD Audio", "Disabled")


def test_a_row_is_greyed_and_passed_over_at_once(machine, setup):
    setup.enter().open_tab("Advanced").activate("Onboard Devices")
    _, y = setup.find("Serial Port Address")

    def brightest_ink():
        return max(map(sum, setup.look((PROMPTS[0], y - 8, PROMPTS[2], y + 8)).getdata()))

    bright = brightest_ink()
    setup.activate("Serial Port")
    machine.screenshot("greyed")
    assert brightest_ink() < bright * 3 // 4
    setup.press("down")
    assert plain("Asset Tag") in plain(setup.focused())
    setup.activate("Serial Port").press("down")
    assert plain("Serial Port Address") in plain(setup.focused())


def test_the_same_by_pointer_alone(machine, setup):
    setup.enter().click("Advanced", MENU_BAR).click("SATA Configuration")
    _, y = setup.find("SATA Mode")
    setup.click_at(VALUE_X + 100, y).click("RAID", VALUES)
    _, y = setup.find("Hot Plug")
    setup.click_at(VALUE_X + 20, y + 36)
    setup.click_at(*BACK_ARROW).expect("Onboard Devices")
    setup.click("Exit", MENU_BAR).click("Save Changes & Reset").expect("SATA Mode")
    setup.click_at(594, 560)
    machine.wait_for_reset()
    assert (stored_setup(machine)[SATA_MODE], stored_setup(machine)[HOT_PLUG_1]) == (1, 1)
    setup.enter().click("Last Modified", FOOTER).expect("SATA Mode")


def test_a_refused_save_keeps_the_edits_and_discarding_boots_on(machine, setup):
    install_probe(machine, machine.disk)
    setup.enter().open_tab("Tuning").activate("CPU Power Limits").fill("Burst Power", "20")
    setup.expect("Inconsistency error").press("ret", "f10", "ret").expect("Submit error").press("ret")
    setup.expect_value("Burst Power", "20").press("esc", "esc").expect("Quit without saving?").press("esc")
    setup.open_tab("Exit").activate("Discard Changes & Exit").press("ret")
    assert "from the disk" in probe_report(machine)
    assert machine.log.count("Board: power on") == 1


# The items of the Exit tab after Boot Delay went from 60 to 42: what is stored, what setup shows
# then (none when it was left), and whether the machine was reset.
EXIT_ITEMS = {
    "save": (["Save Changes"], 42, "42", False),
    "discard": (["Discard Changes"], 60, "60", False),
    "defaults": (["Load Optimized Defaults"], 60, "3", False),
    "user defaults": (["Save as User Defaults", "Load Optimized Defaults", "Restore User Defaults"],
                      60, "42", False),
    "save and exit": (["Save Changes & Exit"], 42, None, False),
    "discard and reset": (["Discard Changes & Reset"], 60, None, True),
}


def activate_exactly(setup, item):
    """As activate, but "Save Changes" is not "Save Changes & Reset"."""
    row, place = setup.focused_row(), setup.find(item)
    key = "up" if row and place and place[1] < row[1] else "down"
    setup.step_until(key, lambda: setup.focused() if plain(setup.focused()) == plain(item) else "", item)
    setup.press("ret")


@pytest.mark.parametrize("items, stored, shown, resets", EXIT_ITEMS.values(), ids=EXIT_ITEMS)
def test_each_exit_item_does_what_it_says(machine, setup, items, stored, shown, resets):
    install_probe(machine, machine.disk)
    setup.enter().open_tab("Boot").fill("Boot Delay", "42")
    for item in items:
        activate_exactly(setup.open_tab("Exit"), item)
        setup.press("ret")
    if shown is not None:
        # Away from the field, whose cursor would be read as a digit.
        setup.open_tab("Boot").focus("Boot Option #1").expect_value("Boot Delay", shown)
    elif resets:
        machine.wait_for_reset()
    else:
        assert "from the disk" in probe_report(machine)
    assert machine.variables.get("Timeout") == struct.pack("<H", stored)
    assert machine.log.count("Board: power on") == 1 + resets


def test_the_edited_boot_order_is_the_one_booted(machine, setup):
    install_probe(machine, machine.disk)
    install_probe(machine, machine.stick)
    setup.enter().open_tab("Boot").fill("Boot Delay", "0")
    stick = setup.value("Boot Option #2")
    setup.focus("Boot Option #1").press("kp_add").expect_value("Boot Option #1", stick[:8])
    setup.save_and_reset()
    assert probe_report(machine).startswith(f"Boot{STICK:04X} from the stick")


def test_a_password_is_set_asked_for_changed_and_cleared(machine, setup):
    def submit(fields):
        setup.activate("Security").activate("Administrator Password").type(fields + "\n")

    def enter_with(password):
        setup.request()
        enter_password(machine, password)
        setup.wait_for_advanced_mode()

    setup.enter()
    submit("one\none\n")
    setup.save_and_reset()
    enter_with("one")
    submit("one\ntwo\ntwo\n")
    setup.save_and_reset()
    enter_with("two")
    submit("two\n\n\n")
    setup.expect("Clear Old Password").press("ret").save_and_reset().enter()


def test_the_clock_is_set(machine, setup):
    setup.enter().click_at(*CLOCK).expect("Date & Time")
    setup.type("7\t14\t2031\t9\t30\t\t\n")
    setup.expect_value("System Date", "07/14/2031").expect_value("System Time", "09:3")


def test_the_firmwares_own_ipv4_form_sets_a_static_address(machine, setup):
    setup.enter().open_tab("Advanced").activate("IPv4 Network").activate("Configured")
    setup.fill("Local IP Address", "10.9.8.7").fill("Local NetMask", "255.0.0.0")
    setup.fill("Local Gateway", "10.0.0.1")
    machine.screenshot("ipv4")
    setup.activate("Save Changes and Exit")
    address = bytes([10, 9, 8, 7, 255, 0, 0, 0])
    setup.wait(lambda: address in (machine.variables.get("525400123456", IP4_CONFIG) or b""), "the address")


# The firmware's text console paints its boxes in this blue.
CONSOLE_BLUE = (0, 0, 152)


def test_a_refused_save_leaves_nothing_of_the_drivers_box_and_names_its_form(machine, setup):
    # Configured with no address: the firmware's IPv4 driver refuses the save in a box of its own.
    setup.enter().open_tab("Advanced").activate("IPv4 Network").activate("Configured")
    setup.press("f10").expect("Save configuration and reset?")
    machine.press("ret")
    setup.wait(lambda: area_of(machine.screenshot(), CONSOLE_BLUE, solid=True), "the driver's box")
    machine.press("ret")
    setup.expect("could not be saved")
    assert "IPv4 Network Configuration" in setup.lines(setup.popup())
    assert area_of(machine.screenshot(), CONSOLE_BLUE, solid=True) is None


def test_a_program_shows_its_form_twice(machine, setup):
    machine.disk.write("/EFI/BOOT/BOOTX64.EFI", machine.image("guest_tool"))
    machine.variables.set("Timeout", struct.pack("<H", 0))
    machine.power_on()
    for level in "42", "7":
        setup.wait_for_advanced_mode().expect("Guest Level")
        assert setup.lines(MENU_BAR) == ["Guest Tool"]
        setup.fill("Guest Level", level).activate("Store and Leave").expect("Save configuration and exit?")
        machine.press("ret")
        assert machine.wait_for_log("Guest: (.*)\n")[1] == f"Success, level {level}, services restored"


def test_a_larger_screen_shows_the_same_pages_scaled(machine, setup):
    machine.options["display"] = ["-device", "VGA"]
    machine.add_driver("fixed_display")
    setup.enter()
    assert machine.screenshot("main").size == (1280, 1024)
    setup.click("Tuning", MENU_BAR).choose("Overclock Tuner", "Manual").expect("Reference Clock")
    machine.screenshot("tuning")
    setup.press("f10").expect("Overclock Tuner [Auto]->[Manual]")
