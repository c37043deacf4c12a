#!/usr/bin/env python3
"""Log in, print the instruments, buy one lot at the market and print the fill.

    python3 examples/zenka_example.py [--front tcp://127.0.0.1:17001]
        [--md-front tcp://127.0.0.1:17002] [--user 10001] [--password 123456]
        [--instrument rb2505] [--timeout 10]

Against kvexsim (./run sim) the defaults work as they are. The user and the
password may also come from ZENKA_USER and ZENKA_PASSWORD.
"""
import argparse
import os

import zenka


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--front", default=os.environ.get("ZENKA_FRONT", "tcp://127.0.0.1:17001"))
    ap.add_argument("--md-front",
                    default=os.environ.get("ZENKA_MD_FRONT", "tcp://127.0.0.1:17002"))
    ap.add_argument("--user", default=os.environ.get("ZENKA_USER", "10001"))
    ap.add_argument("--password", default=os.environ.get("ZENKA_PASSWORD", "123456"))
    ap.add_argument("--instrument", default="rb2505")
    ap.add_argument("--timeout", type=float, default=10.0)
    args = ap.parse_args()

    with zenka.connect(args.front, args.md_front, args.user, args.password,
                       timeout=args.timeout) as client:
        print("logged in as %s, trading day %s" % (args.user, client.login.TradingDay))
        for i in client.instruments():
            print("instrument %-14s %-6s %-12s tick %g, unit %d" % (
                i.InstrumentID, i.ExchangeID, i.InstrumentName, i.MinMovement, i.TradeUnit))
        quote = next(client.quotes(args.instrument, count=1))
        print("quote %s: last %.2f, bid %.2f x %d, ask %.2f x %d" % (
            quote.InstrumentID, quote.LastPrice, quote.BidPrice1, quote.BidVolume1,
            quote.AskPrice1, quote.AskVolume1))
        order = client.buy(args.instrument, 1).wait_filled()
        for event in order.events:
            if isinstance(event, zenka.TradeField):
                print("fill  %s %d @ %.2f, match %s at %s" % (
                    event.InstrumentID, event.Volume, event.Price, event.MatchID,
                    event.MatchTime))
            else:
                print("order %s %s: %s, traded %d" % (
                    event.OrderRef, event.OrderSysID, event.OrderStatus.word,
                    event.VolumeTraded))
        for f in client.funds():
            print("funds %s: free %.2f, margin %.2f" % (f.AccountID, f.FreeBalance, f.Margin))


if __name__ == "__main__":
    main()
