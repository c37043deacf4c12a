"""Names for the interface's one-character codes, and English texts for the
server's result codes.

The enumerations are made from the code lists the library's own conversions
use (exposed by the extension), so a code, its name and its word cannot drift
apart. Each member is a str equal to its code: records read a code member as
its named value (``order.Direction is Direction.BUY``, ``== "0"`` still holds),
and a member can be given wherever a code is taken.
"""
import enum as _enum

from . import _zenka


class Code(str, _enum.Enum):
    """A one-character code of the interface; equal to (and hashed as) the code."""

    def __str__(self):
        return "%s.%s" % (type(self).__name__, self.name)

    __hash__ = str.__hash__

    @property
    def code(self):
        """The bare one-character code."""
        return str.__str__(self)

    @property
    def word(self):
        """The word a person reads for the code ("buy", "close-today", ...)."""
        return type(self)._words[self.name]

    @classmethod
    def parse(cls, value):
        """The member for a member, its code, its name or its word (case and
        '-' / '_' do not matter). Anything else raises ValueError or TypeError."""
        if isinstance(value, cls):
            return value
        if not isinstance(value, str):
            raise TypeError("%s: expected a str or %s, not %s"
                            % (cls.__name__, cls.__name__, type(value).__name__))
        for m in cls:
            if value == m.code:
                return m
        key = value.strip().upper().replace("-", "_")
        for m in cls:
            if key == m.name or key == m.word.upper().replace("-", "_"):
                return m
        raise ValueError("%s: %r is none of %s" % (
            cls.__name__, value, ", ".join("%s (%r)" % (m.word, m.code) for m in cls)))


def _make(name, rows):
    e = Code(name, [(n, c) for n, c, _ in rows], module=__name__, qualname=name)
    e._words = {n: w for n, _, w in rows}
    e.__module__ = "zenka"
    return e


_LISTS = {name: _make(name, rows) for name, rows in _zenka._code_lists}

Direction = _LISTS["Direction"]
Offset = _LISTS["Offset"]
OrderStatus = _LISTS["OrderStatus"]
PriceType = _LISTS["PriceType"]
HedgeFlag = _LISTS["HedgeFlag"]
TimeCondition = _LISTS["TimeCondition"]
VolumeCondition = _LISTS["VolumeCondition"]
PositionDirection = _LISTS["PositionDirection"]
PositionDate = _LISTS["PositionDate"]
ProductClass = _LISTS["ProductClass"]

# Order states after which nothing more happens to the order.
ENDED = frozenset((OrderStatus.ALL_TRADED, OrderStatus.CANCELED,
                   OrderStatus.PART_TRADED_NOT_QUEUEING, OrderStatus.NO_TRADE_NOT_QUEUEING))

# Which enumeration names the code members of the records, by member name.
CODE_MEMBERS = {
    "Direction": Direction,
    "OffsetFlag": Offset,
    "OrderStatus": OrderStatus,
    "PriceType": PriceType,
    "HedgeFlag": HedgeFlag,
    "TimeCondition": TimeCondition,
    "VolumeCondition": VolumeCondition,
    "PositionDirection": PositionDirection,
    "PosiDirection": PositionDirection,
    "PositionDate": PositionDate,
    "ProductClass": ProductClass,
}

_zenka._set_code_names({m: {c.code: c for c in e} for m, e in CODE_MEMBERS.items()})


# -- the server's result codes ------------------------------------------------

def error_name(code):
    """The name of a result code of the server ("NoPosition"), or None."""
    row = _zenka._result_codes.get(code)
    return row[0] if row else None


def error_text(code):
    """The English text of a result code of the server, or None for a code
    this version does not know."""
    row = _zenka._result_codes.get(code)
    return row[2] if row else None


class ZenkaError(Exception):
    """A request the server refused. .code is its result code (ErrorID), .text
    the server's own text (ErrorMsg), .text_en the English text of the code
    (None for a code this version does not know), .name the code's name."""

    def __init__(self, what, code, text):
        self.what = what
        self.code = code
        self.text = text
        self.text_en = error_text(code)
        self.name = error_name(code)
        if self.text_en and self.text_en != text:
            msg = "%s: [%d] %s (server: %s)" % (what, code, self.text_en, text)
        else:
            msg = "%s: [%d] %s" % (what, code, text)
        super().__init__(msg)

    def __reduce__(self):
        return (type(self), (self.what, self.code, self.text))
