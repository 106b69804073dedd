"""What an operating system can write, and what a person types, does not outlive its welcome."""

import random

from boot_options import install_probe, probe_report
from setup_screen import SetupScreen
from test_lumo import TITLE
from test_power_on import enter_password, set_timeout

RUNTIME_ACCESS = 4
AUTHENTICATED = 0x10 | 0x20
# Sizes that no variable of ours has, so that each one is garbage and none is a valid setting.
GARBAGE_SIZES = [1, 3, 17, 301, 4099]
GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
GUI = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
# Variables that an operating system may create, although the first boot leaves them absent.
ALSO_WRITABLE = [
    *((name, GLOBAL) for name in ("BootNext", "Key0000", "Key0001", "DriverOrder", "Driver0000")),
    *((name, GUI) for name in ("MyFav", "CheckFavDelAll", "BiosEventLog")),
    ("AerixConfig", SETUP_GUID),
    ("FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"),
    ("LegacyDevOrder", "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"),
    ("DisabledDevs", "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"),
    ("BootFlow", "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"),
    ("EnterLumoUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7"),
]
MEBIBYTE = 1 << 20
GUEST_MEMORY = 512 * MEBIBYTE


def writable_by_the_os(machine):
    records = machine.variables.scan()[0]
    return [key for key, (_, attributes, _) in records.items()
            if attributes & RUNTIME_ACCESS and not attributes & AUTHENTICATED]


def test_garbage_in_any_variable_that_the_os_can_write_still_boots_and_enters_setup(machine):
    set_timeout(machine, 0)
    install_probe(machine, machine.disk)
    probe_report(machine.power_on())
    machine.power_off()
    names = writable_by_the_os(machine)
    names += [key for key in ALSO_WRITABLE if key not in names]

    generator = random.Random(2026)
    for turn, size in enumerate(GARBAGE_SIZES):
        for index, (name, vendor) in enumerate(names):
            length = GARBAGE_SIZES[(turn + index) % len(GARBAGE_SIZES)]
            machine.variables.set(name, generator.randbytes(length), vendor)
        # Any bytes in Timeout are a wait of some length, which the boot flow's tests cover.
        set_timeout(machine, 0)
        assert probe_report(machine.power_on()).startswith("Boot"), f"turn {turn}"
        machine.power_off()

        set_timeout(machine, 60)
        # The bytes of Setup may well choose LUMO mode.
        setup = SetupScreen(machine).request()
        setup.wait(lambda: any(setup.shows(f"{mode} Mode", TITLE) for mode in ("Advanced", "LUMO")),
                   "setup")
        machine.power_off()


def plain_copies(memory, password):
    """Where the typed text stands in memory, as the firmware's text or as bytes, in any case."""
    forms = {password, password.upper(), password.lower()}
    patterns = {form.encode("utf-16-le") for form in forms} | {form.encode() for form in forms}
    return sorted(offset for pattern in patterns for offset in find_all(memory, pattern))


def find_all(memory, pattern):
    start = memory.find(pattern)
    while start >= 0:
        yield start
        start = memory.find(pattern, start + 1)


def memory_at_the_loader(machine):
    probe_report(machine)
    machine.qmp("stop")
    dump = machine.folder / "memory.bin"
    machine.qmp("pmemsave", val=0, size=GUEST_MEMORY, filename=str(dump))
    try:
        return dump.read_bytes()
    finally:
        dump.unlink()


def test_typed_passwords_are_nowhere_in_memory_when_the_loader_starts(machine):
    administrator, user = "Mz4+Setup8", "Qx7+Vorn9"
    install_probe(machine, machine.disk)
    setup = SetupScreen(machine).enter()
    for prompt, password in ("Administrator Password", administrator), ("User Password", user):
        setup.activate("Security").activate(prompt).type(f"{password}\n{password}\n\n")
        setup.press("esc")
    setup.save_and_reset()

    # The reset keeps the memory as it was, so this also finds what the first run left behind.
    enter_password(machine, user)
    memory = memory_at_the_loader(machine)
    assert plain_copies(memory, "Administrator Password"), "the search finds what the driver holds"
    assert plain_copies(memory, administrator) == []
    assert plain_copies(memory, user) == []
