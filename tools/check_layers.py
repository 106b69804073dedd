"""Checks that the driver's includes point down its layers.

The layers are the add_layer lines of CMakeLists.txt, lowest first, and each must use the one
below it. A file of a layer may include its own layer and those below; no two top folders may
include each other, and a private header (the form database's tables) is included only by its
own files. Tests may include anything, so tests/ is not read. With --circles it also
prints the largest circle of modules (a header with its source) in each top folder.
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYER_LINE = re.compile(r"^add_layer\((\w+)(?:\s+USES\s+([^)]*?))?(?:\s+EXCLUDE\s+[^)]*)?\)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Folders that are not layers but whose includes are read too: a pair of them must not meet both ways.
OTHER_FOLDERS = ["board"]
# Headers that only some files may include, and the paths of those files.
PRIVATE_HEADERS = {"core/form_tables.h": ("core/form_database.", "forms/")}


def read_layers(cmake_text):
    """The layers, lowest first. A layer that does not use the one below it breaks the line."""
    layers, errors = [], []
    for name, uses in LAYER_LINE.findall(cmake_text):
        named = uses.split()
        if layers and layers[-1] not in named:
            errors.append(f"CMakeLists.txt: {name} does not use {layers[-1]}, the layer below it")
        for other in named:
            if other in layers[:-1]:
                errors.append(f"CMakeLists.txt: {name} uses {other}, which {layers[-1]} brings")
        layers.append(name)
    return layers, errors


def source_files(folders):
    for folder in folders:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".h", ".cc", ".inc"):
                yield path.relative_to(ROOT).as_posix()


def includes(files, tops):
    """Each file's includes of the tree's top folders."""
    found = {}
    for name in files:
        text = (ROOT / name).read_text(encoding="utf-8")
        found[name] = [i for i in INCLUDE.findall(text) if i.split("/")[0] in tops]
    return found


def check(layers, found):
    rank = {layer: index for index, layer in enumerate(layers)}
    errors, pairs = [], set()
    for name, included in found.items():
        own = name.split("/")[0]
        for target in included:
            other = target.split("/")[0]
            if other == own:
                continue
            pairs.add((own, other))
            if own in rank and other in rank and rank[other] > rank[own]:
                errors.append(f"{name}: includes {target}, from {other}, which stands above {own}")
    for name, included in found.items():
        for target in included:
            allowed = PRIVATE_HEADERS.get(target)
            if allowed and not name.startswith(allowed):
                errors.append(f"{name}: includes {target}, which is private to {', '.join(allowed)}")
    for own, other in sorted(pairs):
        if own < other and (other, own) in pairs:
            errors.append(f"{own} and {other} include each other")
    return errors


def largest_circles(found):
    """For each top folder, the size of its largest circle of modules, by Tarjan's method."""
    module = lambda name: name.rsplit(".", 1)[0]
    edges = {}
    for name, included in found.items():
        edges.setdefault(module(name), set()).update(
            module(t) for t in included if module(t) != module(name))
    index, low, stack, on_stack, largest = {}, {}, [], set(), {}
    counter = [0]

    def visit(start):
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            for successor in successors:
                if successor not in edges:
                    continue
                if successor not in index:
                    index[successor] = low[successor] = counter[0]
                    counter[0] += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges[successor]))))
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    circle = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        circle.append(member)
                        if member == node:
                            break
                    for folder in {m.split("/")[0] for m in circle}:
                        size = sum(m.split("/")[0] == folder for m in circle)
                        if size > 1 and size > largest.get(folder, (0,))[0]:
                            largest[folder] = (size, len({m.split("/")[0] for m in circle}))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return largest


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--circles", action="store_true",
                        help="also print the largest circle of modules in each top folder")
    arguments = parser.parse_args()

    layers, errors = read_layers((ROOT / "CMakeLists.txt").read_text(encoding="utf-8"))
    tops = layers + OTHER_FOLDERS
    found = includes(source_files(tops), tops)
    errors += check(layers, found)
    if arguments.circles:
        for folder, (size, folders) in sorted(largest_circles(found).items()):
            print(f"{folder}: largest circle of {size} modules" +
                  ("" if folders == 1 else f", across {folders} folders"))
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        sys.exit(1)
    print(f"layers: {' < '.join(layers)}, every include points down")


if __name__ == "__main__":
    main()
