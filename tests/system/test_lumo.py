"""LUMO mode and the fan control page."""

import re

import pytest

from boot_options import ACTIVE, DISK, HIDDEN, STICK, add_option, install_probe, numbers, on_disk, probe_report, set_order
from setup_screen import CARD, POPUP, SetupScreen, area_of

# LUMO mode's cards.
TITLE = (170, 8, 400, 36)
INFORMATION, TEMPERATURE = (16, 93, 348, 283), (360, 93, 692, 283)
MEMORY, FANS, FAN_ROWS = (16, 295, 348, 459), (16, 471, 692, 696), (16, 512, 348, 630)
TUNING_NAME, BOOT_LIST = (760, 268, 950, 294), (750, 384, 1000, 630)
NEXT_TUNING, PROFILE_BOX = (978, 281), (260, 423)
FIRST_BOOT_ROW, SECOND_BOOT_ROW = (940, 410), (940, 464)

# The fan page.
FAN_PAGE_HELP, GRAPH = (20, 130, 1000, 166), (296, 280, 816, 550)
CPU_FAN_SPEED = (60, 244, 226, 266)
FAN_READINGS = [CPU_FAN_SPEED, (60, 328, 226, 350), (830, 306, 980, 342)]
PROFILES = {name: (340 + 144 * i, 218) for i, name in enumerate(["Standard", "Silent", "Turbo", "Full Speed", "Manual"])}
CHASSIS_FAN, OPTIMIZE, UNDO, APPLY = (136, 302), (136, 604), (646, 668), (786, 668)
DC_DRIVE, FAN_OFF = (925, 410), (844, 461)
FAN_CURVE = (0xF2, 0xB7, 0x00)

# In the variables.
TUNING_PROFILE, AUTO_TUNING = 447, 8
CPU_MANUAL, CHASSIS_CONTROL, CHASSIS_FAN_OFF = slice(5, 14), 18, 33


class Dashboard(SetupScreen):
    def still_picture(self):
        """Without what the sensors move."""
        picture = self.look()
        if picture.getpixel((1020, 690)) == CARD:
            return super().still_picture()
        on_fan_page = picture.getpixel((0, 90)) == POPUP
        for box in (0, 38, 172, 79), *(FAN_READINGS if on_fan_page else (TEMPERATURE, FAN_ROWS)):
            picture.paste(0, box)
        return picture.tobytes()

    def open_lumo_mode(self):
        return self.press("f7").expect("LUMO Mode", TITLE)

    def drag(self, start, end):
        width, height = self.machine.screenshot().size
        start, end = ((round(x * width / 1024), round(y * height / 768)) for x, y in (start, end))
        self.act(lambda: self.machine.drag(start, end))
        return self.act(lambda: self.machine.move(width - 2, height - 2))

    def registers(self):
        """What was last written to each register of the fan controller."""
        return {place: int(value, 16) for place, value in re.findall(r"Fan controller: (\d:..) = (..)", self.machine.log)}

    def cpu_fan_speed(self):
        return int((re.findall(r"\d{3,4}", " ".join(self.lines(CPU_FAN_SPEED))) or [0])[0])


@pytest.fixture
def setup(machine):
    return Dashboard(machine)


def on_graph(celsius, percent):
    return 308 + 4.95 * celsius, 538 - 2.46 * percent


def test_f7_shows_the_board_and_its_choices_take_effect(machine, setup):
    setup.enter().open_lumo_mode()
    for text in "NOVAX K310M-T", "QEMU Virtual CPU", "3600 MHz", "512 MB":
        setup.expect(text, INFORMATION)
    setup.expect("256MB 2400MHz", MEMORY).expect("RPM", FAN_ROWS).expect("Normal", TUNING_NAME)
    assert area_of(setup.look(FANS), FAN_CURVE)
    temperatures = setup.look(TEMPERATURE)
    setup.wait(lambda: setup.look(TEMPERATURE) != temperatures, "the temperatures to move")
    machine.screenshot("lumo")

    setup.click_at(*NEXT_TUNING).expect("VORN Optimal", TUNING_NAME)
    setup.click_at(*PROFILE_BOX)
    machine.screenshot("memory_profiles")
    setup.press("home", "ret").expect("DDR4-3200", MEMORY)
    setup.press("f7").wait_for_advanced_mode().open_lumo_mode().save_and_reset()
    assert machine.variables.get("Setup")[TUNING_PROFILE] == 2
    assert machine.variables.get("VARSTORE_OCMR_SETTINGS_NAME")[AUTO_TUNING] == 1

    setup.enter().open_lumo_mode().expect("3900 MHz", INFORMATION).expect("256MB 3200MHz", MEMORY)
    machine.screenshot("tuned")


def test_a_dragged_boot_order_is_saved_and_booted_around_a_hidden_option(machine, setup):
    install_probe(machine, machine.disk)
    install_probe(machine, machine.stick)
    add_option(machine, 7, "Recovery", on_disk("/missing.efi"), attributes=ACTIVE | HIDDEN)
    set_order(machine, 7)
    setup.enter().open_tab("Boot").fill("Boot Delay", "0").open_lumo_mode()
    assert machine.variables.get("BootOrder") == numbers(7, DISK, STICK)
    assert not setup.shows("Recovery", BOOT_LIST)
    setup.drag(SECOND_BOOT_ROW, FIRST_BOOT_ROW)
    machine.screenshot("dragged")
    setup.save_and_reset()
    assert machine.variables.get("BootOrder") == numbers(7, STICK, DISK)
    assert probe_report(machine).startswith(f"Boot{STICK:04X} from the stick")


def test_f6_profiles_program_the_controller_and_the_fans_follow(machine, setup):
    setup.enter().press("f6").expect("Select a fan", FAN_PAGE_HELP)
    machine.screenshot("standard")
    setup.press("right", "ret")
    assert [setup.registers()[f"0:6{n}"] for n in "123"] == [30, 80, 51]
    setup.wait(lambda: 0 < setup.cpu_fan_speed() < 1400, "the fan to slow down")
    setup.click_at(*PROFILES["Full Speed"])
    assert setup.registers()["0:63"] == 0xFF
    setup.wait(lambda: setup.cpu_fan_speed() > 2300, "the fan to speed up")

    setup.click_at(*CHASSIS_FAN).click_at(*DC_DRIVE).click_at(*OPTIMIZE)
    machine.wait_for_log("Fan controller: calibrated")
    setup.click_at(*PROFILES["Manual"]).click_at(*FAN_OFF).click_at(*APPLY)
    machine.screenshot("fan_off")
    assert setup.registers()["0:68"] == 30
    setup.press("esc").wait_for_advanced_mode().save_and_reset()
    aerix = machine.variables.get("Aerix")
    assert (aerix[0], aerix[CHASSIS_CONTROL], aerix[CHASSIS_FAN_OFF]) == (0, 2, 1)

    setup.enter().press("f6").wait(lambda: setup.cpu_fan_speed() > 2300, "full speed after the reset")


@pytest.mark.parametrize("large", [False, True], ids=["1024x768", "1280x1024"])
def test_a_manual_point_is_dragged_undone_and_applied(machine, setup, large):
    if large:
        machine.options["display"] = ["-device", "VGA"]
        machine.add_driver("fixed_display")
    setup.enter().open_lumo_mode()
    machine.screenshot("lumo")
    setup.press("f6").expect("Select a fan", FAN_PAGE_HELP).click_at(*PROFILES["Manual"])
    before = setup.look(GRAPH)
    setup.drag(on_graph(45, 60), on_graph(30, 90))
    machine.screenshot("dragged")
    assert setup.look(GRAPH) != before
    setup.click_at(*UNDO)
    assert setup.look(GRAPH) == before

    setup.drag(on_graph(45, 60), on_graph(55, 40)).click_at(*APPLY)
    assert setup.registers()["2:10"] == 55
    setup.press("esc").expect("LUMO Mode", TITLE).save_and_reset()
    top, top_duty, middle, _, middle_duty, _, lower, _, lower_duty = machine.variables.get("Aerix")[CPU_MANUAL]
    assert [(lower, lower_duty), (middle, middle_duty), (top, top_duty)] == [(20, 20), (55, 40), (70, 100)]
