"""Other drivers' forms in setup: those of the emulator's firmware, and the sample driver's."""

import re

from setup_screen import SetupScreen

STOCK_FORMSETS = 10
VLAN_GUID = "9E23D768-D2F3-4366-9FC3-3A7ABA864374"
SAMPLE_ROWS = ["In a buffer", "In a variable", "Named", "Unstored", "Refused", "Apply", "Discard",
               "Add a row", "Add or remove a formset", "Apply and leave", "Save and exit"]
GUID = "GUID=0102030405060708090a0b0c0d0e0fa0"
PATH = "PATH=010414000102030405060708090a0b0c0d0e0fa07fff0400"
BUFFER = f"{GUID}&NAME=0044006100740061&{PATH}&OFFSET=0&WIDTH=3&VALUE="
NAMED = f"{GUID}&NAME=004e0061006d00650064&{PATH}&Named="


def wait_for_formsets(machine, count):
    machine.wait_for_log(f"Forms: {count} driver formsets")


def open_driver_page(machine, formsets, from_last=0, before_setup=lambda: None):
    """Enters setup and follows one of the links at the end of the Advanced tab."""
    machine.power_on().wait_for_log("Boot flow: waiting for hot keys")
    before_setup()
    machine.press("delete")
    wait_for_formsets(machine, formsets)
    # Some drivers replace their forms when they are opened, which the main loop takes in.
    wait_for_formsets(machine, formsets)
    machine.press("right", "right", *["down"] * 20, *["up"] * from_last, "ret")


class SampleForm:
    def __init__(self, machine):
        self.machine = machine
        self.row = 0

    def choose(self, name, *logged):
        distance = SAMPLE_ROWS.index(name) - self.row
        self.row += distance
        self.machine.press(*["down" if distance > 0 else "up"] * abs(distance), "ret")
        for line in logged:
            self.machine.wait_for_log(re.escape(line) + "\n")


def open_sample_form(machine):
    machine.add_driver("sample_forms")
    open_driver_page(machine, STOCK_FORMSETS + 1)
    return SampleForm(machine)


def send_sample_form(machine):
    machine.add_driver("sample_forms")
    machine.disk.write("/EFI/BOOT/BOOTX64.EFI", machine.image("send_form"))
    wait_for_formsets(machine.power_on(), 1)
    return SampleForm(machine)


def test_a_stock_driver_stores_its_setting_and_leaves_the_boards_alone(machine):
    stored = {}
    open_driver_page(machine, STOCK_FORMSETS, from_last=3,
                     before_setup=lambda: stored.update(setup=machine.variables.get("Setup")))
    setup = stored["setup"]
    assert setup
    # Each of them, and the board's own forms, hears of the forms being opened and read.
    lists = STOCK_FORMSETS + 1
    for action in ["form open", "retrieve"]:
        assert re.search(rf"Forms: {action} reached \d+ questions of {lists} package lists",
                         machine.log)
    assert machine.variables.get("Setup") == setup

    # Adding a VLAN restarts the network drivers, which withdraw and publish their formsets.
    machine.press("ret", "5", "ret", "down", "down", "ret")
    wait_for_formsets(machine, STOCK_FORMSETS - 1)
    wait_for_formsets(machine, STOCK_FORMSETS)
    machine.press("f10", "ret")
    machine.wait_for_reset()
    assert machine.variables.get("525400123456", VLAN_GUID) == b"\x05\x00"
    assert machine.variables.get("Setup") == setup


def test_a_stock_driver_rewrites_its_form_in_its_callback(machine):
    setup = SetupScreen(machine).enter().open_tab("Advanced")
    setup.activate("RAM Disk Configuration").activate("Create raw").activate("Create & Exit")
    setup.expect("RAM Disk 0")

    setup.focus("RAM Disk 0").press("ret").expect_value("RAM Disk 0", "On")
    setup.activate("Remove selected RAM disk(s)")
    setup.wait(lambda: not setup.shows("RAM Disk 0"), "the disk to leave the list")
    setup.expect("Create raw")


def test_each_kind_of_storage_round_trips(machine):
    form = open_sample_form(machine)
    assert "passing over the malformed form package" in machine.log
    form.choose("In a buffer", '"In a buffer" to 1', "working copy OFFSET=0&WIDTH=3&VALUE=ab0001")
    for name in ["In a variable", "Named", "Unstored"]:
        form.choose(name, f'"{name}" to 1')
    form.choose("Refused", "refusing 1")
    form.choose("Apply", BUFFER + "AB0001", NAMED + "01&")
    assert machine.variables.get("SampleVariable") == b"\x01\x00"

    # Discarding reads the values back, so the same edit can be made again.
    form.choose("Named", '"Named" to 0')
    form.choose("In a buffer", '"In a buffer" to 0')
    form.choose("Discard", '"Discard" to 0')
    form.choose("Named", '"Named" to 0', "working copy OFFSET=0&WIDTH=3&VALUE=ab0001")
    form.choose("Apply and leave", BUFFER + "AB0001", NAMED + "00&")


def test_forms_come_change_and_go_while_setup_runs(machine):
    form = open_sample_form(machine)
    for formsets in [STOCK_FORMSETS + 2, STOCK_FORMSETS + 1]:
        form.choose("Add or remove a formset")
        wait_for_formsets(machine, formsets)
    form.choose("Add a row")
    wait_for_formsets(machine, STOCK_FORMSETS + 1)
    form.choose("In a buffer", '"The added row" to 0')


def test_send_form_shows_one_drivers_forms_and_returns(machine):
    form = send_sample_form(machine)
    form.choose("In a buffer", '"In a buffer" to 1')
    form.choose("Save and exit", '"Save and exit" to 0')
    machine.press("ret")
    machine.wait_for_log(re.escape(BUFFER + "AB0001"))
    machine.wait_for_log("SendForm: Success")


def test_escape_ends_send_form_without_saving(machine):
    send_sample_form(machine).choose("In a buffer", '"In a buffer" to 1')
    machine.press("esc", "ret")
    machine.wait_for_log("SendForm: Success")
    assert "Sample: routed" not in machine.log
