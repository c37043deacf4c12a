"""A client with blocking calls over TraderApi and MdApi, for scripts and notebooks.

    client = zenka.connect("tcp://127.0.0.1:17001", "tcp://127.0.0.1:17002", "10001", "123456")
    for inst in client.instruments(): print(inst.InstrumentID, inst.InstrumentName)
    events = client.buy("rb2505", 1)          # the order's events up to its fill
    for q in client.quotes("rb2505", count=5): print(q.LastPrice)
    client.close()

Every wait has a timeout (the client's, or the call's own) and raises
TimeoutError when it passes; a refusal by the server raises ZenkaError with the
server's code and text.
"""
import itertools
import queue
import threading
import time

from . import _zenka

# Order status codes that end an order's life, and the one of an order resting
# in the book.
_FILLED, _CANCELLED, _RESTING = "0", "5", "3"


class ZenkaError(Exception):
    """A request refused: .code is the server's ErrorID, .text its ErrorMsg."""

    def __init__(self, what, code, text):
        super().__init__("%s: [%d] %s" % (what, code, text))
        self.code = code
        self.text = text


def _failed(info):
    return info is not None and info.ErrorID != 0


class _Pending:
    """One request's answer, collected record by record until bIsLast."""

    def __init__(self, what):
        self.what = what
        self.records = []
        self.error = None
        self.done = threading.Event()


class _TraderSpi(_zenka.TraderSpi):
    def __init__(self, client):
        self.c = client

    def OnFrontConnected(self):
        self.c._trader_connected()

    def OnFrontDisconnected(self, reason):
        self.c._trader_up.clear()

    def OnRspUserLogin(self, login, info, request_id, last):
        self.c._answer(request_id, login, info, last)

    def OnRspOrderInsert(self, order, info, request_id, last):
        self.c._order_refused(order, info)

    def OnRspOrderAction(self, action, info, request_id, last):
        self.c._answer(request_id, action, info, True)

    def OnRtnOrder(self, order):
        self.c._order_event(order.OrderRef, order)

    def OnRtnTrade(self, trade):
        self.c._order_event(trade.OrderRef, trade)

    def _rsp(self, record, info, request_id, last):
        self.c._answer(request_id, record, info, last)

    OnRspSettlementInfoConfirm = _rsp
    OnRspQryInstrument = _rsp
    OnRspQryInvestorPosition = _rsp
    OnRspQryTradingAccount = _rsp
    OnRspQryOrder = _rsp
    OnRspQryTrade = _rsp
    OnRspQryDepthMarketData = _rsp


class _MdSpi(_zenka.MdSpi):
    def __init__(self, client):
        self.c = client

    def OnFrontConnected(self):
        self.c._md_connected()

    def OnRspUserLogin(self, login, info, request_id, last):
        self.c._answer(request_id, login, info, last, md=True)

    def OnRspSubMarketData(self, inst, info, request_id, last):
        if _failed(info) and inst is not None:
            self.c._quote_error(inst.InstrumentID, info)

    def OnRtnDepthMarketData(self, quote):
        self.c._quote(quote)


class Client:
    """Both interfaces logged in; see zenka.connect."""

    def __init__(self, front, md_front, user, password, broker="", timeout=10.0):
        self.user = user
        self.timeout = timeout
        self._login = dict(BrokerID=broker, UserID=user, Password=password)
        self._ids = itertools.count(1)
        self._refs = itertools.count(1)
        self._lock = threading.Lock()
        self._pending = {}     # request id -> _Pending (trader)
        self._md_pending = {}  # request id -> _Pending (market data)
        self._orders = {}      # OrderRef -> queue of events of that order
        self._quote_queues = {}  # instrument -> list of queues
        self._exchanges = {}
        self._trader_up = threading.Event()
        self._md_up = threading.Event()
        self.trader = self.md = None
        try:
            if front:
                self.trader = _zenka.TraderApi()
                self.trader.RegisterSpi(_TraderSpi(self))
                self.trader.RegisterFront(front)
                self.trader.SubscribePrivateTopic(_zenka.RESUME_NEW_ONLY)  # this session's orders
                self.trader.SubscribePublicTopic(_zenka.RESUME_NEW_ONLY)
                self.trader.Init()
                self._wait(self._trader_up, "connecting to " + front)
                self.login = self._call(self.trader.ReqUserLogin, "login", self._login)[0]
                self._call(self.trader.ReqSettlementInfoConfirm, "settlement confirmation", {})
            if md_front:
                self.md = _zenka.MdApi()
                self.md.RegisterSpi(_MdSpi(self))
                self.md.RegisterFront(md_front)
                self.md.Init()
                self._wait(self._md_up, "connecting to " + md_front)
                self._call(self.md.ReqUserLogin, "quote login", self._login, md=True)
        except BaseException:
            self.close()
            raise

    # -- blocking calls ------------------------------------------------------

    def instruments(self, exchange="", timeout=None):
        """Every instrument (of one exchange when given), as InstrumentField records."""
        recs = self._call(self.trader.ReqQryInstrument, "instrument query",
                          {"ExchangeID": exchange}, timeout)
        for r in recs:
            self._exchanges[r.InstrumentID] = r.ExchangeID
        return recs

    def positions(self, timeout=None):
        """The account's positions, as InvestorPositionField records."""
        return self._call(self.trader.ReqQryInvestorPosition, "position query",
                          {}, timeout)

    def funds(self, timeout=None):
        """The account's funds, as TradingAccountField records."""
        return self._call(self.trader.ReqQryTradingAccount, "fund query",
                          {}, timeout)

    def orders(self, timeout=None):
        """Today's orders, as OrderField records."""
        return self._call(self.trader.ReqQryOrder, "order query", {}, timeout)

    def trades(self, timeout=None):
        """Today's trades, as TradeField records."""
        return self._call(self.trader.ReqQryTrade, "trade query", {}, timeout)

    def buy(self, instrument, volume, price=None, offset="0", timeout=None):
        """Buys; price None is a market order. Returns the order's events (OrderField
        and TradeField records) until it is filled, cancelled or resting."""
        return self._order(instrument, "0", volume, price, offset, timeout)

    def sell(self, instrument, volume, price=None, offset="0", timeout=None):
        """Sells, as buy (offset "0" open, "1" close, "3" close today)."""
        return self._order(instrument, "1", volume, price, offset, timeout)

    def cancel(self, order, timeout=None):
        """Cancels a resting order (an OrderField event); returns its events up to the
        cancellation."""
        events = self._orders.setdefault(order.OrderRef, queue.SimpleQueue())
        rid = self._request_id()
        p = self._expect(rid, "cancellation")
        rc = self.trader.ReqOrderAction(
            dict(InvestorID=self.user, OrderRef=order.OrderRef, FrontID=order.FrontID,
                 SessionID=order.SessionID, ExchangeID=order.ExchangeID,
                 OrderSysID=order.OrderSysID, InstrumentID=order.InstrumentID),
            request_id=rid)
        self._sent(rc, "cancellation")
        return self._follow(events, "cancellation", timeout, p, until=(_CANCELLED,))

    def quotes(self, *instruments, count=None, duration=None, timeout=None):
        """Iterates over quotes (DepthMarketDataField) of the instruments as they
        arrive; ends after count quotes or duration seconds, when given. A wait of
        more than timeout for the next quote raises TimeoutError."""
        q = queue.SimpleQueue()
        with self._lock:
            for i in instruments:
                self._quote_queues.setdefault(i, []).append(q)
        try:
            rc = self.md.SubscribeMarketData(list(instruments))
            self._sent(rc, "subscription")
            end = None if duration is None else time.monotonic() + duration
            n = 0
            while count is None or n < count:
                wait = self.timeout if timeout is None else timeout
                if end is not None:
                    left = end - time.monotonic()
                    if left <= 0:
                        return
                    wait = min(wait, left)
                try:
                    item = q.get(timeout=wait)
                except queue.Empty:
                    if end is not None and time.monotonic() >= end:
                        return
                    raise TimeoutError("no quote of %s in %.1f s" % (", ".join(instruments), wait))
                if isinstance(item, Exception):
                    raise item
                n += 1
                yield item
        finally:
            with self._lock:
                for i in instruments:
                    qs = self._quote_queues.get(i, [])
                    if q in qs:
                        qs.remove(q)
                    if not qs:
                        self._quote_queues.pop(i, None)
                gone = [i for i in instruments if i not in self._quote_queues]
            if gone and self.md is not None and not self.md.released:
                self.md.UnSubscribeMarketData(gone)

    def close(self):
        """Releases both interfaces; the client cannot be used afterwards."""
        for api in (self.md, self.trader):
            if api is not None:
                api.Release()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- plumbing -------------------------------------------------------------

    def _request_id(self):
        with self._lock:
            return next(self._ids)

    def _wait(self, event, what, timeout=None):
        t = self.timeout if timeout is None else timeout
        if not event.wait(t):
            raise TimeoutError("%s: no answer in %.1f s" % (what, t))

    def _expect(self, rid, what, md=False):
        p = _Pending(what)
        with self._lock:
            (self._md_pending if md else self._pending)[rid] = p
        return p

    @staticmethod
    def _sent(rc, what):
        if rc != 0:
            raise ConnectionError("%s not sent (%d): %s" % (
                what, rc, "not connected" if rc == -1 else "not supported"))

    def _call(self, op, what, record, timeout=None, md=False):
        rid = self._request_id()
        p = self._expect(rid, what, md)
        try:
            self._sent(op(record, request_id=rid), what)
            self._wait(p.done, what, timeout)
        finally:
            with self._lock:
                (self._md_pending if md else self._pending).pop(rid, None)
        if p.error is not None:
            raise ZenkaError(what, p.error.ErrorID, p.error.ErrorMsg)
        return p.records

    def _answer(self, rid, record, info, last, md=False):
        with self._lock:
            p = (self._md_pending if md else self._pending).get(rid)
        if p is None:
            return
        if _failed(info):
            p.error = info
        if record is not None:
            p.records.append(record)
        if last or p.error is not None:
            p.done.set()

    def _trader_connected(self):
        if self.trader is not None and getattr(self, "login", None) is not None:
            # A session after a lost one: log in again, nobody waits for the answer.
            self.trader.ReqUserLogin(self._login, request_id=self._request_id())
        self._trader_up.set()

    def _md_connected(self):
        if self._md_up.is_set() and self.md is not None:
            self.md.ReqUserLogin(self._login, request_id=self._request_id())
            with self._lock:
                subs = list(self._quote_queues)
            if subs:
                self.md.SubscribeMarketData(subs)
        self._md_up.set()

    def _exchange_of(self, instrument, timeout):
        if instrument not in self._exchanges:
            self.instruments(timeout=timeout)
        try:
            return self._exchanges[instrument]
        except KeyError:
            raise ValueError("unknown instrument %r" % instrument) from None

    def _order(self, instrument, direction, volume, price, offset, timeout):
        exchange = self._exchange_of(instrument, timeout)
        with self._lock:
            ref = "%d" % next(self._refs)
        events = self._orders.setdefault(ref, queue.SimpleQueue())
        rid = self._request_id()
        p = self._expect(rid, "order")
        self._refused_by_ref = getattr(self, "_refused_by_ref", {})
        self._refused_by_ref[ref] = p
        rc = self.trader.ReqOrderInsert(
            InvestorID=self.user, InstrumentID=instrument, ExchangeID=exchange, OrderRef=ref,
            Direction=direction, OffsetFlags=offset, HedgeFlags="1",
            PriceType="1" if price is None else "2",
            LimitPrice=0.0 if price is None else float(price), Volume=int(volume),
            TimeCondition="3", VolumeCondition="1", request_id=rid)
        self._sent(rc, "order")
        until = (_FILLED, _CANCELLED) if price is None else (_FILLED, _CANCELLED, _RESTING)
        return self._follow(events, "order", timeout, p, until)

    def _follow(self, events, what, timeout, pending, until):
        """Collects an order's events until its status is one of until, and for
        a fill until the trades have covered the traded volume."""
        t = self.timeout if timeout is None else timeout
        deadline = time.monotonic() + t
        out = []
        last_order = None
        traded = 0
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("%s: no end in %.1f s (events so far: %r)" % (what, t, out))
            if pending.error is not None:
                raise ZenkaError(what, pending.error.ErrorID, pending.error.ErrorMsg)
            try:
                ev = events.get(timeout=min(left, 0.05))
            except queue.Empty:
                continue
            out.append(ev)
            if isinstance(ev, _zenka.OrderField):
                last_order = ev
            else:
                traded += ev.Volume
            if (last_order is not None and last_order.OrderStatus in until
                    and traded >= last_order.VolumeTraded):
                return out

    def _order_event(self, ref, record):
        q = self._orders.get(ref)
        if q is not None:
            q.put(record)

    def _order_refused(self, order, info):
        refused = getattr(self, "_refused_by_ref", {})
        p = refused.get(order.OrderRef) if order is not None else None
        if p is not None and _failed(info):
            p.error = info
            p.done.set()

    def _quote(self, quote):
        qs = self._quote_queues.get(quote.InstrumentID)
        if qs:
            for q in qs:
                q.put(quote)

    def _quote_error(self, instrument, info):
        for q in self._quote_queues.get(instrument, []):
            q.put(ZenkaError("subscription of " + instrument, info.ErrorID, info.ErrorMsg))


def connect(front, md_front, user, password, broker="", timeout=10.0):
    """Connects and logs in to the trade front and the quote front (either may be
    None) and returns a Client. Raises TimeoutError, ZenkaError (login refused)
    or ConnectionError."""
    return Client(front, md_front, user, password, broker, timeout)
