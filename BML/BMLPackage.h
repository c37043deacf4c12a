// A package: a window on a caller-owned buffer holding a sequence of BML fields.
//
// Fields are appended at the end of the window and found by number from a read
// cursor that wraps around. A field whose rule carries the package flag holds a
// nested package; a nested package opened for writing keeps the FieldLength words
// of every enclosing field up to date as it grows (LengthPlus chain), so the
// message is complete at every moment. Packages never own their buffer and
// allocate nothing, except the objects returned through shared pointers.
//
// Reading never leaves the package: a field is read, or opened as a nested
// package, only if its whole extent (header, attributes and FieldLength value
// bytes) lies inside the package that holds it. A field that claims more is
// treated as malformed: GetPackage returns -1 or an empty pointer, GetField -1,
// and the typed getters their failure values.
#ifndef BML_BMLPACKAGE_H
#define BML_BMLPACKAGE_H

#include <cstdint>
#include <memory>
#include <string>

#include "BML/BML.h"
#include "BML/BMLField.h"
#include "BML/BMLFields.h"

class CBMLRecordSet;
class CBMLFieldSet;

class CBMLPackage {
public:
    CBMLPackage();
    // A second view of pPackage's buffer whose growth is reported to pPackage.
    explicit CBMLPackage(CBMLPackage* pPackage);
    ~CBMLPackage() {}

    // Slot 0: window buf, capacity siz (0 = read only), content length len,
    // enclosing package pPackage (null if none). Cursor 0.
    virtual void Init(char* buf, unsigned int siz, unsigned int len, CBMLPackage* pPackage);
    // Slot 1: back to the unset state of the default constructor.
    virtual void Reset();
    // Slots 2, 3: hooks run when opened for writing / reading. Return 0.
    virtual int Pack();
    virtual int UnPack();
    // Slot 4: appends raw bytes. Returns length or -1.
    virtual int PutBuffer(const char* buffer, unsigned int length);
    // Slot 5: the field set is treated as a package; -1 without a buffer, else slot 7.
    // CBMLFieldSet is declared and never defined, and nothing here calls slots 5
    // and 10: they stay only because the virtual slot order of this class is
    // fixed, and every later slot would move without them.
    virtual int PutFieldSet(uint16_t No, CBMLFieldSet* FieldSet);
    // Slot 6: opens the nested field No as a record set being written. 0 or -1.
    virtual int PutRecordSet(uint16_t No, CBMLRecordSet* RecordSet);
    // Slot 7: opens the nested field No for writing into Package. 0 or -1.
    virtual int PutPackage(uint16_t No, CBMLPackage* Package);
    // Slot 8: same on a new package; empty pointer on failure.
    virtual std::shared_ptr<CBMLPackage> PutPackage(uint16_t No);
    // Slot 9: new record set opened with slot 6, returned whatever the result.
    virtual std::shared_ptr<CBMLRecordSet> PutRecordSet(uint16_t No);
    // Slot 10: -1 without a buffer, else slot 12 on the field set as a package.
    virtual int GetFieldSet(uint16_t No, CBMLFieldSet* FieldSet);
    // Slot 11: opens the nested field No as a record set for reading. 0 or -1.
    virtual int GetRecordSet(uint16_t No, CBMLRecordSet* RecordSet);
    // Slot 12: opens the nested field No for reading into Package (read only);
    // the cursor stays on the field. 0 or -1.
    virtual int GetPackage(uint16_t No, CBMLPackage* Package);
    // Slot 13: same on a new package; empty pointer on failure.
    virtual std::shared_ptr<CBMLPackage> GetPackage(uint16_t No);
    // Slot 14: new record set opened with slot 12, returned whatever the result.
    virtual std::shared_ptr<CBMLRecordSet> GetRecordSet(uint16_t No);
    // Slot 15: grows the content by n and every enclosing length with it. 0.
    virtual int LengthPlus(unsigned int n);
    // Slots 16, 17: the bytes the package stands for.
    virtual char* GetBuffer();
    virtual unsigned int GetLength();

    // Writing. Each returns the bytes added or -1 (nothing counted on failure).
    int PutField(const CBMLField* Field);
    int PutFields(const CBMLFields* Fields);
    // The record as the nested package No: -1 if it cannot be opened, else the
    // result of PutFields inside it.
    int PutFields(const CBMLFields* Fields, uint16_t No);
    int PutFieldAsChar(int No, char Value);
    int PutFieldAsShort(int No, short Value);
    int PutFieldAsInt(int No, int Value);
    int PutFieldAsFloat(int No, float Value);
    int PutFieldAsLong(int No, long long Value);
    int PutFieldAsDouble(int No, double Value);
    int PutFieldAsString(int No, const std::string& Value);

    // Reading.
    // Moves the cursor to the next field numbered no (circular search from the
    // cursor). Returns its offset, or -1 with the cursor unchanged.
    int FindPos(uint16_t no);
    // Reads the next field of the Field's rule number into Field. 0 or -1.
    int GetField(CBMLField* Field);
    // Reads a field set from the whole content. 0 or -1.
    int GetFields(CBMLFields* Fields);
    // Reads a field set from the nested package No. 0 or -1.
    int GetFields(CBMLFields* Fields, uint16_t No);
    // Typed getters; failures give the values documented with each (not
    // distinguishable from real values).
    char GetFieldAsChar(int No);
    short GetFieldAsShort(int No);
    int GetFieldAsInt(int No);
    long long GetFieldAsLong(int No);
    float GetFieldAsFloat(int No);
    double GetFieldAsDouble(int No);
    std::string GetFieldAsString(int No);

    // Free room for writing: m_size - m_length, or 0.
    unsigned int FreeRoom() const { return m_size >= m_length ? m_size - m_length : 0; }

    char* m_buffer;            // first byte of the first field; null = unset
    unsigned int m_size;       // capacity from m_buffer; 0 when read out of a message
    unsigned int m_length;     // bytes of fields in the package
    unsigned int m_cursor;     // offset where the next search starts
    CBMLPackage* m_UpPackage;  // enclosing package while written as a nested field

private:
    enum LocateResult { kFound, kNoBuffer, kNotFound, kBadHeader, kShortValue };
    LocateResult Locate(int No, unsigned int width, unsigned int& valOff, uint32_t& fieldLength);
    void Advance(unsigned int valOff, uint32_t fieldLength);
    int PutValue(int No, const char* value, size_t length);
};

#endif
