"""Python access to the zenka trading and market-data interfaces.

zenka.TraderApi and zenka.MdApi carry the operations of the C++ interfaces under
the same names; an application derives from zenka.TraderSpi / zenka.MdSpi and
defines the callbacks it wants. Records are objects such as zenka.OrderField
whose attributes are the members (texts as str, codes as one-character str,
numbers as int and float). Requests take a record, a dict or the members as
keywords, and request_id:

    api.ReqOrderInsert(InstrumentID="rb2505", Direction="0", LimitPrice=3500.0,
                       Volume=1, request_id=3)

zenka.connect() gives a client with blocking calls for use without callbacks.
"""
import atexit as _atexit

from . import _zenka
from ._zenka import *  # noqa: F401,F403  the api classes, Spi bases and record types
from .client import Client, ZenkaError, connect  # noqa: F401
from .capture import CaptureError, capture_info, read_capture  # noqa: F401

# Library threads must not call into an interpreter that is shutting down.
_atexit.register(_zenka._release_all)
