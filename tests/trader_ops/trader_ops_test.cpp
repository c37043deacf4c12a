// Every one of the 123 trader operations, through the public interface: its
// outcome group and the callback slot of its answer, one table row each.
//
// The api is started but never connected (its front is a closed loopback
// port), so requests for the server fail with -1 and never answer, while the
// requests the trader answers itself come back on its io thread. Records of
// refused requests are overwritten and freed right after the call: the echo
// must be the record as it was passed.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ZenkaOrvuTraderApi.h"
#include "trade/KVEXFieldDefine.h"
#include "trade/KVEXTradeApi.h"
#include "trader/OrvuTraderOpTable.h"

namespace {

using namespace std::chrono_literals;

// What becomes of an operation.
enum class Outcome {
    // Rows with this outcome carry no invoker in the table, so the outcome test skips them
    // entirely.
    Lifecycle,    // object lifecycle and configuration, no answer
    // With the front on a closed port no session ever forms, so the test expects -1 from each of
    // these and no callback with its request id.
    Sent,         // goes to the server: -1 while no session is connected
    Local,        // answered by the trader itself on the io thread, returns 0
    // The echoed record must match the bytes as they were at call time, even though the caller
    // overwrites and frees its record right after the call.
    Refused,      // returns 0, answered with a copy of the request and ErrorID 99
    // Both pointers are null in the callback, so the recorded answer has hasRecord and hasRspInfo
    // false.
    Empty,        // returns 0, answered with no record and no response information
    // Any answer carrying the request id of one of these counts as unexpected in the outcome test.
    Unsupported,  // returns -3, never answered
    Nothing       // does nothing
};

// One callback as the application saw it.
struct Answer {
    // Stays -1 only on a default Answer; Rsp and Event always set it to the callback's slot
    // number.
    int slot = -1;
    // Event stores -1 here, and every request id the tests use is 0 or more, so pushed events
    // never match a request.
    int requestID = 0;
    bool isLast = false;
    bool hasRecord = false;
    std::vector<unsigned char> record;  // bytes of the record, when there is one
    bool hasRspInfo = false;
    // Filled only when the callback's info pointer is non-null; otherwise it stays zeroed and
    // hasRspInfo tells the two apart.
    CZenkaOrvuRspInfoField rspInfo{};
    // The thread that ran the callback, compared with the test's own thread to show answers arrive
    // on the io thread.
    std::thread::id thread;
};

// Records every callback of every slot, each tagged with its slot number.
class RecordingSpi : public CZenkaOrvuTraderSpi {
public:
    // Returns a copy taken under the lock, so callers can inspect it while callbacks keep
    // appending on other threads.
    std::vector<Answer> Answers()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copying rather than returning a reference keeps the caller's view fixed even if later
        // callbacks grow m_answers.
        return m_answers;
    }
    // Waits until an answer with this request id has arrived.
    bool WaitFor(int requestID, std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is checked before the first wait and on every wake-up, so an answer that
        // is already in returns true at once; the result is false only when the timeout passes
        // with no match.
        return m_cv.wait_for(lock, timeout, [&] {
            return std::any_of(m_answers.begin(), m_answers.end(),
                               [&](const Answer& a) { return a.requestID == requestID; });
        });
    }

    // Slots 0 and 1 go through Event, which discards them, because the unconnected api may report
    // connection attempts at any time.
    void OnFrontConnected() override { Event(0); }
    void OnFrontDisconnected(int) override { Event(1); }
    // Unlike slots 0 and 1, a heartbeat warning is recorded, so one arriving during a test counts
    // as an unexpected callback.
    void OnHeartBeatWarning(int) override { Event(2); }
    // The numbers passed here run 0 to 153 across the callbacks of this class, one per callback,
    // and are the numbers the table's answer column refers to.
    void OnRspAuthenticate(CZenkaOrvuRspAuthenticateField* p, CZenkaOrvuRspInfoField* r, int id,
                           bool last) override
    {
        Rsp(3, p, r, id, last);
    }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField* p, CZenkaOrvuRspInfoField* r, int id,
                        bool last) override
    {
        Rsp(4, p, r, id, last);
    }
    void OnRspUserLogout(CZenkaOrvuUserLogoutField* p, CZenkaOrvuRspInfoField* r, int id,
                         bool last) override
    {
        Rsp(5, p, r, id, last);
    }
    void OnRspUserPasswordUpdate(CZenkaOrvuUserPasswordUpdateField* p, CZenkaOrvuRspInfoField* r,
                                 int id, bool last) override
    {
        Rsp(6, p, r, id, last);
    }
    void OnRspTradingAccountPasswordUpdate(CZenkaOrvuTradingAccountPasswordUpdateField* p,
                                           CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(7, p, r, id, last);
    }
    void OnRspUserAuthMethod(CZenkaOrvuRspUserAuthMethodField* p, CZenkaOrvuRspInfoField* r, int id,
                             bool last) override
    {
        Rsp(8, p, r, id, last);
    }
    void OnRspGenUserCaptcha(CZenkaOrvuRspGenUserCaptchaField* p, CZenkaOrvuRspInfoField* r, int id,
                             bool last) override
    {
        Rsp(9, p, r, id, last);
    }
    void OnRspGenUserText(CZenkaOrvuRspGenUserTextField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(10, p, r, id, last);
    }
    void OnRspOrderInsert(CZenkaOrvuInputOrderField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(11, p, r, id, last);
    }
    void OnRspParkedOrderInsert(CZenkaOrvuParkedOrderField* p, CZenkaOrvuRspInfoField* r, int id,
                                bool last) override
    {
        Rsp(12, p, r, id, last);
    }
    void OnRspParkedOrderAction(CZenkaOrvuParkedOrderActionField* p, CZenkaOrvuRspInfoField* r,
                                int id, bool last) override
    {
        Rsp(13, p, r, id, last);
    }
    void OnRspOrderAction(CZenkaOrvuInputOrderActionField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(14, p, r, id, last);
    }
    void OnRspQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField* p, CZenkaOrvuRspInfoField* r,
                                int id, bool last) override
    {
        Rsp(15, p, r, id, last);
    }
    void OnRspSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField* p,
                                    CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(16, p, r, id, last);
    }
    void OnRspRemoveParkedOrder(CZenkaOrvuRemoveParkedOrderField* p, CZenkaOrvuRspInfoField* r,
                                int id, bool last) override
    {
        Rsp(17, p, r, id, last);
    }
    void OnRspRemoveParkedOrderAction(CZenkaOrvuRemoveParkedOrderActionField* p,
                                      CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(18, p, r, id, last);
    }
    void OnRspExecOrderInsert(CZenkaOrvuInputExecOrderField* p, CZenkaOrvuRspInfoField* r, int id,
                              bool last) override
    {
        Rsp(19, p, r, id, last);
    }
    void OnRspExecOrderAction(CZenkaOrvuInputExecOrderActionField* p, CZenkaOrvuRspInfoField* r,
                              int id, bool last) override
    {
        Rsp(20, p, r, id, last);
    }
    void OnRspForQuoteInsert(CZenkaOrvuInputForQuoteField* p, CZenkaOrvuRspInfoField* r, int id,
                             bool last) override
    {
        Rsp(21, p, r, id, last);
    }
    void OnRspQuoteInsert(CZenkaOrvuInputQuoteField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(22, p, r, id, last);
    }
    void OnRspQuoteAction(CZenkaOrvuInputQuoteActionField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(23, p, r, id, last);
    }
    void OnRspBatchOrderAction(CZenkaOrvuInputBatchOrderActionField* p, CZenkaOrvuRspInfoField* r,
                               int id, bool last) override
    {
        Rsp(24, p, r, id, last);
    }
    void OnRspOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField* p,
                                    CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(25, p, r, id, last);
    }
    void OnRspOptionSelfCloseAction(CZenkaOrvuInputOptionSelfCloseActionField* p,
                                    CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(26, p, r, id, last);
    }
    void OnRspCombActionInsert(CZenkaOrvuInputCombActionField* p, CZenkaOrvuRspInfoField* r, int id,
                               bool last) override
    {
        Rsp(27, p, r, id, last);
    }
    void OnRspQryOrder(CZenkaOrvuOrderField* p, CZenkaOrvuRspInfoField* r, int id,
                       bool last) override
    {
        Rsp(28, p, r, id, last);
    }
    void OnRspQryTrade(CZenkaOrvuTradeField* p, CZenkaOrvuRspInfoField* r, int id,
                       bool last) override
    {
        Rsp(29, p, r, id, last);
    }
    void OnRspQryInvestorPosition(CZenkaOrvuInvestorPositionField* p, CZenkaOrvuRspInfoField* r,
                                  int id, bool last) override
    {
        Rsp(30, p, r, id, last);
    }
    void OnRspQryTradingAccount(CZenkaOrvuTradingAccountField* p, CZenkaOrvuRspInfoField* r, int id,
                                bool last) override
    {
        Rsp(31, p, r, id, last);
    }
    void OnRspQryInvestor(CZenkaOrvuInvestorField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(32, p, r, id, last);
    }
    void OnRspQryTradingCode(CZenkaOrvuTradingCodeField* p, CZenkaOrvuRspInfoField* r, int id,
                             bool last) override
    {
        Rsp(33, p, r, id, last);
    }
    void OnRspQryInstrumentMarginRate(CZenkaOrvuInstrumentMarginRateField* p,
                                      CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(34, p, r, id, last);
    }
    void OnRspQryInstrumentCommissionRate(CZenkaOrvuInstrumentCommissionRateField* p,
                                          CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(35, p, r, id, last);
    }
    void OnRspQryExchange(CZenkaOrvuExchangeField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(36, p, r, id, last);
    }
    void OnRspQryProduct(CZenkaOrvuProductField* p, CZenkaOrvuRspInfoField* r, int id,
                         bool last) override
    {
        Rsp(37, p, r, id, last);
    }
    void OnRspQryInstrument(CZenkaOrvuInstrumentField* p, CZenkaOrvuRspInfoField* r, int id,
                            bool last) override
    {
        Rsp(38, p, r, id, last);
    }
    void OnRspQryDepthMarketData(CZenkaOrvuDepthMarketDataField* p, CZenkaOrvuRspInfoField* r,
                                 int id, bool last) override
    {
        Rsp(39, p, r, id, last);
    }
    void OnRspQryTraderOffer(CZenkaOrvuTraderOfferField* p, CZenkaOrvuRspInfoField* r, int id,
                             bool last) override
    {
        Rsp(40, p, r, id, last);
    }
    void OnRspQrySettlementInfo(CZenkaOrvuSettlementInfoField* p, CZenkaOrvuRspInfoField* r, int id,
                                bool last) override
    {
        Rsp(41, p, r, id, last);
    }
    void OnRspQryTransferBank(CZenkaOrvuTransferBankField* p, CZenkaOrvuRspInfoField* r, int id,
                              bool last) override
    {
        Rsp(42, p, r, id, last);
    }
    void OnRspQryInvestorPositionDetail(CZenkaOrvuInvestorPositionDetailField* p,
                                        CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(43, p, r, id, last);
    }
    void OnRspQryNotice(CZenkaOrvuNoticeField* p, CZenkaOrvuRspInfoField* r, int id,
                        bool last) override
    {
        Rsp(44, p, r, id, last);
    }
    void OnRspQrySettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField* p,
                                       CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(45, p, r, id, last);
    }
    void OnRspQryInvestorPositionCombineDetail(CZenkaOrvuInvestorPositionCombineDetailField* p,
                                               CZenkaOrvuRspInfoField* r, int id,
                                               bool last) override
    {
        Rsp(46, p, r, id, last);
    }
    void OnRspQryCFMMCTradingAccountKey(CZenkaOrvuCFMMCTradingAccountKeyField* p,
                                        CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(47, p, r, id, last);
    }
    void OnRspQryEWarrantOffset(CZenkaOrvuEWarrantOffsetField* p, CZenkaOrvuRspInfoField* r, int id,
                                bool last) override
    {
        Rsp(48, p, r, id, last);
    }
    void OnRspQryInvestorProductGroupMargin(CZenkaOrvuInvestorProductGroupMarginField* p,
                                            CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(49, p, r, id, last);
    }
    void OnRspQryExchangeMarginRate(CZenkaOrvuExchangeMarginRateField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(50, p, r, id, last);
    }
    void OnRspQryExchangeMarginRateAdjust(CZenkaOrvuExchangeMarginRateAdjustField* p,
                                          CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(51, p, r, id, last);
    }
    void OnRspQryExchangeRate(CZenkaOrvuExchangeRateField* p, CZenkaOrvuRspInfoField* r, int id,
                              bool last) override
    {
        Rsp(52, p, r, id, last);
    }
    void OnRspQrySecAgentACIDMap(CZenkaOrvuSecAgentACIDMapField* p, CZenkaOrvuRspInfoField* r,
                                 int id, bool last) override
    {
        Rsp(53, p, r, id, last);
    }
    void OnRspQryProductExchRate(CZenkaOrvuProductExchRateField* p, CZenkaOrvuRspInfoField* r,
                                 int id, bool last) override
    {
        Rsp(54, p, r, id, last);
    }
    void OnRspQryProductGroup(CZenkaOrvuProductGroupField* p, CZenkaOrvuRspInfoField* r, int id,
                              bool last) override
    {
        Rsp(55, p, r, id, last);
    }
    void OnRspQryMMInstrumentCommissionRate(CZenkaOrvuMMInstrumentCommissionRateField* p,
                                            CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(56, p, r, id, last);
    }
    void OnRspQryMMOptionInstrCommRate(CZenkaOrvuMMOptionInstrCommRateField* p,
                                       CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(57, p, r, id, last);
    }
    void OnRspQryInstrumentOrderCommRate(CZenkaOrvuInstrumentOrderCommRateField* p,
                                         CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(58, p, r, id, last);
    }
    // Shares its record type with slot 31; only the slot number tells the two answers apart.
    void OnRspQrySecAgentTradingAccount(CZenkaOrvuTradingAccountField* p, CZenkaOrvuRspInfoField* r,
                                        int id, bool last) override
    {
        Rsp(59, p, r, id, last);
    }
    void OnRspQrySecAgentCheckMode(CZenkaOrvuSecAgentCheckModeField* p, CZenkaOrvuRspInfoField* r,
                                   int id, bool last) override
    {
        Rsp(60, p, r, id, last);
    }
    void OnRspQrySecAgentTradeInfo(CZenkaOrvuSecAgentTradeInfoField* p, CZenkaOrvuRspInfoField* r,
                                   int id, bool last) override
    {
        Rsp(61, p, r, id, last);
    }
    void OnRspQryOptionInstrTradeCost(CZenkaOrvuOptionInstrTradeCostField* p,
                                      CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(62, p, r, id, last);
    }
    void OnRspQryOptionInstrCommRate(CZenkaOrvuOptionInstrCommRateField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(63, p, r, id, last);
    }
    void OnRspQryExecOrder(CZenkaOrvuExecOrderField* p, CZenkaOrvuRspInfoField* r, int id,
                           bool last) override
    {
        Rsp(64, p, r, id, last);
    }
    void OnRspQryForQuote(CZenkaOrvuForQuoteField* p, CZenkaOrvuRspInfoField* r, int id,
                          bool last) override
    {
        Rsp(65, p, r, id, last);
    }
    void OnRspQryQuote(CZenkaOrvuQuoteField* p, CZenkaOrvuRspInfoField* r, int id,
                       bool last) override
    {
        Rsp(66, p, r, id, last);
    }
    void OnRspQryOptionSelfClose(CZenkaOrvuOptionSelfCloseField* p, CZenkaOrvuRspInfoField* r,
                                 int id, bool last) override
    {
        Rsp(67, p, r, id, last);
    }
    void OnRspQryInvestUnit(CZenkaOrvuInvestUnitField* p, CZenkaOrvuRspInfoField* r, int id,
                            bool last) override
    {
        Rsp(68, p, r, id, last);
    }
    void OnRspQryCombInstrumentGuard(CZenkaOrvuCombInstrumentGuardField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(69, p, r, id, last);
    }
    void OnRspQryCombAction(CZenkaOrvuCombActionField* p, CZenkaOrvuRspInfoField* r, int id,
                            bool last) override
    {
        Rsp(70, p, r, id, last);
    }
    void OnRspQryTransferSerial(CZenkaOrvuTransferSerialField* p, CZenkaOrvuRspInfoField* r, int id,
                                bool last) override
    {
        Rsp(71, p, r, id, last);
    }
    void OnRspQryAccountregister(CZenkaOrvuAccountregisterField* p, CZenkaOrvuRspInfoField* r,
                                 int id, bool last) override
    {
        Rsp(72, p, r, id, last);
    }
    void OnRspError(CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        // The typed null lets the template deduce a Record type while leaving hasRecord false, so
        // an error answer records only its response information.
        Rsp(73, static_cast<CZenkaOrvuRspInfoField*>(nullptr), r, id, last);
    }
    // Pushed order and trade events have no request id, so any one of them shows up in the outcome
    // test as an unexpected callback.
    void OnRtnOrder(CZenkaOrvuOrderField*) override { Event(74); }
    void OnRtnTrade(CZenkaOrvuTradeField*) override { Event(75); }
    void OnErrRtnOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField*) override
    {
        Event(76);
    }
    void OnErrRtnOrderAction(CZenkaOrvuOrderActionField*, CZenkaOrvuRspInfoField*) override
    {
        Event(77);
    }
    void OnRtnInstrumentStatus(CZenkaOrvuInstrumentStatusField*) override { Event(78); }
    void OnRtnBulletin(CZenkaOrvuBulletinField*) override { Event(79); }
    void OnRtnTradingNotice(CZenkaOrvuTradingNoticeInfoField*) override { Event(80); }
    void OnRtnErrorConditionalOrder(CZenkaOrvuErrorConditionalOrderField*) override { Event(81); }
    void OnRtnExecOrder(CZenkaOrvuExecOrderField*) override { Event(82); }
    void OnErrRtnExecOrderInsert(CZenkaOrvuInputExecOrderField*, CZenkaOrvuRspInfoField*) override
    {
        Event(83);
    }
    void OnErrRtnExecOrderAction(CZenkaOrvuExecOrderActionField*, CZenkaOrvuRspInfoField*) override
    {
        Event(84);
    }
    void OnErrRtnForQuoteInsert(CZenkaOrvuInputForQuoteField*, CZenkaOrvuRspInfoField*) override
    {
        Event(85);
    }
    void OnRtnQuote(CZenkaOrvuQuoteField*) override { Event(86); }
    void OnErrRtnQuoteInsert(CZenkaOrvuInputQuoteField*, CZenkaOrvuRspInfoField*) override
    {
        Event(87);
    }
    void OnErrRtnQuoteAction(CZenkaOrvuQuoteActionField*, CZenkaOrvuRspInfoField*) override
    {
        Event(88);
    }
    void OnRtnForQuoteRsp(CZenkaOrvuForQuoteRspField*) override { Event(89); }
    void OnRtnCFMMCTradingAccountToken(CZenkaOrvuCFMMCTradingAccountTokenField*) override
    {
        Event(90);
    }
    void OnErrRtnBatchOrderAction(CZenkaOrvuBatchOrderActionField*,
                                  CZenkaOrvuRspInfoField*) override
    {
        Event(91);
    }
    void OnRtnOptionSelfClose(CZenkaOrvuOptionSelfCloseField*) override { Event(92); }
    void OnErrRtnOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField*,
                                       CZenkaOrvuRspInfoField*) override
    {
        Event(93);
    }
    void OnErrRtnOptionSelfCloseAction(CZenkaOrvuOptionSelfCloseActionField*,
                                       CZenkaOrvuRspInfoField*) override
    {
        Event(94);
    }
    void OnRtnCombAction(CZenkaOrvuCombActionField*) override { Event(95); }
    void OnErrRtnCombActionInsert(CZenkaOrvuInputCombActionField*, CZenkaOrvuRspInfoField*) override
    {
        Event(96);
    }
    void OnRspQryContractBank(CZenkaOrvuContractBankField* p, CZenkaOrvuRspInfoField* r, int id,
                              bool last) override
    {
        Rsp(97, p, r, id, last);
    }
    void OnRspQryParkedOrder(CZenkaOrvuParkedOrderField* p, CZenkaOrvuRspInfoField* r, int id,
                             bool last) override
    {
        Rsp(98, p, r, id, last);
    }
    void OnRspQryParkedOrderAction(CZenkaOrvuParkedOrderActionField* p, CZenkaOrvuRspInfoField* r,
                                   int id, bool last) override
    {
        Rsp(99, p, r, id, last);
    }
    void OnRspQryTradingNotice(CZenkaOrvuTradingNoticeField* p, CZenkaOrvuRspInfoField* r, int id,
                               bool last) override
    {
        Rsp(100, p, r, id, last);
    }
    void OnRspQryBrokerTradingParams(CZenkaOrvuBrokerTradingParamsField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(101, p, r, id, last);
    }
    void OnRspQryBrokerTradingAlgos(CZenkaOrvuBrokerTradingAlgosField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(102, p, r, id, last);
    }
    void OnRspQueryCFMMCTradingAccountToken(CZenkaOrvuQueryCFMMCTradingAccountTokenField* p,
                                            CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(103, p, r, id, last);
    }
    void OnRtnFromBankToFutureByBank(CZenkaOrvuRspTransferField*) override { Event(104); }
    void OnRtnFromFutureToBankByBank(CZenkaOrvuRspTransferField*) override { Event(105); }
    void OnRtnRepealFromBankToFutureByBank(CZenkaOrvuRspRepealField*) override { Event(106); }
    void OnRtnRepealFromFutureToBankByBank(CZenkaOrvuRspRepealField*) override { Event(107); }
    void OnRtnFromBankToFutureByFuture(CZenkaOrvuRspTransferField*) override { Event(108); }
    void OnRtnFromFutureToBankByFuture(CZenkaOrvuRspTransferField*) override { Event(109); }
    void OnRtnRepealFromBankToFutureByFutureManual(CZenkaOrvuRspRepealField*) override
    {
        Event(110);
    }
    void OnRtnRepealFromFutureToBankByFutureManual(CZenkaOrvuRspRepealField*) override
    {
        Event(111);
    }
    void OnRtnQueryBankBalanceByFuture(CZenkaOrvuNotifyQueryAccountField*) override { Event(112); }
    void OnErrRtnBankToFutureByFuture(CZenkaOrvuReqTransferField*, CZenkaOrvuRspInfoField*) override
    {
        Event(113);
    }
    void OnErrRtnFutureToBankByFuture(CZenkaOrvuReqTransferField*, CZenkaOrvuRspInfoField*) override
    {
        Event(114);
    }
    void OnErrRtnRepealBankToFutureByFutureManual(CZenkaOrvuReqRepealField*,
                                                  CZenkaOrvuRspInfoField*) override
    {
        Event(115);
    }
    void OnErrRtnRepealFutureToBankByFutureManual(CZenkaOrvuReqRepealField*,
                                                  CZenkaOrvuRspInfoField*) override
    {
        Event(116);
    }
    void OnErrRtnQueryBankBalanceByFuture(CZenkaOrvuReqQueryAccountField*,
                                          CZenkaOrvuRspInfoField*) override
    {
        Event(117);
    }
    void OnRtnRepealFromBankToFutureByFuture(CZenkaOrvuRspRepealField*) override { Event(118); }
    void OnRtnRepealFromFutureToBankByFuture(CZenkaOrvuRspRepealField*) override { Event(119); }
    void OnRspFromBankToFutureByFuture(CZenkaOrvuReqTransferField* p, CZenkaOrvuRspInfoField* r,
                                       int id, bool last) override
    {
        Rsp(120, p, r, id, last);
    }
    void OnRspFromFutureToBankByFuture(CZenkaOrvuReqTransferField* p, CZenkaOrvuRspInfoField* r,
                                       int id, bool last) override
    {
        Rsp(121, p, r, id, last);
    }
    void OnRspQueryBankAccountMoneyByFuture(CZenkaOrvuReqQueryAccountField* p,
                                            CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(122, p, r, id, last);
    }
    void OnRtnOpenAccountByBank(CZenkaOrvuOpenAccountField*) override { Event(123); }
    void OnRtnCancelAccountByBank(CZenkaOrvuCancelAccountField*) override { Event(124); }
    void OnRtnChangeAccountByBank(CZenkaOrvuChangeAccountField*) override { Event(125); }
    // Uses the same record type as slot 38, again told apart only by the slot.
    void OnRspQryClassifiedInstrument(CZenkaOrvuInstrumentField* p, CZenkaOrvuRspInfoField* r,
                                      int id, bool last) override
    {
        Rsp(126, p, r, id, last);
    }
    void OnRspQryCombPromotionParam(CZenkaOrvuCombPromotionParamField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(127, p, r, id, last);
    }
    void OnRspQryRiskSettleInvstPosition(CZenkaOrvuRiskSettleInvstPositionField* p,
                                         CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(128, p, r, id, last);
    }
    void OnRspQryRiskSettleProductStatus(CZenkaOrvuRiskSettleProductStatusField* p,
                                         CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(129, p, r, id, last);
    }
    void OnRspQrySPBMFutureParameter(CZenkaOrvuSPBMFutureParameterField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(130, p, r, id, last);
    }
    void OnRspQrySPBMOptionParameter(CZenkaOrvuSPBMOptionParameterField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(131, p, r, id, last);
    }
    void OnRspQrySPBMIntraParameter(CZenkaOrvuSPBMIntraParameterField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(132, p, r, id, last);
    }
    void OnRspQrySPBMInterParameter(CZenkaOrvuSPBMInterParameterField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(133, p, r, id, last);
    }
    void OnRspQrySPBMPortfDefinition(CZenkaOrvuSPBMPortfDefinitionField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(134, p, r, id, last);
    }
    void OnRspQrySPBMInvestorPortfDef(CZenkaOrvuSPBMInvestorPortfDefField* p,
                                      CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(135, p, r, id, last);
    }
    void OnRspQryInvestorPortfMarginRatio(CZenkaOrvuInvestorPortfMarginRatioField* p,
                                          CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(136, p, r, id, last);
    }
    void OnRspQryInvestorProdSPBMDetail(CZenkaOrvuInvestorProdSPBMDetailField* p,
                                        CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(137, p, r, id, last);
    }
    void OnRspQryInvestorCommoditySPMMMargin(CZenkaOrvuInvestorCommoditySPMMMarginField* p,
                                             CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(138, p, r, id, last);
    }
    void
    OnRspQryInvestorCommodityGroupSPMMMargin(CZenkaOrvuInvestorCommodityGroupSPMMMarginField* p,
                                             CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(139, p, r, id, last);
    }
    void OnRspQrySPMMInstParam(CZenkaOrvuSPMMInstParamField* p, CZenkaOrvuRspInfoField* r, int id,
                               bool last) override
    {
        Rsp(140, p, r, id, last);
    }
    void OnRspQrySPMMProductParam(CZenkaOrvuSPMMProductParamField* p, CZenkaOrvuRspInfoField* r,
                                  int id, bool last) override
    {
        Rsp(141, p, r, id, last);
    }
    void OnRspQrySPBMAddOnInterParameter(CZenkaOrvuSPBMAddOnInterParameterField* p,
                                         CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(142, p, r, id, last);
    }
    void OnRspQryRCAMSCombProductInfo(CZenkaOrvuRCAMSCombProductInfoField* p,
                                      CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(143, p, r, id, last);
    }
    void OnRspQryRCAMSInstrParameter(CZenkaOrvuRCAMSInstrParameterField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(144, p, r, id, last);
    }
    void OnRspQryRCAMSIntraParameter(CZenkaOrvuRCAMSIntraParameterField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(145, p, r, id, last);
    }
    void OnRspQryRCAMSInterParameter(CZenkaOrvuRCAMSInterParameterField* p,
                                     CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(146, p, r, id, last);
    }
    void OnRspQryRCAMSShortOptAdjustParam(CZenkaOrvuRCAMSShortOptAdjustParamField* p,
                                          CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(147, p, r, id, last);
    }
    void OnRspQryRCAMSInvestorCombPosition(CZenkaOrvuRCAMSInvestorCombPositionField* p,
                                           CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(148, p, r, id, last);
    }
    void OnRspQryInvestorProdRCAMSMargin(CZenkaOrvuInvestorProdRCAMSMarginField* p,
                                         CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(149, p, r, id, last);
    }
    void OnRspQryRULEInstrParameter(CZenkaOrvuRULEInstrParameterField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(150, p, r, id, last);
    }
    void OnRspQryRULEIntraParameter(CZenkaOrvuRULEIntraParameterField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(151, p, r, id, last);
    }
    void OnRspQryRULEInterParameter(CZenkaOrvuRULEInterParameterField* p, CZenkaOrvuRspInfoField* r,
                                    int id, bool last) override
    {
        Rsp(152, p, r, id, last);
    }
    void OnRspQryInvestorProdRULEMargin(CZenkaOrvuInvestorProdRULEMarginField* p,
                                        CZenkaOrvuRspInfoField* r, int id, bool last) override
    {
        Rsp(153, p, r, id, last);
    }

private:
    // Record is deduced from the callback's pointer type, so sizeof(Record) copies exactly one
    // record of the type that callback delivers.
    template <class Record>
    void Rsp(int slot, Record* pRecord, CZenkaOrvuRspInfoField* pRspInfo, int nRequestID,
             bool bIsLast)
    {
        Answer answer;
        answer.slot = slot;
        answer.requestID = nRequestID;
        answer.isLast = bIsLast;
        // A null record is kept as hasRecord false with an empty byte vector, which is how the
        // tests tell an empty answer from one carrying a record.
        answer.hasRecord = pRecord != nullptr;
        if (pRecord) {
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(pRecord);
            // The bytes are copied while the callback runs, because the pointer is only used
            // during the callback and not kept afterwards.
            answer.record.assign(bytes, bytes + sizeof(Record));
        }
        answer.hasRspInfo = pRspInfo != nullptr;
        // Copied by value for the same reason as the record bytes.
        if (pRspInfo) answer.rspInfo = *pRspInfo;
        // Taken inside the callback, so it names the thread the api delivered on.
        answer.thread = std::this_thread::get_id();
        Push(answer);
    }
    // Connection events and pushed events: only the slot counts here.
    void Event(int slot)
    {
        // Returning before Push keeps connection events out of m_answers, so they never reach the
        // outcome checks.
        if (slot == 0 || slot == 1) return;  // a connection attempt is no answer
        Answer answer;
        answer.slot = slot;
        // Marks the answer as a pushed event; no request the tests make uses -1.
        answer.requestID = -1;
        answer.thread = std::this_thread::get_id();
        Push(answer);
    }
    // Every recorded answer, from Rsp and Event alike, goes through here, so m_answers keeps
    // callbacks in arrival order.
    void Push(const Answer& answer)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answers.push_back(answer);
        }
        // Notifying after the lock is released lets a woken WaitFor take the mutex straight away.
        m_cv.notify_all();
    }

    // Guards m_answers, which callbacks append to on the api's threads while the test thread reads
    // it.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Answer> m_answers;
};

// The bytes of a request record as they were when it was passed.
using Bytes = std::vector<unsigned char>;

// Calls one operation with a freshly allocated record full of a pattern,
// keeps the record's bytes, then overwrites and frees the record.
template <class Record, class Result>
int Call(CZenkaOrvuTraderApi* api, Result (CZenkaOrvuTraderApi::*op)(Record*, int), int id,
         Bytes& sent)
{
    // A heap record, so a read through a pointer the api kept past the call would be a read of
    // freed memory once this returns.
    std::unique_ptr<Record> record(new Record);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(record.get());
    // Letters, with a NUL every seventh byte so that texts end somewhere.
    for (size_t i = 0; i < sizeof(Record); ++i)
        bytes[i] = i % 7 == 6 ? 0 : static_cast<unsigned char>('A' + (i + id) % 26);
    // The snapshot is taken before the call, so it is the reference for the echo no matter what
    // happens to the record afterwards.
    sent.assign(bytes, bytes + sizeof(Record));
    // Which of the three Call overloads applies is chosen by the member pointer's type: this one
    // takes a record and a request id.
    int rc = (api->*op)(record.get(), id);
    // Overwriting after the call means that if the api held on to the caller's pointer, the echo
    // would show 0xEE bytes instead of the pattern. The unique_ptr then frees the record on
    // return.
    std::memset(bytes, 0xEE, sizeof(Record));
    // Result converts to int here, giving every row's invoker the same signature.
    return rc;
}
// The two operations without a request id.
template <class Record>
int Call(CZenkaOrvuTraderApi* api, int (CZenkaOrvuTraderApi::*op)(Record*), int, Bytes& sent)
{
    // A stack record filled with 'x'. These operations get no request id, so the id argument is
    // ignored and nothing is kept for an echo.
    Record record;
    // Filled entirely with 'x', with no terminating NUL inside the record.
    std::memset(&record, 'x', sizeof record);
    sent.clear();
    return (api->*op)(&record);
}
// The operations that return nothing.
template <class Arg>
int Call(CZenkaOrvuTraderApi* api, void (CZenkaOrvuTraderApi::*op)(Arg*), int, Bytes& sent)
{
    // Four zeroed elements passed as the argument, so the call gets a valid buffer of zeros.
    Arg arg[4];
    std::memset(arg, 0, sizeof arg);
    sent.clear();
    (api->*op)(arg);
    // These operations return nothing, so 0 is reported, which is what the Nothing rows expect.
    return 0;
}

// One table row: the operation's slot, its printed name, its expected outcome, the callback slot
// of its answer and a plain function pointer that makes the call.
struct OpCase {
    int slot;
    const char* name;
    Outcome outcome;
    // Compared with Answer::slot, which uses the numbers set in RecordingSpi's callbacks.
    int answerSlot;  // -1: no answer
    // Null for lifecycle rows. Otherwise a captureless lambda from OP, which converts to this
    // plain function pointer.
    int (*invoke)(CZenkaOrvuTraderApi*, int, Bytes&);
};

// #Name gives the row its printed name, and &CZenkaOrvuTraderApi::Name picks the Call overload
// that fits that operation's signature. A row naming an operation the interface lacks does not
// compile.
#define OP(slot, Name, outcome, answer) \
    { \
        slot, #Name, Outcome::outcome, answer, [](CZenkaOrvuTraderApi* api, int id, Bytes& sent) { \
            return Call(api, &CZenkaOrvuTraderApi::Name, id, sent); \
        } \
    }
// Lifecycle rows have no answer slot and no invoker; the outcome loop skips them because invoke is
// null.
#define LIFECYCLE(slot, Name) \
    { \
        slot, #Name, Outcome::Lifecycle, -1, nullptr \
    }

// All 123 operations in slot order.
const OpCase kOps[] = {
    LIFECYCLE(0, Release),
    LIFECYCLE(1, Init),
    LIFECYCLE(2, Join),
    LIFECYCLE(3, GetTradingDay),
    LIFECYCLE(4, RegisterFront),
    OP(5, RegisterNameServer, Nothing, -1),
    OP(6, RegisterRuvoUserInfo, Nothing, -1),
    LIFECYCLE(7, RegisterSpi),
    LIFECYCLE(8, SubscribePrivateTopic),
    LIFECYCLE(9, SubscribePublicTopic),
    OP(10, ReqAuthenticate, Local, 3),
    OP(11, RegisterUserSystemInfo, Unsupported, -1),
    OP(12, SubmitUserSystemInfo, Unsupported, -1),
    OP(13, ReqUserLogin, Sent, 4),
    OP(14, ReqUserLogout, Sent, 5),
    OP(15, ReqUserPasswordUpdate, Sent, 6),
    OP(16, ReqTradingAccountPasswordUpdate, Unsupported, -1),
    OP(17, ReqUserAuthMethod, Local, 8),
    OP(18, ReqGenUserCaptcha, Unsupported, -1),
    OP(19, ReqGenUserText, Unsupported, -1),
    OP(20, ReqUserLoginWithCaptcha, Unsupported, -1),
    OP(21, ReqUserLoginWithText, Unsupported, -1),
    OP(22, ReqUserLoginWithOTP, Unsupported, -1),
    OP(23, ReqOrderInsert, Sent, 11),
    OP(24, ReqParkedOrderInsert, Unsupported, -1),
    OP(25, ReqParkedOrderAction, Unsupported, -1),
    OP(26, ReqOrderAction, Sent, 14),
    OP(27, ReqQryMaxOrderVolume, Local, 15),
    OP(28, ReqSettlementInfoConfirm, Local, 16),
    OP(29, ReqRemoveParkedOrder, Unsupported, -1),
    OP(30, ReqRemoveParkedOrderAction, Unsupported, -1),
    OP(31, ReqExecOrderInsert, Refused, 19),
    OP(32, ReqExecOrderAction, Refused, 20),
    OP(33, ReqForQuoteInsert, Refused, 21),
    OP(34, ReqQuoteInsert, Refused, 22),
    OP(35, ReqQuoteAction, Refused, 23),
    OP(36, ReqBatchOrderAction, Unsupported, -1),
    OP(37, ReqOptionSelfCloseInsert, Empty, 25),
    OP(38, ReqOptionSelfCloseAction, Empty, 26),
    OP(39, ReqCombActionInsert, Unsupported, -1),
    OP(40, ReqQryOrder, Sent, 28),
    OP(41, ReqQryTrade, Sent, 29),
    OP(42, ReqQryInvestorPosition, Sent, 30),
    OP(43, ReqQryTradingAccount, Sent, 31),
    OP(44, ReqQryInvestor, Local, 32),
    OP(45, ReqQryTradingCode, Empty, 33),
    OP(46, ReqQryInstrumentMarginRate, Sent, 34),
    OP(47, ReqQryInstrumentCommissionRate, Sent, 35),
    OP(48, ReqQryExchange, Sent, 36),
    OP(49, ReqQryProduct, Sent, 37),
    OP(50, ReqQryInstrument, Sent, 38),
    OP(51, ReqQryDepthMarketData, Sent, 39),
    OP(52, ReqQryTraderOffer, Empty, 40),
    OP(53, ReqQrySettlementInfo, Empty, 41),
    OP(54, ReqQryTransferBank, Empty, 42),
    OP(55, ReqQryInvestorPositionDetail, Sent, 43),
    OP(56, ReqQryNotice, Empty, 44),
    OP(57, ReqQrySettlementInfoConfirm, Local, 45),
    OP(58, ReqQryInvestorPositionCombineDetail, Empty, 46),
    OP(59, ReqQryCFMMCTradingAccountKey, Empty, 47),
    OP(60, ReqQryEWarrantOffset, Unsupported, -1),
    OP(61, ReqQryInvestorProductGroupMargin, Unsupported, -1),
    OP(62, ReqQryExchangeMarginRate, Sent, 50),
    OP(63, ReqQryExchangeMarginRateAdjust, Unsupported, -1),
    OP(64, ReqQryExchangeRate, Unsupported, -1),
    OP(65, ReqQrySecAgentACIDMap, Unsupported, -1),
    OP(66, ReqQryProductExchRate, Unsupported, -1),
    OP(67, ReqQryProductGroup, Empty, 55),
    OP(68, ReqQryMMInstrumentCommissionRate, Unsupported, -1),
    OP(69, ReqQryMMOptionInstrCommRate, Unsupported, -1),
    OP(70, ReqQryInstrumentOrderCommRate, Empty, 58),
    OP(71, ReqQrySecAgentTradingAccount, Unsupported, -1),
    OP(72, ReqQrySecAgentCheckMode, Unsupported, -1),
    OP(73, ReqQrySecAgentTradeInfo, Empty, 61),
    OP(74, ReqQryOptionInstrTradeCost, Empty, 62),
    OP(75, ReqQryOptionInstrCommRate, Empty, 63),
    OP(76, ReqQryExecOrder, Empty, 64),
    OP(77, ReqQryForQuote, Empty, 65),
    OP(78, ReqQryQuote, Empty, 66),
    OP(79, ReqQryOptionSelfClose, Empty, 67),
    OP(80, ReqQryInvestUnit, Empty, 68),
    OP(81, ReqQryCombInstrumentGuard, Empty, 69),
    OP(82, ReqQryCombAction, Empty, 70),
    OP(83, ReqQryTransferSerial, Empty, 71),
    OP(84, ReqQryAccountregister, Empty, 72),
    OP(85, ReqQryContractBank, Empty, 97),
    OP(86, ReqQryParkedOrder, Empty, 98),
    OP(87, ReqQryParkedOrderAction, Empty, 99),
    OP(88, ReqQryTradingNotice, Empty, 100),
    OP(89, ReqQryBrokerTradingParams, Local, 101),
    OP(90, ReqQryBrokerTradingAlgos, Empty, 102),
    OP(91, ReqQueryCFMMCTradingAccountToken, Empty, 103),
    OP(92, ReqFromBankToFutureByFuture, Unsupported, -1),
    OP(93, ReqFromFutureToBankByFuture, Unsupported, -1),
    OP(94, ReqQueryBankAccountMoneyByFuture, Empty, 122),
    OP(95, ReqQryClassifiedInstrument, Empty, 126),
    OP(96, ReqQryCombPromotionParam, Empty, 127),
    OP(97, ReqQryRiskSettleInvstPosition, Empty, 128),
    OP(98, ReqQryRiskSettleProductStatus, Empty, 129),
    OP(99, ReqQrySPBMFutureParameter, Empty, 130),
    OP(100, ReqQrySPBMOptionParameter, Empty, 131),
    OP(101, ReqQrySPBMIntraParameter, Empty, 132),
    OP(102, ReqQrySPBMInterParameter, Empty, 133),
    OP(103, ReqQrySPBMPortfDefinition, Empty, 134),
    OP(104, ReqQrySPBMInvestorPortfDef, Empty, 135),
    OP(105, ReqQryInvestorPortfMarginRatio, Empty, 136),
    OP(106, ReqQryInvestorProdSPBMDetail, Empty, 137),
    OP(107, ReqQryInvestorCommoditySPMMMargin, Empty, 138),
    OP(108, ReqQryInvestorCommodityGroupSPMMMargin, Empty, 139),
    OP(109, ReqQrySPMMInstParam, Empty, 140),
    OP(110, ReqQrySPMMProductParam, Empty, 141),
    OP(111, ReqQrySPBMAddOnInterParameter, Empty, 142),
    OP(112, ReqQryRCAMSCombProductInfo, Empty, 143),
    OP(113, ReqQryRCAMSInstrParameter, Empty, 144),
    OP(114, ReqQryRCAMSIntraParameter, Empty, 145),
    OP(115, ReqQryRCAMSInterParameter, Empty, 146),
    OP(116, ReqQryRCAMSShortOptAdjustParam, Empty, 147),
    OP(117, ReqQryRCAMSInvestorCombPosition, Empty, 148),
    OP(118, ReqQryInvestorProdRCAMSMargin, Empty, 149),
    OP(119, ReqQryRULEInstrParameter, Empty, 150),
    OP(120, ReqQryRULEIntraParameter, Empty, 151),
    OP(121, ReqQryRULEInterParameter, Empty, 152),
    OP(122, ReqQryInvestorProdRULEMargin, Empty, 153),
};

#undef OP
#undef LIFECYCLE

// The element count of kOps, used both as the loop bound and in the static_assert that follows.
constexpr int kOpCount = sizeof(kOps) / sizeof(kOps[0]);
// Fails the build if a row is added or dropped without the count being updated.
static_assert(kOpCount == 123, "every operation has its row");

// A loopback port nobody listens on.
int ClosedPort()
{
    // A TCP socket, used only to have the kernel pick a free loopback port.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to choose any free port during bind.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // getsockname reads back the port the kernel chose, in network byte order.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        // Falls back to port 1 when bind or getsockname fails.
        return 1;
    }
    ::close(fd);
    // The socket was closed just above without listen, so nothing accepts on this port; ntohs
    // turns it into host order.
    return ntohs(addr.sin_port);
}

void StartUnconnected(CZenkaOrvuTraderApi* api)
{
    // RegisterFront takes a non-const char*, hence &front[0] on a local string.
    std::string front = "tcp://127.0.0.1:" + std::to_string(ClosedPort());
    api->RegisterFront(&front[0]);
    api->Init();
}

// Ends every test's api, whatever happened.
// Declared after the Spi it serves: Release ends the io thread, which may still
// be leaving a callback, before the Spi is destroyed.
struct ApiHolder {
    // Each test gets a fresh trader object when the holder is constructed.
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    ~ApiHolder()
    {
        // Release runs however the test ends, including after a failed ASSERT returns early.
        if (api) api->Release();
    }
};

// Far from the 1000 to 1122 ids of the table test and the small ids of the other tests, so the
// barrier's answer is never confused with another.
constexpr int kBarrierID = 999999;

// Makes a final empty-answered request and waits for its answer: the io
// thread answers in posting order, so every answer posted before it is in.
void Barrier(CZenkaOrvuTraderApi* api, RecordingSpi& spi)
{
    // ReqQryNotice is one of the Empty rows: it returns 0 and is answered with no record, even
    // with no session.
    CZenkaOrvuQryNoticeField qry{};
    // A failure here returns only from Barrier; the test goes on to the checks after it.
    ASSERT_EQ(api->ReqQryNotice(&qry, kBarrierID), 0);
    // WaitFor's default 5 second timeout bounds the wait.
    ASSERT_TRUE(spi.WaitFor(kBarrierID));
}

// True only for an answer carrying response information with ErrorID 99 and exactly that message.
bool IsNotSupported(const Answer& a)
{
    return a.hasRspInfo && a.rspInfo.ErrorID == 99 &&
           std::strcmp(a.rspInfo.ErrorMsg, "Not supported") == 0;
}

TEST(TraderOps, TableCoversEverySlotOnce)
{
    // Slot equal to index, checked for every row, means the rows are in slot order with no gap and
    // no duplicate.
    for (int i = 0; i < kOpCount; ++i) EXPECT_EQ(kOps[i].slot, i) << kOps[i].name;
    // These counts fix the size of each group, so moving an operation from one outcome to another
    // has to update both the row and the matching count.
    EXPECT_EQ(std::count_if(std::begin(kOps), std::end(kOps),
                            [](const OpCase& c) { return c.outcome == Outcome::Refused; }),
              5);
    EXPECT_EQ(std::count_if(std::begin(kOps), std::end(kOps),
                            [](const OpCase& c) { return c.outcome == Outcome::Empty; }),
              58);
    EXPECT_EQ(std::count_if(std::begin(kOps), std::end(kOps),
                            [](const OpCase& c) { return c.outcome == Outcome::Unsupported; }),
              26);
    // The two Nothing rows are slots 5 and 6.
    EXPECT_EQ(std::count_if(std::begin(kOps), std::end(kOps),
                            [](const OpCase& c) { return c.outcome == Outcome::Nothing; }),
              2);
}

TEST(TraderOps, EveryOperationHasItsOutcome)
{
    RecordingSpi spi;
    // Declared after spi, so the holder is destroyed first: Release ends the api's threads before
    // the Spi they call goes away.
    ApiHolder holder;
    CZenkaOrvuTraderApi* api = holder.api;
    // The Spi is registered before Init, so any answer the io thread delivers has somewhere to go.
    api->RegisterSpi(&spi);
    // Started but never connected: Sent rows return -1 while Local, Refused and Empty rows are
    // still answered.
    StartUnconnected(api);

    // Holds, per invoked row, the request id used and the bytes passed, for the checks after the
    // barrier.
    struct Made {
        const OpCase* op;
        int requestID;
        Bytes sent;
    };
    std::vector<Made> made;
    for (const OpCase& op : kOps) {
        if (!op.invoke) continue;
        // Request ids are 1000 plus the slot, e.g. ReqOrderInsert in slot 23 uses 1023, so every
        // row's answer is told apart by its id.
        Made m{&op, 1000 + op.slot, {}};
        // Fills m.sent with the record's bytes as passed, or leaves it empty for the overloads
        // without a request id.
        int rc = op.invoke(api, m.requestID, m.sent);
        // Checks only the return codes here; answers are checked after the barrier.
        switch (op.outcome) {
        case Outcome::Sent:
            EXPECT_EQ(rc, -1) << op.name << ": no session is connected";
            break;
        case Outcome::Local:
        case Outcome::Refused:
        case Outcome::Empty:
        case Outcome::Nothing:
            EXPECT_EQ(rc, 0) << op.name;
            break;
        case Outcome::Unsupported:
            EXPECT_EQ(rc, -3) << op.name;
            break;
        // Never reached, since lifecycle rows have no invoker and were skipped above; listed so
        // every enumerator is handled.
        case Outcome::Lifecycle:
            break;
        }
        // Every invoked row is kept, Nothing and Unsupported included, so the later checks can
        // show they got no answer.
        made.push_back(std::move(m));
    }
    // After the barrier every Refused and Empty answer posted before it is in, because they are
    // answered in posting order.
    Barrier(api, spi);
    // Local answers may take a second turn of the io thread; wait for them too.
    for (const Made& m : made) {
        // Only Local rows are waited for one by one; the barrier may already have passed before
        // their answers arrive.
        if (m.op->outcome == Outcome::Local) {
            EXPECT_TRUE(spi.WaitFor(m.requestID)) << m.op->name;
        }
    }

    // A single snapshot taken after all waits, so every following check sees the same list.
    std::vector<Answer> answers = spi.Answers();
    // The test thread made every request, so any answer recorded on this thread id would not have
    // come from the io thread.
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> postedOrder, seenOrder;
    for (const Made& m : made) {
        std::vector<const Answer*> mine;
        for (const Answer& a : answers)
            if (a.requestID == m.requestID) mine.push_back(&a);
        const OpCase& op = *m.op;
        // Sent rows have an answer slot in the table, but with no session they must stay
        // unanswered like the rows with slot -1.
        if (op.answerSlot < 0 || op.outcome == Outcome::Sent) {
            EXPECT_TRUE(mine.empty()) << op.name << " must not be answered";
            continue;
        }
        // ASSERT ends the test on the first operation answered zero or several times, since the
        // checks below read mine[0].
        ASSERT_EQ(mine.size(), 1u) << op.name << " is answered exactly once";
        const Answer& a = *mine[0];
        EXPECT_EQ(a.slot, op.answerSlot) << op.name;
        EXPECT_TRUE(a.isLast) << op.name;
        // Answers are delivered on another thread, never inside the request call itself.
        EXPECT_NE(a.thread, caller) << op.name << " is answered on the io thread";
        if (op.outcome == Outcome::Refused) {
            EXPECT_TRUE(IsNotSupported(a)) << op.name;
            // The bytes must equal the snapshot from Call, not the 0xEE fill written after the
            // call, so the api must have captured the record during the call.
            EXPECT_TRUE(a.hasRecord && a.record == m.sent)
                << op.name << " echoes the record as it was passed";
        }
        // Empty answers come with both pointers null.
        if (op.outcome == Outcome::Empty) {
            EXPECT_FALSE(a.hasRecord) << op.name;
            EXPECT_FALSE(a.hasRspInfo) << op.name;
        }
        // postedOrder follows the table's slot order, which is also the order the requests were
        // made.
        if (op.outcome == Outcome::Refused || op.outcome == Outcome::Empty)
            postedOrder.push_back(m.requestID);
    }
    // Nothing else arrived (no event, no answer to a request that returned
    // -1 or -3), and the directly posted answers came in request order.
    for (const Answer& a : answers) {
        // The barrier's answer is the one reply expected that has no table row.
        if (a.requestID == kBarrierID) continue;
        // Events carry request id -1, which no row uses, so any pushed event fails here along with
        // any answer to an unexpected id.
        EXPECT_TRUE(std::any_of(made.begin(), made.end(),
                                [&](const Made& m) { return m.requestID == a.requestID; }))
            << "unexpected callback on slot " << a.slot;
        // seenOrder follows arrival order, restricted to Refused and Empty answers; Local answers
        // are left out because they may arrive on a later turn.
        for (const Made& m : made)
            if (m.requestID == a.requestID &&
                (m.op->outcome == Outcome::Refused || m.op->outcome == Outcome::Empty))
                seenOrder.push_back(a.requestID);
    }
    // Equal lists mean the directly posted answers arrived in the order their requests were made.
    EXPECT_EQ(seenOrder, postedOrder);
}

TEST(TraderOps, AnswersMadeBeforeInitArriveOnceItRuns)
{
    RecordingSpi spi;
    ApiHolder holder;
    CZenkaOrvuTraderApi* api = holder.api;
    api->RegisterSpi(&spi);

    // The record is a local the caller changes after the call, to show the answer carries the
    // contents as they were at call time.
    CZenkaOrvuInputQuoteField quote{};
    std::strcpy(quote.InstrumentID, "rb2510");
    quote.AskVolume = 7;
    // A copy taken before the call: the expected contents of the echo.
    CZenkaOrvuInputQuoteField passed = quote;
    // ReqQuoteInsert is Refused, so it returns 0 even before Init, with its answer still to come.
    ASSERT_EQ(api->ReqQuoteInsert(&quote, 7), 0);
    std::strcpy(quote.InstrumentID, "changed");  // the caller reuses its record
    // ReqQryNotice is Empty and posted second, so its answer also marks when the first one has
    // been delivered.
    CZenkaOrvuQryNoticeField notice{};
    ASSERT_EQ(api->ReqQryNotice(&notice, 8), 0);

    // Gives any delivery that could happen without Init the time to show up.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(spi.Answers().empty()) << "no io thread before Init";

    // Init starts the io thread, which then delivers both queued answers.
    StartUnconnected(api);
    // Waiting for the later request suffices, since answers come in posting order.
    ASSERT_TRUE(spi.WaitFor(8));
    std::vector<Answer> answers = spi.Answers();
    // Exactly the two queued answers; the closed front produces no other recorded callback.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].slot, 22);  // OnRspQuoteInsert
    EXPECT_EQ(answers[0].requestID, 7);
    EXPECT_TRUE(IsNotSupported(answers[0]));
    // The sizes must match before memcmp reads sizeof passed bytes from the recorded copy.
    ASSERT_EQ(answers[0].record.size(), sizeof passed);
    EXPECT_EQ(std::memcmp(answers[0].record.data(), &passed, sizeof passed), 0);
    EXPECT_EQ(answers[1].slot, 44);  // OnRspQryNotice
    EXPECT_FALSE(answers[1].hasRecord);
    EXPECT_FALSE(answers[1].hasRspInfo);
}

TEST(TraderOps, ReleaseDiscardsAnswersStillQueued)
{
    // Run under valgrind as well: the queued copies are freed, nothing leaks.
    RecordingSpi spi;
    // No ApiHolder here: the test calls Release itself and then checks the Spi.
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    api->RegisterSpi(&spi);
    // One hundred requests with no io thread running, half Refused and half Empty; the same ids 0
    // to 49 serve both, since only the count is checked.
    for (int i = 0; i < 50; ++i) {
        CZenkaOrvuInputExecOrderField exec{};
        CZenkaOrvuQryQuoteField qry{};
        ASSERT_EQ(api->ReqExecOrderInsert(&exec, i), 0);
        ASSERT_EQ(api->ReqQryQuote(&qry, i), 0);
    }
    // Without Init nothing has been delivered yet, so every queued answer is dropped.
    api->Release();
    // No callback runs during or after Release.
    EXPECT_TRUE(spi.Answers().empty());
}

TEST(TraderOps, ReleaseAfterInitDiscardsAnswersNotYetDelivered)
{
    RecordingSpi spi;
    CZenkaOrvuTraderApi* api = CZenkaOrvuTraderApi::CreateOrvuTraderApi("");
    api->RegisterSpi(&spi);
    // The io thread is running and starts delivering as soon as requests are posted.
    StartUnconnected(api);
    // Two hundred Refused requests, so some are likely still queued when Release is called.
    for (int i = 0; i < 200; ++i) {
        CZenkaOrvuInputForQuoteField forQuote{};
        ASSERT_EQ(api->ReqForQuoteInsert(&forQuote, i), 0);
    }
    // Some answers may already have arrived; what matters is that none arrive once Release has
    // returned.
    api->Release();
    // The count right after Release is the baseline; any growth after it would be a late callback.
    const size_t delivered = spi.Answers().size();
    std::this_thread::sleep_for(50ms);
    // spi lives until the end of the test, so a late callback would be counted here rather than
    // reach a destroyed object.
    EXPECT_EQ(spi.Answers().size(), delivered) << "no callback after Release has returned";
}

TEST(TraderOps, NoSpiMeansNoAnswer)
{
    RecordingSpi spi;
    ApiHolder holder;
    CZenkaOrvuTraderApi* api = holder.api;
    // An Empty request and then a Refused one, both made before any Spi is registered.
    CZenkaOrvuQryTradingCodeField qry{};
    EXPECT_EQ(api->ReqQryTradingCode(&qry, 5), 0);
    CZenkaOrvuInputQuoteActionField action{};
    EXPECT_EQ(api->ReqQuoteAction(&action, 6), 0);
    // The Spi is registered only now, and Init starts delivery afterwards.
    api->RegisterSpi(&spi);
    StartUnconnected(api);
    // The barrier's answer shows the io thread has run past both earlier requests.
    Barrier(api, spi);
    std::vector<Answer> answers = spi.Answers();
    // Only the barrier's answer arrives, so answers to requests made with no Spi registered are
    // not held for a Spi registered later.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].requestID, kBarrierID);
}

TEST(TraderOps, NullRecordOfARefusedRequestIsEchoedAsNull)
{
    RecordingSpi spi;
    ApiHolder holder;
    CZenkaOrvuTraderApi* api = holder.api;
    api->RegisterSpi(&spi);
    StartUnconnected(api);
    // A null record is accepted: the call still returns 0 and is answered.
    EXPECT_EQ(api->ReqExecOrderAction(nullptr, 3), 0);
    ASSERT_TRUE(spi.WaitFor(3));
    std::vector<Answer> answers = spi.Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].slot, 20);  // OnRspExecOrderAction
    // The echo of a null record is itself null, while the response information still reports the
    // refusal.
    EXPECT_FALSE(answers[0].hasRecord);
    EXPECT_TRUE(IsNotSupported(answers[0]));
}

TEST(TraderOps, DroppedBackEndCallbacksReachNobody)
{
    RecordingSpi spi;
    ApiHolder holder;
    CZenkaOrvuTraderApi* api = holder.api;
    api->RegisterSpi(&spi);
    StartUnconnected(api);
    // The trader object also implements the back-end Spi interface; the ASSERT stops the test if
    // it does not.
    CKVEXTradeSpi* backEnd = dynamic_cast<CKVEXTradeSpi*>(api);
    ASSERT_NE(backEnd, nullptr);
    // The same response information is passed to every response callback in the list.
    stKVEXRspInfo info{};
    info.RspNo = 1;
    int dropped = 0;
// Each response callback is driven twice: once with a zeroed record and info, and once with both
// pointers null, with request id 4 and a last flag of 0.
#define DROP_RSP(Callback, Record) \
    { \
        Record record{}; \
        backEnd->Callback(&record, &info, 4, 0); \
        backEnd->Callback(nullptr, nullptr, 4, 0); \
        ++dropped; \
    }
// Notification callbacks take only a record and are driven once each.
#define DROP_NTY(Callback, Record) \
    { \
        Record record{}; \
        backEnd->Callback(&record); \
        ++dropped; \
    }
    // Each list expands the given macro once per entry, so dropped ends up as the number of
    // callbacks listed, which the next check fixes at 23.
    ORVU_TRADER_DROPPED_RSP(DROP_RSP)
    ORVU_TRADER_DROPPED_NTY(DROP_NTY)
#undef DROP_RSP
#undef DROP_NTY
    EXPECT_EQ(dropped, 23);
    // Everything driven above happens before the barrier request, so if any of it had been posted
    // for delivery it would be in by now.
    Barrier(api, spi);
    // Only the barrier's answer was recorded: none of the back-end callbacks reached the Spi, with
    // records or with nulls.
    EXPECT_EQ(spi.Answers().size(), 1u);
}

}  // namespace
