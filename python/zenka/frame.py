"""Records as a pandas DataFrame (pandas is needed only here)."""
from .codes import Code

def _is_date(name):
    return name.endswith("Date") or name.endswith("Day")


def frame(records, record_type=None):
    """A DataFrame of records of one type, one row per record and one column per
    member, reserved members left out. Codes show by name ("BUY", "LONG"; an
    unnamed code as the bare character, an empty one as None), dates
    (YYYYMMDD) as pandas timestamps, times (HH:MM:SS) as timestamps on the
    record's date (InsertTime on InsertDate, UpdateTime on UpdateDate; with
    UpdateMillisec where the record has it), or as time
    spans from midnight when the record has no date. record_type gives the
    columns of an empty list."""
    try:
        import pandas as pd
    except ImportError:
        raise ImportError("zenka.frame needs pandas (Debian: python3-pandas)") from None
    if hasattr(records, "_fields"):
        records = [records]
    records = list(records)
    if record_type is None:
        if not records:
            raise ValueError("frame: an empty list needs record_type to know its columns")
        record_type = type(records[0])
    for r in records:
        if type(r) is not record_type:
            raise TypeError("frame: records of one type expected, got %s and %s"
                            % (record_type.__name__, type(r).__name__))
    kinds = record_type._kinds
    names = [n for n in record_type._fields if not n.startswith("reserved")]
    columns = {}
    for n in names:
        values = [getattr(r, n) for r in records]
        if kinds[n] == "code":
            values = [v.name if isinstance(v, Code) else (v or None) for v in values]
        columns[n] = values
    df = pd.DataFrame(columns, columns=names)
    for n in names:
        if _is_date(n) and kinds[n] == "text":
            df[n] = pd.to_datetime(df[n].where(df[n] != ""), format="%Y%m%d", errors="coerce")
    for n in names:
        if not n.endswith("Time") or kinds[n] != "text":
            continue
        spans = pd.to_timedelta(df[n].where(df[n] != ""), errors="coerce")
        if n == "UpdateTime" and "UpdateMillisec" in df:
            spans = spans + pd.to_timedelta(df["UpdateMillisec"], unit="ms")
        # The record's own date of the time (InsertDate for InsertTime), else the
        # first of the day members it has.
        dates = [d for d in (n[:-4] + "Date", "ActionDay", "TradingDay") if d in df]
        if dates:
            day = df[dates[0]]
            for d in dates[1:]:
                day = day.fillna(df[d])
            df[n] = day + spans
        else:
            df[n] = spans
    return df
