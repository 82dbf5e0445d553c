#!/usr/bin/python3
"""Prints what the accessibility bus shows of the running programs, one line per object:

    frame 'Vorlith' > layered pane '' > frame 'Fern #1 - [EDIT] - Hide Frame, Different Color'

the path of roles and names from the program's top-level windows down to the object. The windows
inside the main window are no X windows of their own, so this is how a test reads their captions.

    accessible_tree.py    (DBUS_SESSION_BUS_ADDRESS names the session bus that has org.a11y.Bus)
"""

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"
MAX_DEPTH = 10


def call(bus, destination, path, interface, method, arguments=None):
    return bus.call_sync(destination, path, interface, method, arguments, None,
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    (address,) = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


def walk(bus, destination, path, prefix, depth, lines):
    for child_destination, child_path in call(bus, destination, path, ACCESSIBLE,
                                              "GetChildren")[0]:
        (role,) = call(bus, child_destination, child_path, ACCESSIBLE, "GetRoleName")
        (name,) = call(bus, child_destination, child_path, "org.freedesktop.DBus.Properties",
                       "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name")))
        line = f"{prefix}{role} '{name}'"
        lines.append(line)
        if depth < MAX_DEPTH:
            walk(bus, child_destination, child_path, line + " > ", depth + 1, lines)


def main():
    bus = accessibility_bus()
    lines = []
    # The registry's children are the programs; a program's children are its top-level windows.
    for destination, path in call(bus, "org.a11y.atspi.Registry", ROOT, ACCESSIBLE,
                                  "GetChildren")[0]:
        walk(bus, destination, path, "", 0, lines)
    print("\n".join(lines))


if __name__ == "__main__":
    try:
        main()
    except GLib.Error as error:
        sys.exit(f"accessible_tree.py: {error.message}")
