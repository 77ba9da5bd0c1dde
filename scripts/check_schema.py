#!/usr/bin/env python3
"""Checks content files against the JSON Schemas in content/schema/ (draft 2020-12).

    scripts/check_schema.py [CONTENT_DIR]               every file of a content folder
    scripts/check_schema.py --schema SCHEMA FILE...     the given files against one schema

Prints "ok FILE" or "fault FILE: /json/path: what is wrong" for each file (every fault of it),
and exits 1 when any file has a fault. The game's own loader checks more than a schema can say
(positions on the ground, references between files, navigation); `outpost --check` runs those.
Needs Debian's python3-jsonschema.
"""
import json
import pathlib
import sys

import jsonschema


def pointer(path):
    return "/" + "/".join(str(p).replace("~", "~0").replace("/", "~1") for p in path)


def check(schema_path, files):
    schema = json.loads(pathlib.Path(schema_path).read_text(encoding="utf-8"))
    validator = jsonschema.Draft202012Validator(schema)
    bad = False
    for f in files:
        try:
            doc = json.loads(pathlib.Path(f).read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            print(f"fault {f}: {e}")
            bad = True
            continue
        errors = sorted(validator.iter_errors(doc), key=lambda e: list(map(str, e.absolute_path)))
        if not errors:
            print(f"ok {f}")
        for e in errors:
            print(f"fault {f}: {pointer(e.absolute_path)}: {e.message}")
        bad = bad or bool(errors)
    return bad


def main(argv):
    if len(argv) >= 3 and argv[1] == "--schema":
        return 1 if check(argv[2], argv[3:]) else 0
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "content")
    schemas = root / "schema"
    bad = check(schemas / "game.schema.json", [root / "game.json"])
    bad |= check(schemas / "level.schema.json", sorted((root / "levels").glob("*.json")))
    bad |= check(schemas / "animation.schema.json", [root / "animation.json"])
    if (root / "publisher_settings.json").exists():
        bad |= check(schemas / "publisher_settings.schema.json", [root / "publisher_settings.json"])
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
