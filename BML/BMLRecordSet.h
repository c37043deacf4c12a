// A record set: the value of a list field, a sequence of records each prefixed
// with its 4-byte big-endian length, each record a run of fields.
//
// The package part is a window on the one record being written or read; the
// list members describe the whole list. Writing: put fields into the window (or
// Insert(Fields)), then Insert() finishes the record and reports its bytes to
// the enclosing package. Reading: Fetch() moves the window to the next record.
#ifndef BML_BMLRECORDSET_H
#define BML_BMLRECORDSET_H

#include <memory>

#include "BML/BMLPackage.h"

class CBMLRecordSet : public CBMLPackage {
public:
    CBMLRecordSet();
    // A list filling the rest of Package's buffer, reporting growth to Package.
    explicit CBMLRecordSet(CBMLPackage& Package);
    // The same over *pPackage, which the set keeps alive.
    explicit CBMLRecordSet(std::shared_ptr<CBMLPackage> pPackage);

    // List at buf with capacity siz (0 = read only) and len bytes already in it.
    void Init(char* buf, unsigned int siz, unsigned int len, CBMLPackage* pPackage) override;
    void Reset() override;
    // Grows the current record only; enclosing packages learn of it at Insert().
    int LengthPlus(unsigned int n) override;
    // The whole list.
    char* GetBuffer() override;
    unsigned int GetLength() override;

    // Finishes the current record. 0, or -1 without a window.
    int Insert();
    // Packs Fields into the window and finishes the record. 0 or -1 (nothing added).
    int Insert(CBMLFields* Fields);
    // Moves the window to the next record. False at the end or on a cut record.
    bool Fetch();
    // Fetch(), then reads the record into Fields (its result is not looked at).
    bool Fetch(CBMLFields* Fields);
    bool HasNext();
    // Number of complete records in the list.
    unsigned int GetCount();
    // Starts fetching again from the first record.
    void Rewind();

    char* m_recordset_buffer;         // first length prefix; not owned
    unsigned int m_recordset_size;    // capacity; 0 for a list read out of a message
    unsigned int m_recordset_length;  // sum of 4 + record_length
    int m_recordset_cursor;           // offset of the next record to fetch
    std::shared_ptr<CBMLPackage> m_pPackage;
};

#endif
