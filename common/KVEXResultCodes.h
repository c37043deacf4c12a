// The back end's result codes (RspNo, which the interface gives as ErrorID),
// written once: kvexsim answers with them, and the programs people read
// (the zenka command line, the Python module) show the English text beside
// the server's own. The server's text is what the interface delivers; the
// English text is only ever shown next to it, never in its place.
//
// One row per code of the server: X(Name, code, server text as GBK bytes, English text), the
// readable server text in the comment above the row. Header only, no
// dependencies, C++11.
#ifndef COMMON_KVEXRESULTCODES_H
#define COMMON_KVEXRESULTCODES_H

// clang-format off
#define KVEX_RESULT_CODES(X) \
    /* 操作成功！ */ \
    X(Success, 0, "\xB2\xD9\xD7\xF7\xB3\xC9\xB9\xA6\xA3\xA1", "success") \
    /* a request before a successful login (the server's text is English) */ \
    X(NotLoggedIn, 1, "not logged in", "not logged in") \
    /* 模拟系统不支持该业务 */ \
    X(NotSupported, 2, "\xC4\xA3\xC4\xE2\xCF\xB5\xCD\xB3\xB2\xBB\xD6\xA7\xB3\xD6\xB8\xC3\xD2\xB5\xCE\xF1", \
      "the server does not offer this service") \
    /* 请求内容不完整或格式错误 */ \
    X(BadRequest, 3, "\xC7\xEB\xC7\xF3\xC4\xDA\xC8\xDD\xB2\xBB\xCD\xEA\xD5\xFB\xBB\xF2\xB8\xF1\xCA\xBD\xB4\xED\xCE\xF3", \
      "request incomplete or malformed") \
    /* 服务器内部错误 */ \
    X(ServerError, 4, "\xB7\xFE\xCE\xF1\xC6\xF7\xC4\xDA\xB2\xBF\xB4\xED\xCE\xF3", "internal server error") \
    /* 投资者代码或密码错误 */ \
    X(LoginFailed, 10, "\xCD\xB6\xD7\xCA\xD5\xDF\xB4\xFA\xC2\xEB\xBB\xF2\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3", \
      "wrong investor id or password") \
    /* 投资者代码与登录不符 */ \
    X(WrongInvestor, 11, "\xCD\xB6\xD7\xCA\xD5\xDF\xB4\xFA\xC2\xEB\xD3\xEB\xB5\xC7\xC2\xBC\xB2\xBB\xB7\xFB", \
      "investor id does not match the login") \
    /* 原密码错误 */ \
    X(WrongPassword, 12, "\xD4\xAD\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3", "wrong old password") \
    /* 新密码不能为空 */ \
    X(BadPassword, 13, "\xD0\xC2\xC3\xDC\xC2\xEB\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5", \
      "the new password must not be empty") \
    /* 合约不存在 */ \
    X(UnknownInstrument, 20, "\xBA\xCF\xD4\xBC\xB2\xBB\xB4\xE6\xD4\xDA", "unknown instrument") \
    /* 交易所代码与合约不符 */ \
    X(WrongExchange, 21, "\xBD\xBB\xD2\xD7\xCB\xF9\xB4\xFA\xC2\xEB\xD3\xEB\xBA\xCF\xD4\xBC\xB2\xBB\xB7\xFB", \
      "the exchange does not match the instrument") \
    /* 报单数量必须大于零 */ \
    X(BadQty, 22, "\xB1\xA8\xB5\xA5\xCA\xFD\xC1\xBF\xB1\xD8\xD0\xEB\xB4\xF3\xD3\xDA\xC1\xE3", \
      "the quantity must be above zero") \
    /* 买卖、开平或价格类型代码错误 */ \
    X(BadCode, 23, "\xC2\xF2\xC2\xF4\xA1\xA2\xBF\xAA\xC6\xBD\xBB\xF2\xBC\xDB\xB8\xF1\xC0\xE0\xD0\xCD\xB4\xFA\xC2\xEB\xB4\xED\xCE\xF3", \
      "invalid direction, offset or price type") \
    /* 报单价格不是最小变动价位的整数倍 */ \
    X(PriceNotOnTick, 24, "\xB1\xA8\xB5\xA5\xBC\xDB\xB8\xF1\xB2\xBB\xCA\xC7\xD7\xEE\xD0\xA1\xB1\xE4\xB6\xAF\xBC\xDB\xCE\xBB\xB5\xC4\xD5\xFB\xCA\xFD\xB1\xB6", \
      "the price is not a whole number of ticks") \
    /* 报单价格超出涨跌停板 */ \
    X(PriceOutOfLimits, 25, "\xB1\xA8\xB5\xA5\xBC\xDB\xB8\xF1\xB3\xAC\xB3\xF6\xD5\xC7\xB5\xF8\xCD\xA3\xB0\xE5", \
      "the price is outside the daily limits") \
    /* 可用资金不足 */ \
    X(NoFunds, 26, "\xBF\xC9\xD3\xC3\xD7\xCA\xBD\xF0\xB2\xBB\xD7\xE3", "not enough available funds") \
    /* 可平仓位不足 */ \
    X(NoPosition, 27, "\xBF\xC9\xC6\xBD\xB2\xD6\xCE\xBB\xB2\xBB\xD7\xE3", "not enough closable position") \
    /* 该交易所不支持平今指令 */ \
    X(CloseTodayNotAllowed, 28, "\xB8\xC3\xBD\xBB\xD2\xD7\xCB\xF9\xB2\xBB\xD6\xA7\xB3\xD6\xC6\xBD\xBD\xF1\xD6\xB8\xC1\xEE", \
      "this exchange takes no close-today orders") \
    /* 报单不存在 */ \
    X(OrderNotFound, 30, "\xB1\xA8\xB5\xA5\xB2\xBB\xB4\xE6\xD4\xDA", "no such order") \
    /* 报单已全部成交或已撤销 */ \
    X(OrderFinished, 31, "\xB1\xA8\xB5\xA5\xD2\xD1\xC8\xAB\xB2\xBF\xB3\xC9\xBD\xBB\xBB\xF2\xD2\xD1\xB3\xB7\xCF\xFA", \
      "the order is already filled or cancelled")

// Codes the trader interface answers with itself: 99 for a request it does not
// serve.
#define KVEX_INTERFACE_RESULT_CODES(X) \
    X(InterfaceNotSupported, 99, "Not supported", "not supported by this interface")
// clang-format on

struct KVEXResultCode {
    int code;
    const char* name;  // the row's name, e.g. "NoPosition"
    const char* gbk;   // the server's text, GBK bytes
    const char* en;    // English
};

#define KVEX_RESULT_ROW_(Name, code, gbk, en) {code, #Name, gbk, en},
static const KVEXResultCode kKVEXResultCodes[] = {
    KVEX_RESULT_CODES(KVEX_RESULT_ROW_) KVEX_INTERFACE_RESULT_CODES(KVEX_RESULT_ROW_)};
#undef KVEX_RESULT_ROW_

// The row of a code, or null for a code the table does not know.
inline const KVEXResultCode* KVEXFindResultCode(int code)
{
    for (const KVEXResultCode& row : kKVEXResultCodes)
        if (row.code == code) return &row;
    return nullptr;
}

// The English text of a code, or null for a code the table does not know.
inline const char* KVEXResultTextEn(int code)
{
    const KVEXResultCode* row = KVEXFindResultCode(code);
    return row ? row->en : nullptr;
}

#endif
