/*
 * Finds a result code's text by a linear search of the two-entry table, falling back to the
 * unknown-code text.
 */
#include "session/KVEXErrorInfo.h"

const stKVEXAPIErrorInfo APIErrorInfoArray[2] = {
    {0, "\xB2\xD9\xD7\xF7\xB3\xC9\xB9\xA6\xA3\xA1"},   // 操作成功！
    {-1, "\xB2\xD9\xD7\xF7\xCA\xA7\xB0\xDC\xA3\xA1"},  // 操作失败！
};

const char APIErrorMessageUnKnownErrorCode[] =
    "\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3\xB1\xE0\xC2\xEB";  // 未知错误编码

const char* GetErrorMessage(int nCode)
{
    // The first matching entry wins, and only codes 0 and -1 match.
    for (const stKVEXAPIErrorInfo& e : APIErrorInfoArray)
        if (e.code == nCode) return e.message;
    return APIErrorMessageUnKnownErrorCode;
}
