"""Powers the reference machine on in QEMU. Arguments after -- go to QEMU."""

import argparse
import hashlib
import os
import shutil
import signal
import socket
import subprocess
import sys
from pathlib import Path

import ffs

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build/firmware"
IMAGES = BUILD / "machine"
BLANK_NVRAM = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
FLASH_SIZE = 16 << 20
FIRST_VNC_PORT = 5900
STATE_FILES = ["nvram.fd", "flash.img", "flash.built", "usb.img", "disk.img", "debug.log"]

DISPLAY = ["-vga", "none", "-device", "ramfb"]
# Restricted: the guest gets an address and reaches nothing.
NETWORK = "user,restrict=on"
# What QEMU prints when KVM stops the guest for good, as it does on many nested virtual machines.
KVM_FAILURES = ("KVM internal error", "KVM: entry failed")
# Written where KVM has failed, so that later starts go emulated at once: each failure powers the
# machine off under a VNC or QMP client that connected to it. --try-kvm, or deleting it, tries KVM again.
VERDICT = ROOT / "build/kvm-failed"


def write_flash(state, volume):
    (state / "flash.img").write_bytes(volume.ljust(FLASH_SIZE, ffs.ERASED))


def prepare(state, fresh=False):
    """Gives the state folder what it lacks, and a newly built volume if there is one."""
    state.mkdir(parents=True, exist_ok=True)
    for name in STATE_FILES if fresh else []:
        (state / name).unlink(missing_ok=True)
    originals = {"nvram.fd": BLANK_NVRAM, "usb.img": IMAGES / "usb.img", "disk.img": IMAGES / "disk.img"}
    for name, original in originals.items():
        if not (state / name).exists():
            subprocess.run(["cp", "--sparse=always", original, state / name], check=True)

    # The flash may hold an update by now, so it is compared by what was last put there.
    volume = (IMAGES / "volume.fv").read_bytes()
    digest, stamp = hashlib.sha256(volume).hexdigest(), state / "flash.built"
    if not ((state / "flash.img").exists() and stamp.exists() and stamp.read_text() == digest):
        write_flash(state, volume)
        stamp.write_text(digest)


def kvm_is_usable(device="/dev/kvm"):
    return os.access(device, os.R_OK | os.W_OK) and os.uname().machine == "x86_64"


def accelerator(verdict, try_kvm, device="/dev/kvm"):
    """Returns whether to power on on KVM, and the words that tell the first line which."""
    # A host that failed once fails every time, until its kernel or QEMU changes. A retry forgets
    # that; power_on writes it again if KVM fails once more.
    if try_kvm:
        verdict.unlink(missing_ok=True)
    if not kvm_is_usable(device):
        return False, "emulated"
    if verdict.exists():
        return False, "emulated, as KVM failed on this host before; --try-kvm tries it again"
    return True, "KVM"


def run_on_kvm(line):
    """Runs QEMU and passes its messages on. Returns its exit status, or None once KVM has failed.

    KVM can be present and still unable to run the firmware. QEMU then prints a register dump and
    waits for ever, so the dump is held back and QEMU ended.
    """
    qemu = subprocess.Popen(line, stderr=subprocess.PIPE, text=True, errors="replace")
    for message in qemu.stderr:
        if any(failure in message for failure in KVM_FAILURES):
            qemu.kill()
            qemu.wait()
            return None
        sys.stderr.write(message)
        sys.stderr.flush()
    return qemu.wait()


def power_on(kvm, line_for, verdict):
    """Powers the machine on, on KVM if that can run it; line_for(kvm) gives QEMU's command line.

    Where KVM fails, the verdict file records it for the starts that follow.
    """
    # Ctrl-C reaches QEMU as well, which ends; this process waits for that and tells its status.
    interrupt = signal.signal(signal.SIGINT, lambda *_: None)
    try:
        if kvm:
            status = run_on_kvm(line_for(True))
            if status is not None:
                return status
            verdict.parent.mkdir(parents=True, exist_ok=True)
            verdict.write_text("KVM could not run the machine on this host. Delete this file, or start with\n"
                               "--try-kvm, to try KVM again.\n")
            print("KVM cannot run this machine on this host; powering on again, emulated. Later starts here\n"
                  "go emulated at once; --try-kvm tries KVM again.", flush=True)
        return subprocess.call(line_for(False))
    finally:
        signal.signal(signal.SIGINT, interrupt)


def command(state, *, kvm=False, display=DISPLAY, network=NETWORK, stick=True):
    def quoted(path):
        return str(path).replace(",", ",,")

    def drive(name):
        return ["-drive", f"if=none,id={name},format=raw,file={quoted(state / name)}.img"]

    return [
        *["qemu-system-x86_64", "-name", "Vorn Setup", "-nodefaults", "-machine", "q35", "-m", "512"],
        *(["-accel", "kvm", "-accel", "tcg", "-cpu", "max"] if kvm else ["-accel", "tcg"]),
        *["-drive", f"if=pflash,format=raw,readonly=on,file={quoted(IMAGES / 'code.fd')}"],
        *["-drive", f"if=pflash,format=raw,file={quoted(state / 'nvram.fd')}"],
        *["-chardev", f"file,id=debug,path={quoted(state / 'debug.log')}"],
        *["-device", "isa-debugcon,chardev=debug", "-serial", f"file:{state / 'serial.log'}"],
        *display,
        # The board finds its flash by this address (board/flash/board_flash.cc).
        *[*drive("flash"), "-device", "virtio-blk-pci,drive=flash,addr=4"],
        *[*drive("disk"), "-device", "ide-hd,drive=disk,bus=ide.0"],
        *["-device", "qemu-xhci,addr=3", "-device", "usb-kbd", "-device", "usb-tablet"],
        *([*drive("usb"), "-device", "usb-storage,id=stick,drive=usb,removable=on"] if stick else []),
        *["-netdev", f"{network},id=network", "-device", "virtio-net-pci,netdev=network,addr=5,romfile="],
    ]


def is_free(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) != 0


def screen_options(headless):
    if not headless and (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        return ["-display", "gtk,zoom-to-fit=off"]
    port = next(port for port in range(FIRST_VNC_PORT, FIRST_VNC_PORT + 100) if is_free(port))
    reason = "As asked, there is no window" if headless else "There is no display"
    print(f"{reason}: connect a VNC viewer to 127.0.0.1:{port}.", flush=True)
    return ["-display", "none", "-vnc", f"127.0.0.1:{port - FIRST_VNC_PORT}"]


def main():
    parser = argparse.ArgumentParser(prog="run.sh", description=__doc__)
    parser.add_argument("--headless", action="store_true",
                        help="open no window, even where there is a display, and serve the screen by VNC")
    parser.add_argument("--fresh", action="store_true", help="start from the factory state")
    parser.add_argument("--state", type=Path, default=ROOT / "build/state", metavar="DIR",
                        help="the folder of the machine's variables, drives and log")
    parser.add_argument("--try-kvm", action="store_true",
                        help="try KVM again on a host where it failed before, as "
                        f"{VERDICT.relative_to(ROOT)} records; deleting that file does the same")
    parser.add_argument("qemu_arguments", nargs="*", metavar="ARGS")
    arguments = parser.parse_args()
    if not shutil.which("qemu-system-x86_64"):
        sys.exit("error: qemu-system-x86_64 is not installed")

    state, (kvm, mode) = arguments.state.resolve(), accelerator(VERDICT, arguments.try_kvm)
    prepare(state, arguments.fresh)
    print(f"Powering on ({mode}); the state is in {state}.")
    print("Press DEL or F2 at the logo to enter setup.", flush=True)
    screen = screen_options(arguments.headless)
    sys.exit(power_on(kvm, lambda kvm: command(state, kvm=kvm) + screen + arguments.qemu_arguments, VERDICT))


if __name__ == "__main__":
    main()
