"""Renders an SVG file on black as a BMP file, the form in which the power-on screen takes images.

  build_logo.py SOURCE OUTPUT
"""

import io
import subprocess
import sys
from pathlib import Path

from PIL import Image, ImageChops


def main():
    source, output = sys.argv[1], Path(sys.argv[2])
    png = subprocess.run(["rsvg-convert", "-b", "black", source], capture_output=True, check=True)
    image = Image.open(io.BytesIO(png.stdout)).convert("RGB")
    grey = image.convert("L")
    if ImageChops.difference(image, grey.convert("RGB")).getbbox() is None:
        image = grey  # A third of the size.
    output.parent.mkdir(parents=True, exist_ok=True)
    image.save(output, "BMP")


if __name__ == "__main__":
    main()
