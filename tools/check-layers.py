#!/usr/bin/env python3
"""Checks every #include of the project against the layer table of docs/ARCHITECTURE.md.

A file belongs to the table row whose folder is the longest prefix of its path. An include of
a project file is allowed when both lie in the same row's folder, when the included file's row
stands on a lower floor (unless the including row restricts itself with "only:"), or when the
including row names the included folder among its extra folders. Anything else runs upward or
crosses between peers: the check names the file and line and fails.

Usage: check-layers.py [root]   (root defaults to the project folder holding this script)
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|\s*(\d+)\s*\|\s*([^|]*)\|")


class Row:
    def __init__(self, folder, floor, rule):
        self.folder = folder.rstrip("/")
        self.floor = floor
        rule = rule.strip()
        self.only = rule.startswith("only:")
        body = rule[len("only:"):] if self.only else rule
        self.extra = [f.strip().strip("`").rstrip("/") for f in body.split(",")
                      if f.strip() and f.strip() not in ("lower floors", "nothing", "-", "—")]
        self.nothing = rule in ("nothing", "-", "—")


def read_table(path):
    rows, exceptions, in_exceptions = [], set(), False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_exceptions = line.strip().lower().startswith("## known exceptions")
            m = ROW.match(line)
            if m and not in_exceptions:
                rows.append(Row(m.group(1), int(m.group(2)), m.group(3)))
            elif in_exceptions and line.startswith("- `"):
                parts = re.findall(r"`([^`]+)`", line)
                if len(parts) >= 2:
                    exceptions.add((parts[0], parts[1]))
    return rows, exceptions


def row_of(rows, path):
    best = None
    for row in rows:
        if path == row.folder or path.startswith(row.folder + "/"):
            if best is None or len(row.folder) > len(best.folder):
                best = row
    return best


def inside(path, folder):
    return path == folder or path.startswith(folder + "/")


def allowed(rows, src_row, dst_row, dst_path):
    if dst_row is src_row:
        return True
    if any(inside(dst_path, extra) for extra in src_row.extra):
        return True
    if src_row.only or src_row.nothing:
        return False
    return dst_row.floor < src_row.floor


def source_files(root):
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top == "build" or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith(".") and d != "build")
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root):
    table = os.path.join(root, "docs", "ARCHITECTURE.md")
    rows, exceptions = read_table(table)
    if not rows:
        print(f"{table}: no layer table found")
        return 1
    problems = []
    for path in source_files(root):
        src_row = row_of(rows, path)
        if src_row is None:
            problems.append(f"{path}: its folder has no row in docs/ARCHITECTURE.md")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if not os.path.exists(os.path.join(root, target)):
                    continue  # beside the file, generated, or a system header
                dst_row = row_of(rows, target)
                if dst_row is None:
                    problems.append(f"{path}:{number}: includes {target}, whose folder has no row")
                elif not allowed(rows, src_row, dst_row, target) and (path, target) not in exceptions:
                    direction = "upward" if dst_row.floor > src_row.floor else (
                        "between peers" if dst_row.floor == src_row.floor else "outside what its row allows")
                    problems.append(f"{path}:{number}: includes {target} ({direction}: {src_row.folder} on floor "
                                    f"{src_row.floor} -> {dst_row.folder} on floor {dst_row.floor})")
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer check: {len(problems)} include(s) break the layer table of docs/ARCHITECTURE.md")
        return 1
    return 0


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(check(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(here)))
