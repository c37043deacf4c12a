"""Capture files written by `zenka record`: the quotes as the application saw
them, each with the local time it arrived.

    quotes = zenka.read_capture("rb.cap")              # a list of CaptureQuote
    frame = zenka.read_capture("rb.cap", frame=True)   # a pandas DataFrame
    info = zenka.capture_info("rb.cap")                # header: day, instruments

A file cut inside its last quote (a recorder that crashed, or one still
writing) reads as the quotes before the cut. Pure Python: only the standard
library, and pandas for frame=True.
"""
import collections
import struct

MAGIC = b"ZKCAPT\r\n"
VERSION = 1

_HEADER = struct.Struct("<8sIIII9s7xq")  # 48 bytes
_INSTRUMENT_SIZE = 88
_ENTRY = struct.Struct("<qIi13d5d5d5i5i9s9s9s9s81s3x")  # 360 bytes

_VALUES = ("LastPrice", "PreSettlementPrice", "PreClosePrice", "PreOpenInterest", "OpenPrice",
           "HighestPrice", "LowestPrice", "Turnover", "OpenInterest", "ClosePrice",
           "SettlementPrice", "UpperLimitPrice", "LowerLimitPrice")
_TEXTS = ("TradingDay", "UpdateDate", "UpdateTime", "ExchangeID", "InstrumentID")
_LEVELS = tuple("%s%s%d" % (side, what, n)
                for n in range(1, 6) for side in ("Bid", "Ask") for what in ("Price", "Volume"))

FIELDS = (("ReceiveTimeNs", "TradingDay", "ExchangeID", "InstrumentID", "UpdateDate",
           "UpdateTime") + _VALUES[:7] + ("Volume",) + _VALUES[7:] + _LEVELS)

CaptureQuote = collections.namedtuple("CaptureQuote", FIELDS)
CaptureQuote.__doc__ = ("One recorded quote: ReceiveTimeNs (ns since 1970-01-01 UTC, local "
                        "clock) and the members of the depth market data record.")


class CaptureError(ValueError):
    """The file is not a capture file this module can read; the message says why."""


def _text(raw):
    return raw.split(b"\0", 1)[0].decode("gbk", errors="replace")


def _header(data, path):
    if len(data) < _HEADER.size:
        raise CaptureError("%s is not a capture file (too short for a header)" % path)
    magic, version, header_size, entry_size, count, day, started = _HEADER.unpack_from(data)
    if magic != MAGIC:
        raise CaptureError("%s is not a capture file (no capture header)" % path)
    if version != VERSION:
        raise CaptureError("%s: capture format version %d is not supported (this module reads "
                           "version %d)" % (path, version, VERSION))
    if (entry_size != _ENTRY.size or header_size != _HEADER.size + _INSTRUMENT_SIZE * count
            or header_size > len(data)):
        raise CaptureError("%s: damaged capture header (sizes do not add up)" % path)
    instruments = [_text(data[_HEADER.size + i * _INSTRUMENT_SIZE:
                              _HEADER.size + (i + 1) * _INSTRUMENT_SIZE]) for i in range(count)]
    return {"version": version, "trading_day": _text(day), "instruments": instruments,
            "started_ns": started, "header_size": header_size}


def _read(path):
    with open(path, "rb") as f:
        return f.read()


def capture_info(path):
    """The header of a capture file and its number of whole quotes, as a dict:
    version, trading_day (YYYYMMDD), instruments, started_ns, quotes,
    trailing_bytes (after the last whole quote: a cut entry)."""
    data = _read(path)
    info = _header(data, path)
    quotes = _count(data, info["header_size"])
    info["quotes"] = quotes
    info["trailing_bytes"] = len(data) - info["header_size"] - quotes * _ENTRY.size
    return info


def _count(data, start):
    whole = (len(data) - start) // _ENTRY.size
    n = 0
    while n < whole and struct.unpack_from("<I", data, start + n * _ENTRY.size + 8)[0] == n:
        n += 1
    return n


def read_capture(path, frame=False):
    """The quotes of a capture file in arrival order: a list of CaptureQuote, or
    with frame=True a pandas DataFrame with one row per quote and a column per
    member (FIELDS)."""
    data = _read(path)
    info = _header(data, path)
    start = info["header_size"]
    records = []
    for i in range(_count(data, start)):
        v = _ENTRY.unpack_from(data, start + i * _ENTRY.size)
        recv, volume = v[0], v[2]
        values, bid_px, ask_px = v[3:16], v[16:21], v[21:26]
        bid_qty, ask_qty = v[26:31], v[31:36]
        texts = dict(zip(_TEXTS, (_text(t) for t in v[36:41])))
        levels = []
        for n in range(5):
            levels += [bid_px[n], bid_qty[n], ask_px[n], ask_qty[n]]
        records.append(CaptureQuote(recv, texts["TradingDay"], texts["ExchangeID"],
                                    texts["InstrumentID"], texts["UpdateDate"],
                                    texts["UpdateTime"], *values[:7], volume, *values[7:],
                                    *levels))
    if not frame:
        return records
    try:
        import pandas
    except ImportError:
        raise ImportError("read_capture(frame=True) needs pandas (Debian: python3-pandas); "
                          "frame=False gives the quotes without it") from None
    return pandas.DataFrame.from_records(records, columns=FIELDS)
