"""Fetches the libraries' sources from Debian's source packages.

apt runs on a private list derived from the machine's own, so this needs no root and changes nothing
outside the destination.
"""

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

PACKAGES = ["zlib", "libpng1.6", "freetype", "xz-utils", "bearssl"]


def run(command, folder):
    return subprocess.run(command, cwd=folder, capture_output=True, text=True, check=False)


def private_apt(folder):
    """Writes source lists that mirror the machine's binary lists; returns apt's options for them."""
    parts = folder / "sources.list.d"
    for name in (parts, folder / "lists/partial", folder / "cache"):
        name.mkdir(parents=True)
    for path in [Path("/etc/apt/sources.list"), *Path("/etc/apt/sources.list.d").glob("*")]:
        if path.is_file() and path.suffix in (".list", ".sources"):
            text = re.sub(r"(?m)^deb-src\s.*", "", path.read_text())
            text = re.sub(r"(?m)^deb\s", "deb-src ", text)
            (parts / path.name).write_text(re.sub(r"(?m)^Types:.*", "Types: deb-src", text))
    settings = {
        "Dir::Etc::SourceList": "/dev/null",
        "Dir::Etc::SourceParts": parts,
        "Dir::State::Lists": folder / "lists",
        "Dir::Cache": folder / "cache",
        "APT::Sandbox::User": "root",
    }
    return [f"-o{name}={value}" for name, value in settings.items()]


def fetch(package, apt, work, destination):
    """Tries each listed version, newest first: a mirror may list one that it no longer serves."""
    listing = run(["apt-cache", *apt, "madison", package], work).stdout
    for version in re.findall(r"\|\s*(\S+)\s*\|.*Sources", listing):
        folder = Path(tempfile.mkdtemp(dir=work))
        wanted = f"{package}={version}"
        if run(["apt-get", *apt, "source", "--only-source", wanted], folder).returncode == 0:
            shutil.move(next(path for path in folder.iterdir() if path.is_dir()), destination)
            return version
    sys.exit(f"error: the source package {package} could not be downloaded; check apt's sources")


def main():
    root = Path(sys.argv[1]).resolve()
    missing = [package for package in PACKAGES if not (root / package).is_dir()]
    if not missing:
        return
    root.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=root) as name:
        work = Path(name)
        apt = private_apt(work)
        print("Reading Debian's lists of source packages", flush=True)
        run(["apt-get", *apt, "update"], work)  # A foreign list may fail; the downloads will tell.
        for package in missing:
            print(f"Fetched {package}", fetch(package, apt, work, root / package), flush=True)


if __name__ == "__main__":
    main()
