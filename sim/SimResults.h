// Results of the simulator's services: each code with its text, written once.
// Texts are GBK bytes (the readable text beside each); RspNo 0 is success.
#ifndef SIM_SIMRESULTS_H
#define SIM_SIMRESULTS_H

#include <cstdint>

namespace kvexsim {

// Outcome of a request: code 0 is success; otherwise text says why.
struct SimResult {
    int16_t code;
    const char* text;  // GBK, static storage
    bool ok() const { return code == 0; }
};

// success: 操作成功！
const SimResult kSimSuccess = {0, "\xB2\xD9\xD7\xF7\xB3\xC9\xB9\xA6\xA3\xA1"};
// a request before a successful login (exactly this text)
const SimResult kSimNotLoggedIn = {1, "not logged in"};
// a service the simulator does not model: 模拟系统不支持该业务
const SimResult kSimNotSupported = {
    2, "\xC4\xA3\xC4\xE2\xCF\xB5\xCD\xB3\xB2\xBB\xD6\xA7\xB3\xD6\xB8\xC3\xD2\xB5\xCE\xF1"};
// a request whose record is missing or malformed: 请求内容不完整或格式错误
const SimResult kSimBadRequest = {3, "\xC7\xEB\xC7\xF3\xC4\xDA\xC8\xDD\xB2\xBB\xCD\xEA\xD5\xFB\xBB"
                                     "\xF2\xB8\xF1\xCA\xBD\xB4\xED\xCE\xF3"};
// a request whose serving failed inside the server (logged): 服务器内部错误
const SimResult kSimServerError = {4, "\xB7\xFE\xCE\xF1\xC6\xF7\xC4\xDA\xB2\xBF\xB4\xED\xCE\xF3"};
// unknown investor or wrong password: 投资者代码或密码错误
const SimResult kSimLoginFailed = {
    10, "\xCD\xB6\xD7\xCA\xD5\xDF\xB4\xFA\xC2\xEB\xBB\xF2\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3"};
// a request for another investor than the logged-in one: 投资者代码与登录不符
const SimResult kSimWrongInvestor = {
    11, "\xCD\xB6\xD7\xCA\xD5\xDF\xB4\xFA\xC2\xEB\xD3\xEB\xB5\xC7\xC2\xBC\xB2\xBB\xB7\xFB"};
// password change with a wrong old password: 原密码错误
const SimResult kSimWrongPassword = {12, "\xD4\xAD\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3"};
// password change to an empty password: 新密码不能为空
const SimResult kSimBadPassword = {13, "\xD0\xC2\xC3\xDC\xC2\xEB\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5"};
// unknown instrument: 合约不存在
const SimResult kSimUnknownInstrument = {20, "\xBA\xCF\xD4\xBC\xB2\xBB\xB4\xE6\xD4\xDA"};
// exchange given does not match the instrument: 交易所代码与合约不符
const SimResult kSimWrongExchange = {
    21, "\xBD\xBB\xD2\xD7\xCB\xF9\xB4\xFA\xC2\xEB\xD3\xEB\xBA\xCF\xD4\xBC\xB2\xBB\xB7\xFB"};
// quantity not above 0: 报单数量必须大于零
const SimResult kSimBadQty = {
    22, "\xB1\xA8\xB5\xA5\xCA\xFD\xC1\xBF\xB1\xD8\xD0\xEB\xB4\xF3\xD3\xDA\xC1\xE3"};
// unknown BSFlag, OCFlag or PriceType: 买卖、开平或价格类型代码错误
const SimResult kSimBadCode = {23, "\xC2\xF2\xC2\xF4\xA1\xA2\xBF\xAA\xC6\xBD\xBB\xF2\xBC\xDB\xB8"
                                   "\xF1\xC0\xE0\xD0\xCD\xB4\xFA\xC2\xEB\xB4\xED\xCE\xF3"};
// limit price not on a tick: 报单价格不是最小变动价位的整数倍
const SimResult kSimPriceNotOnTick = {
    24, "\xB1\xA8\xB5\xA5\xBC\xDB\xB8\xF1\xB2\xBB\xCA\xC7\xD7\xEE\xD0\xA1\xB1\xE4\xB6\xAF\xBC\xDB"
        "\xCE\xBB\xB5\xC4\xD5\xFB\xCA\xFD\xB1\xB6"};
// limit price outside the daily limits: 报单价格超出涨跌停板
const SimResult kSimPriceOutOfLimits = {
    25, "\xB1\xA8\xB5\xA5\xBC\xDB\xB8\xF1\xB3\xAC\xB3\xF6\xD5\xC7\xB5\xF8\xCD\xA3\xB0\xE5"};
// not enough funds for margin and fees: 可用资金不足
const SimResult kSimNoFunds = {26, "\xBF\xC9\xD3\xC3\xD7\xCA\xBD\xF0\xB2\xBB\xD7\xE3"};
// not enough position to close: 可平仓位不足
const SimResult kSimNoPosition = {27, "\xBF\xC9\xC6\xBD\xB2\xD6\xCE\xBB\xB2\xBB\xD7\xE3"};
// close-today T outside SHFE and INE: 该交易所不支持平今指令
const SimResult kSimCloseTodayNotAllowed = {
    28, "\xB8\xC3\xBD\xBB\xD2\xD7\xCB\xF9\xB2\xBB\xD6\xA7\xB3\xD6\xC6\xBD\xBD\xF1\xD6\xB8\xC1\xEE"};
// cancel of an unknown order: 报单不存在
const SimResult kSimOrderNotFound = {30, "\xB1\xA8\xB5\xA5\xB2\xBB\xB4\xE6\xD4\xDA"};
// cancel of a finished order: 报单已全部成交或已撤销
const SimResult kSimOrderFinished = {
    31, "\xB1\xA8\xB5\xA5\xD2\xD1\xC8\xAB\xB2\xBF\xB3\xC9\xBD\xBB\xBB\xF2\xD2\xD1\xB3\xB7\xCF\xFA"};

// Market status text of the public flow: 连续交易 (continuous trading)
const char kSimTextContinuousTrading[] = "\xC1\xAC\xD0\xF8\xBD\xBB\xD2\xD7";

}  // namespace kvexsim

#endif
