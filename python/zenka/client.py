"""A client with blocking calls over TraderApi and MdApi, for scripts and notebooks.

    client = zenka.connect("tcp://127.0.0.1:17001", "tcp://127.0.0.1:17002", "10001", "123456")
    for inst in client.instruments(): print(inst.InstrumentID, inst.InstrumentName)
    order = client.buy("rb2505", 1)           # placed and accepted
    order.wait_filled(5)                      # its fill, or an exception
    for q in client.quotes("rb2505", count=5): print(q.LastPrice)
    client.close()

Every wait has a timeout (the client's, or the call's own) and raises
TimeoutError when it passes; a front that cannot be reached or a connection lost
during a wait raises ConnectionError; a refusal by the server raises ZenkaError
with the server's code and text and the English text of the code. Arguments
of the wrong type or value raise TypeError or ValueError before anything is
sent.
"""
import itertools
import math
import numbers
import queue
import socket
import sys
import threading
import time

from . import _zenka
from .codes import (ENDED, Direction, HedgeFlag, Offset, OrderStatus, PositionDate,
                    PositionDirection, PriceType, TimeCondition, VolumeCondition, ZenkaError)

# Put on the queues of event streams and quote iterators by Client.close.
_CLOSED = object()

# How long connect waits for a session before it looks at the address itself.
_CONNECT_PROBE_AFTER = 0.5


def _word(code):
    """How a person reads a code (also one without a name, or None)."""
    return "unknown" if code is None else getattr(code, "word", code)


def _failed(info):
    return info is not None and info.ErrorID != 0


def _refusal(what, info):
    return ZenkaError(what, info.ErrorID, info.ErrorMsg)


class _Pending:
    """One request's answer, collected record by record until bIsLast."""

    def __init__(self, what):
        self.what = what
        self.records = []
        self.error = None  # an exception to raise in the waiting caller
        self.done = threading.Event()


class OrderNotFilled(Exception):
    """An order ended (cancelled, or not queued) before all its lots traded;
    .order is the order."""

    def __init__(self, order):
        super().__init__("order %s of %s ended %s with %d of %d lots filled" % (
            order.id or order.ref, order.instrument, _word(order.status), order.filled,
            order.volume))
        self.order = order


class Order:
    """An order placed by Client.buy or Client.sell (or found by Client.cancel),
    whose state follows its events as they arrive.

    status     OrderStatus of the latest order event (None before the first)
    filled     lots traded so far
    id         the exchange's order id (OrderSysID), as the command line shows it
    events     every OrderField and TradeField of the order, in order of arrival
    trades     its TradeField records
    record     the latest OrderField
    error      the ZenkaError of a refused order, else None
    """

    def __init__(self, client, instrument, direction, offset, volume, price, ref=None):
        self._client = client
        self.instrument = instrument
        self.direction = direction
        self.offset = offset
        self.volume = volume
        self.price = price
        self.ref = ref
        self.id = ""
        self.status = None
        self.record = None
        self.events = []
        self.trades = []
        self.error = None

    @property
    def filled(self):
        traded = self.record.VolumeTraded if self.record is not None else 0
        return max(traded, sum(t.Volume for t in self.trades))

    @property
    def done(self):
        """True once nothing more happens to the order: ended or refused."""
        return self.error is not None or (self.status in ENDED and self._trades_complete())

    def _trades_complete(self):
        return sum(t.Volume for t in self.trades) >= (
            self.record.VolumeTraded if self.record is not None else 0)

    def wait(self, timeout=None):
        """Waits until the order has ended (filled, cancelled, not queued);
        returns the order. Raises ZenkaError for a refused order."""
        self._client._wait_order(self, lambda o: o.done, "the end of", timeout)
        if self.error is not None:
            raise self.error
        return self

    def wait_filled(self, timeout=None):
        """Waits until every lot has traded and returns the order. Raises
        OrderNotFilled when the order ends otherwise, ZenkaError when refused,
        TimeoutError and ConnectionError."""
        self.wait(timeout)
        if self.status != OrderStatus.ALL_TRADED:
            raise OrderNotFilled(self)
        return self

    def cancel(self, timeout=None):
        """Cancels the order (Client.cancel); returns it once cancelled."""
        return self._client.cancel(self, timeout)

    def __repr__(self):
        return "Order(%s %s %s %d @ %s, id=%r, status=%s, filled=%d)" % (
            _word(self.direction), _word(self.offset), self.instrument, self.volume,
            "market" if self.price is None else self.price, self.id,
            self.status if self.status is not None else "None", self.filled)


class OrderGroup:
    """The orders of one close that needed two (yesterday's lots and today's,
    on an exchange that keeps them apart); acts as one order."""

    def __init__(self, orders):
        self.orders = list(orders)

    instrument = property(lambda self: self.orders[0].instrument)
    volume = property(lambda self: sum(o.volume for o in self.orders))
    filled = property(lambda self: sum(o.filled for o in self.orders))
    done = property(lambda self: all(o.done for o in self.orders))
    events = property(lambda self: [e for o in self.orders for e in o.events])
    trades = property(lambda self: [t for o in self.orders for t in o.trades])

    @property
    def status(self):
        """ALL_TRADED when every order is, else the status of the first that is not."""
        for o in self.orders:
            if o.status != OrderStatus.ALL_TRADED:
                return o.status
        return OrderStatus.ALL_TRADED

    def wait(self, timeout=None):
        end = None if timeout is None else time.monotonic() + timeout
        for o in self.orders:
            o.wait(None if end is None else max(0.0, end - time.monotonic()))
        return self

    def wait_filled(self, timeout=None):
        end = None if timeout is None else time.monotonic() + timeout
        for o in self.orders:
            o.wait_filled(None if end is None else max(0.0, end - time.monotonic()))
        return self

    def cancel(self, timeout=None):
        for o in self.orders:
            if not o.done:
                o.cancel(timeout)
        return self

    def __iter__(self):
        return iter(self.orders)

    def __repr__(self):
        return "OrderGroup(%r)" % (self.orders,)


class EventStream:
    """The account's order and trade events (OrderField, TradeField) from the
    moment Client.events was called; see there."""

    def __init__(self, client, timeout, count):
        self._client = client
        self._timeout = timeout
        self._count = count
        self._n = 0
        self._queue = queue.SimpleQueue()
        with client._lock:
            client._event_queues.append(self._queue)

    def __iter__(self):
        return self

    def __next__(self):
        if self._count is not None and self._n >= self._count:
            self.close()
            raise StopIteration
        try:
            item = self._queue.get(timeout=self._timeout)
        except queue.Empty:
            self.close()
            raise StopIteration from None
        if item is _CLOSED:
            self.close()
            raise StopIteration
        if isinstance(item, BaseException):
            raise item
        self._n += 1
        return item

    def close(self):
        """Stops collecting events."""
        with self._client._lock:
            if self._queue in self._client._event_queues:
                self._client._event_queues.remove(self._queue)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass


class _TraderSpi(_zenka.TraderSpi):
    def __init__(self, client):
        self.c = client

    def OnFrontConnected(self):
        self.c._trader_connected()

    def OnFrontDisconnected(self, reason):
        self.c._trader_lost(reason)

    def OnRspUserLogin(self, login, info, request_id, last):
        if login is not None and not _failed(info):
            with self.c._lock:
                self.c._sessions.add((login.FrontID, login.SessionID))
        self.c._answer(request_id, login, info, last)

    def OnRspOrderInsert(self, order, info, request_id, last):
        self.c._order_refused(order, info)

    def OnRspOrderAction(self, action, info, request_id, last):
        self.c._answer(request_id, action, info, True)

    def OnRtnOrder(self, order):
        self.c._order_event(order)

    def OnRtnTrade(self, trade):
        self.c._trade_event(trade)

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

    def OnFrontDisconnected(self, reason):
        self.c._md_lost(reason)

    def OnRspUserLogin(self, login, info, request_id, last):
        self.c._answer(request_id, login, info, last, md=True)

    def OnRspSubMarketData(self, inst, info, request_id, last):
        if _failed(info) and inst is not None:
            self.c._quote_error(inst.InstrumentID, info)

    def OnRtnDepthMarketData(self, quote):
        self.c._quote(quote)


def _probe(front, timeout):
    """Why front cannot be reached (a sentence), or None when it takes a connection."""
    address = front.split("://", 1)[-1]
    host, _, port = address.rpartition(":")
    if not host or not port.isdigit():
        return "%r is not an address of the form tcp://host:port" % front
    try:
        with socket.create_connection((host.strip("[]"), int(port)), timeout=timeout):
            return None
    except socket.timeout:
        return "no answer from %s in %.1f s" % (address, timeout)
    except OSError as e:
        return "%s: %s" % (address, e.strerror or e)


def _lots(volume, what="volume", unit="lot"):
    if isinstance(volume, bool) or not isinstance(volume, numbers.Integral):
        raise TypeError("%s is a whole number of %ss (int), not %s %r"
                        % (what, unit, type(volume).__name__, volume))
    if volume <= 0:
        raise ValueError("%s must be at least 1 %s, not %d" % (what, unit, volume))
    if volume > 2 ** 31 - 1:
        raise ValueError("%s of %d %ss is too large" % (what, volume, unit))
    return int(volume)


def _price(price):
    if price is None:
        return None
    if isinstance(price, bool) or not isinstance(price, numbers.Real):
        raise TypeError("price is a number (or None for the market), not %s %r"
                        % (type(price).__name__, price))
    p = float(price)
    if not math.isfinite(p) or p <= 0:
        raise ValueError("price must be a number above 0, not %r" % (price,))
    return p


def _timeout(timeout, default, what="timeout"):
    t = default if timeout is None else timeout
    if isinstance(t, bool) or not isinstance(t, numbers.Real):
        raise TypeError("%s is a number of seconds, not %s %r" % (what, type(t).__name__, t))
    if not t >= 0:
        raise ValueError("%s must be a number of seconds >= 0, not %r" % (what, t))
    return float(t)


class Client:
    """Both interfaces logged in; see zenka.connect.

    on_order, on_trade: None, or a function called with every OrderField /
    TradeField of the account as it arrives, on the library's thread (keep it
    short; an exception goes to sys.unraisablehook)."""

    def __init__(self, front, md_front, user, password, broker="", timeout=10.0):
        for name, v in (("user", user), ("password", password), ("broker", broker)):
            if not isinstance(v, str):
                raise TypeError("%s is a str, not %s" % (name, type(v).__name__))
        self.user = user
        self.timeout = _timeout(timeout, 10.0)
        self.on_order = None
        self.on_trade = None
        self._login = dict(BrokerID=broker, UserID=user, Password=password)
        self._ids = itertools.count(1)
        self._refs = itertools.count(1)
        # Reentrant: an EventStream dropped by the garbage collector while a
        # library thread holds the lock closes itself on that thread.
        self._lock = threading.RLock()
        self._cv = threading.Condition(self._lock)  # order state changes
        self._pending = {}     # request id -> _Pending (trader)
        self._md_pending = {}  # request id -> _Pending (market data)
        self._by_ref = {}      # OrderRef -> Order placed by this client
        self._by_id = {}       # OrderSysID -> Order
        self._early_trades = {}  # OrderSysID -> trades seen before their order
        self._sessions = set()   # (FrontID, SessionID) of this client's logins
        self._event_queues = []
        self._quote_queues = {}  # instrument -> list of queues
        self._exchanges = {}
        self._trader_up = threading.Event()
        self._md_up = threading.Event()
        self._trader_gen = 0   # sessions lost so far
        self._md_gen = 0
        self.trader = self.md = None
        self.login = None
        try:
            if front:
                self.trader = _zenka.TraderApi()
                self.trader.RegisterSpi(_TraderSpi(self))
                self.trader.RegisterFront(front)
                self.trader.SubscribePrivateTopic(_zenka.RESUME_NEW_ONLY)  # the account's, from now
                self.trader.SubscribePublicTopic(_zenka.RESUME_NEW_ONLY)
                self.trader.Init()
                self._connect(self._trader_up, front)
                self.login = self._call(self.trader.ReqUserLogin, "login", self._login)[0]
                self._call(self.trader.ReqSettlementInfoConfirm, "settlement confirmation", {})
            if md_front:
                self.md = _zenka.MdApi()
                self.md.RegisterSpi(_MdSpi(self))
                self.md.RegisterFront(md_front)
                self.md.Init()
                self._connect(self._md_up, md_front)
                self._call(self.md.ReqUserLogin, "quote login", self._login, md=True)
        except BaseException:
            self.close()
            raise

    # -- queries ----------------------------------------------------------------

    def instruments(self, exchange="", timeout=None, frame=False):
        """Every instrument (of one exchange when given), as InstrumentField records
        (a DataFrame with frame=True)."""
        recs = self._call(self._trader("instrument query").ReqQryInstrument,
                          "instrument query", {"ExchangeID": exchange}, timeout)
        for r in recs:
            self._exchanges[r.InstrumentID] = r.ExchangeID
        return self._out(recs, _zenka.InstrumentField, frame)

    def positions(self, instrument="", timeout=None, frame=False):
        """The account's positions (of one instrument when given), as
        InvestorPositionField records (a DataFrame with frame=True)."""
        recs = self._call(self._trader("position query").ReqQryInvestorPosition,
                          "position query", {"InstrumentID": instrument}, timeout)
        return self._out(recs, _zenka.InvestorPositionField, frame)

    def funds(self, timeout=None, frame=False):
        """The account's funds, as TradingAccountField records."""
        recs = self._call(self._trader("fund query").ReqQryTradingAccount,
                          "fund query", {}, timeout)
        return self._out(recs, _zenka.TradingAccountField, frame)

    def orders(self, timeout=None, frame=False):
        """Today's orders, as OrderField records."""
        recs = self._call(self._trader("order query").ReqQryOrder, "order query", {}, timeout)
        return self._out(recs, _zenka.OrderField, frame)

    def trades(self, timeout=None, frame=False):
        """Today's trades, as TradeField records."""
        recs = self._call(self._trader("trade query").ReqQryTrade, "trade query", {}, timeout)
        return self._out(recs, _zenka.TradeField, frame)

    @staticmethod
    def _out(recs, record_type, frame):
        if not frame:
            return recs
        from .frame import frame as to_frame
        return to_frame(recs, record_type)

    # -- orders -----------------------------------------------------------------

    def buy(self, instrument, volume, price=None, offset="open", timeout=None):
        """Buys volume lots; price None is a market order (immediate or cancel),
        a price a limit order for the day. Returns the Order once the exchange
        has accepted it (ZenkaError when refused); see sell for offset."""
        return self._order(instrument, Direction.BUY, volume, price, offset, timeout)

    def sell(self, instrument, volume, price=None, offset="open", timeout=None):
        """Sells, as buy. offset is an Offset or its name or word: "open",
        "close" (closes the position, today's and older lots as the exchange
        requires: on SHFE and INE older lots first, then today's, which may take
        two orders, returned as an OrderGroup; when the second fails, the
        exception's .placed lists the order already placed), "close-today",
        "close-yesterday"."""
        return self._order(instrument, Direction.SELL, volume, price, offset, timeout)

    def cancel(self, order, timeout=None):
        """Cancels a working order: an Order, an OrderField, or the order's id
        (OrderSysID) as the command line shows it. Returns the Order once it is
        cancelled; ZenkaError when the server refuses (e.g. already filled)."""
        t = _timeout(timeout, self.timeout)
        end = time.monotonic() + t
        o = self._order_to_cancel(order, t)
        if o.done:
            raise ValueError("order %s has already ended (%s)"
                             % (o.id or o.ref, "refused" if o.error else _word(o.status)))
        rec = o.record
        api = self._trader("cancellation")
        rid = self._request_id()
        p = self._expect(rid, "cancellation of %s" % o.id)
        try:
            gen = self._trader_gen
            self._sent(api.ReqOrderAction(
                dict(InvestorID=self.user, OrderRef=rec.OrderRef, FrontID=rec.FrontID,
                     SessionID=rec.SessionID, ExchangeID=rec.ExchangeID,
                     OrderSysID=rec.OrderSysID, InstrumentID=rec.InstrumentID),
                request_id=rid), "cancellation")
            self._wait_order(o, lambda x: x.done or p.error is not None, "the cancellation of",
                             max(0.0, end - time.monotonic()), gen)
            if p.error is not None and not o.done:
                raise p.error
            return o
        finally:
            with self._lock:
                self._pending.pop(rid, None)

    def events(self, timeout=None, count=None):
        """An iterator over the account's order and trade events (OrderField and
        TradeField records) from this call on, of this client's orders and any
        other session's of the same account. It ends after count events, or when
        no event has come for timeout seconds (None: waits for ever); a lost
        connection raises ConnectionError. Close it (or use it in a with block)
        when done, or it keeps collecting."""
        if timeout is not None:
            timeout = _timeout(timeout, None)
        if count is not None:
            count = _lots(count, "count", "event")
        self._trader("events")
        return EventStream(self, timeout, count)

    # -- market data ------------------------------------------------------------

    def quotes(self, *instruments, count=None, duration=None, timeout=None):
        """Iterates over quotes (DepthMarketDataField) of the instruments as they
        arrive; ends after count quotes or duration seconds, when given. A wait of
        more than timeout for the next quote raises TimeoutError, a lost
        connection ConnectionError."""
        if self.md is None:
            raise ConnectionError("no quote front: connect was given none")
        if not instruments:
            raise TypeError("quotes needs at least one instrument")
        for i in instruments:
            if not isinstance(i, str):
                raise TypeError("instrument codes are str, not %s" % type(i).__name__)
        if count is not None:
            count = _lots(count, "count", "quote")
        if duration is not None:
            duration = _timeout(duration, None, "duration")
        wait_default = _timeout(timeout, self.timeout)
        return self._quotes(instruments, count, duration, wait_default)

    def _quotes(self, instruments, count, duration, wait_default):
        q = queue.SimpleQueue()
        with self._lock:
            for i in instruments:
                self._quote_queues.setdefault(i, []).append(q)
        try:
            if not self._md_up.is_set():
                raise ConnectionError("quote front: not connected")
            rc = self.md.SubscribeMarketData(list(instruments))
            self._sent(rc, "subscription")
            end = None if duration is None else time.monotonic() + duration
            n = 0
            while count is None or n < count:
                wait = wait_default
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
                    raise TimeoutError("no quote of %s in %.1f s"
                                       % (", ".join(instruments), wait)) from None
                if item is _CLOSED:
                    return
                if isinstance(item, BaseException):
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
        """Releases both interfaces; the client cannot be used afterwards. Event
        streams and quote iterators waiting in other threads end."""
        for api in (self.md, self.trader):
            if api is not None:
                api.Release()
        with self._lock:
            queues = set(self._event_queues)
            queues.update(q for qs in self._quote_queues.values() for q in qs)
        for q in queues:
            q.put(_CLOSED)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- plumbing -----------------------------------------------------------------

    def _trader(self, what):
        if self.trader is None:
            raise ConnectionError("%s: no trade front: connect was given none" % what)
        return self.trader

    def _request_id(self):
        with self._lock:
            return next(self._ids)

    def _connect(self, up, front):
        """Waits for the session with front; ConnectionError as soon as the
        address turns out not to take connections."""
        first = min(_CONNECT_PROBE_AFTER, self.timeout)
        if up.wait(first):
            return
        why = _probe(front, 1.0)
        if why is not None:
            raise ConnectionError("cannot connect to %s: %s" % (front, why))
        if not up.wait(max(0.0, self.timeout - first)):
            raise ConnectionError("cannot connect to %s: it takes connections but no session "
                                  "came up in %.1f s" % (front, self.timeout))

    def _expect(self, rid, what, md=False):
        p = _Pending(what)
        with self._lock:
            (self._md_pending if md else self._pending)[rid] = p
        return p

    @staticmethod
    def _sent(rc, what):
        if rc != 0:
            raise ConnectionError("%s not sent: %s" % (
                what, "not connected" if rc == -1 else "refused by the library (%d)" % rc))

    def _call(self, op, what, record, timeout=None, md=False):
        t = _timeout(timeout, self.timeout)
        if not (self._md_up if md else self._trader_up).is_set():
            raise ConnectionError("%s not sent: not connected to the %s front (the library "
                                  "reconnects by itself)" % (what, "quote" if md else "trade"))
        rid = self._request_id()
        p = self._expect(rid, what, md)
        try:
            self._sent(op(record, request_id=rid), what)
            if not p.done.wait(t):
                raise TimeoutError("%s: no answer in %.1f s" % (what, t))
        finally:
            with self._lock:
                (self._md_pending if md else self._pending).pop(rid, None)
        if p.error is not None:
            raise p.error
        return p.records

    def _answer(self, rid, record, info, last, md=False):
        with self._lock:
            p = (self._md_pending if md else self._pending).get(rid)
        if p is None:
            return
        if _failed(info):
            p.error = _refusal(p.what, info)
        if record is not None:
            p.records.append(record)
        if last or p.error is not None:
            p.done.set()
            with self._cv:
                self._cv.notify_all()  # a cancellation waits on the order and its answer

    def _fail_pending(self, pending, error):
        with self._lock:
            ps = list(pending.values())
        for p in ps:
            if not p.done.is_set():
                p.error = error
                p.done.set()

    def _trader_connected(self):
        if self.trader is not None and self.login is not None:
            # A session after a lost one: log in again, nobody waits for the answer.
            self.trader.ReqUserLogin(self._login, request_id=self._request_id())
        self._trader_up.set()

    def _trader_lost(self, reason):
        error = ConnectionError("connection to the trade front lost (reason %d)" % reason)
        with self._cv:
            self._trader_gen += 1
            self._trader_up.clear()
            queues = list(self._event_queues)
            self._cv.notify_all()
        self._fail_pending(self._pending, error)
        for q in queues:
            q.put(error)

    def _md_connected(self):
        if self._md_gen > 0 and self.md is not None:
            self.md.ReqUserLogin(self._login, request_id=self._request_id())
            with self._lock:
                subs = list(self._quote_queues)
            if subs:
                self.md.SubscribeMarketData(subs)
        self._md_up.set()

    def _md_lost(self, reason):
        error = ConnectionError("connection to the quote front lost (reason %d)" % reason)
        with self._lock:
            self._md_gen += 1
            self._md_up.clear()
            queues = [q for qs in self._quote_queues.values() for q in qs]
        self._fail_pending(self._md_pending, error)
        for q in set(queues):
            q.put(error)

    def _exchange_of(self, instrument, timeout):
        if not isinstance(instrument, str):
            raise TypeError("instrument is a str, not %s" % type(instrument).__name__)
        if instrument not in self._exchanges:
            self.instruments(timeout=timeout)
        try:
            return self._exchanges[instrument]
        except KeyError:
            raise ValueError("unknown instrument %r" % instrument) from None

    def _order(self, instrument, direction, volume, price, offset, timeout):
        volume = _lots(volume)
        price = _price(price)
        offset = Offset.parse(offset)
        t = _timeout(timeout, self.timeout)
        api = self._trader("order")
        exchange = self._exchange_of(instrument, t)
        if offset != Offset.CLOSE:
            return self._place(api, instrument, exchange, direction, offset, volume, price, t)
        legs = self._close_legs(instrument, exchange, direction, volume, t)
        placed = []
        for code, lots in legs:
            try:
                placed.append(self._place(api, instrument, exchange, direction, Offset(code),
                                          lots, price, t))
            except Exception as e:
                # The orders of the close already placed stay working: the caller
                # finds them on the exception.
                e.placed = placed
                raise
        return placed[0] if len(placed) == 1 else OrderGroup(placed)

    def _close_legs(self, instrument, exchange, direction, volume, timeout):
        """The orders that close volume lots: a sell closes the long position, a
        buy the short one; lots already held by close orders are left out."""
        side = PositionDirection.LONG if direction == Direction.SELL else PositionDirection.SHORT
        today = older = 0
        for p in self.positions(instrument, timeout):
            if p.InstrumentID != instrument or p.PositionDirection != side:
                continue
            frozen = p.ShortFrozen if side == PositionDirection.LONG else p.LongFrozen
            closable = max(0, p.Qty - frozen)
            if p.PositionDate == PositionDate.TODAY:
                today += closable
            else:
                older += closable
        legs = _zenka._plan_close(exchange, today, older, volume)
        if not legs:
            raise ValueError("cannot close %d lots of %s %s: %d closable (%d today, %d older)"
                             % (volume, side.word, instrument, today + older, today, older))
        return legs

    def _place(self, api, instrument, exchange, direction, offset, volume, price, timeout):
        with self._lock:
            ref = "%d" % next(self._refs)
        o = Order(self, instrument, direction, offset, volume, price, ref)
        with self._lock:
            self._by_ref[ref] = o
        gen = self._trader_gen
        rc = api.ReqOrderInsert(
            InvestorID=self.user, InstrumentID=instrument, ExchangeID=exchange, OrderRef=ref,
            Direction=direction, OffsetFlags=offset.code, HedgeFlags=HedgeFlag.SPECULATION.code,
            PriceType=PriceType.ANY_PRICE if price is None else PriceType.LIMIT_PRICE,
            LimitPrice=0.0 if price is None else price, Volume=volume,
            TimeCondition=TimeCondition.IOC if price is None else TimeCondition.GFD,
            VolumeCondition=VolumeCondition.ANY_VOLUME, request_id=self._request_id())
        self._sent(rc, "order")
        self._wait_order(o, lambda x: x.status is not None or x.error is not None,
                         "the acceptance of", timeout, gen)
        if o.error is not None:
            raise o.error
        return o

    def _wait_order(self, order, ready, what, timeout, gen=None):
        t = _timeout(timeout, self.timeout)
        end = time.monotonic() + t
        with self._cv:
            if gen is None:
                gen = self._trader_gen
            while not ready(order):
                if self._trader_gen != gen or not self._trader_up.is_set():
                    raise ConnectionError("connection to the trade front lost while waiting "
                                          "for %s order %s" % (what, order.id or order.ref))
                left = end - time.monotonic()
                if left <= 0:
                    raise TimeoutError("no %s order %s of %s in %.1f s (status %s)" % (
                        what.replace("the ", "", 1), order.id or order.ref, order.instrument,
                        t, _word(order.status)))
                self._cv.wait(left)

    def _order_to_cancel(self, order, timeout):
        if isinstance(order, Order):
            if order.record is None:
                raise ValueError("order %s was never accepted: nothing to cancel" % order.ref)
            return order
        if isinstance(order, _zenka.OrderField):
            rec = order
        elif isinstance(order, str):
            key = order.strip()
            if not key:
                raise ValueError("cancel: empty order id")
            with self._lock:
                o = self._by_id.get(key)
            if o is not None:
                return o
            found = [r for r in self.orders(timeout) if r.OrderSysID.strip() == key]
            if not found:
                raise ValueError("no order %r among today's orders of account %s"
                                 % (order, self.user))
            rec = found[-1]
        else:
            raise TypeError("cancel takes an Order, an OrderField or an order id (str), not %s"
                            % type(order).__name__)
        with self._cv:
            o = self._by_id.get(rec.OrderSysID.strip())
            if o is None:
                offset = rec.OffsetFlags[:1]
                o = Order(self, rec.InstrumentID, rec.Direction,
                          Offset(offset) if offset in Offset._value2member_map_ else offset,
                          rec.Volume,
                          rec.LimitPrice if rec.PriceType == PriceType.LIMIT_PRICE else None)
                o.record, o.status, o.id = rec, rec.OrderStatus, rec.OrderSysID.strip()
                self._by_id[o.id] = o
        return o

    def _order_event(self, rec):
        with self._cv:
            key = rec.OrderSysID.strip()
            o = self._by_id.get(key) if key else None
            if o is None and (rec.FrontID, rec.SessionID) in self._sessions:
                o = self._by_ref.get(rec.OrderRef)
            if o is not None:
                o.record, o.status = rec, rec.OrderStatus
                o.events.append(rec)
                if key and not o.id:
                    o.id = key
                    self._by_id[key] = o
                    for t in self._early_trades.pop(key, ()):
                        o.trades.append(t)
                        o.events.append(t)
                self._cv.notify_all()
            queues = list(self._event_queues)
        for q in queues:
            q.put(rec)
        self._call_user(self.on_order, rec)

    def _trade_event(self, rec):
        with self._cv:
            key = rec.OrderSysID.strip()
            o = self._by_id.get(key)
            if o is not None:
                o.trades.append(rec)
                o.events.append(rec)
                self._cv.notify_all()
            elif len(self._early_trades) < 10000:
                self._early_trades.setdefault(key, []).append(rec)
            queues = list(self._event_queues)
        for q in queues:
            q.put(rec)
        self._call_user(self.on_trade, rec)

    @staticmethod
    def _call_user(fn, rec):
        if fn is None:
            return
        try:
            fn(rec)
        except Exception:
            sys.unraisablehook(_Unraisable(sys.exc_info(), fn))

    def _order_refused(self, rec, info):
        if rec is None or not _failed(info):
            return
        with self._cv:
            o = self._by_ref.get(rec.OrderRef)
            if o is not None and o.error is None:
                o.error = _refusal("order %s %d %s" % (_word(o.direction), o.volume, o.instrument),
                                   info)
                self._cv.notify_all()

    def _quote(self, quote):
        qs = self._quote_queues.get(quote.InstrumentID)
        if qs:
            for q in qs:
                q.put(quote)

    def _quote_error(self, instrument, info):
        for q in self._quote_queues.get(instrument, []):
            q.put(_refusal("subscription of " + instrument, info))


class _Unraisable:
    def __init__(self, exc_info, obj):
        self.exc_type, self.exc_value, self.exc_traceback = exc_info
        self.err_msg = "Exception in a zenka event callback"
        self.object = obj


def connect(front, md_front, user, password, broker="", timeout=10.0):
    """Connects and logs in to the trade front and the quote front (either may be
    None) and returns a Client. Raises ConnectionError (a front that cannot be
    reached: within about a second when nothing listens there), ZenkaError
    (login refused) or TimeoutError."""
    return Client(front, md_front, user, password, broker, timeout)
