"""Compiles forms source (docs/writing-forms.md) into a C++ header with the HII package list, the default
stores and the names of everything, and for a board's own forms into the setup data."""

import argparse
import sys
from pathlib import Path

import strings
from forms.header import build_header
from forms.ifr import build_form_package
from forms.nvar import build_default_store
from forms.setup_data import build_setup_data
from forms.source import read_formset
from forms.texts import Texts


def compile_forms(arguments):
    texts = Texts(arguments.strings)
    formset = read_formset(arguments.source, texts)
    package = build_form_package(formset)
    packages = [package.data, *strings.string_packages(texts.table)]
    arrays = {
        "kPackageList": strings.package_list(str(formset.guid), packages),
        "kStandardDefaults": build_default_store(formset, manufacturing=False),
        "kManufacturingDefaults": build_default_store(formset, manufacturing=True),
    }
    if arguments.setup_data:
        arguments.setup_data.write_bytes(build_setup_data(formset, package))
    header = build_header(arguments.namespace, formset, texts, arrays)
    strings.write_if_changed(arguments.header, header.encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--strings", type=Path, help="the folder of the named strings")
    parser.add_argument("--namespace", required=True)
    parser.add_argument("--header", type=Path, required=True)
    parser.add_argument("--setup-data", type=Path)
    try:
        compile_forms(parser.parse_args())
    except strings.SourceError as error:
        sys.exit(f"error: {error}")


if __name__ == "__main__":
    main()
