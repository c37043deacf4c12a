#include "session/APIPackage.h"

#include <cstring>

#include "BML/BMLWire.h"

namespace {
const uint16_t kApiHeadNo = 1009;
const uint16_t kApiBodyNo = 1010;
}  // namespace

CAPIPackage::CAPIPackage() : m_package_buffer(nullptr), m_package_length(0), m_package_size(0) {}

int CAPIPackage::Init(unsigned short ServiceNo, unsigned int RequestID, unsigned int EndFlag,
                      char* buf, unsigned int siz)
{
    m_package_buffer = buf;
    m_package_size = siz;
    m_package_length = 0;
    m_ApiHead.m_record.ServiceNo = static_cast<int16_t>(ServiceNo);
    m_ApiHead.m_record.RequestID = static_cast<int32_t>(RequestID);
    m_ApiHead.m_record.EndFlag = static_cast<int32_t>(EndFlag);
    CBMLPackage::Init(buf, siz, 0, nullptr);
    CBMLPackage body;
    if (KVEXPutRecord<CKVEXFieldsApiHead>(*this, kApiHeadNo, m_ApiHead.m_record) < 0 ||
        PutPackage(kApiBodyNo, &body) != 0 ||
        m_package_length != kBodyOffset) {
        // The body length word is kept only behind a complete head: without one
        // the message cannot grow.
        CBMLPackage::Init(nullptr, 0, 0, nullptr);
        return 0;
    }
    CBMLPackage::Init(body.m_buffer, body.m_size, 0, nullptr);
    return 0;
}

int CAPIPackage::Init(const char* buf, unsigned int len)
{
    m_package_buffer = const_cast<char*>(buf);
    m_package_size = 0;
    m_package_length = buf ? len : 0;
    std::memset(&m_ApiHead.m_record, 0, sizeof m_ApiHead.m_record);
    CBMLPackage::Init(m_package_buffer, 0, m_package_length, nullptr);
    KVEXGetRecord<CKVEXFieldsApiHead>(*this, kApiHeadNo, m_ApiHead.m_record);
    CBMLPackage body;
    GetPackage(kApiBodyNo, &body);
    CBMLPackage::Init(body.m_buffer, 0, body.m_length, nullptr);
    return 0;
}

unsigned short CAPIPackage::GetServiceNo()
{
    return static_cast<unsigned short>(m_ApiHead.m_record.ServiceNo);
}

unsigned int CAPIPackage::GetRequestID()
{
    return static_cast<unsigned int>(m_ApiHead.m_record.RequestID);
}

unsigned int CAPIPackage::GetEndFlag()
{
    return static_cast<unsigned int>(m_ApiHead.m_record.EndFlag);
}

void CAPIPackage::SetEndFlag(unsigned int EndFlag)
{
    CBMLPackage whole;
    whole.Init(m_package_buffer, m_package_size, m_package_length, nullptr);
    CBMLPackage head;
    if (whole.CBMLPackage::GetPackage(kApiHeadNo, &head) != 0) return;
    // Only a head of the fixed layout is rewritten, in place.
    if (head.m_length != kHeadValueLength) return;
    m_ApiHead.m_record.EndFlag = static_cast<int32_t>(EndFlag);
    m_ApiHead.Pack(head.m_buffer, head.m_length);
}

int CAPIPackage::LengthPlus(unsigned int n)
{
    CBMLPackage::LengthPlus(n);
    if (m_package_length >= kBodyOffset) BMLPut32(m_buffer - 4, m_length);
    m_package_length += n;
    return 0;
}

char* CAPIPackage::GetBuffer() { return m_package_buffer; }

unsigned int CAPIPackage::GetLength() { return m_package_length; }
