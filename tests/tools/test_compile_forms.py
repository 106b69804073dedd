"""The forms compiler refuses bad source with the file, the line and the reason."""

import subprocess
import sys
from pathlib import Path

import pytest

COMPILER = Path(__file__).parents[2] / "tools" / "compile_forms.py"
PREAMBLE = """\
formset 11111111-2222-3333-4444-555555555555 "Title"
variable Exit 11111111-2222-3333-4444-000000000001 2 special=exit-action
  0 u16 id
variable Data 11111111-2222-3333-4444-000000000002 8
  0 u8 small
  2 char[2] name
"""
FORM = 'form FIRST 1 "First"\n'


def compile_source(folder, source):
    (folder / "a.forms").write_text(PREAMBLE + source)
    command = [sys.executable, COMPILER, "a.forms", "--namespace", "a", "--header", "a.h"]
    command += ["--setup-data", "a.bin"]
    return subprocess.run(command, cwd=folder, capture_output=True, text=True)


@pytest.mark.parametrize(
    "source, reason",
    [
        ("  3 u8 inside", "inside overlaps name"),
        ("  7 u16 last", "ends beyond"),
        ("variable " + "N" * 40 + " EFI_GLOBAL 1", "at most 39"),
        ("variable Other EFI_GLOBAL 1 id=1", "same varstore id"),
        ("include a.forms", "includes itself"),
        (FORM + 'form SECOND 1 "Second"', "same name or id"),
        (FORM + '  slider "A"', "none of"),
        (FORM + '  text "A', "no closing quote"),
        (FORM + "  text STR_MISSING", "no string STR_MISSING"),
        (FORM + '  link NOWHERE "A"', "no form NOWHERE"),
        (FORM + '    text "A"\n  text "B"', "indentation"),
        (FORM + '  text "A"\n    text "B"', "cannot stand under"),
        (FORM + '  checkbox Data.missing "A"', "no field Data.missing"),
        (FORM + '  numeric Data.small "A" 0 256', "not between 0 and 255"),
        (FORM + '  numeric Data.small "A" 1 5 default=6', "cannot have the value 6"),
        (FORM + '  one-of Data.small "A"\n    option 1 "B"\n    range 0 2 "{}"', "the value 1"),
        (FORM + '  string Data.name "A" default="abc"', "longer than the field"),
        (FORM + "  gray if Data.small", "neither true nor false"),
        (FORM + "  gray if Data.small ==", "no expression"),
        (FORM + "  item Data.small 1", "no special variable"),
        (FORM + "  gray if true\n    item Exit.id 1", "outermost"),
    ],
)
def test_a_fault_is_reported_at_its_line(tmp_path, source, reason):
    result = compile_source(tmp_path, source)
    last_line = (PREAMBLE + source).count("\n") + 1
    assert result.returncode == 1
    assert result.stderr.startswith(f"error: a.forms:{last_line}: ")
    assert reason in result.stderr
    assert not (tmp_path / "a.h").exists()


def test_forms_that_only_link_to_each_other_are_refused(tmp_path):
    source = FORM + 'form A 2 "A"\n  link B "B"\nform B 3 "B"\n  link A "A"'
    assert "circle" in compile_source(tmp_path, source).stderr
