"""The board's variables, and the settings that the board itself acts on."""

import pytest

NETWORK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
PASSWORDS_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
STORED_BOOT_ONLY = 3


def probe(machine):
    machine.disk.write("/EFI/BOOT/BOOTX64.EFI", machine.image("network_probe"))
    return machine.power_on().wait_for_log(r"interfaces [1-9]\d*, with TCP (\d+)\n")


@pytest.mark.parametrize("enabled", [0, 1])
def test_the_network_stack_follows_its_switch(machine, enabled):
    machine.variables.set("NetworkStackVar", bytes([enabled]) + bytes(7), NETWORK_GUID)
    assert int(probe(machine)[1]) == enabled


def test_settings_of_an_older_firmware_are_kept_and_completed(machine):
    machine.variables.set("Setup", b"\x07" * 64, SETUP_GUID)
    probe(machine)
    setup = machine.variables.get("Setup")
    assert (len(setup), setup[:65]) == (450, b"\x07" * 64 + b"\x01")
    assert machine.variables.get("OLMKESTSetup") == bytes(80) + b"\x01"


def test_a_short_password_record_is_left_to_the_driver_which_completes_it_with_zeros(machine):
    machine.variables.set("OLMKESTSetup", bytes(79), PASSWORDS_GUID, STORED_BOOT_ONLY)
    probe(machine)
    assert machine.variables.get("OLMKESTSetup") == bytes(81)
