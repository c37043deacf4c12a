"""kvexsim as a child process on free ports, for the tests of the zenka module.

ctest sets PYTHONPATH to the built package and ZENKA_KVEXSIM to the built
server; every wait here and in the tests has a timeout.
"""
import contextlib
import os
import queue
import select
import subprocess
import threading

import pytest

TIMEOUT = 15.0


class Sim:
    def __init__(self, proc, trade, quote):
        self.proc = proc
        self.trade = "tcp://" + trade
        self.quote = "tcp://" + quote


@contextlib.contextmanager
def running_sim(*extra):
    """A kvexsim child on free ports, ended when the block is left."""
    exe = os.environ.get("ZENKA_KVEXSIM")
    if not exe:
        pytest.skip("ZENKA_KVEXSIM not set")
    # --no-calendar: the built-in instruments as written (rb2505, ...), on any day.
    proc = subprocess.Popen([exe, "--trade-port", "0", "--quote-port", "0", "--tick-ms", "10",
                             "--bind", "127.0.0.1", "--no-calendar", *extra],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        ready, _, _ = select.select([proc.stdout], [], [], TIMEOUT)
        assert ready, "kvexsim printed no address"
        line = proc.stdout.readline().decode()
        parts = dict(p.split("=", 1) for p in line.split())
        yield Sim(proc, parts["trade"], parts["quote"])
    finally:
        if proc.poll() is None:
            proc.terminate()
        try:
            proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(TIMEOUT)


@pytest.fixture(scope="session")
def sim():
    with running_sim() as s:
        yield s


@pytest.fixture
def fresh_sim():
    """A server of the test's own, for tests that change positions or stop it."""
    with running_sim() as s:
        yield s


class Recorder:
    """An Spi mixin that puts every callback with its arguments on a queue."""

    def __init__(self):
        self.events = queue.Queue()
        self.threads = set()

    def record(self, name, *args):
        self.threads.add(threading.get_ident())
        self.events.put((name, args))

    def expect(self, name, timeout=TIMEOUT, where=None):
        """The arguments of the next callback called name (others are skipped)."""
        import time
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise AssertionError("no %s in %.0f s" % (name, timeout))
            try:
                n, args = self.events.get(timeout=left)
            except queue.Empty:
                continue
            if n == name and (where is None or where(*args)):
                return args
