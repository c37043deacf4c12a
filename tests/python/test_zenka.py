"""The zenka Python module against kvexsim: both interfaces through callbacks,
the threads and the GIL, texts, refusals, and the blocking client."""
import sys
import threading
import time

import pytest

import zenka
from conftest import TIMEOUT, Recorder

USER, PASSWORD = "10001", "123456"


# -- records ------------------------------------------------------------------

def test_record_members_convert_both_ways():
    r = zenka.InputOrderField({"InstrumentID": "rb2505"}, Direction="0", LimitPrice=3500,
                              Volume=2, OffsetFlags="0")
    assert (r.InstrumentID, r.Direction, r.LimitPrice, r.Volume) == ("rb2505", "0", 3500.0, 2)
    assert isinstance(r.LimitPrice, float) and isinstance(r.Volume, int)
    assert r.PriceType == "" and r.BrokerID == ""
    assert r == zenka.InputOrderField(r.to_dict()) and r.copy() == r
    text = "螺纹钢2505"
    r.InstrumentID = text  # 10 bytes in GBK
    assert r.InstrumentID == text


@pytest.mark.parametrize("kwargs, message", [
    ({"Instrument": "rb2505"}, "no member 'Instrument'"),
    ({"InstrumentID": "x" * 81}, "81 bytes in GBK, at most 80"),
    ({"BrokerID": "中文中文中文"}, "12 bytes in GBK, at most 10"),  # 6 characters, 12 bytes
    ({"ExchangeID": "\u20ac"}, "GBK cannot hold"),
    ({"Direction": "01"}, "not one ASCII character"),
    ({"Volume": 2 ** 31}, "32-bit"),
    ({"OrderRef": "a\0b"}, "NUL"),
])
def test_record_refuses_what_does_not_fit(kwargs, message):
    with pytest.raises(ValueError, match=message):
        zenka.InputOrderField(**kwargs)
    api = zenka.TraderApi()
    try:
        with pytest.raises(ValueError, match=message):
            api.ReqOrderInsert(request_id=1, **kwargs)
    finally:
        api.Release()


def test_unconnected_requests_return_the_library_codes():
    api = zenka.TraderApi()
    assert api.ReqOrderInsert(InstrumentID="rb2505", request_id=1) == -1
    assert api.ReqBatchOrderAction({}, 2) == -3
    assert api.Join() == -1  # before Init
    api.Release()
    assert api.released
    with pytest.raises(RuntimeError):
        api.ReqQryOrder()


# -- both interfaces through callbacks ---------------------------------------

class TraderRecorder(zenka.TraderSpi, Recorder):
    def __init__(self):
        Recorder.__init__(self)

    def OnFrontConnected(self):
        self.record("OnFrontConnected")

    def OnRspUserLogin(self, *a):
        self.record("OnRspUserLogin", *a)

    def OnRspSettlementInfoConfirm(self, *a):
        self.record("OnRspSettlementInfoConfirm", *a)

    def OnRspOrderInsert(self, *a):
        self.record("OnRspOrderInsert", *a)

    def OnRspOrderAction(self, *a):
        self.record("OnRspOrderAction", *a)

    def OnRtnOrder(self, order):
        self.record("OnRtnOrder", order)

    def OnRtnTrade(self, trade):
        self.record("OnRtnTrade", trade)

    def OnRspQryInstrument(self, *a):
        self.record("OnRspQryInstrument", *a)

    def OnRspQryInvestorPosition(self, *a):
        self.record("OnRspQryInvestorPosition", *a)

    def OnRspQryTradingAccount(self, *a):
        self.record("OnRspQryTradingAccount", *a)


def collect(spi, name, rid):
    out = []
    while True:
        rec, info, got, last = spi.expect(name, where=lambda r, i, n, l: n == rid)
        assert info is None or info.ErrorID == 0, info
        if rec is not None:
            out.append(rec)
        if last:
            return out


@pytest.fixture
def trader(sim):
    api = zenka.TraderApi()
    spi = TraderRecorder()
    api.RegisterSpi(spi)
    api.RegisterFront(sim.trade)
    api.SubscribePrivateTopic(zenka.RESUME_NEW_ONLY)
    api.Init()
    spi.expect("OnFrontConnected")
    assert api.ReqUserLogin(UserID=USER, Password=PASSWORD, request_id=1) == 0
    login, info, rid, last = spi.expect("OnRspUserLogin")
    assert info.ErrorID == 0 and rid == 1 and last
    assert login.UserID == USER and len(login.TradingDay) == 8
    assert api.GetTradingDay() == login.TradingDay
    yield api, spi
    api.Release()
    assert threading.get_ident() not in spi.threads  # callbacks came on the library's threads


def test_login_confirm_and_queries(trader):
    api, spi = trader
    api.ReqSettlementInfoConfirm(request_id=2)
    _, info, rid, _ = spi.expect("OnRspSettlementInfoConfirm")
    assert rid == 2 and (info is None or info.ErrorID == 0)

    assert api.ReqQryInstrument({}, 3) == 0
    instruments = {i.InstrumentID: i for i in collect(spi, "OnRspQryInstrument", 3)}
    rb = instruments["rb2505"]
    assert rb.ExchangeID == "SHFE" and isinstance(rb.MinMovement, float)
    assert rb.InstrumentName == "螺纹钢2505"  # GBK on the wire, str here

    api.ReqQryTradingAccount(InvestorID=USER, request_id=4)
    (funds,) = collect(spi, "OnRspQryTradingAccount", 4)
    assert funds.AccountID == USER

    api.ReqQryInvestorPosition(request_id=5)
    for p in collect(spi, "OnRspQryInvestorPosition", 5):
        assert p.PositionDirection in ("2", "3")


def insert(api, ref, price_type, price, rid, volume=1):
    return api.ReqOrderInsert(
        InvestorID=USER, InstrumentID="rb2505", ExchangeID="SHFE", OrderRef=ref,
        Direction="0", OffsetFlags="0", HedgeFlags="1", PriceType=price_type,
        LimitPrice=price, Volume=volume, TimeCondition="3", VolumeCondition="1", request_id=rid)


def test_filled_then_cancelled_order_with_their_events(trader):
    api, spi = trader
    assert insert(api, "11", "1", 0.0, 10) == 0  # at the market
    trade = spi.expect("OnRtnTrade", where=lambda t: t.OrderRef == "11")[0]
    assert trade.Volume == 1 and trade.Price > 0 and trade.Direction == "0"
    spi.expect("OnRtnOrder", where=lambda o: o.OrderRef == "11" and o.OrderStatus == "0")

    assert insert(api, "12", "2", float(int(trade.Price * 0.95)), 11) == 0
    resting = spi.expect("OnRtnOrder", where=lambda o: o.OrderRef == "12")[0]
    assert resting.OrderStatus == "3" and resting.StatusMsg  # a GBK status text, decoded
    assert api.ReqOrderAction(InvestorID=USER, ExchangeID=resting.ExchangeID,
                              InstrumentID="rb2505", OrderSysID=resting.OrderSysID,
                              request_id=12) == 0
    spi.expect("OnRtnOrder", where=lambda o: o.OrderRef == "12" and o.OrderStatus == "5")
    # A second cancel of the same order is refused by the server.
    api.ReqOrderAction(InvestorID=USER, ExchangeID=resting.ExchangeID, InstrumentID="rb2505",
                       OrderSysID=resting.OrderSysID, request_id=13)
    _, info, rid, _ = spi.expect("OnRspOrderAction")
    assert rid == 13 and info.ErrorID != 0 and info.ErrorMsg


def test_refused_order_carries_the_server_text(trader):
    api, spi = trader
    assert insert(api, "21", "2", 1.0, 20) == 0  # far below the daily limit
    order, info, rid, last = spi.expect("OnRspOrderInsert")
    assert rid == 20 and order.OrderRef == "21"
    assert info.ErrorID != 0
    assert "涨跌停" in info.ErrorMsg  # GBK text of the server arrives as str


class MdRecorder(zenka.MdSpi, Recorder):
    def __init__(self):
        Recorder.__init__(self)

    def OnFrontConnected(self):
        self.record("OnFrontConnected")

    def OnRspUserLogin(self, *a):
        self.record("OnRspUserLogin", *a)

    def OnRspSubMarketData(self, *a):
        self.record("OnRspSubMarketData", *a)

    def OnRtnDepthMarketData(self, q):
        self.record("OnRtnDepthMarketData", q)


def md_logged_in(sim, spi):
    api = zenka.MdApi()
    api.RegisterSpi(spi)
    api.RegisterFront(sim.quote)
    api.Init()
    spi.expect("OnFrontConnected")
    api.ReqUserLogin(UserID=USER, Password=PASSWORD, request_id=1)
    _, info, _, _ = spi.expect("OnRspUserLogin")
    assert info.ErrorID == 0
    return api


def test_quotes(sim):
    spi = MdRecorder()
    api = md_logged_in(sim, spi)
    try:
        assert api.SubscribeMarketData(["rb2505", "cu2505"]) == 0
        inst, info, _, _ = spi.expect("OnRspSubMarketData")
        assert info.ErrorID == 0 and inst.InstrumentID in ("rb2505", "cu2505")
        seen = set()
        for _ in range(20):
            (q,) = spi.expect("OnRtnDepthMarketData")
            seen.add(q.InstrumentID)
            assert q.AskPrice1 >= q.BidPrice1 > 0 and isinstance(q.Volume, int)
            assert len(q.UpdateTime) == 8
        assert seen == {"rb2505", "cu2505"}
        with pytest.raises(ValueError, match="1 to 15"):
            api.SubscribeMarketData(["x" * 16])  # refused, not cut
    finally:
        api.Release()


# -- threads, exceptions and Release ------------------------------------------

def test_exception_in_a_callback_is_reported_and_the_library_goes_on(sim, monkeypatch):
    reported = []
    monkeypatch.setattr(sys, "unraisablehook", reported.append)

    class Faulty(MdRecorder):
        def OnRtnDepthMarketData(self, q):
            self.record("OnRtnDepthMarketData", q)
            raise KeyError("from the callback")

    spi = Faulty()
    api = md_logged_in(sim, spi)
    try:
        api.SubscribeMarketData("rb2505")
        for _ in range(3):  # quotes keep coming after each exception
            spi.expect("OnRtnDepthMarketData")
    finally:
        api.Release()
    assert len(reported) >= 3
    assert isinstance(reported[0].exc_value, KeyError)
    assert reported[0].object == "OnRtnDepthMarketData"


@pytest.mark.parametrize("callback", [
    "OnRtnDepthMarketData",        # market data, network thread
    "OnRspUserLogin",              # trader, network thread
    "OnRspSettlementInfoConfirm",  # trader, io thread
])
def test_release_from_inside_a_callback(sim, callback):
    released = threading.Event()

    def release(self, *args):
        self.api.Release()
        self.record("after", self.api.released)
        released.set()

    if callback == "OnRtnDepthMarketData":
        spi = type("Spi", (MdRecorder,), {callback: release})()
        api = spi.api = md_logged_in(sim, spi)
        api.SubscribeMarketData("rb2505")
    else:
        spi = type("Spi", (TraderRecorder,), {callback: release})()
        api = spi.api = zenka.TraderApi()
        api.RegisterSpi(spi)
        api.RegisterFront(sim.trade)
        api.Init()
        spi.expect("OnFrontConnected")
        if callback == "OnRspUserLogin":
            api.ReqUserLogin(UserID=USER, Password=PASSWORD, request_id=1)
        else:
            api.ReqSettlementInfoConfirm(request_id=2)  # answered by the library itself
    assert spi.expect("after") == (True,)
    assert released.wait(TIMEOUT)
    with pytest.raises(RuntimeError):
        api.GetTradingDay()
    assert api.Join() == 0  # released: nothing to wait for
    del spi.api, api  # the wrapper goes while nothing runs: nothing left to call


def test_release_from_another_thread_while_callbacks_run_and_join_returns(sim):
    class Busy(TraderRecorder):
        def OnRspQryInstrument(self, *a):
            time.sleep(0.01)  # holds the GIL now and then, while the main thread releases
            self.record("OnRspQryInstrument", *a)

    spi = Busy()
    api = zenka.TraderApi()
    api.RegisterSpi(spi)
    api.RegisterFront(sim.trade)
    api.SubscribePrivateTopic(zenka.RESUME_NEW_ONLY)
    api.Init()
    spi.expect("OnFrontConnected")
    api.ReqUserLogin(UserID=USER, Password=PASSWORD, request_id=1)
    spi.expect("OnRspUserLogin")
    api.ReqQryInstrument(request_id=2)
    spi.expect("OnRspQryInstrument")

    joined = []
    joiner = threading.Thread(target=lambda: joined.append(api.Join()))
    joiner.start()
    releaser = threading.Thread(target=api.Release)
    releaser.start()
    releaser.join(TIMEOUT)
    joiner.join(TIMEOUT)
    assert not releaser.is_alive() and not joiner.is_alive()
    assert joined == [0]


def test_dropping_the_last_reference_inside_a_callback(sim):
    done = threading.Event()

    class Dropper(MdRecorder):
        def OnRtnDepthMarketData(self, q):
            if getattr(self, "api", None) is not None:
                self.api = None  # the wrapper's last reference: released here
                done.set()

    spi = Dropper()
    spi.api = md_logged_in(sim, spi)
    spi.api.SubscribeMarketData("rb2505")
    assert done.wait(TIMEOUT)


# -- the blocking client ------------------------------------------------------

def test_client(sim):
    with zenka.connect(sim.trade, sim.quote, "10002", PASSWORD, timeout=TIMEOUT) as c:
        names = {i.InstrumentID for i in c.instruments()}
        assert "rb2505" in names
        assert c.positions() and all(isinstance(p, zenka.InvestorPositionField)
                                     for p in c.positions())
        (funds,) = c.funds()
        assert funds.AccountID == "10002"

        order = c.buy("rb2505", 1).wait_filled(TIMEOUT)
        assert isinstance(order.events[-1], (zenka.OrderField, zenka.TradeField))
        assert sum(t.Volume for t in order.trades) == 1
        orders = [e for e in order.events if isinstance(e, zenka.OrderField)]
        assert orders[-1].OrderStatus == "0"

        resting = c.buy("rb2505", 1, price=int(order.trades[0].Price * 0.95))
        assert resting.status == "3"
        assert c.cancel(resting).record.OrderStatus == "5"

        with pytest.raises(zenka.ZenkaError) as refused:
            c.buy("rb2505", 1, price=1)
        assert refused.value.code != 0 and "涨跌停" in refused.value.text

        quotes = list(c.quotes("rb2505", count=5))
        assert [q.InstrumentID for q in quotes] == ["rb2505"] * 5


def test_client_login_refused(sim):
    with pytest.raises(zenka.ZenkaError):
        zenka.connect(sim.trade, None, USER, "wrong", timeout=TIMEOUT)
