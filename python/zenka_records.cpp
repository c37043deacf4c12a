// Record types: one Python type per interface record, built at import from the
// generated member lists. The object holds the C record inline; members are
// converted when read, so handing a record to a callback costs one allocation
// and one copy whatever its size.
#include "zenka_records.h"

#include <cstddef>
#include <cstring>
#include <climits>
#include <string>
#include <vector>

namespace zenka_py {
namespace {

// The order of the kinds matters: AddRecordTypes indexes kKindNames by this value, so text, code,
// int and double must stay in the same order in both places.
enum class Kind : unsigned char { Text, Code, Int, Double };

// One member of a C record: where it sits in the record and how many bytes it takes. Getters,
// setters, repr and comparison all work on the raw bytes through these two numbers.
struct Member {
    const char* name;
    Kind kind;
    size_t offset;
    size_t size;
};

// Builds one Member row. The sizeof on a null pointer is an unevaluated operand, so it yields the
// member's declared size (for a text, the whole char array) without touching memory.
#define ZK_MEMBER(Rec, M, K) \
    {#M, K, offsetof(CZenkaOrvu##Rec##Field, M), \
     sizeof(static_cast<CZenkaOrvu##Rec##Field*>(nullptr)->M)},
#define ZK_M_BEGIN(Rec) const Member kMembers_##Rec[] = {
#define ZK_M_END(Rec) \
    } \
    ;
#define ZK_M_TEXT(Rec, M) ZK_MEMBER(Rec, M, Kind::Text)
#define ZK_M_CODE(Rec, M) ZK_MEMBER(Rec, M, Kind::Code)
#define ZK_M_INT(Rec, M) ZK_MEMBER(Rec, M, Kind::Int)
#define ZK_M_DOUBLE(Rec, M) ZK_MEMBER(Rec, M, Kind::Double)
// Expands the generated list into one const Member array per record, kMembers_<Rec>, in the order
// the list gives.
ZK_RECORDS(ZK_M_BEGIN, ZK_M_END, ZK_M_TEXT, ZK_M_CODE, ZK_M_INT, ZK_M_DOUBLE)

struct RecordInfo {
    const char* name;
    const Member* members;
    size_t count;
    size_t size;
    PyTypeObject* type;
    std::vector<PyGetSetDef> getset;
    // Per member: the dict code -> named value of a code member that has names
    // (set by SetCodeNames), else null.
    std::vector<PyObject*> names;
};

// One RecordInfo per record. The count is taken from the member array itself, and type, getset and
// names stay empty until AddRecordTypes and SetCodeNames fill them.
#define ZK_I_BEGIN(Rec) \
    {#Rec "Field", \
     kMembers_##Rec, \
     sizeof(kMembers_##Rec) / sizeof(kMembers_##Rec[0]), \
     sizeof(CZenkaOrvu##Rec##Field), \
     nullptr, \
     {}, \
     {}},
#define ZK_I_NONE(...)
// The position of a record in this array equals its RecordId, because the array and the enum in
// the header expand the same ZK_RECORDS list in the same order. Copy and NewRecord depend on that.
RecordInfo gRecords[] = {
    ZK_RECORDS(ZK_I_BEGIN, ZK_I_NONE, ZK_I_NONE, ZK_I_NONE, ZK_I_NONE, ZK_I_NONE)};

struct RecordObject {
    // Set once at creation, by New or NewRecord, and never changed afterwards. It tells the shared
    // slot functions which record layout the object holds.
    PyObject_HEAD const RecordInfo* info;
    alignas(8) unsigned char data[8];  // the record; the type's basic size covers it
};

const size_t kDataOffset = offsetof(RecordObject, data);

unsigned char* Data(PyObject* self) { return reinterpret_cast<RecordObject*>(self)->data; }
const RecordInfo* Info(PyObject* self) { return reinterpret_cast<RecordObject*>(self)->info; }

// Builds a new Python object for one member by reading the record's bytes at the member's offset.
// The names argument is the member's code-to-name dict, or null when the member has none.
PyObject* GetMember(const unsigned char* data, const Member& m, PyObject* names = nullptr)
{
    const char* p = reinterpret_cast<const char*>(data + m.offset);
    switch (m.kind) {
    case Kind::Text: {
        // A text that fills its whole array without a terminating zero is read in full, since
        // strnlen stops at the member size.
        size_t n = strnlen(p, m.size);
        size_t i = 0;
        while (i < n && !(static_cast<unsigned char>(p[i]) & 0x80)) ++i;
        // Pure ASCII bytes take the fast decoder. GBK decoding is only used once a byte with the
        // high bit set has been seen.
        if (i == n) return PyUnicode_DecodeASCII(p, static_cast<Py_ssize_t>(n), nullptr);
        // Server texts are passed on as they came; a byte sequence that is not
        // GBK reads as U+FFFD rather than making the member unreadable.
        return PyUnicode_Decode(p, static_cast<Py_ssize_t>(n), "gbk", "replace");
    }
    case Kind::Code: {
        // A zero code reads as the empty string, which is the form SetMember accepts for storing
        // zero.
        if (*p == 0) return PyUnicode_FromStringAndSize(nullptr, 0);
        PyObject* code = PyUnicode_FromOrdinal(static_cast<unsigned char>(*p));
        if (!code || !names) return code;
        // A code with a name reads as its named value (a str equal to the code);
        // one the table does not know stays the bare character.
        PyObject* named = PyDict_GetItemWithError(names, code);
        // PyDict_GetItemWithError returns a borrowed reference, so it is increfed before being
        // returned. A null result is a lookup error only when an exception is also set.
        if (named) Py_INCREF(named);
        bool failed = !named && PyErr_Occurred();
        if (named || failed) Py_DECREF(code);
        return failed ? nullptr : named ? named : code;
    }
    case Kind::Int: {
        int v;
        // The value is copied with memcpy rather than read through a cast, so the member's
        // alignment inside the record never matters.
        std::memcpy(&v, p, sizeof v);
        return PyLong_FromLong(v);
    }
    case Kind::Double: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return PyFloat_FromDouble(v);
    }
    }
    return nullptr;
}

// Converts v and writes it into the member's bytes, or sets a Python error and returns -1. A
// failed conversion leaves the member's old bytes untouched.
int SetMember(const RecordInfo& rec, unsigned char* data, const Member& m, PyObject* v)
{
    if (!v) {
        PyErr_Format(PyExc_TypeError, "%s.%s cannot be deleted", rec.name, m.name);
        return -1;
    }
    char* p = reinterpret_cast<char*>(data + m.offset);
    switch (m.kind) {
    case Kind::Text: {
        // A bytes value is stored as given, without being encoded. A str is encoded to GBK first.
        PyObject* bytes = nullptr;
        if (PyUnicode_Check(v)) {
            bytes = PyUnicode_AsEncodedString(v, "gbk", "strict");
            if (!bytes) {
                if (PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) {
                    PyErr_Clear();
                    PyErr_Format(PyExc_ValueError, "%s.%s: %R has a character GBK cannot hold",
                                 rec.name, m.name, v);
                }
                return -1;
            }
        } else if (PyBytes_Check(v)) {
            bytes = v;
            Py_INCREF(bytes);
        } else {
            PyErr_Format(PyExc_TypeError, "%s.%s takes a str, not %.100s", rec.name, m.name,
                         Py_TYPE(v)->tp_name);
            return -1;
        }
        const char* s = PyBytes_AS_STRING(bytes);
        Py_ssize_t n = PyBytes_GET_SIZE(bytes);
        // One byte must stay free for the terminator. For example, a member of size 9 takes at
        // most 8 GBK bytes, so a 9-byte value is refused here.
        if (static_cast<size_t>(n) >= m.size) {
            PyErr_Format(PyExc_ValueError, "%s.%s: %R is %zd bytes in GBK, at most %zu fit",
                         rec.name, m.name, v, n, m.size - 1);
            Py_DECREF(bytes);
            return -1;
        }
        // An embedded zero byte would cut the text short when it is read back, so the value is
        // refused instead.
        if (std::memchr(s, 0, static_cast<size_t>(n))) {
            PyErr_Format(PyExc_ValueError, "%s.%s: %R holds a NUL character", rec.name, m.name, v);
            Py_DECREF(bytes);
            return -1;
        }
        // The whole array is cleared before copying. Stale bytes after the new terminator would
        // otherwise make RichCompare's byte comparison see two equal texts as different.
        std::memset(p, 0, m.size);
        std::memcpy(p, s, static_cast<size_t>(n));
        Py_DECREF(bytes);
        return 0;
    }
    case Kind::Code: {
        if (!PyUnicode_Check(v)) {
            PyErr_Format(PyExc_TypeError, "%s.%s takes a one-character str, not %.100s", rec.name,
                         m.name, Py_TYPE(v)->tp_name);
            return -1;
        }
        Py_ssize_t n = PyUnicode_GET_LENGTH(v);
        Py_UCS4 c = n == 1 ? PyUnicode_READ_CHAR(v, 0) : 0;
        // An empty str passes this check with c = 0 and stores a zero code. A single NUL character
        // or any non-ASCII character is refused.
        if (n > 1 || c > 0x7f || (n == 1 && c == 0)) {
            PyErr_Format(PyExc_ValueError, "%s.%s: %R is not one ASCII character", rec.name, m.name,
                         v);
            return -1;
        }
        *p = static_cast<char>(c);
        return 0;
    }
    case Kind::Int: {
        // Floats are refused here with their own message instead of being passed on to
        // PyLong_AsLong.
        if (PyFloat_Check(v)) {
            PyErr_Format(PyExc_TypeError, "%s.%s takes an int, not a float", rec.name, m.name);
            return -1;
        }
        long x = PyLong_AsLong(v);
        if (x == -1 && PyErr_Occurred()) {
            if (!PyErr_ExceptionMatches(PyExc_OverflowError)) return -1;
            PyErr_Clear();
            // An int too large for a long is replaced by LONG_MAX. With a 64-bit long that value
            // fails the range check below, so 2**70 gets the same ValueError as 2**40.
            x = LONG_MAX;
        }
        if (x < INT_MIN || x > INT_MAX) {
            PyErr_Format(PyExc_ValueError, "%s.%s: %R does not fit a 32-bit int", rec.name, m.name,
                         v);
            return -1;
        }
        int i = static_cast<int>(x);
        std::memcpy(p, &i, sizeof i);
        return 0;
    }
    case Kind::Double: {
        // PyFloat_AsDouble also accepts ints and other objects that convert to float. A result of
        // -1.0 only counts as an error when an exception is set.
        double d = PyFloat_AsDouble(v);
        if (d == -1.0 && PyErr_Occurred()) return -1;
        std::memcpy(p, &d, sizeof d);
        return 0;
    }
    }
    return -1;
}

PyObject* NamesOf(const RecordInfo& rec, const Member& m)
{
    // The pointer difference gives the member's index within its record. Before SetCodeNames runs,
    // names is empty, so every member gets null here.
    size_t i = static_cast<size_t>(&m - rec.members);
    return i < rec.names.size() ? rec.names[i] : nullptr;
}

PyObject* GetAttr(PyObject* self, void* closure)
{
    // The closure is the Member row that AddRecordTypes stored in the getset entry for this
    // attribute.
    const Member& m = *static_cast<const Member*>(closure);
    return GetMember(Data(self), m, NamesOf(*Info(self), m));
}

int SetAttr(PyObject* self, PyObject* v, void* closure)
{
    return SetMember(*Info(self), Data(self), *static_cast<const Member*>(closure), v);
}

// Finds a member by a linear search over its name. A key that is not a str is reported by SetItems
// as an unknown member.
const Member* FindMember(const RecordInfo& rec, PyObject* key)
{
    if (!PyUnicode_Check(key)) return nullptr;
    for (size_t i = 0; i < rec.count; ++i)
        if (PyUnicode_CompareWithASCIIString(key, rec.members[i].name) == 0) return &rec.members[i];
    return nullptr;
}

int SetItems(const RecordInfo& rec, unsigned char* data, PyObject* dict)
{
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    // Entries are applied in the dict's order. The first unknown name or bad value stops the loop,
    // and members set before it keep their new values.
    while (PyDict_Next(dict, &pos, &key, &value)) {
        const Member* m = FindMember(rec, key);
        if (!m) {
            PyErr_Format(PyExc_ValueError, "%s has no member %R", rec.name, key);
            return -1;
        }
        if (SetMember(rec, data, *m, value) < 0) return -1;
    }
    return 0;
}

int Fill(const RecordInfo& rec, unsigned char* data, PyObject* src, PyObject* kwargs)
{
    if (src && src != Py_None) {
        // A record of the same type is copied byte for byte, and any kwargs then override single
        // members on top of that copy.
        if (Py_TYPE(src) == rec.type) {
            std::memcpy(data, Data(src), rec.size);
        } else if (PyDict_Check(src)) {
            if (SetItems(rec, data, src) < 0) return -1;
        } else {
            PyErr_Format(PyExc_TypeError, "expected a %s or a dict, not %.100s", rec.name,
                         Py_TYPE(src)->tp_name);
            return -1;
        }
    }
    if (kwargs && SetItems(rec, data, kwargs) < 0) return -1;
    return 0;
}

int Init(PyObject* self, PyObject* args, PyObject* kwargs)
{
    const RecordInfo& rec = *Info(self);
    PyObject* src = nullptr;
    if (!PyArg_UnpackTuple(args, rec.name, 0, 1, &src)) return -1;
    // The record is zeroed before filling, so members not given read as 0, 0.0 or an empty string.
    // Calling __init__ again on an object resets it.
    std::memset(Data(self), 0, rec.size);
    return Fill(rec, Data(self), src, kwargs);
}

PyObject* New(PyTypeObject* type, PyObject*, PyObject*)
{
    PyObject* self = PyType_GenericAlloc(type, 0);
    if (!self) return nullptr;
    // The record is found by comparing its exact type. The types are created without
    // Py_TPFLAGS_BASETYPE and so cannot be subclassed, which means one entry always matches.
    for (const RecordInfo& r : gRecords)
        if (r.type == type) reinterpret_cast<RecordObject*>(self)->info = &r;
    return self;
}

void Dealloc(PyObject* self)
{
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    // Instances of a heap type hold a reference to their type, and this decref releases it.
    // NewRecord takes the same reference through PyObject_Init.
    Py_DECREF(type);
}

PyObject* Repr(PyObject* self)
{
    const RecordInfo& rec = *Info(self);
    const unsigned char* data = Data(self);
    std::string out = rec.name;
    out += "(";
    bool first = true;
    for (size_t i = 0; i < rec.count; ++i) {
        const Member& m = rec.members[i];
        const unsigned char* p = data + m.offset;
        bool empty = true;
        for (size_t k = 0; k < m.size && empty; ++k) empty = p[k] == 0;
        // A member counts as empty only when every byte is zero. For example, a double holding
        // -0.0 has its sign bit set and is still shown.
        if (empty) continue;  // members left at zero are not shown
        PyObject* names = NamesOf(rec, m);
        PyObject* v = GetMember(data, m, names);
        if (!v) return nullptr;
        // A named code shows as Type.NAME, anything else as its repr.
        PyObject* r = names && !PyUnicode_CheckExact(v) ? PyObject_Str(v) : PyObject_Repr(v);
        Py_DECREF(v);
        if (!r) return nullptr;
        const char* s = PyUnicode_AsUTF8(r);
        if (!s) {
            Py_DECREF(r);
            return nullptr;
        }
        if (!first) out += ", ";
        first = false;
        out += m.name;
        out += "=";
        out += s;
        Py_DECREF(r);
    }
    out += ")";
    return PyUnicode_FromStringAndSize(out.data(), static_cast<Py_ssize_t>(out.size()));
}

PyObject* RichCompare(PyObject* a, PyObject* b, int op)
{
    if ((op != Py_EQ && op != Py_NE) || Py_TYPE(a) != Py_TYPE(b)) Py_RETURN_NOTIMPLEMENTED;
    // Equality compares the whole record as bytes, including bytes after a text's terminator.
    // Records filled through SetMember always have zeros there.
    bool eq = std::memcmp(Data(a), Data(b), Info(a)->size) == 0;
    return PyBool_FromLong((op == Py_EQ) == eq);
}

PyObject* ToDict(PyObject* self, PyObject*)
{
    const RecordInfo& rec = *Info(self);
    PyObject* d = PyDict_New();
    if (!d) return nullptr;
    for (size_t i = 0; i < rec.count; ++i) {
        PyObject* v = GetMember(Data(self), rec.members[i], NamesOf(rec, rec.members[i]));
        // Every member is included, zero ones as well, in the record's member order. Code members
        // with names appear as their named values.
        if (!v || PyDict_SetItemString(d, rec.members[i].name, v) < 0) {
            Py_XDECREF(v);
            Py_DECREF(d);
            return nullptr;
        }
        Py_DECREF(v);
    }
    return d;
}

PyObject* Copy(PyObject* self, PyObject*)
{
    // Subtracting the array base from the info pointer gives the index, which is the same as the
    // RecordId, as noted at gRecords.
    return NewRecord(static_cast<RecordId>(Info(self) - gRecords), Data(self));
}

PyObject* Reduce(PyObject* self, PyObject*)
{
    PyObject* d = ToDict(self, nullptr);
    if (!d) return nullptr;
    // The type is pickled together with the member dict and rebuilt by calling the type with that
    // dict. The N format hands over the dict's reference.
    return Py_BuildValue("O(N)", reinterpret_cast<PyObject*>(Py_TYPE(self)), d);
}

PyMethodDef kMethods[] = {
    {"to_dict", ToDict, METH_NOARGS, "The members as a dict, in the record's order."},
    {"copy", Copy, METH_NOARGS, "A copy of the record."},
    {"__copy__", Copy, METH_NOARGS, nullptr},
    {"__reduce__", Reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

bool AddRecordTypes(PyObject* module)
{
    for (RecordInfo& rec : gRecords) {
        // Each getset entry's closure points at the static Member row. The vector is filled
        // completely before the type is created, so data() stays valid and is never reallocated
        // under the type.
        for (size_t i = 0; i < rec.count; ++i)
            rec.getset.push_back({rec.members[i].name, GetAttr, SetAttr, nullptr,
                                  const_cast<Member*>(&rec.members[i])});
        // The zeroed entry ends the getset list that the type's slot reads.
        rec.getset.push_back({nullptr, nullptr, nullptr, nullptr, nullptr});
        PyType_Slot slots[] = {
            {Py_tp_new, reinterpret_cast<void*>(New)},
            {Py_tp_init, reinterpret_cast<void*>(Init)},
            {Py_tp_dealloc, reinterpret_cast<void*>(Dealloc)},
            {Py_tp_repr, reinterpret_cast<void*>(Repr)},
            {Py_tp_richcompare, reinterpret_cast<void*>(RichCompare)},
            {Py_tp_hash, reinterpret_cast<void*>(PyObject_HashNotImplemented)},
            {Py_tp_methods, kMethods},
            {Py_tp_getset, rec.getset.data()},
            {Py_tp_doc, const_cast<char*>("A record of the interface; members are attributes. "
                                          "Construct with keyword arguments or a dict.")},
            {0, nullptr}};
        std::string qualified = std::string("zenka.") + rec.name;
        // The basic size covers the object header plus the full C record, starting at data's
        // offset. This gives space beyond the 8 bytes declared in RecordObject.
        PyType_Spec typeSpec = {qualified.c_str(), static_cast<int>(kDataOffset + rec.size), 0,
                                Py_TPFLAGS_DEFAULT, slots};
        PyObject* type = PyType_FromSpec(&typeSpec);
        if (!type) return false;
        rec.type = reinterpret_cast<PyTypeObject*>(type);
        PyObject* fields = PyTuple_New(static_cast<Py_ssize_t>(rec.count));
        if (!fields) return false;
        // Each PyTuple_SET_ITEM steals the reference from PyUnicode_FromString.
        for (size_t i = 0; i < rec.count; ++i)
            PyTuple_SET_ITEM(fields, static_cast<Py_ssize_t>(i),
                             PyUnicode_FromString(rec.members[i].name));
        int rc = PyObject_SetAttrString(type, "_fields", fields);
        Py_DECREF(fields);
        if (rc < 0) return false;
        // _kinds: member name -> "text", "code", "int" or "double".
        PyObject* kinds = PyDict_New();
        if (!kinds) return false;
        static const char* const kKindNames[] = {"text", "code", "int", "double"};
        for (size_t i = 0; i < rec.count; ++i) {
            PyObject* k = PyUnicode_FromString(
                kKindNames[static_cast<int>(rec.members[i].kind)]);
            if (!k || PyDict_SetItemString(kinds, rec.members[i].name, k) < 0) {
                Py_XDECREF(k);
                Py_DECREF(kinds);
                return false;
            }
            Py_DECREF(k);
        }
        rc = PyObject_SetAttrString(type, "_kinds", kinds);
        Py_DECREF(kinds);
        if (rc < 0) return false;
        // PyModule_AddObject steals a reference only when it succeeds. The extra incref keeps the
        // type alive for rec.type, and the failure branch gives it back.
        Py_INCREF(type);
        if (PyModule_AddObject(module, rec.name, type) < 0) {
            Py_DECREF(type);
            return false;
        }
    }
    return true;
}

PyObject* NewRecord(RecordId id, const void* p)
{
    // A null record pointer becomes None, which lets callbacks pass on absent answers directly.
    if (!p) Py_RETURN_NONE;
    const RecordInfo& rec = gRecords[id];
    PyTypeObject* type = rec.type;
    // The object is allocated directly at the type's basic size, skipping tp_new and tp_init. The
    // data is then filled with one copy of the C record.
    auto* self =
        static_cast<RecordObject*>(PyObject_Malloc(static_cast<size_t>(type->tp_basicsize)));
    if (!self) return PyErr_NoMemory();
    PyObject_Init(reinterpret_cast<PyObject*>(self), type);  // holds a reference to the type
    self->info = &rec;
    std::memcpy(self->data, p, rec.size);
    return reinterpret_cast<PyObject*>(self);
}

bool SetCodeNames(PyObject* byMember)
{
    if (!PyDict_Check(byMember)) {
        PyErr_SetString(PyExc_TypeError, "expected a dict member name -> dict");
        return false;
    }
    for (RecordInfo& rec : gRecords) {
        // Every code member's entry is replaced on each call. A member that is missing from
        // byMember falls back to null, and the previous dict's reference is released.
        rec.names.resize(rec.count, nullptr);
        for (size_t i = 0; i < rec.count; ++i) {
            if (rec.members[i].kind != Kind::Code) continue;
            PyObject* names = PyDict_GetItemString(byMember, rec.members[i].name);
            if (names && !PyDict_Check(names)) {
                PyErr_Format(PyExc_TypeError, "names of %s: expected a dict", rec.members[i].name);
                return false;
            }
            Py_XINCREF(names);
            Py_XDECREF(rec.names[i]);
            rec.names[i] = names;
        }
    }
    return true;
}

bool FillRecord(RecordId id, PyObject* src, PyObject* kwargs, void* out)
{
    const RecordInfo& rec = gRecords[id];
    // The output is zeroed first, so members that are not given come out as zero. If the fill
    // fails partway, out keeps the members written before the error.
    std::memset(out, 0, rec.size);
    return Fill(rec, static_cast<unsigned char*>(out), src, kwargs) == 0;
}

}  // namespace zenka_py
