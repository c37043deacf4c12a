#include "session/KVEXPackage.h"

#include <cstring>

#include "BML/BMLWire.h"

namespace {
const uint16_t kHeadNo = 1000;
const uint16_t kBodyNo = 1001;
}  // namespace

CKVEXPackage::CKVEXPackage() : m_package_buffer(nullptr), m_package_length(0), m_package_size(0) {}

int CKVEXPackage::Init(unsigned int RequestID, char* buf, unsigned int siz)
{
    m_package_buffer = buf;
    m_package_size = siz;
    m_package_length = 0;
    m_Head.m_record.RequestID = static_cast<int32_t>(RequestID);
    m_Head.m_record.EndFlag = 0;
    CBMLPackage::Init(buf, siz, 0, nullptr);
    CBMLPackage body;
    if (PutFields(&m_Head, kHeadNo) < 0 || PutPackage(kBodyNo, &body) != 0 ||
        m_package_length != kBodyOffset) {
        CBMLPackage::Init(nullptr, 0, 0, nullptr);
        return 0;
    }
    CBMLPackage::Init(body.m_buffer, body.m_size, 0, nullptr);
    return 0;
}

int CKVEXPackage::Init(const char* buf, unsigned int len)
{
    m_package_buffer = const_cast<char*>(buf);
    m_package_size = 0;
    m_package_length = buf ? len : 0;
    std::memset(&m_Head.m_record, 0, sizeof m_Head.m_record);
    CBMLPackage::Init(m_package_buffer, 0, m_package_length, nullptr);
    GetFields(&m_Head, kHeadNo);
    CBMLPackage body;
    GetPackage(kBodyNo, &body);
    CBMLPackage::Init(body.m_buffer, 0, body.m_length, nullptr);
    return 0;
}

void CKVEXPackage::SetEndFlag(unsigned int EndFlag)
{
    CBMLPackage whole;
    whole.Init(m_package_buffer, m_package_size, m_package_length, nullptr);
    CBMLPackage head;
    if (whole.CBMLPackage::GetPackage(kHeadNo, &head) != 0) return;
    if (head.m_length != kHeadValueLength) return;
    m_Head.m_record.EndFlag = static_cast<int32_t>(EndFlag);
    m_Head.Pack(head.m_buffer, head.m_length);
}

int CKVEXPackage::LengthPlus(unsigned int n)
{
    CBMLPackage::LengthPlus(n);
    if (m_package_length >= kBodyOffset) BMLPut32(m_buffer - 4, m_length);
    m_package_length += n;
    return 0;
}

char* CKVEXPackage::GetBuffer() { return m_package_buffer; }

unsigned int CKVEXPackage::GetLength() { return m_package_length; }
