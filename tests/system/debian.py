"""Files from Debian packages that would change the host if they were installed."""

import re
import subprocess
import tempfile
from pathlib import Path

import machine as reference

FOLDER = reference.ROOT / "build/debian"


def run(*command, folder=None, data=None):
    result = subprocess.run(command, cwd=folder, input=data, capture_output=True, check=False)
    assert result.returncode == 0, result.stderr.decode()
    return result.stdout


def unpacked(package, pattern):
    """The path of the package's one file that matches the pattern."""
    path = FOLDER / package
    if not path.exists():
        FOLDER.mkdir(exist_ok=True)
        with tempfile.TemporaryDirectory(dir=FOLDER) as name:
            run("apt-get", "download", package, folder=name)
            run("dpkg-deb", "--extract", next(Path(name).glob("*.deb")), "files", folder=name)
            next(Path(name, "files").glob(pattern)).rename(path)
    return path


def kernel():
    depends = run("apt-cache", "depends", "linux-image-cloud-amd64").decode()
    return unpacked(re.search(r"Depends: (linux-image-\S+)", depends)[1], "boot/vmlinuz-*")


def nginx():
    return unpacked("nginx", "usr/sbin/nginx")
