"""Turns the artwork lists in resources/art/ into what the build needs; README.md there has the format.

  build_images.py header OUTPUT LIST...   the C++ names of the images
  build_images.py images FOLDER LIST...   images.pkg, the loose files with volume.txt that lists
                                          them, and a PNG of every image to look at
"""

import io
import re
import shlex
import struct
import subprocess
import sys
import uuid
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path
from string import Template

from PIL import Image

ICON_FOLDER = Path("/usr/share/bootstrap-icons/svg")
PACKAGE_GUID = uuid.UUID("CC5840D2-D8EA-459E-BAF4-349AC710EBBE")
PACKAGE_SIGNATURE = b"VIMG"
FIRST_FREE_ID = 4096

PALETTE = {
    "accent": "#1CECFE",
    "accent_deep": "#0E5F6B",
    "white": "#FFFFFF",
    "text": "#E6EDF3",
    "muted": "#93A1B0",
    "disabled": "#525D6A",
    "outline": "#3A4656",
    "raised": "#222C39",
    "panel": "#151C26",
    "background": "#0B1017",
    "danger": "#FF5470",
    "warning": "#F2B700",
    "good": "#6CE55A",
}

ICON_DEFAULTS = {"color": "text", "plate": "none", "edge": "none", "radius": "4", "turn": "0"}
ICON_FRAME = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 $width $height">
<rect x=".5" y=".5" width="$inner_width" height="$inner_height" rx="$radius" fill="$plate"
      stroke="$edge"/>
<g color="$color" transform="translate($middle) rotate($turn) scale($scale) translate(-8 -8)">
$icon</g></svg>"""
ICON_GRID = 16


@dataclass
class Art:
    name: str
    id: int | None  # None for a file of its own in the volume.
    width: int
    height: int
    source: str
    values: dict
    folder: Path
    place: str

    @property
    def guid(self):
        return str(uuid.uuid5(PACKAGE_GUID, self.name)).upper()

    @property
    def file_name(self):
        return self.name.removeprefix("IMG_").lower() + ".png"


def read_lists(paths):
    images = {}
    next_id = FIRST_FREE_ID
    for path in sorted(paths):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            place = f"{path}:{number}"
            match = re.fullmatch(r"(IMG_\w+)\s+(\d+|-|file)\s+(\d+)x(\d+)\s+(\S+)(.*)", line)
            if not match:
                sys.exit(f"{place}: error: expected NAME ID WIDTHxHEIGHT SOURCE [key=value ...]")
            name, id_text, width, height, source, rest = match.groups()
            if id_text == "-":
                image_id, next_id = next_id, next_id + 1
            elif id_text == "file":
                image_id = None
            elif not 0 < (image_id := int(id_text)) < FIRST_FREE_ID:
                sys.exit(f"{place}: error: a fixed id lies between 1 and {FIRST_FREE_ID - 1}")
            for other in images.values():
                if other.name == name or (image_id is not None and other.id == image_id):
                    sys.exit(f"{place}: error: the name or id is taken by {other.place}")
            values = dict(word.split("=", 1) for word in shlex.split(rest))
            images[name] = Art(
                name, image_id, int(width), int(height), source, values, path.parent, place
            )
    return list(images.values())


def write_header(output, images):
    lines = [
        "// Generated from the lists in resources/art/.",
        "#pragma once\n",
        "#include <cstdint>\n",
        '#include "platform/uefi/base.h"\n',
    ]
    for art in images:
        if art.id is None:
            lines.append(f'inline constexpr EFI_GUID {art.name} = Guid("{art.guid}");')
        else:
            lines.append(f"inline constexpr uint16_t {art.name} = {art.id};")
    text = "\n".join(lines) + "\n"
    # Left alone when nothing changed, which spares the build its users.
    if not output.exists() or output.read_text() != text:
        output.write_text(text)


def icon_values(art):
    size = float(art.values.get("size", min(art.width, art.height)))
    return ICON_DEFAULTS | {
        "icon": (ICON_FOLDER / f"{art.source.removeprefix('icon:')}.svg").read_text(),
        "inner_width": art.width - 1,
        "inner_height": art.height - 1,
        "middle": f"{art.width / 2} {art.height / 2}",
        "scale": size / ICON_GRID,
    }


def svg_of(art):
    if art.source.startswith("icon:"):
        template, values = ICON_FRAME, icon_values(art) | art.values
    else:
        template, values = (art.folder / art.source).read_text(encoding="utf-8"), art.values
    values = {key: PALETTE.get(value, value) for key, value in values.items()}
    return Template(template).substitute(PALETTE | values, width=art.width, height=art.height)


def render(art):
    try:
        svg = svg_of(art)
    except KeyError as key:
        sys.exit(f"{art.place}: error: {art.source} needs a value for {key}")
    except OSError as error:
        sys.exit(f"{art.place}: error: {error}")
    command = ["rsvg-convert", f"--width={art.width}", f"--height={art.height}"]
    result = subprocess.run(command, input=svg.encode(), capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{art.place}: error: {result.stderr.decode().strip()}")
    # Saved anew, without the chunks that the driver has no use for.
    file = io.BytesIO()
    Image.open(io.BytesIO(result.stdout)).save(file, "PNG", compress_level=9)
    return file.getvalue()


def pack(files):
    """The signature, a count, an (id, offset, size) of 32-bit numbers for each file, the files."""
    entry = struct.Struct("<III")
    directory = PACKAGE_SIGNATURE + struct.pack("<I", len(files))
    offset = len(directory) + entry.size * len(files)
    for image_id, file in files.items():
        directory += entry.pack(image_id, offset, len(file))
        offset += len(file)
    return directory + b"".join(files.values())


def write_images(folder, images):
    folder.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor() as pool:
        rendered = list(zip(images, pool.map(render, images)))
    for art, file in rendered:
        (folder / art.file_name).write_bytes(file)
    package = pack({art.id: file for art, file in rendered if art.id is not None})
    (folder / "images.pkg").write_bytes(package)
    volume_files = {str(PACKAGE_GUID).upper(): "images.pkg"}
    volume_files |= {art.guid: art.file_name for art in images if art.id is None}
    lines = (f"{name} {guid} raw:{folder / name}\n" for guid, name in volume_files.items())
    (folder / "volume.txt").write_text("".join(lines))


def main():
    match sys.argv[1:]:
        case ["header", output, *lists]:
            write_header(Path(output), read_lists(map(Path, lists)))
        case ["images", folder, *lists]:
            write_images(Path(folder), read_lists(map(Path, lists)))
        case _:
            sys.exit(__doc__)


if __name__ == "__main__":
    main()
