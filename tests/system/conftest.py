import contextlib
import re
import shutil

import pytest

import machine as reference
from rig import Machine


@pytest.fixture
def machine(request):
    """A machine in its factory state, switched off. Its logs and last screen stay for a look."""
    folder = reference.ROOT / "build/system-tests" / re.sub(r"\W+", "_", request.node.name)
    shutil.rmtree(folder, ignore_errors=True)
    machine = Machine(folder)
    yield machine
    if machine.process:
        with contextlib.suppress(OSError, AssertionError):
            machine.screenshot("last")
    machine.power_off()
    for image in folder.glob("*.img"):
        image.unlink()
