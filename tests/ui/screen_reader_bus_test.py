#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""What a screen reader hears: the real program, started with its AT-SPI
bridge on, is walked over a private accessibility bus with pyatspi, the way
Orca walks it. The author label must be the link "Vintrel", described by the
author's address; the notice label stays a plain label.

Run it on an X display and inside a private D-Bus session
(run_on_screen_reader_bus.sh starts both). Every wait has a deadline, and
every process started here is ended before it returns."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "harvela"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
AUTHOR_ADDRESS = "https://vintrel.example/"

# An ASan build of the program takes a few seconds to come up on a busy machine.
APPEARS_WITHIN_SECONDS = 60
ENDS_WITHIN_SECONDS = 15


def end_process_group(process):
    """Ends a process started in a group of its own, with whatever it started."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(ENDS_WITHIN_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(ENDS_WITHIN_SECONDS)
    else:
        # The leader is gone; a child of it may not be.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def walk(node):
    """Every accessible object under node, depth first."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from walk(child)


class ScreenReaderBusTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import pyatspi  # python3-pyatspi, for Debian's own python3
        cls.pyatspi = pyatspi
        # A private runtime folder: the accessibility bus puts its socket there.
        cls.runtime = tempfile.TemporaryDirectory(prefix="harvela-atspi-")
        os.chmod(cls.runtime.name, 0o700)
        environment = dict(os.environ, XDG_RUNTIME_DIR=cls.runtime.name)
        cls.processes = []
        try:
            launcher = subprocess.Popen(
                [BUS_LAUNCHER, "--launch-immediately"], env=environment,
                stdin=subprocess.DEVNULL, start_new_session=True)
            cls.processes.append(launcher)
            cls.wait_for_accessibility_bus(launcher)
            cls.program = subprocess.Popen(
                [PROGRAM], stdin=subprocess.DEVNULL, start_new_session=True,
                env=dict(environment, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
            cls.processes.append(cls.program)
            cls.application = cls.find_application()
            cls.objects = list(walk(cls.application))
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for process in reversed(cls.processes):
            end_process_group(process)
        cls.runtime.cleanup()

    @staticmethod
    def wait_for_accessibility_bus(launcher):
        """Until the launcher owns its name on the session bus; asking for the
        name before that would have the session bus start a second launcher."""
        from gi.repository import Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        deadline = time.monotonic() + APPEARS_WITHIN_SECONDS
        while time.monotonic() < deadline:
            if launcher.poll() is not None:
                raise AssertionError(f"{BUS_LAUNCHER} ended with status {launcher.returncode}")
            reply = session.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
                Gio.DBusCallFlags.NONE, 1000, None)
            if reply.unpack()[0]:
                return
            time.sleep(0.1)
        raise AssertionError(f"no accessibility bus within {APPEARS_WITHIN_SECONDS} s")

    @classmethod
    def find_application(cls):
        """The program's application on the bus, once its author label is there."""
        pyatspi = cls.pyatspi
        deadline = time.monotonic() + APPEARS_WITHIN_SECONDS
        while time.monotonic() < deadline:
            if cls.program.poll() is not None:
                raise AssertionError(f"{PROGRAM} ended early with status {cls.program.returncode}")
            try:
                desktop = pyatspi.Registry.getDesktop(0)
                for index in range(desktop.childCount):
                    application = desktop.getChildAtIndex(index)
                    if (application is not None
                            and application.get_process_id() == cls.program.pid
                            and any(node.name == "Vintrel" for node in walk(application))):
                        return application
            except Exception:  # the bus or the program still starting
                pass
            time.sleep(0.25)
        raise AssertionError(f"{PROGRAM} did not show its window on the accessibility bus "
                             f"within {APPEARS_WITHIN_SECONDS} s")

    def named(self, name):
        found = [node for node in self.objects if node.name == name]
        self.assertEqual(len(found), 1, f"objects named {name!r}")
        return found[0]

    def test_the_author_label_is_the_link_vintrel_described_by_the_address(self):
        label = self.named("Vintrel")
        self.assertEqual(label.getRoleName(), "link")
        self.assertEqual(label.getRole(), self.pyatspi.ROLE_LINK)
        self.assertEqual(label.description, AUTHOR_ADDRESS)

    def test_the_notice_label_stays_a_label(self):
        self.assertEqual(self.named("请认真核对转换后的数据").getRoleName(), "label")

    def test_the_program_is_still_running_after_being_walked(self):
        self.assertIsNone(self.program.poll(), "the bridge's questions ended the program")


if __name__ == "__main__":
    unittest.main()
