"""A locked drive, an unhealthy driver and a legacy BIOS: at power-on, and in setup."""

import struct

import pytest

from boot_options import DISK, STICK, install_probe, probe_report, set_order
from setup_screen import SetupScreen
from test_power_on import NO_TIMEOUT, TEXT_ROW, is_blue, set_timeout

DRIVE_SECURITY = "F4F63529-281E-4040-A313-C1D6766384BE"
LEGACY_ORDER = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"
STORED_BOOT_ONLY = 3
STAYS_LOCKED = "Status code 80000002 03051004"
LEGACY_GROUP = 0x80


@pytest.fixture(autouse=True)
def with_a_loader_on_each_drive(machine):
    set_timeout(machine, 0)
    install_probe(machine, machine.disk)
    install_probe(machine, machine.stick)


def add_lockable_drive(machine, user="", master=""):
    machine.add_driver("lockable_drive")
    passwords = f"{user}\0{master}\0".encode()
    machine.variables.set("DrivePasswords", passwords, DRIVE_SECURITY, STORED_BOOT_ONLY)


def field_colour(screen):
    """In the field of the drive's password box: light while it is open, blue under a message."""
    row = (screen.height - 31 * TEXT_ROW) // 2 + 15 * TEXT_ROW + 1
    return screen.getpixel((screen.width // 2 - 40, row))


def enter_drive_password(machine, text):
    machine.wait_for_screen(lambda screen: min(field_colour(screen)) > 0x80, "the password field")
    machine.type(text + "\n")


def dismiss_message(machine, picture=None):
    machine.wait_for_screen(lambda screen: is_blue(field_colour(screen)), "the message")
    screen = machine.screenshot(picture)
    machine.press("ret")
    return screen


def test_a_locked_drive_opens_with_its_password_and_is_frozen_before_the_boot(machine):
    add_lockable_drive(machine, user="SECRET")
    enter_drive_password(machine.power_on(), "wrong")
    dismiss_message(machine, "refused")
    enter_drive_password(machine, "secret")
    machine.wait_for_log("Drive: open")
    machine.wait_for_log("Drive: frozen")
    assert probe_report(machine) == f'Boot{DISK:04X} from the disk with ""'


def test_after_five_wrong_passwords_the_drive_stays_locked_and_the_next_option_boots(machine):
    add_lockable_drive(machine, user="SECRET", master="MASTER")
    machine.power_on()
    for wrong in "a", "b", "master", "secret", "c":
        enter_drive_password(machine, wrong)
        dismiss_message(machine, "message")
    machine.wait_for_log(STAYS_LOCKED)
    assert probe_report(machine) == f'Boot{STICK:04X} from the stick with ""'
    assert "Drive: open" not in machine.log


def test_without_a_master_password_each_wrong_try_is_refused_before_the_drive_stays_locked(machine):
    add_lockable_drive(machine, user="SECRET")
    machine.power_on()
    messages = []
    for wrong in "a", "b", "c":
        enter_drive_password(machine, wrong)
        messages.append(dismiss_message(machine, f"refused {wrong}").tobytes())
    messages.append(dismiss_message(machine, "locked").tobytes())
    machine.wait_for_log(STAYS_LOCKED)
    assert messages[0] == messages[2] != messages[3]
    assert probe_report(machine) == f'Boot{STICK:04X} from the stick with ""'


def test_a_device_that_fails_to_load_is_repaired_and_boots(machine):
    machine.add_driver("unhealthy_driver")
    machine.disk.delete("/EFI/BOOT/BOOTX64.EFI")
    machine.power_on().wait_for_log("Health: repaired")
    assert probe_report(machine) == f'Boot{STICK:04X} from the stick with ""'


def test_the_legacy_order_becomes_the_priorities_and_a_failed_legacy_boot_moves_on(machine):
    machine.add_driver("legacy_bios")
    stick_first = struct.pack("<IHHH", 2, 6, 1, 0)
    machine.variables.set("LegacyDevOrder", stick_first, LEGACY_ORDER)
    set_order(machine, LEGACY_GROUP)
    assert machine.power_on().wait_for_log("Legacy: (.*)\n")[1] == "disk 1, stick 0"
    assert probe_report(machine) == f'Boot{DISK:04X} from the disk with ""'


def enter_setup(machine):
    set_timeout(machine, NO_TIMEOUT)
    return SetupScreen(machine).enter()


def test_a_drive_password_is_set_and_cleared_in_setup(machine):
    def stored_user_password():
        return machine.variables.get("DrivePasswords").split(b"\0")[0]

    def submit(fields):
        setup.activate("Security").activate("Lockable drive")
        setup.activate("Set User Password").type(fields + "\n")

    add_lockable_drive(machine)
    setup = enter_setup(machine)
    submit("key\nkey\n")
    machine.wait_until(lambda: stored_user_password() == b"KEY", "the drive's password")
    setup.expect_value("Security Enabled", "Yes")
    machine.screenshot("set")

    machine.reset()
    enter_drive_password(machine, "key")
    setup.enter()
    submit("key\n\n\n")
    setup.expect_value("Security Enabled", "No")
    assert stored_user_password() == b""


def test_an_unhealthy_driver_is_listed_and_repaired_in_setup(machine):
    machine.add_driver("unhealthy_driver")
    setup = enter_setup(machine).open_tab("Advanced").activate("Driver Health")
    setup.activate("Ailing storage driver Repair Required").activate("Ailing stick Repair Required")
    machine.wait_for_log("Health: repaired")
    setup.expect("Ailing stick Healthy").press("esc").expect("Ailing storage driver Healthy")


def test_a_legacy_order_changed_in_setup_reaches_the_priorities(machine):
    machine.add_driver("legacy_bios")
    set_order(machine, LEGACY_GROUP)
    setup = enter_setup(machine).open_tab("Boot").fill("Boot Delay", "0")
    setup.activate("Hard Drive BBS Priorities").choose("Boot Option #1", "Disabled")
    machine.screenshot("priorities")
    setup.save_and_reset()
    assert machine.wait_for_log("Legacy: (.*)\n")[1] == "disk fffc, stick 0"
