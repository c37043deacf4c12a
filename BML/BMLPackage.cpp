/*
 * Views a caller-owned buffer as a run of fields: writers append at m_length and readers search
 * from m_cursor. PutPackage and PutRecordSet write a header whose FieldLength starts at 0 and hand
 * the caller a window on the bytes after it. Every append goes through the virtual LengthPlus,
 * which walks the m_UpPackage chain and rewrites each enclosing FieldLength word. Reading finds a
 * field through FindPos, checks its extent in Locate, decodes it and moves the cursor past it with
 * Advance. Nested packages opened for reading get capacity 0, so any write to them fails on
 * FreeRoom.
 */
#include "BML/BMLPackage.h"

#include <climits>
#include <cstring>

#include "BML/BMLRecordSet.h"
#include "BML/BMLWire.h"

CBMLPackage::CBMLPackage()
    : m_buffer(nullptr),
      m_size(0),
      m_length(0),
      m_cursor(0),
      m_UpPackage(nullptr)
{}

// The view starts with the same content as pPackage but its own cursor. Because m_buffer equals
// the parent's, LengthPlus does not write a FieldLength word before it.
CBMLPackage::CBMLPackage(CBMLPackage* pPackage)
    : m_buffer(pPackage ? pPackage->m_buffer : nullptr),
      m_size(pPackage ? pPackage->m_size : 0),
      m_length(pPackage ? pPackage->m_length : 0),
      m_cursor(0),
      m_UpPackage(pPackage)
{}

void CBMLPackage::Init(char* buf, unsigned int siz, unsigned int len, CBMLPackage* pPackage)
{
    m_buffer = buf;
    m_size = siz;
    m_length = len;
    m_cursor = 0;
    m_UpPackage = pPackage;
}

void CBMLPackage::Reset()
{
    m_buffer = nullptr;
    m_size = 0;
    m_length = 0;
    m_cursor = 0;
    m_UpPackage = nullptr;
}

int CBMLPackage::Pack() { return 0; }

int CBMLPackage::UnPack() { return 0; }

int CBMLPackage::LengthPlus(unsigned int n)
{
    // Runs for the package that was written into, then recursively for each enclosing package. For
    // example, 12 bytes written into a package nested two levels deep add 12 to all three lengths.
    m_length += n;
    if (m_UpPackage) {
        // A nested field keeps its FieldLength word right before its content. A
        // second view of a package (same content start) leaves that word to the
        // package itself, which may have none (a top-level buffer).
        if (m_buffer != m_UpPackage->m_buffer) BMLPut32(m_buffer - 4, m_length);
        m_UpPackage->LengthPlus(n);
    }
    return 0;
}

char* CBMLPackage::GetBuffer() { return m_buffer; }

unsigned int CBMLPackage::GetLength() { return m_length; }

// ---- writing ----

int CBMLPackage::PutBuffer(const char* buffer, unsigned int length)
{
    // length is checked against the room before the null-data test, so a zero-length write into a
    // full package still succeeds.
    if (!m_buffer || FreeRoom() < length || length > static_cast<unsigned int>(INT_MAX)) return -1;
    if (length == 0) return 0;
    if (!buffer) return -1;
    std::memcpy(m_buffer + m_length, buffer, length);
    LengthPlus(length);
    return static_cast<int>(length);
}

int CBMLPackage::PutField(const CBMLField* Field)
{
    if (!m_buffer || !Field) return -1;
    // Field::Pack writes into the free room itself, and only the returned byte count is added.
    int n = Field->Pack(m_buffer + m_length, FreeRoom());
    if (n < 0) return -1;
    LengthPlus(static_cast<unsigned int>(n));
    return n;
}

int CBMLPackage::PutFields(const CBMLFields* Fields)
{
    if (!m_buffer || !Fields) return -1;
    int n = Fields->Pack(m_buffer + m_length, FreeRoom());
    if (n < 0) return -1;
    LengthPlus(static_cast<unsigned int>(n));
    return n;
}

int CBMLPackage::PutFields(const CBMLFields* Fields, uint16_t No)
{
    // The local package only lives for this call; its growth has already reached this package
    // through LengthPlus before it is destroyed.
    CBMLPackage nested;
    if (PutPackage(No, &nested) != 0) return -1;
    return nested.PutFields(Fields);
}

int CBMLPackage::PutValue(int No, const char* value, size_t length)
{
    if (!m_buffer || FreeRoom() < BML_HEADER_SIZE) return -1;
    char* p = m_buffer + m_length;
    BMLPut16(p, static_cast<uint16_t>(No));
    // The header is written before the length check, so a failed call can leave bytes in the free
    // room; they are never counted.
    BMLPut16(p + 2, 0);
    // The INT_MAX - 8 limit keeps the returned 8 + length inside int.
    if (FreeRoom() - BML_HEADER_SIZE < length || length > static_cast<size_t>(INT_MAX) - 8)
        return -1;
    if (length) std::memcpy(p + BML_HEADER_SIZE, value, length);
    BMLPut32(p + 4, static_cast<uint32_t>(length));
    LengthPlus(BML_HEADER_SIZE + static_cast<unsigned int>(length));
    return static_cast<int>(BML_HEADER_SIZE + length);
}

int CBMLPackage::PutFieldAsChar(int No, char Value) { return PutValue(No, &Value, 1); }

int CBMLPackage::PutFieldAsShort(int No, short Value)
{
    char b[2];
    BMLPut16(b, static_cast<uint16_t>(Value));
    return PutValue(No, b, 2);
}

int CBMLPackage::PutFieldAsInt(int No, int Value)
{
    char b[4];
    BMLPut32(b, static_cast<uint32_t>(Value));
    return PutValue(No, b, 4);
}

int CBMLPackage::PutFieldAsFloat(int No, float Value)
{
    uint32_t bits;
    // Floats and doubles travel as their bit patterns in big-endian order.
    std::memcpy(&bits, &Value, 4);
    char b[4];
    BMLPut32(b, bits);
    return PutValue(No, b, 4);
}

int CBMLPackage::PutFieldAsLong(int No, long long Value)
{
    char b[8];
    BMLPut64(b, static_cast<uint64_t>(Value));
    return PutValue(No, b, 8);
}

int CBMLPackage::PutFieldAsDouble(int No, double Value)
{
    uint64_t bits;
    std::memcpy(&bits, &Value, 8);
    char b[8];
    BMLPut64(b, bits);
    return PutValue(No, b, 8);
}

int CBMLPackage::PutFieldAsString(int No, const std::string& Value)
{
    return PutValue(No, Value.data(), Value.size());
}

int CBMLPackage::PutPackage(uint16_t No, CBMLPackage* Package)
{
    if (!Package) return -1;
    // Reset comes first so that a failed call leaves Package unset rather than pointing at an old
    // window.
    Package->Reset();
    if (!m_buffer || FreeRoom() < BML_HEADER_SIZE) return -1;
    unsigned int room = FreeRoom();
    char* p = m_buffer + m_length;
    BMLPut16(p, No);
    BMLPut16(p + 2, 0);
    BMLPut32(p + 4, 0);
    // The header is counted before Init, so the nested package starts empty and its own first
    // LengthPlus updates the FieldLength word written here.
    LengthPlus(BML_HEADER_SIZE);
    // For a CBMLRecordSet, Init is its override, which sets up the list and places the first
    // record's window after a 4-byte prefix. m_UpPackage is set afterwards, because Init was given
    // null.
    Package->Init(p + BML_HEADER_SIZE, room - BML_HEADER_SIZE, 0, nullptr);
    Package->m_UpPackage = this;
    Package->Pack();
    return 0;
}

std::shared_ptr<CBMLPackage> CBMLPackage::PutPackage(uint16_t No)
{
    if (!m_buffer || FreeRoom() < BML_HEADER_SIZE) return std::shared_ptr<CBMLPackage>();
    std::shared_ptr<CBMLPackage> nested = std::make_shared<CBMLPackage>();
    unsigned int room = FreeRoom();
    char* p = m_buffer + m_length;
    BMLPut16(p, No);
    BMLPut16(p + 2, 0);
    BMLPut32(p + 4, 0);
    // Here the parent is given to Init before the header is counted; the nested m_length stays 0,
    // because only this package's LengthPlus runs.
    nested->Init(p + BML_HEADER_SIZE, room - BML_HEADER_SIZE, 0, this);
    LengthPlus(BML_HEADER_SIZE);
    return nested;
}

int CBMLPackage::PutRecordSet(uint16_t No, CBMLRecordSet* RecordSet)
{
    return PutPackage(No, static_cast<CBMLPackage*>(RecordSet));
}

std::shared_ptr<CBMLRecordSet> CBMLPackage::PutRecordSet(uint16_t No)
{
    std::shared_ptr<CBMLRecordSet> set = std::make_shared<CBMLRecordSet>();
    // The result is not checked: on failure the set is returned in its reset state.
    PutRecordSet(No, set.get());
    return set;
}

int CBMLPackage::PutFieldSet(uint16_t No, CBMLFieldSet* FieldSet)
{
    if (!m_buffer) return -1;
    return PutPackage(No, reinterpret_cast<CBMLPackage*>(FieldSet));
}

// ---- reading ----

int CBMLPackage::FindPos(uint16_t no)
{
    if (!m_buffer) return -1;
    // start is remembered so that a failed search can restore the cursor and so that the walk can
    // stop after one full turn.
    const uint64_t start = m_cursor;
    uint64_t cur = m_cursor;
    bool wrapped = false;
    for (;;) {
        if (cur + BML_HEADER_SIZE > m_length) break;
        if (BMLGet16(m_buffer + cur) == no) {
            m_cursor = static_cast<unsigned int>(cur);
            return static_cast<int>(cur);
        }
        uint64_t word = cur + 4 + BMLGet16(m_buffer + cur + 2);
        if (word + 4 > m_length) break;
        // A field that claims to end past m_length ends the search, and so does a header cut off
        // at the end.
        cur = word + 4 + BMLGet32(m_buffer + word);
        if (cur > m_length) break;
        // Landing exactly on the end wraps to offset 0 once. For example, with fields at 0, 10 and
        // 20, length 30 and cursor 10, the search visits 10, 20 and then 0; it stops when it
        // reaches 10 again.
        if (cur == m_length) {
            if (wrapped) break;
            cur = 0;
            wrapped = true;
        }
        // A cursor left off a field boundary is never met again: stop once past it.
        if (wrapped && cur >= start) break;
    }
    m_cursor = static_cast<unsigned int>(start);
    return -1;
}

CBMLPackage::LocateResult CBMLPackage::Locate(int No, unsigned int width, unsigned int& valOff,
                                              uint32_t& fieldLength)
{
    if (!m_buffer) return kNoBuffer;
    if (FindPos(static_cast<uint16_t>(No)) < 0) return kNotFound;
    uint64_t val =
        static_cast<uint64_t>(m_cursor) + BML_HEADER_SIZE + BMLGet16(m_buffer + m_cursor + 2);
    if (val > m_length) return kBadHeader;
    fieldLength = BMLGet32(m_buffer + val - 4);
    // The whole field must lie inside this package.
    if (val + fieldLength > m_length || val + width > m_length) return kShortValue;
    valOff = static_cast<unsigned int>(val);
    return kFound;
}

void CBMLPackage::Advance(unsigned int valOff, uint32_t fieldLength)
{
    uint64_t next = static_cast<uint64_t>(valOff) + fieldLength;
    // Moving to the end wraps the cursor to 0, so a later search starts from the first field.
    m_cursor = next >= m_length ? 0 : static_cast<unsigned int>(next);
}

int CBMLPackage::GetField(CBMLField* Field)
{
    if (!Field || !Field->m_rule) return -1;
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    if (Locate(Field->m_rule->no, 0, valOff, fieldLength) != kFound) return -1;
    // Decoding starts at the field header, which the cursor now marks. Advance uses FieldLength
    // from the header, not the count returned by UnPack.
    if (Field->UnPack(m_buffer + m_cursor, m_length - m_cursor) < 0) return -1;
    Advance(valOff, fieldLength);
    return 0;
}

int CBMLPackage::GetFields(CBMLFields* Fields)
{
    if (!m_buffer || !Fields) return -1;
    // All fields of the package are searched, whatever the cursor holds.
    return Fields->UnPack(m_buffer, m_length);
}

int CBMLPackage::GetFields(CBMLFields* Fields, uint16_t No)
{
    CBMLPackage nested;
    if (GetPackage(No, &nested) != 0) return -1;
    return nested.GetFields(Fields) == 0 ? 0 : -1;
}

int CBMLPackage::GetPackage(uint16_t No, CBMLPackage* Package)
{
    if (!Package) return -1;
    Package->Reset();
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    if (Locate(No, 0, valOff, fieldLength) != kFound) return -1;
    // Capacity 0 makes the nested package read only, and its length is the field's FieldLength.
    // The cursor of this package is not moved.
    Package->Init(m_buffer + valOff, 0, fieldLength, nullptr);
    Package->UnPack();
    return 0;
}

std::shared_ptr<CBMLPackage> CBMLPackage::GetPackage(uint16_t No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    if (Locate(No, 0, valOff, fieldLength) != kFound) return std::shared_ptr<CBMLPackage>();
    std::shared_ptr<CBMLPackage> nested = std::make_shared<CBMLPackage>();
    nested->Init(m_buffer + valOff, 0, fieldLength, nullptr);
    return nested;
}

int CBMLPackage::GetRecordSet(uint16_t No, CBMLRecordSet* RecordSet)
{
    // GetPackage calls the virtual Init, so a record set is set up as a list of fieldLength bytes
    // with no write window, ready for Fetch.
    return GetPackage(No, static_cast<CBMLPackage*>(RecordSet));
}

std::shared_ptr<CBMLRecordSet> CBMLPackage::GetRecordSet(uint16_t No)
{
    std::shared_ptr<CBMLRecordSet> set = std::make_shared<CBMLRecordSet>();
    // If the field is not found, the set stays reset and Fetch returns false.
    GetPackage(No, set.get());
    return set;
}

int CBMLPackage::GetFieldSet(uint16_t No, CBMLFieldSet* FieldSet)
{
    if (!m_buffer) return -1;
    return GetPackage(No, reinterpret_cast<CBMLPackage*>(FieldSet));
}

char CBMLPackage::GetFieldAsChar(int No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    // Only a value of exactly one byte counts, and any failure gives 0.
    if (Locate(No, 1, valOff, fieldLength) != kFound || fieldLength != 1) return 0;
    char v = m_buffer[valOff];
    Advance(valOff, fieldLength);
    return v;
}

short CBMLPackage::GetFieldAsShort(int No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    LocateResult r = Locate(No, 2, valOff, fieldLength);
    if (r == kNotFound) return 0;
    // Not found gives 0, while any other failure gives -1.
    if (r != kFound) return -1;
    short v = static_cast<short>(BMLGet16(m_buffer + valOff));
    Advance(valOff, fieldLength);
    return v;
}

int CBMLPackage::GetFieldAsInt(int No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    // Any failure gives 0. A value longer than 4 bytes yields its first 4, and the cursor still
    // moves past the whole value.
    if (Locate(No, 4, valOff, fieldLength) != kFound) return 0;
    int v = static_cast<int>(BMLGet32(m_buffer + valOff));
    Advance(valOff, fieldLength);
    return v;
}

long long CBMLPackage::GetFieldAsLong(int No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    if (Locate(No, 8, valOff, fieldLength) != kFound) return 0;
    long long v = static_cast<long long>(BMLGet64(m_buffer + valOff));
    Advance(valOff, fieldLength);
    return v;
}

float CBMLPackage::GetFieldAsFloat(int No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    LocateResult r = Locate(No, 4, valOff, fieldLength);
    if (r == kNotFound) return 0.0f;
    if (r != kFound) return -1.0f;
    uint32_t bits = BMLGet32(m_buffer + valOff);
    float v;
    std::memcpy(&v, &bits, 4);
    Advance(valOff, fieldLength);
    return v;
}

double CBMLPackage::GetFieldAsDouble(int No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    LocateResult r = Locate(No, 8, valOff, fieldLength);
    // A value shorter than 8 bytes gives 0.0, as does a missing field; no buffer or a bad header
    // gives -1.0.
    if (r == kNotFound || r == kShortValue) return 0.0;
    if (r != kFound) return -1.0;
    uint64_t bits = BMLGet64(m_buffer + valOff);
    double v;
    std::memcpy(&v, &bits, 8);
    Advance(valOff, fieldLength);
    return v;
}

std::string CBMLPackage::GetFieldAsString(int No)
{
    unsigned int valOff = 0;
    uint32_t fieldLength = 0;
    // An empty value and a failure both give an empty string, and then the cursor does not move.
    if (Locate(No, 0, valOff, fieldLength) != kFound || fieldLength == 0) return std::string();
    std::string v(m_buffer + valOff, fieldLength);
    Advance(valOff, fieldLength);
    return v;
}
