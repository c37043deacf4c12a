/*
 * Builds and walks a list of length-prefixed records on top of the package's field reading and
 * writing. The inherited package members hold the window on the current record, while the
 * m_recordset_ members track the whole list. Because LengthPlus is overridden, fields put into a
 * record only grow the window; Insert then writes the record's prefix, adds it to the list and
 * hands the 4 + record bytes to the enclosing package. Fetch moves a read-only window from prefix
 * to prefix using m_recordset_cursor.
 */
#include "BML/BMLRecordSet.h"

#include <climits>
#include <utility>

#include "BML/BMLWire.h"

CBMLRecordSet::CBMLRecordSet()
    : m_recordset_buffer(nullptr),
      m_recordset_size(0),
      m_recordset_length(0),
      m_recordset_cursor(0)
{}

CBMLRecordSet::CBMLRecordSet(CBMLPackage& Package) : CBMLRecordSet()
{
    // The package's current content counts as list content already written, and new records follow
    // it. Since the list starts at Package's own buffer, Insert leaves the FieldLength word to
    // Package.
    Init(Package.m_buffer, Package.m_size, Package.m_length, &Package);
}

CBMLRecordSet::CBMLRecordSet(std::shared_ptr<CBMLPackage> pPackage) : CBMLRecordSet()
{
    if (pPackage) Init(pPackage->m_buffer, pPackage->m_size, pPackage->m_length, pPackage.get());
    // Init runs before the move, while pPackage still holds the pointer.
    m_pPackage = std::move(pPackage);
}

void CBMLRecordSet::Init(char* buf, unsigned int siz, unsigned int len, CBMLPackage* pPackage)
{
    CBMLPackage::Init(buf, siz, len, pPackage);
    m_recordset_buffer = buf;
    m_recordset_size = siz;
    m_recordset_length = len;
    m_recordset_cursor = 0;
    // The window skips the 4-byte prefix of the first new record. For example, siz 100 and len 20
    // give a window at buf + 24 with room 76. A read-only list (siz 0) gets no window.
    if (buf && static_cast<uint64_t>(siz) >= static_cast<uint64_t>(len) + 4) {
        m_buffer = buf + len + 4;
        m_size = siz - len - 4;
    } else {
        m_buffer = nullptr;
        m_size = 0;
    }
    m_length = 0;
    m_cursor = 0;
}

void CBMLRecordSet::Reset()
{
    CBMLPackage::Reset();
    m_recordset_buffer = nullptr;
    m_recordset_size = 0;
    m_recordset_length = 0;
    m_recordset_cursor = 0;
    // Releases the package kept alive by the shared-pointer constructor.
    m_pPackage.reset();
}

int CBMLRecordSet::LengthPlus(unsigned int n)
{
    m_length += n;
    return 0;
}

char* CBMLRecordSet::GetBuffer() { return m_recordset_buffer; }

unsigned int CBMLRecordSet::GetLength() { return m_recordset_length; }

int CBMLRecordSet::Insert()
{
    if (!m_buffer || m_length > m_size) return -1;
    const unsigned int record = m_length;
    // The prefix sits just before the window, reserved by Init or by the previous Insert.
    BMLPut32(m_buffer - 4, record);
    // An empty window is still finished as a record of length 0, which takes 4 bytes.
    m_recordset_length += record + 4;
    if (m_UpPackage) {
        // A list opened as a nested field owns the FieldLength word before it. A
        // list made over a package's own content (the constructors) leaves that
        // word to the package's LengthPlus: there may be no word before it.
        if (m_recordset_buffer != m_UpPackage->m_buffer)
            BMLPut32(m_recordset_buffer - 4, m_recordset_length);
        m_UpPackage->LengthPlus(record + 4);
    }
    // The non-virtual Init moves only the window and keeps the list members. For example, with a
    // window of room 76 and a 30-byte record, the next window starts 34 bytes on with room 42.
    char* next = m_buffer + record;
    unsigned int room = m_size - record;
    if (room >= 4)
        CBMLPackage::Init(next + 4, room - 4, 0, m_UpPackage);
    else
        CBMLPackage::Init(nullptr, 0, 0, m_UpPackage);
    return 0;
}

int CBMLRecordSet::Insert(CBMLFields* Fields)
{
    if (!m_buffer) return -1;
    // PutFields counts nothing on failure, so no record is added.
    if (PutFields(Fields) < 0) return -1;
    return Insert();
}

bool CBMLRecordSet::Fetch()
{
    if (!m_recordset_buffer || m_recordset_cursor < 0) return false;
    const uint64_t cur = static_cast<uint64_t>(m_recordset_cursor);
    if (cur >= m_recordset_length || m_recordset_length - cur < 4) return false;
    const uint64_t record = BMLGet32(m_recordset_buffer + cur);
    const uint64_t next = cur + 4 + record;
    // A record that runs past the list ends fetching; the INT_MAX bound keeps the int cursor
    // valid.
    if (next > m_recordset_length || next > static_cast<uint64_t>(INT_MAX)) return false;
    // The window is read only, and its cursor restarts at 0 for each record.
    CBMLPackage::Init(m_recordset_buffer + cur + 4, 0, static_cast<unsigned int>(record),
                      m_UpPackage);
    m_recordset_cursor = static_cast<int>(next);
    return true;
}

bool CBMLRecordSet::Fetch(CBMLFields* Fields)
{
    if (!Fetch()) return false;
    if (Fields) GetFields(Fields);
    return true;
}

bool CBMLRecordSet::HasNext()
{
    // A cut record at the end still gives true here, even though Fetch then returns false.
    return m_recordset_cursor >= 0 &&
           static_cast<unsigned int>(m_recordset_cursor) < m_recordset_length;
}

unsigned int CBMLRecordSet::GetCount()
{
    if (!m_recordset_buffer) return 0;
    unsigned int count = 0;
    uint64_t pos = 0;
    while (pos < m_recordset_length && m_recordset_length - pos >= 4) {
        uint64_t next = pos + 4 + BMLGet32(m_recordset_buffer + pos);
        if (next > m_recordset_length) break;
        ++count;
        pos = next;
    }
    return count;
}

// The window stays on the last fetched record until the next Fetch.
void CBMLRecordSet::Rewind() { m_recordset_cursor = 0; }
