# SPDX-License-Identifier: MIT
"""A private accessibility bus for the window tests: what a screen reader such as Orca sees.

Starts a D-Bus session bus of the test's own; the bus starts the AT-SPI bus and its registry
when first asked for them. The test listens on it with pyatspi (python3-pyatspi), as a screen
reader does, and the game is started with that bus and with Qt's accessibility switched on.
Everything started here is one process group, stopped by stop().
"""
import importlib.util
import os
import signal
import subprocess
import sys
import time

# Debian's pyatspi is installed for the system's Python; a test started by another one moves to
# it. It is only looked for here: imported, it would connect to the desktop's bus.
if importlib.util.find_spec("pyatspi") is None and sys.executable != "/usr/bin/python3" \
        and os.path.exists("/usr/bin/python3"):
    os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])


class Bus:
    """One bus for the whole test: pyatspi connects once, so every game of the test uses it."""

    def __init__(self, runtime_dir):
        r, w = os.pipe()
        # The AT-SPI bus's socket goes into the runtime folder: a folder of this test's own, so
        # that tests running side by side never share one. With no X display the bus is found
        # through the session bus alone.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = runtime_dir
        # A session of its own: the bus and what it starts form one process group.
        self.proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork",
                                      "--print-address=%d" % w], pass_fds=(w,), env=env,
                                     start_new_session=True, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.address = f.readline().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("the D-Bus session bus did not start")
        # pyatspi finds the accessibility bus through the session bus when it is first imported;
        # no X display is to offer another.
        os.environ.pop("DISPLAY", None)
        os.environ.update({"DBUS_SESSION_BUS_ADDRESS": self.address,
                           "XDG_RUNTIME_DIR": runtime_dir})
        import pyatspi
        from gi.repository import GLib
        self.pyatspi, self.context = pyatspi, GLib.MainContext.default()
        self.events = []
        self._listener = self._heard
        pyatspi.Registry.registerEventListener(self._listener, "object:state-changed:showing",
                                               "object:state-changed:focused")

    def env(self):
        """What a game started under the bus needs: the bus, and Qt's accessibility on."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def _heard(self, event):
        try:
            role = event.source.getRole()
            name = event.source.name
        except Exception:  # the object is gone already (a dialog closing)
            return
        self.events.append((event.type, role, name, event.detail1, event.source))

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait(self, ready, timeout=15.0):
        """Handles the bus's events until ready() holds; returns whether it did."""
        end = time.time() + timeout
        while time.time() < end:
            self.pump()
            if ready():
                return True
            time.sleep(0.02)
        return False

    def notifications(self):
        """The texts of the notifications shown so far, in order: what a screen reader speaks."""
        return [name for kind, role, name, detail, _ in self.events
                if kind == "object:state-changed:showing" and detail == 1
                and role == self.pyatspi.ROLE_NOTIFICATION]

    def focused(self):
        """The objects that took the focus so far, in order."""
        return [source for kind, role, name, detail, source in self.events
                if kind == "object:state-changed:focused" and detail == 1]

    def application(self, name="tarvu", timeout=15.0):
        found = []

        def look():
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == name:
                    found.append(app)
                    return True
            return False
        return found[0] if self.wait(look, timeout) else None

    def find(self, root, role, name=None):
        """The first object under root (depth first) with the role (and the name)."""
        def matches(o):
            return o.getRole() == role and (name is None or o.name == name)
        return self.pyatspi.utils.findDescendant(root, matches)

    def stop(self):
        if self.proc is not None:
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.proc.wait()
            self.proc = None
