"""Windows programs in a session: Wine's loader, its server and its prefix.

The folders Windows looks up DLLs in (WINEPATH) and Qt's plugin folder
(QT_PLUGIN_PATH) come from the caller's environment, as scripts/wine-lib.sh
sets them; everything else a run needs is set here.
"""

import os
import shutil
import subprocess
import time

# A fresh prefix takes a while to set up on a busy machine.
PREFIX_TIMEOUT = 300
# Wine's server outlives its last program by a few seconds.
SERVER_END_TIMEOUT = 60

PASSED_ON = ("WINEPATH", "QT_PLUGIN_PATH")


def find_loader(given=None):
    """Wine's loader for 64-bit programs, or None when Wine is not installed.

    A loader named by the caller is the only one tried.
    """
    if given:
        return given if os.access(given, os.X_OK) else shutil.which(given)
    for candidate in (os.environ.get("WINE"), "/usr/lib/wine/wine64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return shutil.which("wine64") or shutil.which("wine")


class Wine:
    def __init__(self, loader, prefix):
        self.loader = os.path.abspath(loader)
        self.prefix = os.path.abspath(prefix)
        beside = os.path.join(os.path.dirname(self.loader), "wineserver")
        self.server = beside if os.access(beside, os.X_OK) else shutil.which("wineserver")

    def env(self):
        env = {name: os.environ[name] for name in PASSED_ON if name in os.environ}
        env.update(WINEPREFIX=self.prefix, WINEDEBUG=os.environ.get("WINEDEBUG", "-all"),
                   # No Mono or Gecko questions, no desktop entries.
                   WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        return env

    def command(self, program):
        return [self.loader, program]

    def prepare(self, base_env, log):
        """Creates the prefix when it is missing; nothing when it is there."""
        if os.path.exists(os.path.join(self.prefix, "system.reg")):
            return
        started = time.monotonic()
        # No display: the prefix is made without windows.
        env = {name: value for name, value in base_env.items() if name != "DISPLAY"}
        env.update(self.env())
        subprocess.run([self.loader, "wineboot", "-i"], env=env, capture_output=True,
                       timeout=PREFIX_TIMEOUT, check=True)
        self.wait_server_end(env)
        log(f"Wine prefix {self.prefix} made in {time.monotonic() - started:.0f} s")

    def wait_server_end(self, base_env):
        """Waits until the prefix's server has ended, so that the next program
        starts a server of its own, with its own display and locale.

        False when it still runs after the timeout (another user of the same
        prefix may keep it up).
        """
        if not self.server:
            return True
        env = dict(base_env)
        env.update(self.env())
        try:
            subprocess.run([self.server, "-w"], env=env, capture_output=True,
                           timeout=SERVER_END_TIMEOUT)
        except subprocess.TimeoutExpired:
            return False
        return True


def windows_path(path):
    """A Linux path as a Windows program sees it: the whole file system is drive Z:."""
    return "Z:" + path.replace("/", "\\")
