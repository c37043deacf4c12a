/*
 * Implements CAPIPackage's out-of-line members: starting a message to send from its head values,
 * and reading the three head values back as the unsigned types callers use.
 */
#include "session/APIPackage.h"

int CAPIPackage::Init(unsigned short ServiceNo, unsigned int RequestID, unsigned int EndFlag,
                      char* buf, unsigned int siz)
{
    // SetHead must come first, because InitToSend packs the head from m_ApiHead.
    SetHead(ServiceNo, RequestID, EndFlag);
    return InitToSend(buf, siz);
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
