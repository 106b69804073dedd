"""run.sh powers the machine on with KVM where KVM can run it, and emulated otherwise."""

import sys
import time

import pytest

import machine

DUMP = "RAX=0000000000000000 RBX=0000000000000000 RCX=0000000000000000\n"
# QEMU's own words when KVM stops the guest; it then keeps the stopped machine open for ever.
HANGS_WITH = "import sys, time; sys.stderr.write({!r}); sys.stderr.flush(); time.sleep(60)"
EMULATION_FAILURE = "KVM internal error. Suberror: 1\nextra data[0]: 0x0\nemulation failure\n" + DUMP
ENTRY_FAILURE = "KVM: entry failed, hardware error 0x80000021\n" + DUMP
SWITCHED = "KVM cannot run this machine on this host; powering on again, emulated."


def fake_qemu(started, on_kvm):
    """A QEMU that notes how it was started; on KVM it runs the given program."""

    def line_for(kvm):
        started.append("kvm" if kvm else "emulated")
        program = on_kvm if kvm else "import sys; sys.stderr.write('emulated\\n'); sys.exit(3)"
        return [sys.executable, "-c", program]

    return line_for


@pytest.mark.parametrize(
    "device, on_kvm, expected, status",
    [
        ("rw", "import sys; sys.stderr.write('a warning\\n'); sys.exit(4)", ["kvm"], 4),
        ("rw", HANGS_WITH.format(EMULATION_FAILURE), ["kvm", "emulated"], 3),
        ("rw", HANGS_WITH.format(ENTRY_FAILURE), ["kvm", "emulated"], 3),
        ("missing", "raise SystemExit('started on KVM')", ["emulated"], 3),
    ],
    ids=["kvm works", "emulation failure", "entry failure", "no device"],
)
def test_the_machine_runs_on_kvm_only_where_kvm_runs_it(tmp_path, capfd, device, on_kvm, expected, status):
    (tmp_path / "rw").touch()
    started, begun = [], time.monotonic()
    kvm = machine.kvm_is_usable(tmp_path / device)
    assert machine.power_on(kvm, fake_qemu(started, on_kvm), tmp_path / "kvm-failed") == status
    assert started == expected and time.monotonic() - begun < 30

    out, err = capfd.readouterr()
    assert out.count(SWITCHED) == (expected == ["kvm", "emulated"])
    assert "RAX=" not in err and "KVM" not in err
    assert ("a warning" in err) == (expected == ["kvm"])


WORKS = "import sys; sys.exit(0)"
FAILS = HANGS_WITH.format(EMULATION_FAILURE)


# Starts in turn on one host: whether --try-kvm is given, what KVM does, and what powers on.
@pytest.mark.parametrize(
    "starts",
    [
        [(False, FAILS, ["kvm", "emulated"]), (False, FAILS, ["emulated"]), (True, FAILS, ["kvm", "emulated"])],
        [(False, FAILS, ["kvm", "emulated"]), (True, WORKS, ["kvm"]), (False, WORKS, ["kvm"])],
    ],
    ids=["fails again", "works on retry"],
)
def test_a_host_where_kvm_failed_goes_emulated_at_once_until_kvm_is_tried_again(tmp_path, capfd, starts):
    (tmp_path / "rw").touch()
    verdict = tmp_path / "build/kvm-failed"
    for turn, (try_kvm, on_kvm, expected) in enumerate(starts):
        started = []
        kvm, mode = machine.accelerator(verdict, try_kvm, tmp_path / "rw")
        machine.power_on(kvm, fake_qemu(started, on_kvm), verdict)
        assert started == expected, f"start {turn}"
        assert ("KVM failed on this host before" in mode and "--try-kvm" in mode) == (expected == ["emulated"])
        assert verdict.exists() == (on_kvm == FAILS), f"start {turn}"
        assert capfd.readouterr().out.count(SWITCHED) == (expected == ["kvm", "emulated"])
