# SPDX-License-Identifier: MIT
"""The warning sound of the real program, recorded through a private PulseAudio server with a null
sink and counted beep by beep: every refused move gives exactly one beep onset, 12 refusals
0.8 s apart and 10 refusals 2 s apart alike, and through PipeWire's PulseAudio service too; with
the sound switched off there is none. Refusals faster than the tone lasts cut each other off, so a
burst is never louder than one beep; after the sound server restarts, the beeps come back. Without
a sound server, and with one that hangs, the game plays on: a move right after refusals is done on
time, and Esc still ends the program, within a few seconds, with the moves saved."""
import array
import os
import signal
import subprocess
import sys
import time

import realwin

# The character stands on a straight road in cell 12: up runs into grass (refused), right walks.
STAGE = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"
RATE = 44100
YELLOW = (255, 255, 0)
# How long the program may take to end after Esc. The end waits at most 1 s for a hung sound
# server, so this only catches an end that waits for it much longer, or for good.
EXIT_BOUND = 5.0
# The connection to the sound server is tried again at most this often (seconds).
RETRY_PAUSE = 3.0


class Pulse:
    """A private PulseAudio server with a null sink, recording what is played."""

    def __init__(self, game):
        self.g = game
        self.sock = os.path.join(game.runtime, "pulse.sock")
        self.env = game.env()
        self.env["PULSE_SERVER"] = "unix:" + self.sock
        self.server = self.keepalive = self.rec = None

    def start(self):
        log = open(os.path.join(self.g.tmp, "pulse.log"), "ab")
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
             "--disallow-exit", "--log-level=error",
             "--load=module-null-sink sink_name=nullsink rate=%d" % RATE,
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.sock],
            env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        end = time.time() + 15
        while subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode != 0:
            if time.time() > end or self.server.poll() is not None:
                raise RuntimeError("the sound server did not start")
            time.sleep(0.05)
        # A silent keep-alive stream keeps the null sink at low latency; suspending and resuming
        # it once wakes the monitor, which is otherwise mute for about two seconds.
        self.keepalive = subprocess.Popen(
            ["pacat", "--raw", "--latency-msec=10", "--rate=%d" % RATE, "--channels=1",
             "--format=s16le", "/dev/zero"], env=self.env, stderr=subprocess.DEVNULL)
        time.sleep(0.2)
        subprocess.run(["pactl", "suspend-sink", "nullsink", "1"], env=self.env)
        subprocess.run(["pactl", "suspend-sink", "nullsink", "0"], env=self.env)

    def record(self, path):
        self.rec = subprocess.Popen(
            ["parecord", "--latency-msec=10", "-d", "nullsink.monitor", "--rate=%d" % RATE,
             "--channels=1", "--format=s16le", "--file-format=wav", path], env=self.env,
            stderr=subprocess.DEVNULL)
        time.sleep(0.3)

    def stop_recording(self):
        time.sleep(0.5)
        self.rec.send_signal(signal.SIGINT)
        self.rec.wait()
        self.rec = None

    def hang(self):
        self.server.send_signal(signal.SIGSTOP)

    def close(self):
        if self.server is not None and self.server.poll() is None:
            self.server.send_signal(signal.SIGCONT)  # a stopped server cannot act on SIGTERM
        for p in (self.rec, self.keepalive, self.server):
            if p is not None and p.poll() is None:
                p.terminate()
                p.wait()


class PipeWire(Pulse):
    """A private PipeWire with its PulseAudio service and a null sink, recording what is played:
    the sound server of current desktops. Its session manager needs a D-Bus session of its own."""

    TOOLS = ("pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon")

    def __init__(self, game):
        super().__init__(game)
        self.sock = os.path.join(game.runtime, "pulse", "native")
        self.env["PULSE_SERVER"] = "unix:" + self.sock
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(game.runtime, "bus")
        self.procs = []

    def start(self):
        conf = os.path.join(self.env["XDG_CONFIG_HOME"], "pipewire", "pipewire.conf.d")
        os.makedirs(conf, exist_ok=True)
        with open(os.path.join(conf, "null-sink.conf"), "w") as f:
            f.write("context.objects = [ { factory = adapter args = {\n"
                    "  factory.name = support.null-audio-sink node.name = nullsink\n"
                    "  media.class = Audio/Sink audio.position = [ MONO ] audio.rate = %d\n"
                    "  monitor.channel-volumes = true } } ]\n" % RATE)
        log = open(os.path.join(self.g.tmp, "pipewire.log"), "ab")
        self.procs.append(subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=" + self.env["DBUS_SESSION_BUS_ADDRESS"]],
            env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log))
        for program in ("pipewire", "wireplumber", "pipewire-pulse"):
            time.sleep(0.3)
            self.procs.append(subprocess.Popen([program], env=self.env, stdin=subprocess.DEVNULL,
                                               stdout=log, stderr=log))
        end = time.time() + 15
        while "Default Sink: nullsink" not in subprocess.run(
                ["pactl", "info"], env=self.env, capture_output=True, text=True).stdout:
            if time.time() > end or any(p.poll() is not None for p in self.procs):
                raise RuntimeError("PipeWire did not start with its null sink")
            time.sleep(0.1)

    def close(self):
        for p in [self.rec] + self.procs[::-1]:
            if p is not None and p.poll() is None:
                p.terminate()
                p.wait()


def samples(path):
    """The recording as 16-bit mono samples, through sox whatever header parecord wrote."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1",
                          "-r", str(RATE), "-"], capture_output=True, check=True).stdout
    a = array.array("h")
    a.frombytes(raw[:len(raw) // 2 * 2])
    if sys.byteorder != "little":
        a.byteswap()
    return a


def onsets(path, threshold=0.1, gap=0.4, window=0.05):
    """Start times (s) of the beeps: a 50 ms window whose peak passes the threshold (of full
    scale) at least `gap` seconds after the previous onset."""
    s = samples(path)
    n = int(RATE * window)
    found = []
    for start in range(0, len(s) - n + 1, n):
        peak = max(abs(v) for v in s[start:start + n])
        t = start / RATE
        if peak >= threshold * 32768 and (not found or t - found[-1] >= gap):
            found.append(t)
    return found


def new_game():
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE])
    # The exit code and the log are checked, so a sanitizer build must not fail them for the
    # system's D-Bus library, which keeps a buffer to the end.
    suppressions = os.path.join(g.tmp, "lsan.supp")
    with open(suppressions, "w") as f:
        f.write("leak:libdbus-1.so\n")
    g.extra_env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % suppressions
    return g


def write_settings(g, beep_off):
    os.makedirs(os.path.dirname(g.settings_path()), exist_ok=True)
    with open(g.settings_path(), "w") as f:
        f.write("[Option]\nBeepSw=%d\nPlayerName=tester\n" % (1 if beep_off else 0))


def start_with_sound(g, beep_off=False, server=None):
    """Writes the settings, starts the X server, a private sound server and the game; returns the
    sound server."""
    write_settings(g, beep_off)
    g.start_x()
    sound = g.start_sound_server((server or Pulse)(g))
    g.start()
    return sound


def count_beeps(presses, spacing, beep_off=False, server=Pulse):
    """Refused moves `spacing` seconds apart, recorded; returns the onset times."""
    g = new_game()
    try:
        pulse = start_with_sound(g, beep_off, server)
        with realwin.recording(pulse, os.path.join(g.tmp, "rec.wav")) as wav:
            g.key(*(["Up"] * presses), pause=spacing)
        return onsets(wav)
    finally:
        g.close()


def plays_on(failures, hung):
    """Refusals without a working sound server: a move right after them is done on time, and Esc
    ends the program with the move saved. Returns the game's log."""
    what = "with a hung sound server" if hung else "without a sound server"
    g = new_game()
    try:
        write_settings(g, beep_off=False)
        if hung:
            g.start_x()
            g.start_sound_server(Pulse(g)).hang()
        else:
            g.extra_env["PULSE_SERVER"] = "unix:" + os.path.join(g.runtime, "no-such-server")
        g.start()
        ox, oy = g.client_origin()
        # Refusals and then a walk to cell 13, sent as fast as xdotool types; the walk takes
        # 300 ms, so a game that waited for the sound would not be there a second later.
        g.xdo("key", "--delay", "20", "Up", "Up", "Up", "Up", "Up", "Right")
        time.sleep(1.0)
        shot = g.screenshot(os.path.join(g.tmp, "after-refusals.png"))
        left, top = 60 + 24 + 14, 3 * 60 + 24 + 14
        moved = any(shot.pixel(ox + left + dx, oy + top + dy) == YELLOW
                    for dx in range(32) for dy in range(32))
        if not moved:
            failures.append("%s, the walk after five refusals was not done within 1 s" % what)
        g.key("Up", "Right", "Escape", pause=0.5)
        t0 = time.time()
        rc = g.wait_exit()
        took = time.time() - t0 + 0.5
        if rc != 0:
            failures.append("%s, Esc did not end the program (exit code %r)" % (what, rc))
        else:
            print("%s: the program ended %.2f s after Esc" % (what, took))
            if took > EXIT_BOUND:
                failures.append("%s, the program took %.2f s to end after Esc (at most %.0f s)"
                                % (what, took, EXIT_BOUND))
            with open(os.path.join(g.folder, "tarvu.bku"), "rb") as f:
                saved = f.read()
            if not (saved.startswith(b"1,2,") and b'"RR"' in saved):
                failures.append("%s, the saved position holds %r, not the two walks"
                                % (what, saved))
        g.stop()
        with open(os.path.join(g.tmp, "game.log"), errors="replace") as f:
            return f.read()
    finally:
        g.close()


def peak(s, start, end):
    """The loudest sample between two times (s) of a recording."""
    part = s[int(start * RATE):int(end * RATE)]
    return max((abs(v) for v in part), default=0)


def burst_peaks(failures):
    """One refusal alone, then a burst of refusals 50 ms apart, shorter than the tone (about
    0.11 s of the 0.37 s file is sound): each new beep must cut off the one playing, so the burst
    is no louder than the lone beep. Beeps that sounded over each other would add up. Returns the
    lone beep's peak and the burst's, of full scale."""
    g = new_game()
    try:
        pulse = start_with_sound(g)
        g.key("Up", pause=0.8)  # the connection is made and the sound uploaded
        with realwin.recording(pulse, os.path.join(g.tmp, "burst.wav")) as wav:
            g.key("Up", pause=1.0)
            g.xdo("key", "--delay", "50", *(["Up"] * 10))
        found = onsets(wav)
        if not found:
            failures.append("the lone beep before the burst was not heard")
            return 0.0, 0.0
        s = samples(wav)
        lone = peak(s, found[0], found[0] + 0.5)
        burst = peak(s, found[0] + 0.7, len(s) / RATE)
        return lone / 32768, burst / 32768
    finally:
        g.close()


def beeps_after_restart(presses):
    """Refusals through a sound server that then restarts (the same socket, a new process, as
    after a desktop's sound server restarts); returns the onsets of refusals 0.8 s apart after
    the restart. The retry pause has passed since the game's first connection."""
    g = new_game()
    try:
        pulse = start_with_sound(g)
        connected = time.time()
        g.key("Up", "Up", pause=0.8)
        pulse.close()
        # The same socket again: the program, already running, finds the new server there.
        pulse = g.start_sound_server(Pulse(g))
        with realwin.recording(pulse, os.path.join(g.tmp, "after-restart.wav")) as wav:
            time.sleep(max(0.0, connected + RETRY_PAUSE + 0.5 - time.time()))
            g.key(*(["Up"] * presses), pause=0.8)
        return onsets(wav)
    finally:
        g.close()


def main():
    failures = []

    log = plays_on(failures, hung=False)
    if len(log.strip().splitlines()) > 1:
        failures.append("without a sound server the log says more than one line:\n" + log)
    plays_on(failures, hung=True)

    for presses, spacing in ((12, 0.8), (10, 2.0)):
        found = count_beeps(presses, spacing)
        print("%d refusals %.1f s apart: %d beep onsets at %s s" % (
            presses, spacing, len(found), ", ".join("%.2f" % t for t in found)))
        if len(found) != presses:
            failures.append("%d refusals %.1f s apart gave %d beeps"
                            % (presses, spacing, len(found)))
    found = count_beeps(12, 0.8, server=PipeWire)
    print("12 refusals 0.8 s apart through PipeWire: %d beep onsets at %s s" % (
        len(found), ", ".join("%.2f" % t for t in found)))
    if len(found) != 12:
        failures.append("12 refusals 0.8 s apart through PipeWire gave %d beeps" % len(found))
    lone, burst = burst_peaks(failures)
    print("a lone beep peaks at %.3f of full scale, ten refusals 50 ms apart at %.3f"
          % (lone, burst))
    if burst < 0.5 * lone:
        failures.append("the burst of refusals was not heard (peak %.3f, a lone beep %.3f)"
                        % (burst, lone))
    elif burst > 1.15 * lone:
        failures.append("refusals in a burst sounded over each other: peak %.3f, a lone beep %.3f"
                        % (burst, lone))
    found = beeps_after_restart(6)
    print("6 refusals 0.8 s apart after the sound server restarted: %d beep onsets at %s s" % (
        len(found), ", ".join("%.2f" % t for t in found)))
    if len(found) != 6:
        failures.append("6 refusals after the sound server restarted gave %d beeps" % len(found))
    found = count_beeps(5, 0.8, beep_off=True)
    print("5 refusals with the sound switched off: %d beep onsets" % len(found))
    if found:
        failures.append("the switched-off warning sound was heard %d times" % len(found))

    return realwin.report(failures, "",
                          "every refusal beeps once, and the game never waits for sound")


if __name__ == "__main__":
    sys.exit(main())
