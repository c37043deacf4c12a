#!/usr/bin/env python3
"""Quotes per second into a Python callback, next to a C++ callback, in one run.

1. The binding alone: a thread of the library's kind delivers N depth quotes to
   the MdSpi bridge that MdApi uses (the GIL taken, the record made, the Python
   method called), and the same N quotes to a C++ Spi that counts them.
2. End to end (with --sim PATH to kvexsim): kvexsim at full speed, an MdApi
   delivering to a Python Spi, then one delivering to a C++ Spi, each counted
   over --seconds. Here the server and the machine set the pace as well.

    PYTHONPATH=build/python python3 bench/python/bench_quotes.py [--count N]
        [--sim build/sim/kvexsim --seconds S]
"""
import argparse
import select
import subprocess
import threading
import time

import zenka


class Counter(zenka.MdSpi):
    def __init__(self):
        self.n = 0
        self.last = 0.0
        self.up = threading.Event()
        self.logged = threading.Event()

    def OnRtnDepthMarketData(self, q):
        self.n += 1
        self.last = q.LastPrice  # one member read, as a strategy would


def sample_quote():
    return zenka.DepthMarketDataField(
        TradingDay="20250102", ExchangeID="SHFE", InstrumentID="rb2505", UpdateTime="10:00:00",
        UpdateDate="20250102", LastPrice=3500.0, Volume=1000, BidPrice1=3499.0, BidVolume1=10,
        AskPrice1=3501.0, AskVolume1=12, UpperLimitPrice=3745.0, LowerLimitPrice=3255.0)


def binding(count):
    q = sample_quote()
    spi = Counter()
    zenka._zenka._bench_quotes_python(spi, 1000, q)  # warm up
    spi.n = 0
    py_s = zenka._zenka._bench_quotes_python(spi, count, q)
    assert spi.n == count, (spi.n, count)
    cpp_s = zenka._zenka._bench_quotes_cpp(count, q)
    print("binding: %d quotes" % count)
    print("  into Python: %12.0f quotes/s  (%.2f us per quote)" % (count / py_s, py_s / count * 1e6))
    print("  into C++:    %12.0f quotes/s  (%.3f us per quote)" % (count / cpp_s, cpp_s / count * 1e6))
    return count / py_s


def end_to_end(sim, seconds):
    proc = subprocess.Popen([sim, "--trade-port", "0", "--quote-port", "0", "--tick-ms", "0",
                             "--bind", "127.0.0.1"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        ready, _, _ = select.select([proc.stdout], [], [], 15)
        if not ready:
            raise SystemExit("kvexsim printed no address")
        quote = dict(p.split("=", 1) for p in proc.stdout.readline().decode().split())["quote"]

        class Spi(Counter):
            def OnFrontConnected(self):
                self.up.set()

            def OnRspUserLogin(self, login, info, rid, last):
                self.logged.set()

        spi = Spi()
        api = zenka.MdApi()
        api.RegisterSpi(spi)
        api.RegisterFront("tcp://" + quote)
        api.Init()
        if not spi.up.wait(15):
            raise SystemExit("no connection to kvexsim")
        api.ReqUserLogin(UserID="10001", Password="123456", request_id=1)
        if not spi.logged.wait(15):
            raise SystemExit("no login answer")
        codes = ['rb2505', 'cu2505', 'au2506', 'sc2506', 'm2509', 'i2509', 'm2509-C-3000', 'SR509', 'TA509', 'IF2506']
        api.SubscribeMarketData(codes)
        time.sleep(0.5)
        n0, t0 = spi.n, time.monotonic()
        time.sleep(seconds)
        n1, t1 = spi.n, time.monotonic()
        api.Release()
        cpp = zenka._zenka._bench_live_quotes_cpp("tcp://" + quote, "10001", "123456", codes,
                                                  seconds)
        print("end to end from kvexsim (--tick-ms 0), %d instruments:" % len(codes))
        print("  into Python: %12.0f quotes/s" % ((n1 - n0) / (t1 - t0)))
        print("  into C++:    %12.0f quotes/s  (the same server, one after the other)" % cpp)
    finally:
        proc.terminate()
        proc.wait(15)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--count", type=int, default=1000000)
    ap.add_argument("--sim", help="kvexsim to measure the whole path against")
    ap.add_argument("--seconds", type=float, default=3.0)
    args = ap.parse_args()
    rate = binding(args.count)
    if args.sim:
        end_to_end(args.sim, args.seconds)
    print("goal: 200000 quotes/s into Python: %s" % ("met" if rate >= 200000 else "NOT met"))


if __name__ == "__main__":
    main()
