#!/usr/bin/env python3
"""Counts the pairs of game folders under src/ that include each other, directly or through other folders.

A pair counts when each folder reaches the other by following #include "folder/..." lines; such folders
can only be built, read and changed together. Usage: scripts/folder_cycles.py [--direct] [--check] [FOLDER...]
(default: every folder under src/ but the engine and the renderer). With --check it exits 1 when
any pair is found (the test suite runs it so).
"""
import itertools
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
ENGINE = {"platform", "render"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


def edges(folders):
    out = {f: set() for f in folders}
    for f in folders:
        for path in (SRC / f).rglob("*"):
            if path.suffix in (".h", ".cpp", ".inc"):
                for target in INCLUDE.findall(path.read_text(errors="replace")):
                    if target != f and target in out:
                        out[f].add(target)
    return out


def reach(graph, start):
    seen, todo = set(), [start]
    while todo:
        for nxt in graph[todo.pop()]:
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def main(argv):
    direct = "--direct" in argv
    folders = [a for a in argv if not a.startswith("--")]
    if not folders:
        folders = sorted(p.name for p in SRC.iterdir() if p.is_dir() and p.name not in ENGINE)
    graph = edges(folders)
    reached = {f: (graph[f] if direct else reach(graph, f)) for f in folders}
    pairs = [(a, b) for a, b in itertools.combinations(folders, 2) if b in reached[a] and a in reached[b]]
    for a, b in pairs:
        print(f"{a} <-> {b}")
    print(f"{'directly ' if direct else ''}mutually including folder pairs: {len(pairs)}")
    return 1 if pairs and "--check" in argv else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
