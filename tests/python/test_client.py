"""The blocking client as a quant uses it, against kvexsim: orders followed to
their fill through events, names for codes, closing a position, DataFrames,
and errors that say what happened."""
import socket
import threading
import time

import pytest

import zenka
from conftest import TIMEOUT

PASSWORD = "123456"


def client(sim, user, quotes=True):
    return zenka.connect(sim.trade, sim.quote if quotes else None, user, PASSWORD,
                         timeout=TIMEOUT)


def best_ask(c, instrument):
    return next(c.quotes(instrument, count=1)).AskPrice1


# -- events and order objects ---------------------------------------------------

def test_resting_order_filled_by_another_accounts_order_reaches_events(fresh_sim):
    with client(fresh_sim, "10001") as seller, client(fresh_sim, "10002") as buyer:
        seen = {"order": [], "trade": []}
        seller.on_order = seen["order"].append
        seller.on_trade = seen["trade"].append
        stream = seller.events(timeout=TIMEOUT)

        # The seller joins the best ask, where it rests ahead of the market's lots;
        # a market moving up meanwhile fills it at once, so try again then.
        for _ in range(5):
            price = best_ask(seller, "rb2505")
            order = seller.sell("rb2505", 1, price=price)
            if order.status == zenka.OrderStatus.NO_TRADE_QUEUEING:
                break
        assert order.status == zenka.OrderStatus.NO_TRADE_QUEUEING, order
        assert order.filled == 0 and order.id

        # The other account buys at that price: the resting order trades first
        # (unless the moving market has crossed it already).
        for _ in range(5):
            if order.done:
                break
            buyer.buy("rb2505", 1, price=price).wait(TIMEOUT)
            try:
                order.wait(2)
            except TimeoutError:
                pass  # the market's lots at a lower price went first: again
        assert order.wait_filled(TIMEOUT) is order
        assert (order.status, order.filled) == (zenka.OrderStatus.ALL_TRADED, 1)
        assert [t.Price for t in order.trades] == [price]

        # The stream saw the order rest and fill, and its trade; all of one account.
        got = []
        for ev in stream:
            got.append(ev)
            if any(isinstance(e, zenka.TradeField) and e.OrderSysID == order.record.OrderSysID
                   for e in got) and any(
                    isinstance(e, zenka.OrderField) and e.OrderSysID == order.record.OrderSysID
                    and e.OrderStatus == zenka.OrderStatus.ALL_TRADED for e in got):
                break
        else:
            pytest.fail("events ended without the fill: %r" % got)
        stream.close()
        assert {e.InvestorID for e in got} == {"10001"}
        mine = [e.OrderStatus for e in got if isinstance(e, zenka.OrderField)
                and e.OrderSysID == order.record.OrderSysID]
        assert zenka.OrderStatus.NO_TRADE_QUEUEING in mine
        assert mine[-1] == zenka.OrderStatus.ALL_TRADED
        # The callbacks saw the same records.
        assert [t.MatchID for t in seen["trade"]] == [t.MatchID for t in got
                                                      if isinstance(t, zenka.TradeField)]
        assert len(seen["order"]) >= len(mine)


def test_events_end_after_count_or_a_quiet_timeout(sim):
    with client(sim, "10001", quotes=False) as c:
        start = time.monotonic()
        assert list(c.events(timeout=0.2)) == []
        assert time.monotonic() - start < 2
        with c.events(count=1, timeout=TIMEOUT) as stream:
            c.buy("rb2505", 1).wait(TIMEOUT)
            (first,) = list(stream)
        assert isinstance(first, (zenka.OrderField, zenka.TradeField))

        # A stream waiting in another thread ends when the client is closed.
        ended = threading.Event()
        forever = c.events()
        t = threading.Thread(target=lambda: (list(forever), ended.set()))
        t.start()
        time.sleep(0.1)
        c.close()
        assert ended.wait(TIMEOUT)
        t.join(TIMEOUT)


def test_cancel_by_order_object_and_by_id_as_shown(sim):
    with client(sim, "10001") as c:
        low = int(best_ask(c, "rb2505") * 0.96)
        a = c.buy("rb2505", 1, price=low)
        b = c.buy("rb2505", 1, price=low)
        assert a.status == b.status == zenka.OrderStatus.NO_TRADE_QUEUEING
        with pytest.raises(TimeoutError, match="no acceptance|%s" % a.id):
            a.wait_filled(0.05)
        assert a.cancel() is a and a.status == zenka.OrderStatus.CANCELED and a.done
        assert c.cancel(b.id) is b and b.status == zenka.OrderStatus.CANCELED
        with pytest.raises(zenka.OrderNotFilled, match="cancelled"):
            a.wait_filled(1)
        with pytest.raises(ValueError, match="already ended"):
            c.cancel(a)
        with pytest.raises(ValueError, match="no order '999999999999'"):
            c.cancel("999999999999")
        with pytest.raises(TypeError, match="order id"):
            c.cancel(12)
        # A refusal ends the wait at once, with the English text.
        start = time.monotonic()
        with pytest.raises(zenka.ZenkaError, match="no such order") as refused:
            c.cancel(zenka.OrderField(OrderSysID="999999999999", ExchangeID="SHFE",
                                      InstrumentID="rb2505", OrderStatus="3"), timeout=TIMEOUT)
        assert refused.value.code == 30 and time.monotonic() - start < 2

    # An order of an earlier session, by the id the command line shows.
    with client(sim, "10001", quotes=False) as c1:
        resting = c1.buy("rb2505", 1, price=low)
    with client(sim, "10001", quotes=False) as c2:
        found = c2.cancel(resting.id)
        assert found.status == zenka.OrderStatus.CANCELED and found.id == resting.id


def test_market_order_fills_and_refusal_has_english_text(sim):
    with client(sim, "10001", quotes=False) as c:
        order = c.buy("rb2505", 2).wait_filled(TIMEOUT)
        assert order.filled == 2 and sum(t.Volume for t in order.trades) == 2
        assert all(t.Direction is zenka.Direction.BUY for t in order.trades)

        with pytest.raises(zenka.ZenkaError) as refused:
            c.buy("rb2505", 1, price=1)  # far below the daily limit
        e = refused.value
        assert e.code == 25 and "涨跌停" in e.text
        assert e.text_en == "the price is outside the daily limits"
        assert e.text_en in str(e) and e.text in str(e)
    assert zenka.error_text(27) == "not enough closable position"
    assert zenka.error_text(12345) is None
    unknown = zenka.ZenkaError("order", 12345, "别的")
    assert unknown.text_en is None and "[12345] 别的" in str(unknown)


# -- names for codes ------------------------------------------------------------

def test_codes_have_names_and_records_show_them():
    assert zenka.Direction.BUY == "0" and zenka.Offset.CLOSE_TODAY == "3"
    assert zenka.OrderStatus.ALL_TRADED == "0" and zenka.OrderStatus("5").name == "CANCELED"
    assert zenka.Offset.CLOSE_TODAY.word == "close-today"
    assert {zenka.Direction.SELL: 1}.get("1") == 1  # hashed as the code
    t = zenka.TradeField(Direction="1", OffsetFlag="3", HedgeFlag="9")
    assert t.Direction is zenka.Direction.SELL and t.OffsetFlag is zenka.Offset.CLOSE_TODAY
    assert t.HedgeFlag == "9" and type(t.HedgeFlag) is str  # a code without a name stays bare
    assert "Direction=Direction.SELL" in repr(t) and "HedgeFlag='9'" in repr(t)
    assert zenka.TradeField(t.to_dict()) == t
    o = zenka.InputOrderField(Direction=zenka.Direction.SELL, OffsetFlags=zenka.Offset.CLOSE)
    assert (o.Direction, o.OffsetFlags) == ("1", "1")


@pytest.mark.parametrize("given, expected", [
    ("close", zenka.Offset.CLOSE),
    ("CLOSE_TODAY", zenka.Offset.CLOSE_TODAY),
    ("close-today", zenka.Offset.CLOSE_TODAY),
    ("Close_Yesterday", zenka.Offset.CLOSE_YESTERDAY),
    ("3", zenka.Offset.CLOSE_TODAY),
    (zenka.Offset.OPEN, zenka.Offset.OPEN),
])
def test_offset_is_parsed_from_name_word_or_code(given, expected):
    assert zenka.Offset.parse(given) is expected


@pytest.mark.parametrize("given, error", [("shut", ValueError), ("", ValueError),
                                          (1, TypeError), ("33", ValueError)])
def test_offset_refuses_what_it_does_not_know(given, error):
    with pytest.raises(error):
        zenka.Offset.parse(given)


def positions_by_date(c, instrument, side):
    out = {}
    for p in c.positions(instrument):
        if p.PositionDirection == side:
            out[p.PositionDate] = out.get(p.PositionDate, 0) + p.Qty
    return out


def test_close_takes_older_lots_then_todays_where_the_exchange_splits_them(fresh_sim):
    # Account 10002 starts long 5 rb2505 (SHFE) from earlier days, short 2 m2509 (DCE).
    with client(fresh_sim, "10002", quotes=False) as c:
        c.buy("rb2505", 2).wait_filled(TIMEOUT)
        long_ = zenka.PositionDirection.LONG
        assert positions_by_date(c, "rb2505", long_) == {zenka.PositionDate.TODAY: 2,
                                                         zenka.PositionDate.HISTORY: 5}
        closed = c.sell("rb2505", 6, offset="close")
        assert isinstance(closed, zenka.OrderGroup)
        assert [(o.offset, o.volume) for o in closed] == [(zenka.Offset.CLOSE, 5),
                                                          (zenka.Offset.CLOSE_TODAY, 1)]
        closed.wait_filled(TIMEOUT)
        assert closed.filled == 6 and closed.status == zenka.OrderStatus.ALL_TRADED
        assert positions_by_date(c, "rb2505", long_).get(zenka.PositionDate.HISTORY, 0) == 0
        assert positions_by_date(c, "rb2505", long_)[zenka.PositionDate.TODAY] == 1

        with pytest.raises(ValueError, match="cannot close 2 lots of long rb2505: 1 closable"):
            c.sell("rb2505", 2, offset="close")
        with pytest.raises(ValueError, match="cannot close 1 lots of short rb2505: 0"):
            c.buy("rb2505", 1, offset="close")

        # Elsewhere one plain close takes either kind.
        order = c.buy("m2509", 2, offset="close")
        assert isinstance(order, zenka.Order) and order.offset is zenka.Offset.CLOSE
        order.wait_filled(TIMEOUT)
        assert positions_by_date(c, "m2509", zenka.PositionDirection.SHORT) in ({}, {
            zenka.PositionDate.HISTORY: 0})


# -- DataFrames -------------------------------------------------------------------

def test_positions_and_orders_as_dataframes(sim):
    pd = pytest.importorskip("pandas")
    with client(sim, "10002", quotes=False) as c:
        records = c.positions()
        df = c.positions(frame=True)
        assert list(df.columns) == [n for n in zenka.InvestorPositionField._fields
                                    if not n.startswith("reserved")]
        assert len(df) == len(records) and not any(n.startswith("reserved") for n in df.columns)
        assert set(df["PositionDirection"]) <= {"LONG", "SHORT"}
        assert set(df["PositionDate"]) <= {"TODAY", "HISTORY"}
        assert df["TradingDay"].dtype.kind == "M"
        assert df["Qty"].tolist() == [p.Qty for p in records]
        assert df["InstrumentID"].tolist() == [p.InstrumentID for p in records]

        order = c.buy("rb2505", 1).wait_filled(TIMEOUT)
        orders = zenka.frame(order.record)
        assert orders.loc[0, "Direction"] == "BUY" and orders.loc[0, "OrderStatus"] == "ALL_TRADED"
        inserted = orders.loc[0, "InsertTime"]
        assert isinstance(inserted, pd.Timestamp)
        assert inserted.strftime("%Y%m%d %H:%M:%S") == "%s %s" % (order.record.InsertDate,
                                                                  order.record.InsertTime)
        trades = c.trades(frame=True)
        assert trades["MatchTime"].dtype.kind == "M" and "BUY" in set(trades["Direction"])

    empty = zenka.frame([], zenka.TradeField)
    assert len(empty) == 0 and "MatchID" in empty.columns
    with pytest.raises(ValueError, match="record_type"):
        zenka.frame([])
    with pytest.raises(TypeError, match="one type"):
        zenka.frame([zenka.TradeField(), zenka.OrderField()])


def test_quote_times_are_timestamps_on_the_quotes_date(sim):
    pytest.importorskip("pandas")
    with client(sim, "10001") as c:
        quotes = list(c.quotes("rb2505", count=3))
    df = zenka.frame(quotes)
    assert df["UpdateTime"].dtype.kind == "M" and df["UpdateDate"].dtype.kind == "M"
    q = quotes[-1]
    assert df["UpdateTime"].iloc[-1].strftime("%Y%m%d %H:%M:%S") == "%s %s" % (q.UpdateDate,
                                                                               q.UpdateTime)


# -- errors ---------------------------------------------------------------------------

@pytest.mark.parametrize("call, error, message", [
    (lambda c: c.buy("rb2505", 1.7), TypeError, "whole number of lots"),
    (lambda c: c.buy("rb2505", 2.0), TypeError, "whole number of lots"),
    (lambda c: c.buy("rb2505", True), TypeError, "whole number of lots"),
    (lambda c: c.buy("rb2505", "1"), TypeError, "whole number of lots"),
    (lambda c: c.buy("rb2505", 0), ValueError, "at least 1 lot"),
    (lambda c: c.sell("rb2505", -3), ValueError, "at least 1 lot"),
    (lambda c: c.buy("rb2505", 1, price=-3500), ValueError, "above 0"),
    (lambda c: c.buy("rb2505", 1, price=float("nan")), ValueError, "above 0"),
    (lambda c: c.buy("rb2505", 1, price="3500"), TypeError, "price is a number"),
    (lambda c: c.buy("xx9999", 1), ValueError, "unknown instrument 'xx9999'"),
    (lambda c: c.buy(2505, 1), TypeError, "instrument is a str"),
    (lambda c: c.sell("rb2505", 1, offset="shut"), ValueError, "Offset: 'shut' is none of"),
    (lambda c: c.buy("rb2505", 1, timeout=-1), ValueError, "timeout must be"),
    (lambda c: c.buy("rb2505", 1, timeout="5"), TypeError, "timeout is a number"),
    (lambda c: c.events(count=0), ValueError, "count must be at least 1 event"),
    (lambda c: c.cancel(None), TypeError, "cancel takes an Order"),
])
def test_wrong_arguments_are_refused_before_anything_is_sent(sim, call, error, message):
    with client(sim, "10001", quotes=False) as c:
        with c.events(timeout=0.3) as stream:
            with pytest.raises(error, match=message):
                call(c)
            assert list(stream) == []  # no order reached the server


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def test_a_front_nobody_listens_on_is_a_connection_error_at_once():
    start = time.monotonic()
    with pytest.raises(ConnectionError, match="cannot connect to tcp://127.0.0.1:1"):
        zenka.connect("tcp://127.0.0.1:1", None, "10001", PASSWORD, timeout=30)
    port = free_port()
    with pytest.raises(ConnectionError, match="refused"):
        zenka.connect(None, "tcp://127.0.0.1:%d" % port, "10001", PASSWORD, timeout=30)
    assert time.monotonic() - start < 5


def test_a_server_gone_during_waits_is_a_connection_error(fresh_sim):
    with client(fresh_sim, "10001") as c:
        quotes = c.quotes("rb2505")
        next(quotes)
        low = int(best_ask(c, "rb2505") * 0.96)
        resting = c.buy("rb2505", 1, price=low)
        failed = []

        def waiter():
            try:
                resting.wait_filled(60)
            except BaseException as e:
                failed.append(e)

        t = threading.Thread(target=waiter)
        t.start()
        stream = c.events(timeout=60)
        start = time.monotonic()
        fresh_sim.proc.kill()
        with pytest.raises(ConnectionError, match="quote front lost"):
            for _ in quotes:
                pass
        t.join(TIMEOUT)
        assert len(failed) == 1 and isinstance(failed[0], ConnectionError), failed
        with pytest.raises(ConnectionError, match="trade front lost"):
            next(stream)
        assert time.monotonic() - start < 5
        with pytest.raises(ConnectionError):
            c.positions()
