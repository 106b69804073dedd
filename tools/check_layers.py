"""Checks that the driver's includes and links point down its layers.

The layers are the add_layer lines of CMakeLists.txt, lowest first. A layer uses only layers named
before it, and the layers with what they use form a tree: every layer but the lowest uses some,
and none names a layer that another of its layers brings already. A file of a layer may include
its own layer and those that it uses, directly or through others; no two top folders may include
each other, and a private header (the form database's tables) is included only by its own files.
Tests may include anything, so tests/ is not read. With --link it also reads the layers' built
archives: a symbol that a layer needs must not be one that only a layer that it does not use
defines. With --circles it prints the largest circle of modules (a header with its source) in
each top folder.
"""

import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYER_LINE = re.compile(r"^add_layer\((\w+)(?:\s+USES\s+([^)]*?))?(?:\s+EXCLUDE\s+[^)]*)?\)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Folders that are not layers but whose includes are read too: a pair of them must not meet both ways.
OTHER_FOLDERS = ["board"]
# Headers that only some files may include, and the paths of those files.
PRIVATE_HEADERS = {"core/form_tables.h": ("core/form_database.", "forms/")}


def read_layers(cmake_text):
    """The layers, lowest first, and the layers that each uses directly."""
    layers, uses, errors = [], {}, []
    for name, named in LAYER_LINE.findall(cmake_text):
        used = [other for other in named.split() if other in uses]
        if layers and not used:
            errors.append(f"CMakeLists.txt: {name} uses no layer below it")
        for other in used:
            brought = [third for third in used if third != other and other in reach(uses, third)]
            if brought:
                errors.append(f"CMakeLists.txt: {name} uses {other}, which {brought[0]} brings")
        layers.append(name)
        uses[name] = used
    return layers, uses, errors


def reach(uses, layer):
    """The layer and every layer that it uses, directly or through others."""
    found, waiting = {layer}, [layer]
    while waiting:
        for other in uses.get(waiting.pop(), []):
            if other not in found:
                found.add(other)
                waiting.append(other)
    return found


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


def check(uses, found):
    errors, pairs = [], set()
    for name, included in found.items():
        own = name.split("/")[0]
        for target in included:
            other = target.split("/")[0]
            if other == own:
                continue
            pairs.add((own, other))
            if own in uses and other in uses and other not in reach(uses, own):
                errors.append(f"{name}: includes {target}, from {other}, which {own} does not use")
    for name, included in found.items():
        for target in included:
            allowed = PRIVATE_HEADERS.get(target)
            if allowed and not name.startswith(allowed):
                errors.append(f"{name}: includes {target}, which is private to {', '.join(allowed)}")
    for own, other in sorted(pairs):
        if own < other and (other, own) in pairs:
            errors.append(f"{own} and {other} include each other")
    return errors


def archive_symbols(archive):
    """The external symbols that an archive defines, and those that it needs."""
    listing = subprocess.run(["nm", "-g", archive], capture_output=True, text=True, check=True)
    defined, needed = set(), set()
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[0] == "U":
            needed.add(fields[1])
        elif len(fields) == 3:
            defined.add(fields[2])
    return defined, needed - defined


def demangled(symbol):
    return subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()


def check_link(layers, uses, folder):
    """A symbol that a layer needs and that only layers it does not use define breaks the layers."""
    archives = {layer: folder / f"lib{layer}.a" for layer in layers}
    missing = [str(path) for path in archives.values() if not path.exists()]
    if missing:
        return [f"{path}: not built" for path in missing]
    symbols = {layer: archive_symbols(path) for layer, path in archives.items()}
    errors = []
    for layer in layers:
        reached = reach(uses, layer)
        within = set().union(*(symbols[other][0] for other in reached))
        for symbol in sorted(symbols[layer][1] - within):
            owners = [other for other in layers if symbol in symbols[other][0]]
            if owners:
                errors.append(f"{layer} needs {demangled(symbol)}, which only "
                              f"{' and '.join(owners)} defines, and {layer} does not use "
                              f"{'them' if len(owners) > 1 else 'it'}")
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
    parser.add_argument("--link", metavar="BUILD", type=pathlib.Path,
                        help="also check the symbols of the layers' archives in this build folder")
    arguments = parser.parse_args()

    layers, uses, errors = read_layers((ROOT / "CMakeLists.txt").read_text(encoding="utf-8"))
    tops = layers + OTHER_FOLDERS
    found = includes(source_files(tops), tops)
    errors += check(uses, found)
    if arguments.link:
        errors += check_link(layers, uses, arguments.link)
    if arguments.circles:
        for folder, (size, folders) in sorted(largest_circles(found).items()):
            print(f"{folder}: largest circle of {size} modules" +
                  ("" if folders == 1 else f", across {folders} folders"))
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        sys.exit(1)
    tree = ", ".join(f"{layer} on {' and '.join(uses[layer])}" for layer in layers if uses[layer])
    print(f"layers: {tree}; every include{' and every link' if arguments.link else ''} points down")


if __name__ == "__main__":
    main()
