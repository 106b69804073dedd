"""The update from the server, over each kind of connection and against peers that misbehave."""

import re
import subprocess

import pytest

import update_image
from network import GATEWAY, INDEX, RESOLVER, Network, archive, index
from setup_screen import ACCENT, SCREEN, SetupScreen, area_of

ENTER_UPDATE = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"
STORED_BOOT_ONLY = 3

VERSION, ARCHIVE, IMAGE_NAME = 1203, "NOVAX-1203.zip", "NOVAX-1203.CAP"
METHOD_QUESTION = "select the BIOS update method"
ACCOUNT, PASSWORD = "me", "pw42x"
SLOWLY = 200_000  # Bytes a second.


@pytest.fixture
def network(machine):
    network = Network(machine)
    yield network
    network.close()


@pytest.fixture(scope="module")
def image():
    return update_image.make_image(VERSION)


def open_utility(machine):
    machine.variables.set("EnterLumoUpdate", b"\1", ENTER_UPDATE, STORED_BOOT_ONLY)
    return SetupScreen(machine).request().expect(METHOD_QUESTION)


def choose_internet(setup):
    return setup.press("right", "ret", "ret")


def open_connection_page(machine):
    return choose_internet(open_utility(machine)).expect("Network Connection")


def by_dhcp(setup):
    return setup.press("ret", "ret")


def by_pppoe(setup, password=PASSWORD):
    setup.press("right", "ret", "ret").expect("PPPoE account")
    return setup.type(ACCOUNT).press("tab").type(password).press("tab", "ret")


def by_fixed_address(setup):
    setup.click("Fixed IP").click("Next").expect("following addresses")
    for address in "10.0.5.7", "255.255.255.0", GATEWAY, RESOLVER:
        for octet in address.split("."):
            (setup if octet == "0" else setup.type(octet)).press("tab")
    return setup.click("OK")


def try_again(setup, message):
    setup.expect(message).press("ret").click("Internet", SCREEN)
    return setup.expect("Network Connection")


def publish(network, image, version=VERSION):
    network.publish(INDEX, index(version))
    network.publish(f"pub/{ARCHIVE}", archive(IMAGE_NAME, image))


def accept_the_offer(setup):
    setup.expect(ARCHIVE).machine.press("ret")
    return setup


def install(setup, image):
    machine = setup.machine
    setup.expect("Download successfully")
    assert machine.stick.read("/" + IMAGE_NAME) == image
    setup.click("Yes")
    machine.wait_for_reset()
    setup.enter().expect_value("BIOS Version", str(VERSION))


def watch_the_download(setup):
    """Sees the progress bar grow, which needs a server that sends slowly enough."""
    lengths = set()

    def bar_has_grown():
        if (popup := setup.popup()) and (bar := area_of(setup.look((0, popup[1] + 5, 1024, popup[3])), ACCENT)):
            lengths.add(bar[2] - bar[0])
        return len(lengths) >= 4

    setup.wait(bar_has_grown, "the progress bar")


def test_update_by_dhcp_with_a_moving_progress_bar(machine, network, image):
    network.serve_names()
    publish(network, image)
    network.serve_files(bytes_per_second=SLOWLY)
    setup = accept_the_offer(by_dhcp(open_connection_page(machine)))
    watch_the_download(setup)
    install(setup, image)


def test_update_by_fixed_address(machine, network, image):
    network.serve_names(dhcp=False)
    publish(network, image)
    network.serve_files(bytes_per_second=SLOWLY)
    setup = accept_the_offer(by_fixed_address(open_connection_page(machine)))
    watch_the_download(setup)
    install(setup, image)
    assert (network.folder / "access.log").read_text().startswith("10.0.5.7 ")


@pytest.mark.parametrize("method", ["pap", "chap"])
def test_update_by_pppoe_after_a_wrong_password(machine, network, image, method):
    # The first of two network devices has no cable.
    machine.qemu_arguments += ["-netdev", "hubport,id=dead,hubid=0", "-device", "virtio-net-pci,netdev=dead,addr=2,romfile="]
    network.serve_pppoe(method, ACCOUNT, PASSWORD)
    network.serve_names(dhcp=False)
    publish(network, image)
    network.serve_files(bytes_per_second=SLOWLY)
    setup = try_again(by_pppoe(open_connection_page(machine), "wrong"), "Connection Failed")
    assert f"{method.upper()}_FAIL" in machine.log and "PADI retries exceeded" in machine.log
    assert "terminated" in network.log("concentrator")

    # The account has been kept.
    setup.press("right", "ret", "ret", "tab").type(PASSWORD).press("tab", "ret")
    watch_the_download(accept_the_offer(setup))
    install(setup, image)
    assert "echo answered" in network.log("concentrator")
    assert PASSWORD not in machine.log and PASSWORD.encode().hex(" ") not in machine.log


def test_the_network_stack_is_switched_on_when_asked(machine):
    machine.variables.set("NetworkStackVar", bytes(8), NETWORK_STACK)
    machine.variables.set("EnterLumoUpdate", b"\1", ENTER_UPDATE, STORED_BOOT_ONLY)
    setup = SetupScreen(machine.power_on()).expect(METHOD_QUESTION)
    choose_internet(setup).expect("reboots the system")
    machine.seen = len(machine.log)
    setup.click("Yes")
    machine.wait_for_reset()
    choose_internet(setup.expect(METHOD_QUESTION)).expect("Network Connection")
    assert machine.variables.get("NetworkStackVar")[0] == 1


def test_missing_servers_end_in_a_message_and_a_later_attempt_works(machine, network, image):
    setup = try_again(by_dhcp(open_connection_page(machine)), "Connection Failed")
    assert "Cable_Init timeout fail" in machine.log

    network.serve_names(dns=False)
    network.swallow_dns_queries()
    try_again(by_dhcp(setup), "Connection Failed")
    assert len(re.findall("DNS Receive Fail: Time Out", machine.log)) == 3

    network.stop("silent resolver")
    network.serve_names()
    network.serve_files()
    try_again(by_dhcp(setup), "File not found")

    publish(network, image, version=809)
    by_dhcp(setup).expect("already up to date")


def response(body, length=None):
    return b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (length or len(body)) + body


def test_a_bad_server_changes_nothing(machine, network, image):
    good = archive(IMAGE_NAME, image)
    network.serve_names()
    network.serve_script()
    network.script(INDEX.rpartition("/")[2], response(index(VERSION)))
    machine.stick.write("/EFI/BOOT/A.CAP", b"ours")
    setup = open_connection_page(machine)
    files, flash = machine.stick.list(), (machine.folder / "flash.img").read_bytes()

    for answer, logged in [
        (b"", "Status = Time Out"),
        (response(good)[: len(good) // 2], "HTTP Receive Fail"),
        (response(good[:14] + b"CRC!" + good[18:]), "Check CRC32 error"),
        (response(good, length=1 << 40), "Status = Protocol Error"),
    ]:
        network.script(ARCHIVE, answer)
        accept_the_offer(by_dhcp(setup))
        machine.wait_for_log(logged)
        try_again(setup, "File not found")

    network.script(ARCHIVE, response(archive("EFI\\BOOT\\A.CAP", b"theirs")))
    accept_the_offer(by_dhcp(setup)).expect("is not a UEFI BIOS").press("ret")
    assert machine.stick.list() == files and machine.stick.read("/EFI/BOOT/A.CAP") == b"ours"
    assert (machine.folder / "flash.img").read_bytes() == flash

    # The connection is still up, so the page goes straight to the offer.
    network.script(ARCHIVE, response(good))
    install(accept_the_offer(setup.click("Internet", SCREEN)), image)


def in_network(network, *command):
    return subprocess.run([*network.enter, *command], capture_output=True, text=True, check=True).stdout


def resets_sent(network):
    """How often the server's side has answered a segment with a reset."""
    names, values = [line.split() for line in in_network(network, "cat", "/proc/net/snmp").splitlines()
                     if line.startswith("Tcp:")]
    return int(values[names.index("OutRsts")])


def held_connections(network):
    """The server's connections that are not over yet."""
    lines = in_network(network, "ss", "-Htan", "sport = :80").splitlines()
    return [line for line in lines if line.split()[0] not in ("LISTEN", "TIME-WAIT")]


def test_the_client_follows_the_servers_close_and_closes_what_it_gives_up(machine, network):
    network.serve_names()
    network.serve_script()  # Closes after the index; stays silent when asked for the archive.
    network.script(INDEX.rpartition("/")[2], response(index(VERSION)))
    network.script(ARCHIVE, b"")
    setup = by_dhcp(open_connection_page(machine)).expect(ARCHIVE)
    resets = resets_sent(network)

    machine.press("ret")
    machine.wait_for_log("Status = Time Out")
    machine.wait_until(lambda: not held_connections(network), "the connections to end")
    assert resets_sent(network) == resets
    # The archive went out on a new connection at once, and only its silence failed.
    assert "GET Fail" not in machine.log
    assert machine.log.count("HTTP Receive Fail") == 1 and machine.log.count("HTTP Start") == 2
    setup.expect("File not found")
