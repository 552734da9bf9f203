#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs a Windows test under Wine with a COM port whose far end records.

The device is played here, on the Linux side, on a pseudo-terminal that Wine
maps as the COM port: every byte the Windows program writes to the port is
kept, exactly as it arrived, in a file the test reads back. The test drives
the device through files in a folder of its own, named to it (as a Windows
path) in KELVARON_TEST_DEVICE_DIR, the port in KELVARON_TEST_COM_PORT:

  received      every byte read from the port so far, in order
  stop-reading  made by the test: the device stops reading the port; it
                answers by making not-reading, and reads again once the test
                removes stop-reading (it then removes not-reading)
  send-<n>      made by the test (n = 1, 2, ...): bytes the device writes to
                the port, one file a write, in order, 30 ms apart; each is
                removed once written

  recording_com_port.py COMn TEST.exe [ARGS...]

WINEPREFIX must name a prefix no other test uses meanwhile (its port map is
changed and its server restarted);
the test runs through tools/windows/wine-run. The exit status is the test's.
"""
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "tools", "windows", "wine-run")


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def map_port(port, pty_path):
    wine = shutil.which("wine64") or shutil.which("wine")
    subprocess.run([wine, "reg", "add", r"HKLM\Software\Wine\Ports", "/v", port, "/d", pty_path, "/f"],
                   check=True, stdout=subprocess.DEVNULL)
    # Wine reads the port map when it starts.
    subprocess.run(["wineserver", "-k"], check=False)


class Device:
    def __init__(self, folder):
        self.folder = folder
        # The far end stays open here too, so the program closing and opening
        # the port again does not hang the pseudo-terminal up.
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        os.set_blocking(self.master, False)
        self.path = os.ttyname(self.slave)
        self.received = open(os.path.join(folder, "received"), "wb", buffering=0)
        self.next_send = 1
        self.last_send = 0.0

    def file(self, name):
        return os.path.join(self.folder, name)

    def reading(self):
        stopped = os.path.exists(self.file("stop-reading"))
        acknowledged = os.path.exists(self.file("not-reading"))
        if stopped and not acknowledged:
            open(self.file("not-reading"), "wb").close()
        elif not stopped and acknowledged:
            os.remove(self.file("not-reading"))
        return not stopped

    def read_port(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except BlockingIOError:
                return
            except OSError:  # no opener on the far end right now
                return
            if not chunk:
                return
            self.received.write(chunk)

    def send_next(self):
        name = self.file("send-%d" % self.next_send)
        if not os.path.exists(name) or time.monotonic() - self.last_send < 0.03:
            return
        with open(name, "rb") as f:
            data = f.read()
        os.set_blocking(self.master, True)
        os.write(self.master, data)
        os.set_blocking(self.master, False)
        os.remove(name)
        self.next_send += 1
        self.last_send = time.monotonic()

    def serve_once(self):
        if self.reading():
            select.select([self.master], [], [], 0.005)
            self.read_port()
        else:
            time.sleep(0.005)
        self.send_next()


def main():
    if len(sys.argv) < 3 or not re.fullmatch(r"COM[0-9]+", sys.argv[1]):
        sys.exit("usage: recording_com_port.py COMn TEST.exe [ARGS...]")
    if not os.environ.get("WINEPREFIX"):
        sys.exit("set WINEPREFIX to a prefix of the test's own")
    os.environ.setdefault("WINEDEBUG", "-all")
    port = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        device = Device(folder)
        map_port(port, device.path)
        env = dict(os.environ, KELVARON_TEST_COM_PORT=port, KELVARON_TEST_DEVICE_DIR=windows_path(folder))
        test = subprocess.Popen([WINE_RUN] + sys.argv[2:], env=env)
        try:
            while test.poll() is None:
                device.serve_once()
        finally:
            if test.poll() is None:  # the device failed: the test ends with it
                test.kill()
                test.wait()
        sys.exit(test.returncode)


if __name__ == "__main__":
    main()
