#!/usr/bin/python3
"""Prints what the accessibility bus shows of the running programs, one line per object:

    frame 'Vorlith' > layered pane '' > frame 'Fern #1 - [EDIT] - Hide Frame, Different Color'

the path of roles and names from the program's top-level windows down to the object. The windows
inside the main window are no X windows of their own, so this is how a shell test reads their
captions. It walks the tree with the helpers the accessibility tests use (a11y_ui).

    accessible_tree.py    (DBUS_SESSION_BUS_ADDRESS names the session bus that has org.a11y.Bus)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

import a11y_ui  # noqa: E402

MAX_DEPTH = 10


def walk(node, prefix, depth, lines):
    for child in a11y_ui.children(node):
        line = f"{prefix}{child.getRoleName()} '{child.name}'"
        lines.append(line)
        if depth < MAX_DEPTH:
            walk(child, line + " > ", depth + 1, lines)


def main():
    lines = []
    # The desktop's children are the programs; a program's children are its top-level windows.
    for program in a11y_ui.children(pyatspi.Registry.getDesktop(0)):
        walk(program, "", 0, lines)
    print("\n".join(lines))


if __name__ == "__main__":
    try:
        main()
    except GLib.Error as error:
        sys.exit(f"accessible_tree.py: {error.message}")
