"""The machine updates itself, and nothing else makes it run code or write its flash."""

import random
import struct

import pytest

import disks
import ffs
import update_key
from update_image import FLASH_DRIVER_FILE, make_image, read_identity
from update_screen import FILES, HEADER, PATH_LINE, PROGRESS, BrowserScreen

BOOT_TO_SETUP, CAPSULE_ON_DISK, START_RECOVERY = 0x01, 0x04, 0x40
WRAPPER = "453C8FD4-0E94-5332-8392-AAC90F65BFB2"
NO_IMAGE, NOT_OURS = "is not a UEFI BIOS", "is not a proper BIOS"
QUESTION = "Do you really want to update BIOS?"
DRIVER_STARTED = "Flash: the driver of version"


@pytest.fixture
def setup(machine):
    return BrowserScreen(machine)


def flash_of(machine):
    return (machine.folder / "flash.img").read_bytes()


def request(machine, indication):
    machine.variables.set("OsIndications", struct.pack("<Q", indication))


def stage(machine, image):
    """As an operating system does."""
    header = ffs.guid(WRAPPER) + struct.pack("<III", 28, 0, 28 + len(image))
    machine.disk.write("/EFI/UpdateCapsule/firmware.cap", header + image)
    request(machine, CAPSULE_ON_DISK)


def with_byte_changed(image, offset):
    changed = bytearray(image)
    changed[offset] ^= 1
    return bytes(changed)


def test_an_update_from_the_stick_keeps_the_settings_and_ignores_keys(machine, setup):
    machine.stick.write("/Firmware/Spring/Newest.CAP", make_image(1203, date="04/01/2027"))
    machine.variables.set("Timeout", struct.pack("<H", 47))
    setup.enter().open_utility().expect("Version: 0809", HEADER)
    setup.pick("Firmware").pick("Spring").expect("Spring", PATH_LINE).read_image("Newest")
    setup.expect(QUESTION).expect("Ver. 1203").expect("04/01/2027")

    # A flash chip is slow.
    limits = dict(device="flash", bps=0, bps_rd=0, iops=0, iops_rd=0, iops_wr=0)
    machine.qmp("block_set_io_throttle", bps_wr=40_000, **limits)
    machine.press("ret")
    machine.wait_for_log("Flash: writing")
    setup.expect("Processing", PROGRESS)
    machine.press("esc", "ret", "ret", "f10", "ret")
    machine.click(940, 738)
    machine.screenshot("flashing")
    assert "Flash: written" not in machine.log and not setup.popup()
    machine.qmp("block_set_io_throttle", bps_wr=0, **limits)

    machine.wait_for_log("Flash: written")
    machine.wait_for_screen(lambda _: setup.popup(), "the message")
    machine.screenshot("updated")
    machine.wait_for_reset()  # By itself.
    assert machine.log.count("Flash: writing") == 1
    setup.enter().expect_value("BIOS Version", "1203")
    setup.open_tab("Boot").expect_value("Boot Delay", "47")


def test_bad_images_run_nothing_and_write_nothing(machine, setup, tmp_path):
    good = make_image()
    update_key.make_key(tmp_path / "key.pem")
    cases = {
        "random": (random.Random(1).randbytes(100_000), NO_IMAGE),
        "truncated": (good[:-1], NO_IMAGE),
        "model": (make_image(model="NOVAX Z390-A"), NOT_OURS),
        "payload": (with_byte_changed(good, len(good) // 2), NOT_OURS),
        "header": (with_byte_changed(good, 100), NOT_OURS),
        "stranger": (make_image(key=tmp_path / "key.pem"), NOT_OURS),
        "empty": (b"", "Reading failed"),
    }
    for name, (image, _) in cases.items():
        machine.stick.write(f"/{name}.cap", image)
    before = flash_of(machine)

    setup.enter().open_utility()
    for name, (_, message) in cases.items():
        setup.read_image(name).answer(message)
    assert DRIVER_STARTED not in machine.log and flash_of(machine) == before

    # The stick's own image still goes in, and by pointer alone.
    setup.click("Firmware", FILES).click("Update", FILES).click("Yes").expect(QUESTION).click("Yes")
    machine.wait_for_reset()
    assert read_identity(flash_of(machine))[0] == 810


def standard_compressed(data):
    """In the standard's format, with the plainest code that it allows: each byte stands for itself."""
    bits = ""
    for start in range(0, len(data), 0x8000):
        block = data[start : start + 0x8000]
        # The count; code lengths that are all 8; 256 of them; no distances.
        bits += f"{len(block):016b}{0:05b}{8 + 2:05b}{256:09b}{0:08b}" + "".join(map("{:08b}".format, block))
    bits += "0" * (-len(bits) % 8)
    packed = int(bits, 2).to_bytes(len(bits) // 8, "big")
    return struct.pack("<II", len(packed), len(data)) + packed


def compression_section(kind, content):
    packed = standard_compressed(content) if kind == 1 else ffs.lzma_section(content)[24:]
    return ffs.section(ffs.SECTION_COMPRESSION, struct.pack("<IB", len(content), kind) + packed)


def nested(outer, inner):
    """The driver's code in `inner`, in a volume of its own in `outer`."""

    def pack(program):
        driver = ffs.file(FLASH_DRIVER_FILE, ffs.FILE_DRIVER, [inner(ffs.section(ffs.SECTION_PE32, program))])
        volume = ffs.section(ffs.SECTION_VOLUME_IMAGE, ffs.volume([driver]))
        return ffs.file(WRAPPER, ffs.FILE_VOLUME_IMAGE, [outer(volume)])

    return pack


def test_the_flash_driver_is_found_in_every_kind_of_image(machine, setup):
    def standard(content):
        return compression_section(1, content)

    def lzma(content):
        return compression_section(2, content)

    kinds = {
        "bare": dict(capsule=False),
        "standard": dict(pack_driver=nested(standard, lzma)),
        "guided": dict(pack_driver=nested(ffs.lzma_section, standard)),
    }
    for version, (name, options) in enumerate(kinds.items(), 2001):
        machine.stick.write(f"/{name}.cap", make_image(version, **options))
    setup.enter().open_utility()
    for version, name in enumerate(kinds, 2001):
        setup.read_image(name).expect(f"Ver. {version}").press("esc")
    assert "Flash: writing" not in machine.log


def test_a_staged_capsule_is_flashed_once_without_a_question(machine, setup):
    stage(machine, make_image(900))
    machine.variables.set("Timeout", struct.pack("<H", 47))
    machine.power_on().wait_for_log("Flash: written")
    machine.wait_for_reset()
    setup.enter().expect_value("BIOS Version", "0900")
    setup.open_tab("Boot").expect_value("Boot Delay", "47")
    assert "/EFI/UpdateCapsule/firmware.cap" not in machine.disk.list()


def test_a_damaged_staged_capsule_fails_and_the_machine_boots_on(machine, setup):
    stage(machine, with_byte_changed(make_image(), -5000))
    before = flash_of(machine)
    machine.power_on().wait_for_log("Boot flow: entering setup")
    setup.answer("Update failed!").press("esc").expect("leave LUMO Flash?")
    machine.press("ret")
    machine.wait_for_log("Status code 00000001 03051001")  # Ready to boot.
    assert DRIVER_STARTED not in machine.log and flash_of(machine) == before


def test_a_capsule_asked_for_but_never_staged_leaves_the_other_requests_standing(machine, setup):
    request(machine, BOOT_TO_SETUP | CAPSULE_ON_DISK)
    machine.power_on().wait_for_log("Boot flow: entering setup")
    setup.wait_for_advanced_mode()
    machine.screenshot("setup")
    assert not setup.popup() and not setup.shows("Flash Utility", HEADER)
    assert "Board: boot mode" not in machine.log
    assert machine.variables.get("OsIndications") == bytes(8)


def test_recovery_opens_the_utility_and_leaving_it_resets(machine, setup):
    request(machine, START_RECOVERY)
    machine.power_on().wait_for_log("Boot flow: entering setup")
    setup.expect("Flash Utility", HEADER)
    assert not setup.popup()
    setup.click_at(940, 738).expect("leave LUMO Flash?")
    machine.press("ret")
    machine.wait_for_reset()
    machine.wait_for_log("Board: boot flow")
    assert machine.log.count("Board: boot mode") == 1


# Profiles


def save_as(setup, name, key="f2"):
    return setup.press(key).expect("as a new file").type(name).press("ret")


def test_a_profile_brings_the_settings_back(machine, setup):
    def open_boot_configuration():
        return setup.open_tab("Boot").activate("Boot Configuration")

    machine.stick.write("/home.CMO", bytes(5000))  # To be replaced.
    setup.enter().open_profiles()
    save_as(setup, "home").answer("saved successfully")
    save_as(setup, "list", "ctrl+f2").answer("list_setting.txt")
    machine.screenshot("profiles")
    setup.press("esc").answer("Do you want to exit")

    open_boot_configuration().choose("Setup Mode", "LUMO").press("esc")
    setup.open_profiles().pick("home").answer("Do you want to load").answer("loaded successfully")
    setup.press("esc").answer("Do you want to exit")
    open_boot_configuration().expect_value("Setup Mode", "Advanced")

    text = machine.stick.read("/list_setting.txt")
    assert text.startswith(b"\xff\xfe[\0") and "Setup Mode [Advanced Mode]\r\n" in text.decode("utf-16")


@pytest.mark.parametrize("trouble", ["full", "write-protected", "pulled"])
def test_a_stick_in_trouble_gives_an_error_and_keeps_the_older_profile(machine, setup, trouble):
    disks.make_stick(machine.folder / "usb.img", 2 * disks.MIB)
    machine.stick.write("/a.CMO", b"older")
    if trouble == "full":
        free = machine.stick.run("mdir", "::").decode().split("bytes free")[0].splitlines()[-1]
        machine.stick.write("/filler", bytes(int(free.replace(" ", ""))))
    elif trouble == "write-protected":
        machine.qemu_arguments += ["-set", "drive.usb.readonly=on"]
    files = machine.stick.list()

    setup.enter().open_profiles()
    if trouble == "pulled":
        machine.qmp("device_del", id="stick")
    save_as(setup, "a").answer("failed to save" if trouble == "full" else "is not supported")
    setup.expect("User Profile", HEADER)
    assert machine.stick.list() == files and machine.stick.read("/a.CMO") == b"older"
