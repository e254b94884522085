#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks or inserts the licence lines at the top of source files (REUSE style).

Usage: spdx.py --check|--fix FILE...
--check prints each file whose header lacks either line and exits 1 when there is one;
--fix inserts the missing lines in the file's own comment syntax, after a shebang.
"""
import sys

# Split so that tools scanning this file do not take the literals for its own header.
TAG_LICENSE = "SPDX-" + "License-Identifier:"
TAG_COPYRIGHT = "SPDX-" + "FileCopyrightText:"
LICENSE = "GPL-3.0-or-later"
COPYRIGHT = "2026 The Amarel authors"
# The lines must sit in the file's head, not somewhere in its body.
HEAD_LINES = 15

SLASH = (".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".qml", ".js")


def comment_prefix(path):
    return "//" if path.endswith(SLASH) else "#"


def state(lines):
    head = lines[:HEAD_LINES]
    has_license = any(TAG_LICENSE in l and l.split(TAG_LICENSE, 1)[1].strip() == LICENSE
                      for l in head)
    has_copyright = any(TAG_COPYRIGHT in l for l in head)
    return has_license, has_copyright


def fix(path, text):
    lines = text.splitlines(keepends=True)
    has_license, has_copyright = state(lines)
    if has_license and has_copyright:
        return None
    prefix = comment_prefix(path)
    start = 1 if lines and lines[0].startswith("#!") else 0
    if any(TAG_LICENSE in l for l in lines[:HEAD_LINES]) and not has_license:
        # Another licence named in the head: left to a person, not rewritten.
        return None
    missing = []
    if not has_copyright:
        missing.append(f"{prefix} {TAG_COPYRIGHT} {COPYRIGHT}\n")
    if not has_license:
        missing.append(f"{prefix} {TAG_LICENSE} {LICENSE}\n")
    # A lone existing tag line keeps its place; the missing one goes next to it.
    for i, line in enumerate(lines[:HEAD_LINES]):
        if TAG_COPYRIGHT in line:
            return "".join(lines[:i + 1] + missing + lines[i + 1:])
        if TAG_LICENSE in line:
            return "".join(lines[:i] + missing + lines[i:])
    rest = lines[start:]
    if rest and rest[0].strip():
        missing.append("\n")
    if start and not lines[0].endswith("\n"):
        lines[0] += "\n"
    return "".join(lines[:start] + missing + rest)


def main(argv):
    if len(argv) < 2 or argv[1] not in ("--check", "--fix"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    bad = []
    for path in argv[2:]:
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        if argv[1] == "--check":
            if not all(state(text.splitlines())):
                bad.append(path)
            continue
        fixed = fix(path, text)
        if fixed is not None:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(fixed)
            print(f"licence lines added: {path}")
        elif not all(state(text.splitlines())):
            bad.append(path)
    for path in bad:
        if argv[1] == "--fix":
            print(f"names another licence, left as it is: {path}")
        else:
            print(f"no {TAG_LICENSE} {LICENSE} and {TAG_COPYRIGHT} line in its head: {path}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
