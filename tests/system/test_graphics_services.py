"""The 2D kit inside the firmware, and the board's pointer, images, fonts and on-screen keyboard."""

from PIL import Image, ImageChops

import machine as reference

BACKGROUND = (0x10, 0x20, 0x30)
SETUP_GUID = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


def start(machine, expected):
    machine.disk.write("/EFI/BOOT/BOOTX64.EFI", machine.image("graphics_check"))
    del machine.volume_files()["VornSetup"]  # The board then starts the loader itself.
    machine.power_on().wait_for_log(f"ready {expected} keyboard")


def shows(screen, name, x, y):
    art = Image.open(reference.BUILD / f"generated/art/{name}.png").convert("RGBA")
    expected = Image.alpha_composite(Image.new("RGBA", art.size, BACKGROUND), art).convert("RGB")
    shown = screen.crop((x, y, x + art.width, y + art.height))
    return max(high for _, high in ImageChops.difference(shown, expected).getextrema()) <= 1


def test_the_volumes_art_is_drawn_and_the_tablet_points(machine):
    start(machine, "without")
    screen = machine.screenshot("painted")
    assert shows(screen, "pointer_arrow", 20, 20)
    assert shows(screen, "combo_button_hover", 80, 20)
    assert screen.getpixel((300, 50)) == (22, 134, 151)
    assert screen.crop((20, 210, 400, 240)).convert("L").getextrema() == (29, 255)

    def expect(*events):
        for event in events:
            assert machine.wait_for_log(r"event (.*)\n")[1] == event

    machine.drag((0, 0), (screen.width - 1, 333))
    expect("6 at 0,0", f"0 at {screen.width - 1},333")
    for button, code in ("right", 1), ("wheel-up", 7), ("wheel-down", 10), ("wheel-down", 10):
        machine.click(123, 45, button)
        expect(f"{code} at 123,45", "0 at 123,45")

    # The tablet queues the four, so they arrive in quick succession however slow the host is.
    for down in True, False, True, False:
        machine.qmp("input-send-event",
                    events=[{"type": "btn", "data": {"down": down, "button": "left"}}])
    expect(*(f"{code} at 123,45" for code in (6, 0, 6, 0, 4, 0)))


def test_the_on_screen_keyboard_types_when_its_setting_is_on(machine):
    machine.variables.set("Setup", bytes(449) + b"\x01", SETUP_GUID)
    start(machine, "with")
    for key in (220, 550), (220, 510), (220, 510):  # Shift, A, A
        machine.click(*key)
    machine.wait_for_log(r"key A\n[\s\S]*key a\n")


def test_a_tablet_that_is_plugged_in_again_points_again(machine):
    start(machine, "without")
    folder = "/machine/peripheral-anon"
    devices = machine.qmp("qom-list", path=folder)
    (tablet,) = (device["name"] for device in devices if "usb-tablet" in device["type"])
    machine.button(True)
    machine.wait_for_log("event 6")
    machine.qmp("device_del", id=f"{folder}/{tablet}")
    machine.wait_for_log("event 0")

    machine.qmp("device_add", driver="usb-tablet")
    machine.wait_until(lambda: machine.click(50, 60, "right") or "event 1 at 50,60" in machine.log)
