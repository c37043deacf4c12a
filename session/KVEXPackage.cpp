/*
 * Sets the head's request id and end flag 0, then passes buf and siz to InitToSend.
 */
#include "session/KVEXPackage.h"

int CKVEXPackage::Init(unsigned int RequestID, char* buf, unsigned int siz)
{
    m_Head.m_record.RequestID = static_cast<int32_t>(RequestID);
    m_Head.m_record.EndFlag = 0;
    return InitToSend(buf, siz);
}
