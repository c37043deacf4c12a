#!/usr/bin/env python3
"""Writes the binding tables of the zenka module from the public headers.

The headers are the one description of the interface: every record with its
members, every Spi callback and every request. This script reads them and writes
X-macro lists that the extension's sources expand:

  ZK_RECORD(Name)              a record CZenkaOrvu<Name>Field, its members follow:
    ZK_TEXT(Rec, Member)       char Member[n]   (text, GBK on the C++ side)
    ZK_CODE(Rec, Member)       char Member      (one-character code)
    ZK_INT(Rec, Member)        int Member
    ZK_DOUBLE(Rec, Member)     double Member
  ZK_RECORD_END(Name)

  ZK_<IFACE>_CB_RSP(Cb, Rec)      void Cb(Rec*, CZenkaOrvuRspInfoField*, int, bool)
  ZK_<IFACE>_CB_RTN(Cb, Rec)      void Cb(Rec*)
  ZK_<IFACE>_CB_ERRRTN(Cb, Rec)   void Cb(Rec*, CZenkaOrvuRspInfoField*)
  ZK_<IFACE>_REQ(Op, Rec)         int Op(Rec*, int nRequestID)
  ZK_<IFACE>_REQ_NOID(Op, Rec)    int Op(Rec*)

Usage: gen_tables.py INCLUDE_DIR OUTPUT_FILE [STUB_FILE CODES_HEADER]

STUB_FILE, when given, is the package's type stub (__init__.pyi): the record
types with their members, and the code enumerations with their members from
CODES_HEADER (common/OrvuCodes.h), so that editors complete them.
Callbacks and operations of any other shape are bound by hand in the sources;
the script fails on a member type it does not know, so a new kind of member
cannot be skipped quietly.
"""
import re
import sys

PREFIX = "CZenkaOrvu"


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def records(text):
    out = []
    for m in re.finditer(r"struct\s+(\w+)\s*\{(.*?)\};", text, flags=re.S):
        name, body = m.group(1), m.group(2)
        if not (name.startswith(PREFIX) and name.endswith("Field")):
            raise SystemExit("unexpected record name " + name)
        members = []
        for decl in body.split(";"):
            decl = " ".join(decl.split())
            if not decl:
                continue
            d = re.fullmatch(r"(char|int|double) (\w+)(\[\d+\])?", decl)
            if not d:
                raise SystemExit("%s: member not understood: %r" % (name, decl))
            kind, member, array = d.groups()
            if kind == "char":
                kind = "TEXT" if array else "CODE"
            elif array:
                raise SystemExit("%s: array of %s not supported" % (name, kind))
            else:
                kind = kind.upper()
            members.append((kind, member))
        out.append((name[len(PREFIX):-len("Field")], members))
    return out


def class_body(text, cls):
    m = re.search(r"class\s+%s\s*\{(.*?)\n\};" % cls, text, flags=re.S)
    if not m:
        raise SystemExit("class %s not found" % cls)
    return m.group(1)


def params(sig):
    sig = " ".join(sig.split())
    return [p.strip() for p in sig.split(",")] if sig.strip() else []


def ptype(p):
    """The record name of a 'CZenkaOrvuXField* name' parameter, or None."""
    m = re.match(r"(?:const )?(CZenkaOrvu\w+Field)\s*\*", p)
    return m.group(1) if m else None


def callbacks(body, known):
    out = []
    for m in re.finditer(r"virtual\s+void\s+(On\w+)\s*\(([^)]*)\)", body):
        name, ps = m.group(1), params(m.group(2))
        types = [ptype(p) for p in ps]
        rec = types[0] if types else None
        if rec and rec not in known:
            continue  # a record the header only declares: never called
        if len(ps) == 4 and rec and types[1] == PREFIX + "RspInfoField":
            out.append(("CB_RSP", name, rec))
        elif len(ps) == 2 and rec and types[1] == PREFIX + "RspInfoField":
            out.append(("CB_ERRRTN", name, rec))
        elif len(ps) == 1 and rec:
            out.append(("CB_RTN", name, rec))
        # the others (no record, or int/bool only) are bound by hand
    return out


def requests(body, known):
    out = []
    for m in re.finditer(r"virtual\s+int\s+(\w+)\s*\(([^)]*)\)\s*=\s*0", body):
        name, ps = m.group(1), params(m.group(2))
        rec = ptype(ps[0]) if ps else None
        if not rec or rec not in known:
            continue
        if len(ps) == 2 and re.fullmatch(r"int \w+", ps[1]):
            out.append(("REQ", name, rec))
        elif len(ps) == 1:
            out.append(("REQ_NOID", name, rec))
    return out


STUB_HEAD = '''# Written by python/gen_tables.py from the public headers; do not edit.
from typing import Any, Dict, Iterator, List, Optional, Tuple, Type, Union

from ._zenka import (MdApi as MdApi, MdSpi as MdSpi, TraderApi as TraderApi,
                     TraderSpi as TraderSpi, RESUME_FROM_LAST as RESUME_FROM_LAST,
                     RESUME_FROM_START as RESUME_FROM_START, RESUME_NEW_ONLY as RESUME_NEW_ONLY)
from .client import (Client as Client, EventStream as EventStream, Order as Order,
                     OrderGroup as OrderGroup, OrderNotFilled as OrderNotFilled,
                     connect as connect)
from .codes import Code as Code, ZenkaError as ZenkaError, error_text as error_text
from .frame import frame as frame

__version__: str


class _Record:
    _fields: Tuple[str, ...]
    _kinds: Dict[str, str]
    def to_dict(self) -> Dict[str, Any]: ...
    def copy(self): ...
'''

STUB_TYPES = {"TEXT": "str", "CODE": "str", "INT": "int", "DOUBLE": "float"}


def code_lists(text):
    """[(TypeName, [(NAME, code), ...])] from the X-macro lists of the codes header."""
    lists = {}
    for m in re.finditer(r"#define (ORVU_\w+_CODES)\(X\)((?:.*\\\n)*.*)", text):
        lists[m.group(1)] = re.findall(r"X\((\w+), '(.)', \"[^\"]*\"\)", m.group(2))
    m = re.search(r"#define ORVU_CODE_LISTS\(Y\)((?:.*\\\n)*.*)", text)
    if not m:
        raise SystemExit("codes header: no ORVU_CODE_LISTS")
    out = []
    for name, lst in re.findall(r"Y\((\w+), (\w+)\)", m.group(1)):
        if not lists.get(lst):
            raise SystemExit("codes header: list %s not understood" % lst)
        out.append((name, lists[lst]))
    return out


def stub(recs, codes):
    out = [STUB_HEAD]
    for name, rows in codes:
        out.append("")
        out.append("class %s(Code):" % name)
        out += ["    %s = %r" % (n, c) for n, c in rows]
        out.append("")
    for name, members in recs:
        out.append("")
        out.append("class %sField(_Record):" % name)
        for kind, member in members:
            out.append("    %s: %s" % (member, STUB_TYPES[kind]))
        args = ", ".join("%s: %s = ..." % (m, STUB_TYPES[k]) for k, m in members)
        out.append("    def __init__(self, src: Union[\"%sField\", Dict[str, Any], None] = None%s) "
                   "-> None: ..." % (name, (", *, " + args) if args else ""))
        out.append("")
    return "\n".join(out) + "\n"


def write_if_changed(path, data):
    try:
        if open(path, encoding="utf-8").read() == data:
            return
    except OSError:
        pass
    open(path, "w", encoding="utf-8").write(data)


def main():
    inc, output = sys.argv[1], sys.argv[2]
    read = lambda f: strip_comments(open("%s/%s" % (inc, f), encoding="latin-1").read())
    fields = read("ZenkaOrvuFields.h")
    recs = records(fields)
    known = {PREFIX + n + "Field" for n, _ in recs}
    lines = ["// Written by python/gen_tables.py from the public headers; do not edit.", ""]
    lines.append("#define ZK_RECORDS(ZK_RECORD, ZK_RECORD_END, ZK_TEXT, ZK_CODE, ZK_INT, ZK_DOUBLE) \\")
    for name, members in recs:
        lines.append("  ZK_RECORD(%s) \\" % name)
        for kind, member in members:
            lines.append("    ZK_%s(%s, %s) \\" % (kind, name, member))
        lines.append("  ZK_RECORD_END(%s) \\" % name)
    lines.append("")
    short = lambda rec: rec[len(PREFIX):-len("Field")]
    for iface, header, spi, api in (
            ("TRADER", "ZenkaOrvuTraderApi.h", "CZenkaOrvuTraderSpi", "CZenkaOrvuTraderApi"),
            ("MD", "ZenkaOrvuMdApi.h", "CZenkaOrvuMdSpi", "CZenkaOrvuMdApi")):
        text = read(header)
        cbs = callbacks(class_body(text, spi), known)
        reqs = requests(class_body(text, api), known)
        lines.append("#define ZK_%s_CALLBACKS(CB_RSP, CB_RTN, CB_ERRRTN) \\" % iface)
        lines += ["  %s(%s, %s) \\" % (k, n, short(r)) for k, n, r in cbs]
        lines.append("")
        lines.append("#define ZK_%s_REQUESTS(REQ, REQ_NOID) \\" % iface)
        lines += ["  %s(%s, %s) \\" % (k, n, short(r)) for k, n, r in reqs]
        lines.append("")
    write_if_changed(output, "\n".join(lines) + "\n")
    if len(sys.argv) > 4:
        codes = code_lists(open(sys.argv[4], encoding="latin-1").read())
        write_if_changed(sys.argv[3], stub(recs, codes))


if __name__ == "__main__":
    main()
