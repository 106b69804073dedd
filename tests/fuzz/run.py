"""Runs the fuzz targets, each on its seeds, its past findings and the corpus of earlier runs."""

import argparse
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import seeds

HERE = Path(__file__).resolve().parent
BUILD = HERE.parents[1] / "build/fuzz"
TARGETS = sorted(source.stem for source in (HERE / "targets").glob("*.cc"))
# One input that takes this many seconds is a hang.
PATIENCE = 60


def write_seeds(target, program, folder):
    folder.mkdir(parents=True, exist_ok=True)
    subprocess.run([program, f"--write-seeds={folder}"], check=True)
    for number, seed in enumerate(seeds.BY_TARGET.get(target, list)()):
        (folder / f"file-{number}").write_bytes(seed)


def run(target, seconds, coverage):
    """Prints the outcome and tells whether nothing was found."""
    program, folder = BUILD / f"fuzz_{target}", BUILD / "runs" / target
    write_seeds(target, program, folder / "corpus")
    findings = HERE / "findings" / target
    command = [program, f"-max_total_time={seconds}", f"-timeout={PATIENCE}",
               f"-artifact_prefix={folder}/", f"-print_coverage={coverage:d}", folder / "corpus"]
    with open(folder / "log", "w") as file:
        status = subprocess.call(command + [findings] * findings.exists(), stdout=file, stderr=file)

    log = (folder / "log").read_text(errors="replace")
    if status != 0:
        print(f"{target}: FAILED, see {folder}/log", *log.splitlines()[-60:], sep="\n", flush=True)
        return False
    inputs, edges = re.search(r"#(\d+)\s+DONE\s+cov: (\d+)", log).groups()
    print(f"{target:16} {int(inputs):>11,} inputs {int(edges):>6,} edges", flush=True)
    return True


def main():
    parser = argparse.ArgumentParser(prog="fuzz.sh", description=__doc__)
    parser.add_argument("targets", nargs="*", metavar="TARGET", help=", ".join(TARGETS))
    parser.add_argument("--seconds", type=int, default=600, help="for each target (%(default)s)")
    parser.add_argument("--coverage", action="store_true", help="list the functions in each log")
    options = parser.parse_args()
    if unknown := set(options.targets) - set(TARGETS):
        parser.error(f"there is no target {unknown.pop()}")
    with ThreadPoolExecutor(int(os.environ.get("VORN_JOBS", os.cpu_count()))) as pool:
        passed = pool.map(lambda target: run(target, options.seconds, options.coverage),
                          options.targets or TARGETS)
    sys.exit(not all(passed))


if __name__ == "__main__":
    main()
