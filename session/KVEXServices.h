// The service mechanism shared by both libraries: the request builder and the
// few shapes of answer handler, written once and instantiated from each
// library's table of services (one row per service: operation, service number,
// request record and field set, answer record and field set or list, callback).
//
// A library's table is an X-macro of rows; from it the library generates its
// request builders (KVEXSendRequest), its dispatcher (a switch on the answer's
// service number) and one call of a handler shape per answer:
//
//   KVEXHandleOne     one record or none, result or none      (null pointers)
//   KVEXHandleBoth    one record and its result, always given  (all zero if absent)
//   KVEXHandleList    one callback per record of a list, or one with a null record
//   KVEXHandleNty     a pushed record, all zero if absent
//
// Field sets and lists are named by their dictionary rule (KVEXNO_<Name>), so a
// row names records, never raw numbers. The handlers run on the client's
// network thread; the Spi is reached through a CKVEXSpiSlot
// (session/KVEXLifetime.h), which lets another thread replace or clear it
// without racing a callback in progress. The request builders run on the
// thread that makes the request.
#ifndef SESSION_KVEXSERVICES_H
#define SESSION_KVEXSERVICES_H

#include <cstdint>
#include <cstring>
#include <utility>

#include "BML/BMLRecordSet.h"
#include "BML/KVEXDictionary.h"
#include "session/APIPackage.h"
#include "session/KVEXCommonRecords.h"
#include "session/KVEXFrame.h"
#include "session/KVEXLifetime.h"

// Field number of every rule of the library's dictionary, by rule name.
#define KVEX_NO_ENUM_(no, name, kind, maxlen, desc) KVEXNO_##name = no,
enum KVEXRuleNo : uint16_t { KVEX_RULES(KVEX_NO_ENUM_) };
#undef KVEX_NO_ENUM_

// Lays out a request in buf (capacity siz): head with the service number, the
// caller's request id and end flag 0, body with rec as field set no, written
// straight from rec. Returns 0, or -1 when the record does not fit.
template <class Binding>
int KVEXBuildRequest(CAPIPackage& package, char* buf, unsigned int siz, unsigned short service,
                     uint16_t no, const typename Binding::Record& rec, unsigned int nRequestID)
{
    return package.InitRecord<Binding>(service, nRequestID, 0, buf, siz, no, rec);
}

// Request builder of one row, on a session that offers IsDead() and
// SendPackage(CAPIPackage&) (CServerConnection), on the caller's thread: the
// package is laid out on the caller's stack and sent from there. Returns 0 once
// handed to the session, -1 on a dead session (nothing is sent) or when the
// record does not fit.
template <class Binding, class Session>
int KVEXSendRequest(Session& session, unsigned short service, uint16_t no,
                    const typename Binding::Record& rec, unsigned int nRequestID)
{
    if (session.IsDead()) return -1;
    char buf[KVEX_MAX_PACKAGE];
    CAPIPackage package;
    if (KVEXBuildRequest<Binding>(package, buf, sizeof buf, service, no, rec, nRequestID) != 0)
        return -1;
    return session.SendPackage(package) < 0 ? -1 : 0;
}

// Reads field set no of the body straight into out (no binding is built).
// Returns &out, or null when the body has no such field set (out is then all
// zero or partly read).
template <class Binding>
typename Binding::Record* KVEXReadFields(CAPIPackage& package, uint16_t no,
                                         typename Binding::Record& out)
{
    return KVEXReadRecord<Binding>(package, no, out) < 0 ? nullptr : &out;
}

// Answer with one record: record and result are passed when present, else null.
template <class Binding, class Spi>
int KVEXHandleOne(CAPIPackage& package, uint16_t no, CKVEXSpiSlot<Spi>& spi,
                  void (Spi::*callback)(typename Binding::Record*, stKVEXRspInfo*, unsigned int,
                                        unsigned int))
{
    stKVEXRspInfo info;
    stKVEXRspInfo* pInfo = KVEXReadFields<CKVEXFieldsRspInfo>(package, KVEXNO_RspInfo, info);
    typename Binding::Record rec;
    typename Binding::Record* pRec = KVEXReadFields<Binding>(package, no, rec);
    spi.Call(callback, pRec, pInfo, package.GetRequestID(), package.GetEndFlag());
    return 0;
}

// Answer whose record and result are always passed, all zero when absent. The
// hook sees both before the callback is made (state that the callback may rely on).
struct KVEXNoHook {
    template <class R>
    void operator()(const R&, const stKVEXRspInfo&) const
    {}
};

template <class Binding, class Spi, class Hook = KVEXNoHook>
int KVEXHandleBoth(CAPIPackage& package, uint16_t no, CKVEXSpiSlot<Spi>& spi,
                   void (Spi::*callback)(typename Binding::Record*, stKVEXRspInfo*, unsigned int,
                                         unsigned int),
                   Hook hook = Hook())
{
    typename Binding::Record rec;
    KVEXReadFields<Binding>(package, no, rec);
    stKVEXRspInfo info;
    KVEXReadFields<CKVEXFieldsRspInfo>(package, KVEXNO_RspInfo, info);
    hook(rec, info);
    spi.Call(callback, &rec, &info, package.GetRequestID(), package.GetEndFlag());
    return 0;
}

// Answer with a list: one callback per complete record, each with the same result
// (or null) and end flag 1 except on the last record, which carries the package's
// end flag; a list without records (or absent) makes one callback with a null
// record. One binding reads all records, so a member missing from a record keeps
// the previous record's value.
template <class Binding, class Spi>
int KVEXHandleList(CAPIPackage& package, uint16_t listNo, CKVEXSpiSlot<Spi>& spi,
                   void (Spi::*callback)(typename Binding::Record*, stKVEXRspInfo*, unsigned int,
                                         unsigned int))
{
    stKVEXRspInfo info;
    stKVEXRspInfo* pInfo = KVEXReadFields<CKVEXFieldsRspInfo>(package, KVEXNO_RspInfo, info);
    const unsigned int nRequestID = package.GetRequestID();
    const unsigned int nEndFlag = package.GetEndFlag();

    CBMLRecordSet list;
    const unsigned int count = package.GetRecordSet(listNo, &list) == 0 ? list.GetCount() : 0;
    if (count == 0) {
        spi.Call(callback, static_cast<typename Binding::Record*>(nullptr), pInfo, nRequestID,
                 nEndFlag);
        return 0;
    }
    // Each callback gets a copy, so what a callback does to its record does not
    // reach the next one.
    typename Binding::Record read;
    std::memset(&read, 0, sizeof read);
    for (unsigned int i = 0; i < count && KVEXFetchRecord<Binding>(list, read); ++i) {
        typename Binding::Record rec;
        std::memcpy(&rec, &read, sizeof rec);
        spi.Call(callback, &rec, pInfo, nRequestID, i + 1 < count ? 1u : nEndFlag);
    }
    return 0;
}

// Pushed record: always passed, all zero when the field set is absent.
template <class Binding, class Spi>
int KVEXHandleNty(CAPIPackage& package, uint16_t no, CKVEXSpiSlot<Spi>& spi,
                  void (Spi::*callback)(typename Binding::Record*))
{
    typename Binding::Record rec;
    KVEXReadFields<Binding>(package, no, rec);
    spi.Call(callback, &rec);
    return 0;
}

#endif
