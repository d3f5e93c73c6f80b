#!/usr/bin/env python3
"""Checks the code against the layer table of docs/STYLE.md.

Fails (exit status 1, one line per finding) on:
- an #include "<folder>/..." of a folder that the including folder may not
  use. A folder may use itself and the folders in its "may use" column, and
  "may use" is transitive: a folder may also use whatever the folders it
  names may use (the server names model and net and so reaches shell and
  platform through them). "everything" allows every folder; an empty column
  leaves the folder unchecked (the tests, test doubles, fuzz targets and
  benchmarks); "Qt" names no folder of ours.
- in a core library (every sub-folder of a table folder other than ui/ and
  the programs in app/): an include of any ui/ folder, or of a QtGui,
  QtWidgets or QtPrintSupport header.
- a call of msgBox(, tell( or inputBox( in model/core, net/core and
  server/core (comments and texts in quotes do not count): core reports, the
  edge asks.
- a table that is no longer true: a "may use" entry that is no folder of the
  table, or a top-level folder with C++ files that the table leaves out.

Known exceptions are listed in tools/check-layers.allow, one finding a line
as "path: text", where text is part of the offending source line. Each entry
must match exactly one finding: an entry that matches none fails too, so the
list shrinks as the exceptions are mended.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STYLE = "docs/STYLE.md"
ALLOW = "tools/check-layers.allow"
ASKING_FOLDERS = ("model/core/", "net/core/", "server/core/")
ASK_CALL = re.compile(r"(?<![\w.])(?:qz::)?(msgBox|tell|inputBox)\s*\(")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)
GUI_MODULES = ("QtGui", "QtWidgets", "QtPrintSupport")
# Comments and literals; a char literal holds one character or escape, so a
# digit separator (99'999) is no literal.
NOISE = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])\'', re.S
)


def fail(problems, text):
    problems.append(text)


def read_table(problems):
    """Returns {folder: set of folders it names, or None for unchecked/'all'}."""
    with open(os.path.join(ROOT, STYLE), encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = re.compile(r"^\|\s*folder\s*\|\s*holds\s*\|\s*may use\s*\|\s*$")
    start = next((i for i, line in enumerate(lines) if header.match(line)), None)
    if start is None:
        fail(problems, f"{STYLE}: no '| folder | holds | may use |' table")
        return {}
    rows = {}
    for line in lines[start + 2 :]:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3:
            fail(problems, f"{STYLE}: a table row without three cells: {line}")
            continue
        folders = re.findall(r"`([^`/]+)/?`", cells[0])
        uses = [u.strip().strip("`").rstrip("/") for u in cells[2].split(",") if u.strip()]
        for folder in folders:
            rows[folder] = uses
    table = {}
    for folder, uses in rows.items():
        if not uses:
            table[folder] = None  # not checked
        elif uses == ["everything"]:
            table[folder] = "everything"
        else:
            named = set()
            for use in uses:
                if use == "Qt":
                    continue
                if use not in rows:
                    fail(problems, f"{STYLE}: {folder}/ may use '{use}', which is no folder of the table")
                    continue
                named.add(use)
            table[folder] = named
    return table


def reachable(table, folder):
    seen = set()
    todo = [folder]
    while todo:
        for used in table.get(todo.pop()) or ():
            if isinstance(table.get(used), str):
                continue
            if used not in seen:
                seen.add(used)
                todo.append(used)
    return seen


def qt_gui_headers():
    """Names of the headers of Qt's GUI modules that are not also in QtCore or QtNetwork."""
    try:
        base = subprocess.run(
            ["qtpaths6", "--query", "QT_INSTALL_HEADERS"], capture_output=True, text=True, check=True
        ).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        base = ""
    if not base or not os.path.isdir(os.path.join(base, "QtGui")):
        return None

    def names(module):
        folder = os.path.join(base, module)
        return set(os.listdir(folder)) if os.path.isdir(folder) else set()

    plain = names("QtCore") | names("QtNetwork")
    gui = set()
    for module in GUI_MODULES:
        gui |= names(module)
    return gui - plain


def tracked_sources():
    out = subprocess.run(
        ["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT, capture_output=True, text=True, check=True
    ).stdout
    return [p for p in out.splitlines() if "/" in p]


def blank(match):
    text = match.group(0)
    if text.startswith("/"):
        return "\n" * text.count("\n") if "\n" in text else " "
    return text[0] + text[-1]


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def read_allow_list(problems):
    entries = []
    path = os.path.join(ROOT, ALLOW)
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            file, sep, text = line.partition(": ")
            if not sep or not text:
                fail(problems, f"{ALLOW}:{number}: not 'path: text'")
                continue
            entries.append({"where": f"{ALLOW}:{number}", "file": file, "text": text, "hits": 0})
    return entries


def main():
    problems = []
    table = read_table(problems)
    gui_headers = qt_gui_headers()
    if gui_headers is None:
        fail(problems, "Qt's headers were not found (qtpaths6): cannot tell QtGui from QtCore")
        gui_headers = set()
    allow = read_allow_list(problems)

    sources = tracked_sources()
    for top in sorted({p.split("/")[0] for p in sources}):
        if top not in table:
            fail(problems, f"{STYLE}: the layer table has no row for {top}/")

    for path in sources:
        parts = path.split("/")
        folder = parts[0]
        rule = table.get(folder)
        core = folder != "app" and rule is not None and len(parts) > 2 and parts[1] != "ui"
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            raw = f.read()
        code = NOISE.sub(lambda m: m.group(0) if m.group(0).startswith('"') else blank(m), raw)
        raw_lines = raw.splitlines()

        for m in INCLUDE.finditer(code):
            kind, name = m.group(1), m.group(2)
            where = f"{path}:{line_of(code, m.start())}"
            if kind == '"' and "/" in name:
                used = name.split("/")[0]
                if isinstance(rule, set) and used in table and used != folder and used not in reachable(table, folder):
                    fail(problems, f"{where}: {folder}/ may not use {used}/ (#include \"{name}\")")
                if core and len(name.split("/")) > 2 and name.split("/")[1] == "ui":
                    fail(problems, f"{where}: a core library includes a window header \"{name}\"")
            if kind == "<" and core:
                module, _, header = name.rpartition("/")
                if module in GUI_MODULES or (not module and header in gui_headers):
                    fail(problems, f"{where}: a core library includes <{name}> of Qt's GUI")

        if path.startswith(ASKING_FOLDERS):
            code_only = NOISE.sub(blank, raw)
            for m in ASK_CALL.finditer(code_only):
                number = line_of(code_only, m.start())
                source_line = raw_lines[number - 1].strip()
                entry = next((e for e in allow if e["file"] == path and e["text"] in source_line), None)
                if entry is not None:
                    entry["hits"] += 1
                    continue
                fail(problems, f"{path}:{number}: core asks through {m.group(1)}(: {source_line}")

    for entry in allow:
        if entry["hits"] == 0:
            fail(problems, f"{entry['where']}: {entry['file']} no longer has '{entry['text']}': remove the entry")
        elif entry["hits"] > 1:
            fail(problems, f"{entry['where']}: '{entry['text']}' matches {entry['hits']} lines of {entry['file']}")

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} findings (the table is in {STYLE})", file=sys.stderr)
        return 1
    known = sum(e["hits"] for e in allow)
    print(f"check-layers: every include keeps to the layer table; {known} known asks in core ({ALLOW})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
