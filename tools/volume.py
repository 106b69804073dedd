"""Builds a firmware volume from a list of its files (see board/volume.txt)."""

import argparse
import sys
from pathlib import Path

import ffs


def read_list(path, folder):
    """The volume's files by name, in order. Section contents are read from `folder`."""
    files = {}
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        fields = line.partition("#")[0].split()
        try:
            if fields[:1] == ["include"]:
                files |= read_list(Path(folder) / fields[1], folder)
            elif fields:
                name, file_guid, *parts = fields
                files[name] = build_file(name, file_guid, parts, Path(folder))
        except (ValueError, IndexError, OSError) as error:
            sys.exit(f"error: {path}:{number}: {error}")
    return files


def build_file(name, file_guid, parts, folder):
    kind, sections = ffs.FILE_FREEFORM, []
    for part in parts:
        form, source = part.split(":", 1)
        content = (folder / source).read_bytes()
        if form == "driver":
            kind = ffs.FILE_DRIVER
            sections += ffs.driver_sections(name, content)
        elif form == "application":
            kind = ffs.FILE_APPLICATION
            sections.append(ffs.section(ffs.SECTION_PE32, content))
        elif form == "raw":
            sections.append(ffs.section(ffs.SECTION_RAW, content))
        else:
            sections.append(ffs.section(ffs.SECTION_FREEFORM, ffs.guid(form) + content))
    return ffs.file(file_guid, kind, sections)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("list")
    parser.add_argument("folder", help="where the list's paths start")
    parser.add_argument("output")
    arguments = parser.parse_args()
    files = read_list(arguments.list, arguments.folder)
    Path(arguments.output).write_bytes(ffs.volume(files.values()))


if __name__ == "__main__":
    main()
