#!/usr/bin/env python3
"""Counts the pairs of game folders under src/ that include each other, directly or through other folders,
and the forward declarations by which a folder names a type of a folder above it.

A pair counts when each folder reaches the other by following #include "folder/..." lines; such folders
can only be built, read and changed together. The build refuses an upward include, but not an upward
name: `class PlayerController;` in core/ compiles, and ties the core to the player's folder all the
same. The layers are the ones CMakeLists.txt declares (outpost_layer(NAME BELOW ...)), and a folder
without one (app/, the executable) sits above them all; a forward declaration counts when no folder at
or below its own defines the type and one elsewhere does.

Usage: scripts/folder_cycles.py [--direct] [--check] [--root DIR] [FOLDER...]
(default: every folder under src/ but the engine and the renderer; --root: another checkout, with its
src/ and CMakeLists.txt). With --check it exits 1 when any pair or upward declaration is found (the
test suite runs it so).
"""
import itertools
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ENGINE = {"platform", "render"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
LAYER = re.compile(r"^\s*outpost_layer\((\w+)((?:\s+BELOW(?:\s+\w+)+)?)\s*\)", re.M)
# `class Name;` or `struct Name;` on a line of its own (not `friend class`, not `enum class`).
FORWARD = re.compile(r"^\s*(?:class|struct)\s+(\w+)\s*;", re.M)
# `class Name {`, `class Name : Base`, `struct Name final {`, possibly over several lines.
DEFINITION = re.compile(r"^\s*(?:template\s*<[^;{]*>\s*)?(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?:\{|:(?!:))", re.M)
SRC = ROOT / "src"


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


def sources(folder):
    for path in sorted((SRC / folder).rglob("*")):
        if path.suffix in (".h", ".cpp", ".inc"):
            yield path, path.read_text(errors="replace")


def strip_comments(text):
    """The text with // and /* */ comments blanked, lines kept (so line numbers hold)."""
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def layers_below():
    """Each layer of CMakeLists.txt with every folder below it (itself included)."""
    below = {}
    for name, deps in LAYER.findall((ROOT / "CMakeLists.txt").read_text(errors="replace")):
        seen = {name}
        for dep in deps.split()[1:]:
            seen |= below.get(dep, {dep})
        below[name] = seen
    return below


def upward_declarations():
    """(file, line, type, folder defining it) for each forward declaration of a type that only a
    folder not below the declaring one defines."""
    below = layers_below()
    folders = sorted(p.name for p in SRC.iterdir() if p.is_dir())
    defined = {f: set() for f in folders}
    declared = []
    for f in folders:
        for path, text in sources(f):
            text = strip_comments(text)
            defined[f].update(DEFINITION.findall(text))
            for m in FORWARD.finditer(text):
                declared.append((f, path, text.count("\n", 0, m.start()) + 1, m.group(1)))
    out = []
    for f, path, line, name in declared:
        # A folder with no layer of its own (app/, the executable) sits above every one.
        lower = below.get(f, set(folders))
        if any(name in defined[g] for g in lower if g in defined):
            continue
        owners = [g for g in folders if name in defined[g]]
        if owners:
            out.append((path.relative_to(ROOT), line, name, owners[0]))
    return out


def main(argv):
    global ROOT, SRC
    direct = "--direct" in argv
    if "--root" in argv:
        ROOT = pathlib.Path(argv[argv.index("--root") + 1]).resolve()
        SRC = ROOT / "src"
        argv = argv[: argv.index("--root")] + argv[argv.index("--root") + 2 :]
    folders = [a for a in argv if not a.startswith("--")]
    if not folders:
        folders = sorted(p.name for p in SRC.iterdir() if p.is_dir() and p.name not in ENGINE)
    graph = edges(folders)
    reached = {f: (graph[f] if direct else reach(graph, f)) for f in folders}
    pairs = [(a, b) for a, b in itertools.combinations(folders, 2) if b in reached[a] and a in reached[b]]
    for a, b in pairs:
        print(f"{a} <-> {b}")
    print(f"{'directly ' if direct else ''}mutually including folder pairs: {len(pairs)}")
    upward = upward_declarations()
    for path, line, name, owner in upward:
        print(f"{path}:{line}: declares {name}, a type of {owner}/, which is not below it")
    print(f"forward declarations of types from folders above: {len(upward)}")
    return 1 if (pairs or upward) and "--check" in argv else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
