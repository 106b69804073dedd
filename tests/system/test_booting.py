"""From the boot options to a running loader."""

import re
import struct
import zlib

import pytest

import debian
from boot_options import (ANY_USB_DRIVE, DISK, STICK, add_option, install_probe, numbers, on_disk,
                          probe_report, set_order, text)
from setup_screen import SetupScreen
from test_power_on import NO_TIMEOUT, WAITING, decision, set_record, set_timeout

READY, LOAD_ERROR, LOADER_FAILED = "03051001", "03051002", "03051003"
PROBE = "/probe.efi"
GRUB_BAR = (0, 0x98, 0x98)


@pytest.fixture(autouse=True)
def without_a_wait(machine):
    set_timeout(machine, 0)
    install_probe(machine, machine.disk, PROBE)


def test_bootnext_comes_first_and_the_order_goes_on_past_failures(machine):
    add_option(machine, 1, "Missing", on_disk("/missing.efi"))
    add_option(machine, 2, "Failing", on_disk(PROBE), b"fail second")
    add_option(machine, 3, "Good", on_disk(PROBE), b"third")
    add_option(machine, 4, "Once", on_disk(PROBE), b"fail first")
    add_option(machine, 5, "Disabled", on_disk(PROBE), attributes=0)
    machine.variables.set("Boot0006", b"\1\0\0\0\xff\xffx")
    set_order(machine, 6, 5, 1, 2, 3)
    machine.variables.set("BootNext", numbers(4))

    machine.power_on().wait_for_log('Probe: .*"third"')
    steps = re.findall(r"Status code \w+ (030510\w\w)|Probe: (.*)", machine.log)
    assert ["".join(step) for step in steps] == [
        *[READY, 'Boot0004 from the disk with "fail first"', LOADER_FAILED],
        *[READY, LOAD_ERROR],
        *[READY, 'Boot0002 from the disk with "fail second"', LOADER_FAILED],
        *[READY, 'Boot0003 from the disk with "third"'],
    ]
    assert machine.variables.get("BootNext") is None
    assert machine.variables.get("BootOrder") == numbers(1, 2, 3, DISK, STICK, 4, 5)


def test_a_bare_stick_boots_when_the_disk_has_no_loader(machine):
    machine.disk.delete("/EFI/BOOT/BOOTX64.EFI")
    install_probe(machine, machine.stick)
    assert probe_report(machine.power_on()) == f'Boot{STICK:04X} from the stick with ""'


def test_a_usb_class_option_finds_the_stick(machine):
    install_probe(machine, machine.stick)
    add_option(machine, 7, "Any USB drive", ANY_USB_DRIVE)
    set_order(machine, 7)
    assert probe_report(machine.power_on()) == 'Boot0007 from the stick with ""'


def test_a_boot_hot_key_boots_its_option(machine):
    one_key_with_control, f9 = 0x40000200, 0x13
    option = add_option(machine, 9, "Rescue", on_disk(PROBE), b"rescue")
    key = struct.pack("<IIHHH", one_key_with_control, zlib.crc32(option), 9, f9, 0)
    machine.variables.set("Key0000", key)
    set_timeout(machine, NO_TIMEOUT)
    machine.power_on().wait_for_log(WAITING)
    machine.press("ctrl+f9")
    assert probe_report(machine) == 'Boot0009 from the disk with "rescue"'


def test_grub_starts_and_its_firmware_entry_comes_back_as_a_setup_request(machine):
    def shows_menu(screen):
        return any(count > 5000 for count, colour in screen.getcolors(1 << 24) if colour == GRUB_BAR)

    assert decision(machine.power_on()) == "booting"
    machine.wait_for_screen(shows_menu, "GRUB's menu")
    machine.screenshot("grub")
    machine.press("ret")
    machine.wait_for_reset()
    assert decision(machine) == "setup"
    assert machine.variables.get("OsIndications") in (None, bytes(8))


def test_linux_boots_and_finds_the_boot_logo_table(machine):
    machine.disk.write("/vmlinuz.efi", debian.kernel().read_bytes())
    add_option(machine, 1, "Debian", on_disk("/vmlinuz.efi"), text("console=ttyS0"))
    set_order(machine, 1)
    set_record(machine, quiet_boot=2)
    machine.power_on()
    # It has no root file system, so this is as far as it can get.
    machine.wait_until(lambda: "Unable to mount root fs" in machine.serial, "the kernel")
    assert "ACPI: BGRT 0x" in machine.serial
    assert "Ignoring BGRT" not in machine.serial


def test_an_option_deleted_in_setup_is_back_after_a_discard_and_gone_after_a_save(machine):
    def delete():
        setup.activate("Delete Options").choose("Delete Boot Option", "Obsolete")
        setup.expect("Deleted Successfully").press("ret", "esc")
        assert not setup.shows("Obsolete")

    add_option(machine, 1, "Obsolete", on_disk("/missing.efi"))
    set_timeout(machine, NO_TIMEOUT)
    setup = SetupScreen(machine).enter().open_tab("Boot")
    delete()
    setup.press("f2", "ret").expect("Obsolete")
    assert machine.variables.get("Boot0001")

    delete()
    setup.save_and_reset()
    machine.wait_for_log(WAITING)
    assert machine.variables.get("Boot0001") is None
    assert machine.variables.get("BootOrder") == numbers(DISK, STICK)
