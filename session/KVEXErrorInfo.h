// The client's own result codes and their texts (GBK), the same in both
// libraries; each library exports its own copy of APIErrorInfoArray.
#ifndef SESSION_KVEXERRORINFO_H
#define SESSION_KVEXERRORINFO_H

#include <cstdint>

struct stKVEXAPIErrorInfo {
    int32_t code;
    char message[256];
};

// 0 "操作成功！" and -1 "操作失败！".
extern const stKVEXAPIErrorInfo APIErrorInfoArray[2];
// Text for any other code: "未知错误编码".
extern const char APIErrorMessageUnKnownErrorCode[];

// Text of the first entry of APIErrorInfoArray with this code, else
// APIErrorMessageUnKnownErrorCode. Never null.
const char* GetErrorMessage(int nCode);

#endif
