// Records of the interface as Python objects.
//
// Every record CZenkaOrvu<Name>Field is a Python type zenka.<Name>Field that
// holds a copy of the C record and reads and writes its members as attributes:
// texts as str (GBK in the record), one-character codes as str of length 0 or 1,
// ints and doubles as int and float. The types come from the member lists that
// python/gen_tables.py writes from ZenkaOrvuFields.h.
#ifndef ZENKA_PY_RECORDS_H
#define ZENKA_PY_RECORDS_H

#include <Python.h>

#include "ZenkaOrvuFields.h"
#include "zenka_tables.inc"

namespace zenka_py {

enum RecordId {
#define ZK_ID(Name) Rec_##Name,
#define ZK_NONE(...)
    ZK_RECORDS(ZK_ID, ZK_NONE, ZK_NONE, ZK_NONE, ZK_NONE, ZK_NONE)
#undef ZK_ID
#undef ZK_NONE
        RecordCount
};

template <class T>
struct RecordOf;
#define ZK_OF(Name) \
    template <> \
    struct RecordOf<CZenkaOrvu##Name##Field> { \
        static const RecordId id = Rec_##Name; \
    };
#define ZK_NONE(...)
ZK_RECORDS(ZK_OF, ZK_NONE, ZK_NONE, ZK_NONE, ZK_NONE, ZK_NONE)
#undef ZK_OF
#undef ZK_NONE

// Creates the record types and adds them to the module. Returns false with a
// Python error set.
bool AddRecordTypes(PyObject* module);

// A new record object holding a copy of *p, or None for a null p. Needs the GIL;
// returns null with a Python error set on failure.
PyObject* NewRecord(RecordId id, const void* p);
template <class T>
PyObject* NewRecord(const T* p)
{
    return NewRecord(RecordOf<T>::id, p);
}

// Gives the code members named in byMember (member name -> dict of code ->
// named value, such as {"Direction": {"0": Direction.BUY, ...}}) their named
// values when read, in every record. Returns false with a Python error set.
bool SetCodeNames(PyObject* byMember);

// Fills *out (zeroed first) from src (a record of the same type, a dict of
// member names, or null/None) and then from kwargs (may be null). Unknown
// member names, texts too long for their member and values of the wrong type
// are refused. Returns false with a Python error set.
bool FillRecord(RecordId id, PyObject* src, PyObject* kwargs, void* out);

}  // namespace zenka_py

#endif  // ZENKA_PY_RECORDS_H
