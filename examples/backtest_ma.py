#!/usr/bin/env python3
"""A moving-average crossover strategy, backtested on a recorded market.

The strategy is written against the ordinary interface (zenka.connect): the
same code trades live or in kvexsim. The backtest runs in three steps:

  1. record:  kvexsim's own market for a while, with `zenka record`;
  2. replay:  that capture in a second kvexsim (`kvexsim --replay`), whose
              matching engine fills orders against the recorded book;
  3. run:     the strategy against the replaying kvexsim.

It prints its trades and the final profit and loss, and saves an equity curve
(PNG) when matplotlib is installed. With --capture FILE it skips step 1 and
replays that file; with --front and --md-front as well it skips step 2 and
trades against a kvexsim already replaying that file.

    python3 examples/backtest_ma.py --kvexsim build/sim/kvexsim --zenka build/cli/zenka
    python3 examples/backtest_ma.py --capture day.cap \
        --front tcp://127.0.0.1:17001 --md-front tcp://127.0.0.1:17002
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile

import zenka

USER, PASSWORD = "10001", "123456"


def start_kvexsim(exe, *args):
    """kvexsim on free ports; returns the process and its trade and quote fronts."""
    log = tempfile.TemporaryFile()  # its event log: read back only if it fails to start
    # --no-calendar: the built-in instruments as written (rb2505, ...) on any day;
    # a replay takes its instruments from the capture.
    if "--replay" not in args:
        args = ("--no-calendar",) + tuple(args)
    proc = subprocess.Popen([exe, "--trade-port", "0", "--quote-port", "0", *args],
                            stdout=subprocess.PIPE, stderr=log)
    ready, _, _ = select.select([proc.stdout], [], [], 20)
    if not ready:
        proc.kill()
        sys.exit("kvexsim did not start: no address printed within 20 s")
    line = proc.stdout.readline().decode()
    if not line:
        proc.wait()
        log.seek(0)
        why = log.read().decode(errors="replace").strip().splitlines()
        sys.exit("kvexsim stopped at start: %s" % (why[0] if why else "no reason given"))
    fronts = dict(p.split("=", 1) for p in line.split())
    return proc, "tcp://" + fronts["trade"], "tcp://" + fronts["quote"]


def stop(proc):
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def record(kvexsim, zenka_cli, instrument, seconds, path):
    sim, _, quote = start_kvexsim(kvexsim, "--tick-ms", "20")
    try:
        r = subprocess.run([zenka_cli, "--md-front", quote, "--user", USER, "--password",
                            PASSWORD, "record", instrument, "--out", path, "--duration",
                            str(seconds)], capture_output=True, text=True, timeout=seconds + 60)
        if r.returncode != 0:
            sys.exit("recording failed: " + r.stderr.strip())
        print(r.stdout.strip())
    finally:
        stop(sim)


class Book:
    """Position, cash and equity of one instrument."""

    def __init__(self, multiplier):
        self.multiplier = multiplier
        self.position = 0  # lots, long positive
        self.cash = 0.0    # money paid out (negative) and taken in by trades
        self.trades = []

    def fill(self, direction, price, volume):
        sign = 1 if direction == "0" else -1
        self.position += sign * volume
        self.cash -= sign * price * volume * self.multiplier
        self.trades.append((direction, price, volume))
        print("  %s %d @ %g  -> position %+d" % ("BUY " if sign > 0 else "SELL", volume, price,
                                                 self.position))

    def equity(self, mark):
        return self.cash + self.position * mark * self.multiplier


def trade(client, book, instrument, direction, volume, offset):
    """A market order: it takes the book of the moment (the recorded one in a
    replay) and whatever it cannot take is cancelled."""
    send = client.buy if direction == "0" else client.sell
    order = send(instrument, volume, price=None, offset=offset).wait()
    for t in order.trades:
        book.fill(direction, t.Price, t.Volume)


def run_strategy(trade_front, quote_front, instrument, quotes, fast, slow):
    client = zenka.connect(trade_front, quote_front, USER, PASSWORD, timeout=20)
    try:
        inst = [i for i in client.instruments() if i.InstrumentID == instrument]
        if not inst:
            sys.exit("%s is not served by the replaying kvexsim" % instrument)
        book = Book(inst[0].TradeUnit)
        # Positions opened today close with "3" where the exchange tells today's
        # apart, with "1" elsewhere.
        close = "3" if inst[0].ExchangeID in ("SHFE", "INE") else "1"
        prices, curve, state = [], [], 0  # state: +1 fast above slow, -1 below
        for q in client.quotes(instrument, count=quotes):
            prices.append(q.LastPrice)
            if len(prices) >= slow:
                f = sum(prices[-fast:]) / fast
                s = sum(prices[-slow:]) / slow
                now = 1 if f > s else -1 if f < s else state
                if state and now != state:
                    # Crossed: from short (or flat) to long, or the other way.
                    want = 1 if now > 0 else -1
                    side = "0" if want > 0 else "1"
                    if book.position * want < 0:
                        trade(client, book, instrument, side, abs(book.position), close)
                    if book.position == 0:
                        trade(client, book, instrument, side, 1, "0")
                state = now
            curve.append(book.equity(q.LastPrice))
        return book, curve, prices[-1] if prices else 0.0
    finally:
        client.close()


def save_curve(curve, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib not installed (Debian: python3-matplotlib): no equity curve saved")
        return
    fig, ax = plt.subplots(figsize=(8, 3.5))
    ax.plot(curve)
    ax.set_xlabel("quote")
    ax.set_ylabel("profit and loss")
    ax.set_title("moving-average crossover on the replayed market")
    fig.tight_layout()
    fig.savefig(path)
    print("equity curve saved to", path)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--kvexsim", default=shutil.which("kvexsim") or "kvexsim")
    p.add_argument("--zenka", default=shutil.which("zenka") or "zenka")
    p.add_argument("--instrument", default="rb2505")
    p.add_argument("--record-seconds", type=float, default=10.0)
    p.add_argument("--capture", help="replay this capture file instead of recording one")
    p.add_argument("--front", help="trade front of a kvexsim replaying --capture")
    p.add_argument("--md-front", help="quote front of a kvexsim replaying --capture")
    p.add_argument("--speed", default="20", help="replay speed: a factor, or max")
    p.add_argument("--fast", type=int, default=5)
    p.add_argument("--slow", type=int, default=20)
    p.add_argument("--png", default="backtest_ma.png")
    a = p.parse_args()
    if not 0 < a.fast < a.slow:
        sys.exit("--fast must be above 0 and below --slow")
    if (a.front is None) != (a.md_front is None):
        sys.exit("--front and --md-front go together")
    if a.front and not a.capture:
        sys.exit("--front and --md-front need --capture: the file that kvexsim replays")

    workdir = tempfile.mkdtemp(prefix="backtest_")
    capture = a.capture or os.path.join(workdir, "market.cap")
    if not a.capture:
        print("1. recording %s for %g s ..." % (a.instrument, a.record_seconds))
        record(a.kvexsim, a.zenka, a.instrument, a.record_seconds, capture)
    try:
        recorded = [q for q in zenka.read_capture(capture) if q.InstrumentID == a.instrument]
    except zenka.CaptureError as e:
        sys.exit(str(e))
    except OSError as e:
        sys.exit("cannot read %s: %s" % (capture, e.strerror))
    if not recorded:
        sys.exit("%s holds no quote of %s" % (capture, a.instrument))

    if a.front:
        sim, trade_front, quote_front = None, a.front, a.md_front
        print("2. trading against the replay at %s (%d quotes)" % (quote_front, len(recorded)))
    else:
        print("2. replaying %d quotes at speed %s" % (len(recorded), a.speed))
        sim, trade_front, quote_front = start_kvexsim(a.kvexsim, "--replay", capture,
                                                      "--speed", a.speed)
    try:
        print("3. running the strategy (MA %d / %d)" % (a.fast, a.slow))
        book, curve, last = run_strategy(trade_front, quote_front, a.instrument, len(recorded),
                                         a.fast, a.slow)
    finally:
        if sim:
            stop(sim)
    print("%d trades, final position %+d, profit and loss %.2f (marked at %g)"
          % (len(book.trades), book.position, book.equity(last), last))
    save_curve(curve, a.png)


if __name__ == "__main__":
    main()
