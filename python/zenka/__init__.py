"""Python access to the zenka trading and market-data interfaces.

zenka.connect() gives a Client with blocking calls, order objects that follow
their events, an event stream and DataFrames (zenka.frame), for scripts and
notebooks:

    with zenka.connect("tcp://127.0.0.1:17001", "tcp://127.0.0.1:17002",
                       "10001", "123456") as c:
        order = c.buy("rb2505", 1, price=3500)
        order.wait_filled(timeout=30)

zenka.TraderApi and zenka.MdApi carry the operations of the C++ interfaces under
the same names; an application derives from zenka.TraderSpi / zenka.MdSpi and
defines the callbacks it wants. Records are objects such as zenka.OrderField
whose attributes are the members (texts as str, codes as named values such as
zenka.Direction.BUY, which are str equal to the code, numbers as int and
float). Requests take a record, a dict or the members as keywords, and
request_id:

    api.ReqOrderInsert(InstrumentID="rb2505", Direction=zenka.Direction.BUY,
                       LimitPrice=3500.0, Volume=1, request_id=3)
"""
import atexit as _atexit

from . import _zenka
from ._zenka import *  # noqa: F401,F403  the api classes, Spi bases and record types
from .codes import (Code, Direction, HedgeFlag, Offset, OrderStatus,  # noqa: F401
                    PositionDate, PositionDirection, PriceType, ProductClass, TimeCondition,
                    VolumeCondition, ZenkaError, error_text)
from .client import (Client, EventStream, Order, OrderGroup, OrderNotFilled,  # noqa: F401
                     connect)
from .frame import frame  # noqa: F401

__version__ = _zenka.__version__
from .capture import CaptureError, capture_info, read_capture  # noqa: F401

# Library threads must not call into an interpreter that is shutting down.
_atexit.register(_zenka._release_all)

# Public classes read as zenka.X in tracebacks and reprs, where users find them.
for _c in (Code, ZenkaError, Client, EventStream, Order, OrderGroup, OrderNotFilled):
    _c.__module__ = __name__
del _c
