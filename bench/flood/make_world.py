#!/usr/bin/env python3
"""Write a Quorlan world document for a flood run (Python 3.11 standard library only).

  make_world.py HOST PORT K [-o FILE] [--triggers-py PATH] [--marker END] [--reply done]

The world connects to telnet://HOST:PORT and carries K output triggers: K-1 regular
expressions that never match the flood text (taken from the shared benchmark's
triggers.py, so every client in the comparison searches the same patterns) and one
plain-text trigger on the marker line ("END of flood") whose reply is "done".
Without -o the document goes to stdout.
"""

from __future__ import annotations

import argparse
import os
import runpy
import sys
from xml.sax.saxutils import escape, quoteattr

DEFAULT_TRIGGERS_PY = os.environ.get("FLOOD_TRIGGERS_PY", "/work/shared/bench/triggers.py")

# The same world attributes the demo world carries; a session reads ANSI colour.
WORLD_ATTRIBUTES = [
    ("FLAGS", "ansi+html"),
    ("CMDMARKER", "##"),
    ("VARMARKER", "%%"),
    ("WILDMARKER", "$$"),
    ("FORECOLOR", "#E6E6E6"),
    ("BACKCOLOR", "#1E1E2A"),
    ("LINKCOLOR", "#7AA2F7"),
    ("ECHOBGCOLOR", "#9CA6FF"),
    ("INTENSECOLOR", "#FFFFFF"),
    ("INTENSETYPE", "auto"),
    ("FONT", "DejaVu Sans Mono"),
    ("FONTSIZE", "12"),
    ("MONO", "DejaVu Sans Mono"),
    ("MONOSIZE", "12"),
    ("MCPFONT", "DejaVu Sans Mono"),
    ("MCPFONTSIZE", "12"),
    ("RESOLUTION", "24x80x2"),
    ("POSITION", "44,0"),
    ("WINDOWSIZE", "800,500"),
    ("ZOOMED", "FALSE"),
    ("OUTPUTMAX", "102400"),
    ("OUTPUTMIN", "25600"),
    ("FLUSHTICKS", "30"),
    ("RETRYSECS", "0"),
    ("KEEPALIVEMINS", "0"),
    ("LOGFILEPATH", ""),
    ("LOGGINGENABLED", "FALSE"),
    ("LOGGINGTYPE", "append"),
]


def load_dummy_regexes(path: str):
    try:
        shared = runpy.run_path(path)
    except OSError as error:
        raise SystemExit(f"make_world.py: cannot load {path}: {error}")
    return shared["dummy_regexes"]


def trigger_xml(pattern: str, flags: str, reply: str | None) -> str:
    head = (f'            <TRIGGER NAME={quoteattr(pattern)} TYPE="output" '
            f'FLAGS="{flags}" AUDIO="silent"')
    if reply is None:
        return head + " />"
    return (head + ">\n"
            f"                <REPLY>{escape(reply)}</REPLY>\n"
            "            </TRIGGER>")


def world_document(host: str, port: int, k: int, regexes: list[str], marker: str,
                   reply: str, name: str, ignore_case: bool = False) -> str:
    attributes = [("URL", f"telnet://{host}:{port}"), ("NAME", name)] + WORLD_ATTRIBUTES
    attribute_text = " ".join(f"{key}={quoteattr(value)}" for key, value in attributes)
    # Case-sensitive by default, as TinTin++ actions are, so both clients search alike.
    dummy_flags = "matchExactly+useRegex" + ("" if ignore_case else "+caseSensitive")
    triggers = [trigger_xml(rx, dummy_flags, None) for rx in regexes]
    # The marker line reads "-- END of flood: N lines sent --".
    triggers.append(trigger_xml(f"{marker} of flood", "matchExactly+caseSensitive", reply))
    assert len(triggers) == k
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<DOCUMENT TYPE="Quorlan World" VERSION="2">',
        f"    <WORLD {attribute_text}>",
        "        <TRIGGERS>",
        *triggers,
        "        </TRIGGERS>",
        "    </WORLD>",
        "</DOCUMENT>",
        "",
    ])


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("host")
    p.add_argument("port", type=int)
    p.add_argument("k", type=int, help="number of output triggers, the marker trigger included")
    p.add_argument("-o", "--output", help="file to write (default: stdout)")
    p.add_argument("--triggers-py", default=DEFAULT_TRIGGERS_PY,
                   help=f"the shared trigger list (default {DEFAULT_TRIGGERS_PY})")
    p.add_argument("--marker", default="END")
    p.add_argument("--reply", default="done")
    p.add_argument("--name", default=None, help="world name (default: Flood K)")
    p.add_argument("--ignore-case", action="store_true",
                   help="the K-1 regular expressions ignore case (default: case-sensitive)")
    a = p.parse_args()
    if a.k < 1:
        p.error("K must be at least 1 (the marker trigger)")
    if not 0 < a.port < 65536:
        p.error("bad port")
    regexes = load_dummy_regexes(a.triggers_py)(a.k - 1)
    text = world_document(a.host, a.port, a.k, regexes, a.marker, a.reply,
                          a.name or f"Flood {a.k}", a.ignore_case)
    if a.output:
        tmp = a.output + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, a.output)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
