"""The layer check refuses a layer line that is no tree, and a call that runs up the layers."""

import subprocess

import pytest

import check_layers


@pytest.mark.parametrize(
    "lines, error",
    [
        ("add_layer(low)\nadd_layer(kit USES low)\nadd_layer(top USES kit)", None),
        ("add_layer(low)\nadd_layer(kit USES low)\nadd_layer(mid USES low)\n"
         "add_layer(top USES kit mid)", None),
        ("add_layer(low)\nadd_layer(kit USES zlib)", "kit uses no layer below it"),
        ("add_layer(low)\nadd_layer(kit USES low)\nadd_layer(top USES kit low)",
         "top uses low, which kit brings"),
        ("add_layer(low)\nadd_layer(top USES mid)\nadd_layer(mid USES low)",
         "top uses no layer below it"),
    ],
)
def test_the_layers_form_a_tree(lines, error):
    _, _, errors = check_layers.read_layers(lines)
    assert errors == ([f"CMakeLists.txt: {error}"] if error else [])


def archive(folder, name, source):
    (folder / f"{name}.c").write_text(source)
    subprocess.run(["cc", "-c", f"{name}.c", "-o", f"{name}.o"], cwd=folder, check=True)
    subprocess.run(["ar", "rc", f"lib{name}.a", f"{name}.o"], cwd=folder, check=True)


@pytest.mark.parametrize(
    "low, errors",
    [
        ("int Low(void) { return 1; }", []),
        ("int High(void);\nint Low(void) { return High(); }",
         ["low needs High, which only high defines, and low does not use it"]),
    ],
)
def test_a_call_up_the_layers_names_the_symbol_and_both_layers(tmp_path, low, errors):
    archive(tmp_path, "low", low)
    archive(tmp_path, "high", "int Low(void);\nint High(void) { return Low() + 1; }")
    uses = {"low": [], "high": ["low"]}
    assert check_layers.check_link(["low", "high"], uses, tmp_path) == errors
