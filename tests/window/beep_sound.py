# SPDX-License-Identifier: MIT
"""A refused move in the real program really sounds the warning beep through a sound server, and
with the warning sound switched off it stays silent."""
import os
import re
import subprocess
import sys
import time

import realwin

# The character stands on a straight road in cell 12: up runs into grass (refused).
STAGE = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"


class Pulse:
    """A private PulseAudio server with a null sink, recording what is played."""

    def __init__(self, game):
        self.g = game
        self.sock = os.path.join(game.runtime, "pulse.sock")
        self.env = game.env()
        self.env["PULSE_SERVER"] = "unix:" + self.sock
        self.procs = []

    def start(self):
        log = open(os.path.join(self.g.tmp, "pulse.log"), "wb")
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
             "--disallow-exit", "--log-level=error",
             "--load=module-null-sink sink_name=nullsink rate=44100",
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % self.sock],
            env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        end = time.time() + 15
        while subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode != 0:
            if time.time() > end or self.server.poll() is not None:
                raise RuntimeError("the sound server did not start")
            time.sleep(0.05)
        # A silent keep-alive stream keeps the null sink at low latency.
        self.keepalive = subprocess.Popen(
            ["pacat", "--raw", "--latency-msec=10", "--rate=44100", "--channels=1",
             "--format=s16le", "/dev/zero"], env=self.env, stderr=subprocess.DEVNULL)
        time.sleep(0.2)
        subprocess.run(["pactl", "suspend-sink", "nullsink", "1"], env=self.env)
        subprocess.run(["pactl", "suspend-sink", "nullsink", "0"], env=self.env)

    def record(self, path):
        self.rec = subprocess.Popen(
            ["parecord", "--latency-msec=10", "-d", "nullsink.monitor", "--rate=44100",
             "--channels=1", "--format=s16le", "--file-format=wav", path], env=self.env,
            stderr=subprocess.DEVNULL)
        time.sleep(0.3)

    def stop_recording(self):
        time.sleep(0.3)
        self.rec.send_signal(2)
        self.rec.wait()

    def close(self):
        for p in (getattr(self, "keepalive", None), getattr(self, "server", None)):
            if p is not None and p.poll() is None:
                p.terminate()
                p.wait()


def rms(path):
    out = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    m = re.search(r"RMS\s+amplitude:\s+([0-9.]+)", out)
    return float(m.group(1)) if m else 0.0


def run(beep_off):
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE])
    try:
        if beep_off:
            os.makedirs(os.path.dirname(g.settings_path()), exist_ok=True)
            with open(g.settings_path(), "w") as f:
                f.write("[Option]\nBeepSw=1\nPlayerName=tester\n")
        g.start_x()
        pulse = Pulse(g)
        pulse.start()
        try:
            g.extra_env["PULSE_SERVER"] = pulse.env["PULSE_SERVER"]
            g.start()
            time.sleep(0.5)  # let the sound set-up settle
            wav = os.path.join(g.tmp, "rec.wav")
            pulse.record(wav)
            g.key("Up", "Up", "Up", pause=0.4)
            pulse.stop_recording()
            return rms(wav)
        finally:
            g.stop()
            pulse.close()
    finally:
        g.close()


def without_sound_device():
    """With no sound server at all, refusals are silent and the log stays quiet."""
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE])
    try:
        g.extra_env["PULSE_SERVER"] = "unix:" + os.path.join(g.runtime, "no-such-server")
        g.start()
        g.key("Up", "Up", "Right", pause=0.4)
        alive = g.proc.poll() is None
        g.stop()
        with open(os.path.join(g.tmp, "game.log"), errors="replace") as f:
            log = f.read()
        return alive, log
    finally:
        g.close()


def main():
    alive, log = without_sound_device()
    if not alive or log.strip():
        print("FAILED: without a sound device the game should run on quietly; log:\n" + log)
        return 1
    on = run(beep_off=False)
    off = run(beep_off=True)
    print("recorded RMS amplitude: warning sound on %.4f, off %.4f" % (on, off))
    if on < 0.01:
        print("FAILED: a refused move made no sound")
        return 1
    if off > 0.001:
        print("FAILED: the switched-off warning sound was heard")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
