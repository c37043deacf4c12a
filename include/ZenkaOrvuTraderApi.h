// Trading interface of libzenkatrade.
//
// The application creates a CZenkaOrvuTraderApi with CreateOrvuTraderApi,
// registers its CZenkaOrvuTraderSpi, one or more fronts and the two flow
// subscriptions, then calls Init. Once OnFrontConnected arrives it logs in
// (ReqUserLogin) and may then trade and query. Release ends the object.
//
// Requests take a record and a request id and return at once; their answers
// come later as Spi callbacks carrying the same request id:
// - answers of the server, and pushed order and trade events, on the back
//   end's network thread;
// - answers that the library makes itself (authentication, settlement
//   confirmation, investor, largest volume, broker parameters and every
//   request it does not support), on the library's io thread, always after
//   the request has returned, in the order the requests were made, except
//   OnRspAuthenticate: it takes two turns of the io thread, so the answers of
//   requests made right after ReqAuthenticate may come before it.
// Requests to the server are written to the connection on the calling thread;
// none waits for the network. Callbacks never run at the same time: one on
// the network thread and one on the io thread take turns.
// Return values: 0 sent or answered locally, -1 not sent because no session is
// connected (no answer follows), -3 not supported (no answer follows).
//
// Answers have the form OnRsp<X>(record, result, nRequestID, bIsLast): one
// callback per record, bIsLast true on the last; an empty answer is one
// callback with a null record. The record and result pointers are valid only
// during the callback. A callback may call requests of the same object,
// RegisterSpi and Release. Exceptions thrown by a callback are caught by the
// library.
//
// The number in brackets in front of each operation and callback is its fixed
// position in the class. C++11, no dependencies beyond the language.
#ifndef ZENKA_ORVU_TRADER_API_H
#define ZENKA_ORVU_TRADER_API_H

#include "ZenkaOrvuFields.h"

// Callbacks of the trading interface. Derive from it and override what you
// need; every callback has an empty default body. Callbacks marked "Never
// called by this library" keep their places so that the layout stays fixed.
class CZenkaOrvuTraderSpi
{
public:
    // [0] A session to a front is up; log in now (also after every reconnection). Back-end network thread.
    virtual void OnFrontConnected() {}
    // [1] The session was lost (nReason is 0); the library reconnects by itself,
    // log in again after the next OnFrontConnected. Back-end network thread.
    virtual void OnFrontDisconnected(int /*nReason*/) {}
    // [2] Never called by this library.
    virtual void OnHeartBeatWarning(int /*nTimeLapse*/) {}
    // [3] Answer of ReqAuthenticate. Io thread.
    virtual void OnRspAuthenticate(CZenkaOrvuRspAuthenticateField* /*pRspAuthenticate*/,
                                   CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                   bool /*bIsLast*/) {}
    // [4] Login answer. pRspInfo is never null; ErrorID 0 is success. Back-end network thread.
    virtual void OnRspUserLogin(CZenkaOrvuRspUserLoginField* /*pRspUserLogin*/,
                                CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                bool /*bIsLast*/) {}
    // [5] Logout answer. Back-end network thread.
    virtual void OnRspUserLogout(CZenkaOrvuUserLogoutField* /*pUserLogout*/,
                                 CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                 bool /*bIsLast*/) {}
    // [6] Password-change answer. Back-end network thread.
    virtual void OnRspUserPasswordUpdate(CZenkaOrvuUserPasswordUpdateField* /*pUserPasswordUpdate*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    // [7] Never called by this library.
    virtual void OnRspTradingAccountPasswordUpdate(CZenkaOrvuTradingAccountPasswordUpdateField* /*pTradingAccountPasswordUpdate*/,
                                                   CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                   int /*nRequestID*/, bool /*bIsLast*/) {}
    // [8] Authentication-method answer; pRspInfo is null. Io thread.
    virtual void OnRspUserAuthMethod(CZenkaOrvuRspUserAuthMethodField* /*pRspUserAuthMethod*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    // [9] Never called by this library.
    virtual void OnRspGenUserCaptcha(CZenkaOrvuRspGenUserCaptchaField* /*pRspGenUserCaptcha*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    // [10] Never called by this library.
    virtual void OnRspGenUserText(CZenkaOrvuRspGenUserTextField* /*pRspGenUserText*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [11] An order refused by the server (accepted orders answer only as OnRtnOrder). Back-end network thread.
    virtual void OnRspOrderInsert(CZenkaOrvuInputOrderField* /*pInputOrder*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [12] Never called by this library.
    virtual void OnRspParkedOrderInsert(CZenkaOrvuParkedOrderField* /*pParkedOrder*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [13] Never called by this library.
    virtual void OnRspParkedOrderAction(CZenkaOrvuParkedOrderActionField* /*pParkedOrderAction*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [14] A cancellation refused by the server; the record may be null. Back-end network thread.
    virtual void OnRspOrderAction(CZenkaOrvuInputOrderActionField* /*pInputOrderAction*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [15] Largest-volume answer; pRspInfo is null. Io thread.
    virtual void OnRspQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField* /*pQryMaxOrderVolume*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [16] Answer of ReqSettlementInfoConfirm. Io thread.
    virtual void OnRspSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField* /*pSettlementInfoConfirm*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [17] Never called by this library.
    virtual void OnRspRemoveParkedOrder(CZenkaOrvuRemoveParkedOrderField* /*pRemoveParkedOrder*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [18] Never called by this library.
    virtual void OnRspRemoveParkedOrderAction(CZenkaOrvuRemoveParkedOrderActionField* /*pRemoveParkedOrderAction*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                              int /*nRequestID*/, bool /*bIsLast*/) {}
    // [19] Refusal of ReqExecOrderInsert: a copy of the request, ErrorID 99. Io thread.
    virtual void OnRspExecOrderInsert(CZenkaOrvuInputExecOrderField* /*pInputExecOrder*/,
                                      CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    // [20] Refusal of ReqExecOrderAction: a copy of the request, ErrorID 99. Io thread.
    virtual void OnRspExecOrderAction(CZenkaOrvuInputExecOrderActionField* /*pInputExecOrderAction*/,
                                      CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    // [21] Refusal of ReqForQuoteInsert: a copy of the request, ErrorID 99. Io thread.
    virtual void OnRspForQuoteInsert(CZenkaOrvuInputForQuoteField* /*pInputForQuote*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    // [22] Refusal of ReqQuoteInsert: a copy of the request, ErrorID 99. Io thread.
    virtual void OnRspQuoteInsert(CZenkaOrvuInputQuoteField* /*pInputQuote*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [23] Refusal of ReqQuoteAction: a copy of the request, ErrorID 99. Io thread.
    virtual void OnRspQuoteAction(CZenkaOrvuInputQuoteActionField* /*pInputQuoteAction*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [24] Never called by this library.
    virtual void OnRspBatchOrderAction(CZenkaOrvuInputBatchOrderActionField* /*pInputBatchOrderAction*/,
                                       CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                       bool /*bIsLast*/) {}
    // [25] Empty answer of ReqOptionSelfCloseInsert: null record, null pRspInfo. Io thread.
    virtual void OnRspOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField* /*pInputOptionSelfClose*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [26] Empty answer of ReqOptionSelfCloseAction: null record, null pRspInfo. Io thread.
    virtual void OnRspOptionSelfCloseAction(CZenkaOrvuInputOptionSelfCloseActionField* /*pInputOptionSelfCloseAction*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [27] Never called by this library.
    virtual void OnRspCombActionInsert(CZenkaOrvuInputCombActionField* /*pInputCombAction*/,
                                       CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                       bool /*bIsLast*/) {}
    // [28] Answer of ReqQryOrder, one callback per record. Back-end network thread.
    virtual void OnRspQryOrder(CZenkaOrvuOrderField* /*pOrder*/,
                               CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                               bool /*bIsLast*/) {}
    // [29] Answer of ReqQryTrade, one callback per record. Back-end network thread.
    virtual void OnRspQryTrade(CZenkaOrvuTradeField* /*pTrade*/,
                               CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                               bool /*bIsLast*/) {}
    // [30] Answer of ReqQryInvestorPosition, one callback per record. Back-end network thread.
    virtual void OnRspQryInvestorPosition(CZenkaOrvuInvestorPositionField* /*pInvestorPosition*/,
                                          CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                          bool /*bIsLast*/) {}
    // [31] Answer of ReqQryTradingAccount, one callback per record. Back-end network thread.
    virtual void OnRspQryTradingAccount(CZenkaOrvuTradingAccountField* /*pTradingAccount*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [32] Answer of ReqQryInvestor. Io thread.
    virtual void OnRspQryInvestor(CZenkaOrvuInvestorField* /*pInvestor*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [33] Empty answer of ReqQryTradingCode: null record, null pRspInfo. Io thread.
    virtual void OnRspQryTradingCode(CZenkaOrvuTradingCodeField* /*pTradingCode*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    // [34] Answer of ReqQryInstrumentMarginRate, one callback per record. Back-end network thread.
    virtual void OnRspQryInstrumentMarginRate(CZenkaOrvuInstrumentMarginRateField* /*pInstrumentMarginRate*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                              int /*nRequestID*/, bool /*bIsLast*/) {}
    // [35] Answer of ReqQryInstrumentCommissionRate, one callback per record. Back-end network thread.
    virtual void OnRspQryInstrumentCommissionRate(CZenkaOrvuInstrumentCommissionRateField* /*pInstrumentCommissionRate*/,
                                                  CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                  int /*nRequestID*/, bool /*bIsLast*/) {}
    // [36] Answer of ReqQryExchange, one callback per record. Back-end network thread.
    virtual void OnRspQryExchange(CZenkaOrvuExchangeField* /*pExchange*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [37] Product query answer; a refused product class gives a null record and
    // ErrorID 99. Back-end network thread (io thread when refused).
    virtual void OnRspQryProduct(CZenkaOrvuProductField* /*pProduct*/,
                                 CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                 bool /*bIsLast*/) {}
    // [38] Answer of ReqQryInstrument, one callback per record. Back-end network thread.
    virtual void OnRspQryInstrument(CZenkaOrvuInstrumentField* /*pInstrument*/,
                                    CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                    bool /*bIsLast*/) {}
    // [39] Answer of ReqQryDepthMarketData, one callback per record. Back-end network thread.
    virtual void OnRspQryDepthMarketData(CZenkaOrvuDepthMarketDataField* /*pDepthMarketData*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    // [40] Empty answer of ReqQryTraderOffer: null record, null pRspInfo. Io thread.
    virtual void OnRspQryTraderOffer(CZenkaOrvuTraderOfferField* /*pTraderOffer*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    // [41] Empty answer of ReqQrySettlementInfo: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySettlementInfo(CZenkaOrvuSettlementInfoField* /*pSettlementInfo*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [42] Empty answer of ReqQryTransferBank: null record, null pRspInfo. Io thread.
    virtual void OnRspQryTransferBank(CZenkaOrvuTransferBankField* /*pTransferBank*/,
                                      CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    // [43] Answer of ReqQryInvestorPositionDetail, one callback per record. Back-end network thread.
    virtual void OnRspQryInvestorPositionDetail(CZenkaOrvuInvestorPositionDetailField* /*pInvestorPositionDetail*/,
                                                CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                int /*nRequestID*/, bool /*bIsLast*/) {}
    // [44] Empty answer of ReqQryNotice: null record, null pRspInfo. Io thread.
    virtual void OnRspQryNotice(CZenkaOrvuNoticeField* /*pNotice*/,
                                CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                bool /*bIsLast*/) {}
    // [45] Answer of ReqQrySettlementInfoConfirm. Io thread.
    virtual void OnRspQrySettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField* /*pSettlementInfoConfirm*/,
                                               CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                               int /*nRequestID*/, bool /*bIsLast*/) {}
    // [46] Empty answer of ReqQryInvestorPositionCombineDetail: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestorPositionCombineDetail(CZenkaOrvuInvestorPositionCombineDetailField* /*pInvestorPositionCombineDetail*/,
                                                       CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                       int /*nRequestID*/, bool /*bIsLast*/) {}
    // [47] Empty answer of ReqQryCFMMCTradingAccountKey: null record, null pRspInfo. Io thread.
    virtual void OnRspQryCFMMCTradingAccountKey(CZenkaOrvuCFMMCTradingAccountKeyField* /*pCFMMCTradingAccountKey*/,
                                                CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                int /*nRequestID*/, bool /*bIsLast*/) {}
    // [48] Never called by this library.
    virtual void OnRspQryEWarrantOffset(CZenkaOrvuEWarrantOffsetField* /*pEWarrantOffset*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [49] Never called by this library.
    virtual void OnRspQryInvestorProductGroupMargin(CZenkaOrvuInvestorProductGroupMarginField* /*pInvestorProductGroupMargin*/,
                                                    CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                    int /*nRequestID*/, bool /*bIsLast*/) {}
    // [50] Answer of ReqQryExchangeMarginRate, one callback per record. Back-end network thread.
    virtual void OnRspQryExchangeMarginRate(CZenkaOrvuExchangeMarginRateField* /*pExchangeMarginRate*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [51] Never called by this library.
    virtual void OnRspQryExchangeMarginRateAdjust(CZenkaOrvuExchangeMarginRateAdjustField* /*pExchangeMarginRateAdjust*/,
                                                  CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                  int /*nRequestID*/, bool /*bIsLast*/) {}
    // [52] Never called by this library.
    virtual void OnRspQryExchangeRate(CZenkaOrvuExchangeRateField* /*pExchangeRate*/,
                                      CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    // [53] Never called by this library.
    virtual void OnRspQrySecAgentACIDMap(CZenkaOrvuSecAgentACIDMapField* /*pSecAgentACIDMap*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    // [54] Never called by this library.
    virtual void OnRspQryProductExchRate(CZenkaOrvuProductExchRateField* /*pProductExchRate*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    // [55] Empty answer of ReqQryProductGroup: null record, null pRspInfo. Io thread.
    virtual void OnRspQryProductGroup(CZenkaOrvuProductGroupField* /*pProductGroup*/,
                                      CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    // [56] Never called by this library.
    virtual void OnRspQryMMInstrumentCommissionRate(CZenkaOrvuMMInstrumentCommissionRateField* /*pMMInstrumentCommissionRate*/,
                                                    CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                    int /*nRequestID*/, bool /*bIsLast*/) {}
    // [57] Never called by this library.
    virtual void OnRspQryMMOptionInstrCommRate(CZenkaOrvuMMOptionInstrCommRateField* /*pMMOptionInstrCommRate*/,
                                               CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                               int /*nRequestID*/, bool /*bIsLast*/) {}
    // [58] Empty answer of ReqQryInstrumentOrderCommRate: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInstrumentOrderCommRate(CZenkaOrvuInstrumentOrderCommRateField* /*pInstrumentOrderCommRate*/,
                                                 CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                 int /*nRequestID*/, bool /*bIsLast*/) {}
    // [59] Never called by this library.
    virtual void OnRspQrySecAgentTradingAccount(CZenkaOrvuTradingAccountField* /*pTradingAccount*/,
                                                CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                int /*nRequestID*/, bool /*bIsLast*/) {}
    // [60] Never called by this library.
    virtual void OnRspQrySecAgentCheckMode(CZenkaOrvuSecAgentCheckModeField* /*pSecAgentCheckMode*/,
                                           CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                           bool /*bIsLast*/) {}
    // [61] Empty answer of ReqQrySecAgentTradeInfo: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySecAgentTradeInfo(CZenkaOrvuSecAgentTradeInfoField* /*pSecAgentTradeInfo*/,
                                           CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                           bool /*bIsLast*/) {}
    // [62] Empty answer of ReqQryOptionInstrTradeCost: null record, null pRspInfo. Io thread.
    virtual void OnRspQryOptionInstrTradeCost(CZenkaOrvuOptionInstrTradeCostField* /*pOptionInstrTradeCost*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                              int /*nRequestID*/, bool /*bIsLast*/) {}
    // [63] Empty answer of ReqQryOptionInstrCommRate: null record, null pRspInfo. Io thread.
    virtual void OnRspQryOptionInstrCommRate(CZenkaOrvuOptionInstrCommRateField* /*pOptionInstrCommRate*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [64] Empty answer of ReqQryExecOrder: null record, null pRspInfo. Io thread.
    virtual void OnRspQryExecOrder(CZenkaOrvuExecOrderField* /*pExecOrder*/,
                                   CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                   bool /*bIsLast*/) {}
    // [65] Empty answer of ReqQryForQuote: null record, null pRspInfo. Io thread.
    virtual void OnRspQryForQuote(CZenkaOrvuForQuoteField* /*pForQuote*/,
                                  CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                  bool /*bIsLast*/) {}
    // [66] Empty answer of ReqQryQuote: null record, null pRspInfo. Io thread.
    virtual void OnRspQryQuote(CZenkaOrvuQuoteField* /*pQuote*/,
                               CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                               bool /*bIsLast*/) {}
    // [67] Empty answer of ReqQryOptionSelfClose: null record, null pRspInfo. Io thread.
    virtual void OnRspQryOptionSelfClose(CZenkaOrvuOptionSelfCloseField* /*pOptionSelfClose*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    // [68] Empty answer of ReqQryInvestUnit: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestUnit(CZenkaOrvuInvestUnitField* /*pInvestUnit*/,
                                    CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                    bool /*bIsLast*/) {}
    // [69] Empty answer of ReqQryCombInstrumentGuard: null record, null pRspInfo. Io thread.
    virtual void OnRspQryCombInstrumentGuard(CZenkaOrvuCombInstrumentGuardField* /*pCombInstrumentGuard*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [70] Empty answer of ReqQryCombAction: null record, null pRspInfo. Io thread.
    virtual void OnRspQryCombAction(CZenkaOrvuCombActionField* /*pCombAction*/,
                                    CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                    bool /*bIsLast*/) {}
    // [71] Empty answer of ReqQryTransferSerial: null record, null pRspInfo. Io thread.
    virtual void OnRspQryTransferSerial(CZenkaOrvuTransferSerialField* /*pTransferSerial*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                        bool /*bIsLast*/) {}
    // [72] Empty answer of ReqQryAccountregister: null record, null pRspInfo. Io thread.
    virtual void OnRspQryAccountregister(CZenkaOrvuAccountregisterField* /*pAccountregister*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                         bool /*bIsLast*/) {}
    // [73] Never called by this library.
    virtual void OnRspError(CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                            bool /*bIsLast*/) {}
    // [74] Order state changed (pushed on the private flow). Back-end network thread.
    virtual void OnRtnOrder(CZenkaOrvuOrderField* /*pOrder*/) {}
    // [75] Trade (pushed on the private flow). Back-end network thread.
    virtual void OnRtnTrade(CZenkaOrvuTradeField* /*pTrade*/) {}
    // [76] Never called by this library.
    virtual void OnErrRtnOrderInsert(CZenkaOrvuInputOrderField* /*pInputOrder*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [77] Never called by this library.
    virtual void OnErrRtnOrderAction(CZenkaOrvuOrderActionField* /*pOrderAction*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [78] Never called by this library.
    virtual void OnRtnInstrumentStatus(CZenkaOrvuInstrumentStatusField* /*pInstrumentStatus*/) {}
    // [79] Never called by this library.
    virtual void OnRtnBulletin(CZenkaOrvuBulletinField* /*pBulletin*/) {}
    // [80] Never called by this library.
    virtual void OnRtnTradingNotice(CZenkaOrvuTradingNoticeInfoField* /*pTradingNoticeInfo*/) {}
    // [81] Never called by this library.
    virtual void OnRtnErrorConditionalOrder(CZenkaOrvuErrorConditionalOrderField* /*pErrorConditionalOrder*/) {}
    // [82] Never called by this library.
    virtual void OnRtnExecOrder(CZenkaOrvuExecOrderField* /*pExecOrder*/) {}
    // [83] Never called by this library.
    virtual void OnErrRtnExecOrderInsert(CZenkaOrvuInputExecOrderField* /*pInputExecOrder*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [84] Never called by this library.
    virtual void OnErrRtnExecOrderAction(CZenkaOrvuExecOrderActionField* /*pExecOrderAction*/,
                                         CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [85] Never called by this library.
    virtual void OnErrRtnForQuoteInsert(CZenkaOrvuInputForQuoteField* /*pInputForQuote*/,
                                        CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [86] Never called by this library.
    virtual void OnRtnQuote(CZenkaOrvuQuoteField* /*pQuote*/) {}
    // [87] Never called by this library.
    virtual void OnErrRtnQuoteInsert(CZenkaOrvuInputQuoteField* /*pInputQuote*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [88] Never called by this library.
    virtual void OnErrRtnQuoteAction(CZenkaOrvuQuoteActionField* /*pQuoteAction*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [89] Never called by this library.
    virtual void OnRtnForQuoteRsp(CZenkaOrvuForQuoteRspField* /*pForQuoteRsp*/) {}
    // [90] Never called by this library.
    virtual void OnRtnCFMMCTradingAccountToken(CZenkaOrvuCFMMCTradingAccountTokenField* /*pCFMMCTradingAccountToken*/) {}
    // [91] Never called by this library.
    virtual void OnErrRtnBatchOrderAction(CZenkaOrvuBatchOrderActionField* /*pBatchOrderAction*/,
                                          CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [92] Never called by this library.
    virtual void OnRtnOptionSelfClose(CZenkaOrvuOptionSelfCloseField* /*pOptionSelfClose*/) {}
    // [93] Never called by this library.
    virtual void OnErrRtnOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField* /*pInputOptionSelfClose*/,
                                               CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [94] Never called by this library.
    virtual void OnErrRtnOptionSelfCloseAction(CZenkaOrvuOptionSelfCloseActionField* /*pOptionSelfCloseAction*/,
                                               CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [95] Never called by this library.
    virtual void OnRtnCombAction(CZenkaOrvuCombActionField* /*pCombAction*/) {}
    // [96] Never called by this library.
    virtual void OnErrRtnCombActionInsert(CZenkaOrvuInputCombActionField* /*pInputCombAction*/,
                                          CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [97] Empty answer of ReqQryContractBank: null record, null pRspInfo. Io thread.
    virtual void OnRspQryContractBank(CZenkaOrvuContractBankField* /*pContractBank*/,
                                      CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                      bool /*bIsLast*/) {}
    // [98] Empty answer of ReqQryParkedOrder: null record, null pRspInfo. Io thread.
    virtual void OnRspQryParkedOrder(CZenkaOrvuParkedOrderField* /*pParkedOrder*/,
                                     CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                     bool /*bIsLast*/) {}
    // [99] Empty answer of ReqQryParkedOrderAction: null record, null pRspInfo. Io thread.
    virtual void OnRspQryParkedOrderAction(CZenkaOrvuParkedOrderActionField* /*pParkedOrderAction*/,
                                           CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                           bool /*bIsLast*/) {}
    // [100] Empty answer of ReqQryTradingNotice: null record, null pRspInfo. Io thread.
    virtual void OnRspQryTradingNotice(CZenkaOrvuTradingNoticeField* /*pTradingNotice*/,
                                       CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                       bool /*bIsLast*/) {}
    // [101] Answer of ReqQryBrokerTradingParams. Io thread.
    virtual void OnRspQryBrokerTradingParams(CZenkaOrvuBrokerTradingParamsField* /*pBrokerTradingParams*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [102] Empty answer of ReqQryBrokerTradingAlgos: null record, null pRspInfo. Io thread.
    virtual void OnRspQryBrokerTradingAlgos(CZenkaOrvuBrokerTradingAlgosField* /*pBrokerTradingAlgos*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [103] Empty answer of ReqQueryCFMMCTradingAccountToken: null record, null pRspInfo. Io thread.
    virtual void OnRspQueryCFMMCTradingAccountToken(CZenkaOrvuQueryCFMMCTradingAccountTokenField* /*pQueryCFMMCTradingAccountToken*/,
                                                    CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                    int /*nRequestID*/, bool /*bIsLast*/) {}
    // [104] Never called by this library.
    virtual void OnRtnFromBankToFutureByBank(CZenkaOrvuRspTransferField* /*pRspTransfer*/) {}
    // [105] Never called by this library.
    virtual void OnRtnFromFutureToBankByBank(CZenkaOrvuRspTransferField* /*pRspTransfer*/) {}
    // [106] Never called by this library.
    virtual void OnRtnRepealFromBankToFutureByBank(CZenkaOrvuRspRepealField* /*pRspRepeal*/) {}
    // [107] Never called by this library.
    virtual void OnRtnRepealFromFutureToBankByBank(CZenkaOrvuRspRepealField* /*pRspRepeal*/) {}
    // [108] Never called by this library.
    virtual void OnRtnFromBankToFutureByFuture(CZenkaOrvuRspTransferField* /*pRspTransfer*/) {}
    // [109] Never called by this library.
    virtual void OnRtnFromFutureToBankByFuture(CZenkaOrvuRspTransferField* /*pRspTransfer*/) {}
    // [110] Never called by this library.
    virtual void OnRtnRepealFromBankToFutureByFutureManual(CZenkaOrvuRspRepealField* /*pRspRepeal*/) {}
    // [111] Never called by this library.
    virtual void OnRtnRepealFromFutureToBankByFutureManual(CZenkaOrvuRspRepealField* /*pRspRepeal*/) {}
    // [112] Never called by this library.
    virtual void OnRtnQueryBankBalanceByFuture(CZenkaOrvuNotifyQueryAccountField* /*pNotifyQueryAccount*/) {}
    // [113] Never called by this library.
    virtual void OnErrRtnBankToFutureByFuture(CZenkaOrvuReqTransferField* /*pReqTransfer*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [114] Never called by this library.
    virtual void OnErrRtnFutureToBankByFuture(CZenkaOrvuReqTransferField* /*pReqTransfer*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [115] Never called by this library.
    virtual void OnErrRtnRepealBankToFutureByFutureManual(CZenkaOrvuReqRepealField* /*pReqRepeal*/,
                                                          CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [116] Never called by this library.
    virtual void OnErrRtnRepealFutureToBankByFutureManual(CZenkaOrvuReqRepealField* /*pReqRepeal*/,
                                                          CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [117] Never called by this library.
    virtual void OnErrRtnQueryBankBalanceByFuture(CZenkaOrvuReqQueryAccountField* /*pReqQueryAccount*/,
                                                  CZenkaOrvuRspInfoField* /*pRspInfo*/) {}
    // [118] Never called by this library.
    virtual void OnRtnRepealFromBankToFutureByFuture(CZenkaOrvuRspRepealField* /*pRspRepeal*/) {}
    // [119] Never called by this library.
    virtual void OnRtnRepealFromFutureToBankByFuture(CZenkaOrvuRspRepealField* /*pRspRepeal*/) {}
    // [120] Never called by this library.
    virtual void OnRspFromBankToFutureByFuture(CZenkaOrvuReqTransferField* /*pReqTransfer*/,
                                               CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                               int /*nRequestID*/, bool /*bIsLast*/) {}
    // [121] Never called by this library.
    virtual void OnRspFromFutureToBankByFuture(CZenkaOrvuReqTransferField* /*pReqTransfer*/,
                                               CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                               int /*nRequestID*/, bool /*bIsLast*/) {}
    // [122] Empty answer of ReqQueryBankAccountMoneyByFuture: null record, null pRspInfo. Io thread.
    virtual void OnRspQueryBankAccountMoneyByFuture(CZenkaOrvuReqQueryAccountField* /*pReqQueryAccount*/,
                                                    CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                    int /*nRequestID*/, bool /*bIsLast*/) {}
    // [123] Never called by this library.
    virtual void OnRtnOpenAccountByBank(CZenkaOrvuOpenAccountField* /*pOpenAccount*/) {}
    // [124] Never called by this library.
    virtual void OnRtnCancelAccountByBank(CZenkaOrvuCancelAccountField* /*pCancelAccount*/) {}
    // [125] Never called by this library.
    virtual void OnRtnChangeAccountByBank(CZenkaOrvuChangeAccountField* /*pChangeAccount*/) {}
    // [126] Empty answer of ReqQryClassifiedInstrument: null record, null pRspInfo. Io thread.
    virtual void OnRspQryClassifiedInstrument(CZenkaOrvuInstrumentField* /*pInstrument*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                              int /*nRequestID*/, bool /*bIsLast*/) {}
    // [127] Empty answer of ReqQryCombPromotionParam: null record, null pRspInfo. Io thread.
    virtual void OnRspQryCombPromotionParam(CZenkaOrvuCombPromotionParamField* /*pCombPromotionParam*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [128] Empty answer of ReqQryRiskSettleInvstPosition: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRiskSettleInvstPosition(CZenkaOrvuRiskSettleInvstPositionField* /*pRiskSettleInvstPosition*/,
                                                 CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                 int /*nRequestID*/, bool /*bIsLast*/) {}
    // [129] Empty answer of ReqQryRiskSettleProductStatus: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRiskSettleProductStatus(CZenkaOrvuRiskSettleProductStatusField* /*pRiskSettleProductStatus*/,
                                                 CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                 int /*nRequestID*/, bool /*bIsLast*/) {}
    // [130] Empty answer of ReqQrySPBMFutureParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPBMFutureParameter(CZenkaOrvuSPBMFutureParameterField* /*pSPBMFutureParameter*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [131] Empty answer of ReqQrySPBMOptionParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPBMOptionParameter(CZenkaOrvuSPBMOptionParameterField* /*pSPBMOptionParameter*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [132] Empty answer of ReqQrySPBMIntraParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPBMIntraParameter(CZenkaOrvuSPBMIntraParameterField* /*pSPBMIntraParameter*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [133] Empty answer of ReqQrySPBMInterParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPBMInterParameter(CZenkaOrvuSPBMInterParameterField* /*pSPBMInterParameter*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [134] Empty answer of ReqQrySPBMPortfDefinition: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPBMPortfDefinition(CZenkaOrvuSPBMPortfDefinitionField* /*pSPBMPortfDefinition*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [135] Empty answer of ReqQrySPBMInvestorPortfDef: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPBMInvestorPortfDef(CZenkaOrvuSPBMInvestorPortfDefField* /*pSPBMInvestorPortfDef*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                              int /*nRequestID*/, bool /*bIsLast*/) {}
    // [136] Empty answer of ReqQryInvestorPortfMarginRatio: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestorPortfMarginRatio(CZenkaOrvuInvestorPortfMarginRatioField* /*pInvestorPortfMarginRatio*/,
                                                  CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                  int /*nRequestID*/, bool /*bIsLast*/) {}
    // [137] Empty answer of ReqQryInvestorProdSPBMDetail: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestorProdSPBMDetail(CZenkaOrvuInvestorProdSPBMDetailField* /*pInvestorProdSPBMDetail*/,
                                                CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                int /*nRequestID*/, bool /*bIsLast*/) {}
    // [138] Empty answer of ReqQryInvestorCommoditySPMMMargin: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestorCommoditySPMMMargin(CZenkaOrvuInvestorCommoditySPMMMarginField* /*pInvestorCommoditySPMMMargin*/,
                                                     CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                     int /*nRequestID*/, bool /*bIsLast*/) {}
    // [139] Empty answer of ReqQryInvestorCommodityGroupSPMMMargin: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestorCommodityGroupSPMMMargin(CZenkaOrvuInvestorCommodityGroupSPMMMarginField* /*pInvestorCommodityGroupSPMMMargin*/,
                                                          CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                          int /*nRequestID*/, bool /*bIsLast*/) {}
    // [140] Empty answer of ReqQrySPMMInstParam: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPMMInstParam(CZenkaOrvuSPMMInstParamField* /*pSPMMInstParam*/,
                                       CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                       bool /*bIsLast*/) {}
    // [141] Empty answer of ReqQrySPMMProductParam: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPMMProductParam(CZenkaOrvuSPMMProductParamField* /*pSPMMProductParam*/,
                                          CZenkaOrvuRspInfoField* /*pRspInfo*/, int /*nRequestID*/,
                                          bool /*bIsLast*/) {}
    // [142] Empty answer of ReqQrySPBMAddOnInterParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQrySPBMAddOnInterParameter(CZenkaOrvuSPBMAddOnInterParameterField* /*pSPBMAddOnInterParameter*/,
                                                 CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                 int /*nRequestID*/, bool /*bIsLast*/) {}
    // [143] Empty answer of ReqQryRCAMSCombProductInfo: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRCAMSCombProductInfo(CZenkaOrvuRCAMSCombProductInfoField* /*pRCAMSCombProductInfo*/,
                                              CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                              int /*nRequestID*/, bool /*bIsLast*/) {}
    // [144] Empty answer of ReqQryRCAMSInstrParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRCAMSInstrParameter(CZenkaOrvuRCAMSInstrParameterField* /*pRCAMSInstrParameter*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [145] Empty answer of ReqQryRCAMSIntraParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRCAMSIntraParameter(CZenkaOrvuRCAMSIntraParameterField* /*pRCAMSIntraParameter*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [146] Empty answer of ReqQryRCAMSInterParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRCAMSInterParameter(CZenkaOrvuRCAMSInterParameterField* /*pRCAMSInterParameter*/,
                                             CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                             int /*nRequestID*/, bool /*bIsLast*/) {}
    // [147] Empty answer of ReqQryRCAMSShortOptAdjustParam: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRCAMSShortOptAdjustParam(CZenkaOrvuRCAMSShortOptAdjustParamField* /*pRCAMSShortOptAdjustParam*/,
                                                  CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                  int /*nRequestID*/, bool /*bIsLast*/) {}
    // [148] Empty answer of ReqQryRCAMSInvestorCombPosition: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRCAMSInvestorCombPosition(CZenkaOrvuRCAMSInvestorCombPositionField* /*pRCAMSInvestorCombPosition*/,
                                                   CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                   int /*nRequestID*/, bool /*bIsLast*/) {}
    // [149] Empty answer of ReqQryInvestorProdRCAMSMargin: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestorProdRCAMSMargin(CZenkaOrvuInvestorProdRCAMSMarginField* /*pInvestorProdRCAMSMargin*/,
                                                 CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                 int /*nRequestID*/, bool /*bIsLast*/) {}
    // [150] Empty answer of ReqQryRULEInstrParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRULEInstrParameter(CZenkaOrvuRULEInstrParameterField* /*pRULEInstrParameter*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [151] Empty answer of ReqQryRULEIntraParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRULEIntraParameter(CZenkaOrvuRULEIntraParameterField* /*pRULEIntraParameter*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [152] Empty answer of ReqQryRULEInterParameter: null record, null pRspInfo. Io thread.
    virtual void OnRspQryRULEInterParameter(CZenkaOrvuRULEInterParameterField* /*pRULEInterParameter*/,
                                            CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                            int /*nRequestID*/, bool /*bIsLast*/) {}
    // [153] Empty answer of ReqQryInvestorProdRULEMargin: null record, null pRspInfo. Io thread.
    virtual void OnRspQryInvestorProdRULEMargin(CZenkaOrvuInvestorProdRULEMarginField* /*pInvestorProdRULEMargin*/,
                                                CZenkaOrvuRspInfoField* /*pRspInfo*/,
                                                int /*nRequestID*/, bool /*bIsLast*/) {}

    // After the last callback; lets applications delete their own Spi through
    // a base pointer.
    virtual ~CZenkaOrvuTraderSpi() {}
};

// Trading interface object. Not copyable; destroyed only by Release.
class CZenkaOrvuTraderApi
{
public:
    // Creates a trader object. The argument is ignored (the library keeps no
    // files); null is accepted.
    static CZenkaOrvuTraderApi* CreateOrvuTraderApi(const char* pszFlowPath = "");

    // Version of the interface, "V6_7_2". Needs no object.
    static const char* GetApiVersion();

    // [0] Stops the object and frees it: once Release has returned no callback is
    // running on the Spi or will start (it waits for one in progress on another
    // thread), so the Spi may be deleted; answers still queued for the io thread
    // are discarded. May be called from inside a callback: it then returns at once
    // and the object is freed once that callback has returned. The pointer is
    // invalid afterwards.
    virtual void Release() = 0;
    // [1] Starts the io thread (local answers) and the back end's network thread, which
    // connects to the registered fronts; OnFrontConnected follows on success. A
    // second Init does nothing.
    virtual void Init() = 0;
    // [2] Waits until the io thread has ended (Release on another thread ends it), then
    // returns 0. Returns -1 at once before Init and from inside a callback.
    virtual int Join() = 0;
    // [3] Trading day of the last successful login, YYYYMMDD; "" before it. The pointer
    // stays valid for the object's life and its text changes with a login that brings
    // another day; the day is written in one piece, so a reader copying the text
    // while a login completes gets the old day or the new one.
    virtual const char* GetTradingDay() = 0;
    // [4] Adds a front address "tcp://host:port" (the six-character scheme prefix is
    // skipped). Call once per address, before Init.
    virtual void RegisterFront(char* pszFrontAddress) = 0;
    // [5] Does nothing.
    virtual void RegisterNameServer(char* pszNsAddress) = 0;
    // [6] Does nothing.
    virtual void RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField* pRuvoUserInfo) = 0;
    // [7] Registers the callback object (not owned; may be null). Answers to requests
    // made without an Spi are lost. Once it returns no callback is running on the
    // previous Spi or will start on it (it waits for one in progress on another
    // thread), unless it is called from inside that very callback.
    virtual void RegisterSpi(CZenkaOrvuTraderSpi* pSpi) = 0;
    // [8] How the private flow (own orders and trades) is resumed at login. Never
    // called: the flow is not subscribed.
    virtual void SubscribePrivateTopic(ZENKA_TE_RESUME_TYPE nResumeType) = 0;
    // [9] How the public flow is resumed at login. Never called: the flow is not
    // subscribed.
    virtual void SubscribePublicTopic(ZENKA_TE_RESUME_TYPE nResumeType) = 0;
    // [10] Answered by the library itself: returns 0; OnRspAuthenticate follows on the
    // io thread.
    virtual int ReqAuthenticate(CZenkaOrvuReqAuthenticateField* pReqAuthenticate,
                                int nRequestID) = 0;
    // [11] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int RegisterUserSystemInfo(CZenkaOrvuUserSystemInfoField* pUserSystemInfo) = 0;
    // [12] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int SubmitUserSystemInfo(CZenkaOrvuUserSystemInfoField* pUserSystemInfo) = 0;
    // [13] Logs in with BrokerID, UserID and Password; UserID becomes the identity of
    // every later request. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspUserLogin, back-end network thread.
    virtual int ReqUserLogin(CZenkaOrvuReqUserLoginField* pReqUserLogin, int nRequestID) = 0;
    // [14] Logs out the logged-in user (the record is not read). Returns 0 when sent, -1
    // when no session is connected. Answer: OnRspUserLogout, back-end network thread.
    virtual int ReqUserLogout(CZenkaOrvuUserLogoutField* pUserLogout, int nRequestID) = 0;
    // [15] Changes the logged-in user's password. Returns 0 when sent, -1 when no session
    // is connected. Answer: OnRspUserPasswordUpdate, back-end network thread.
    virtual int ReqUserPasswordUpdate(CZenkaOrvuUserPasswordUpdateField* pUserPasswordUpdate,
                                      int nRequestID) = 0;
    // [16] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqTradingAccountPasswordUpdate(CZenkaOrvuTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate,
                                                int nRequestID) = 0;
    // [17] Answered by the library itself: returns 0; OnRspUserAuthMethod follows on the
    // io thread.
    virtual int ReqUserAuthMethod(CZenkaOrvuReqUserAuthMethodField* pReqUserAuthMethod,
                                  int nRequestID) = 0;
    // [18] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqGenUserCaptcha(CZenkaOrvuReqGenUserCaptchaField* pReqGenUserCaptcha,
                                  int nRequestID) = 0;
    // [19] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqGenUserText(CZenkaOrvuReqGenUserTextField* pReqGenUserText, int nRequestID) = 0;
    // [20] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqUserLoginWithCaptcha(CZenkaOrvuReqUserLoginWithCaptchaField* pReqUserLoginWithCaptcha,
                                        int nRequestID) = 0;
    // [21] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqUserLoginWithText(CZenkaOrvuReqUserLoginWithTextField* pReqUserLoginWithText,
                                     int nRequestID) = 0;
    // [22] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqUserLoginWithOTP(CZenkaOrvuReqUserLoginWithOTPField* pReqUserLoginWithOTP,
                                    int nRequestID) = 0;
    // [23] Places an order. Returns 0 when sent, -1 when no session is connected. An
    // accepted order shows as OnRtnOrder (and OnRtnTrade for fills); only a refusal
    // answers OnRspOrderInsert. All on the back-end network thread.
    virtual int ReqOrderInsert(CZenkaOrvuInputOrderField* pInputOrder, int nRequestID) = 0;
    // [24] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqParkedOrderInsert(CZenkaOrvuParkedOrderField* pParkedOrder, int nRequestID) = 0;
    // [25] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqParkedOrderAction(CZenkaOrvuParkedOrderActionField* pParkedOrderAction,
                                     int nRequestID) = 0;
    // [26] Cancels an order (always a cancellation, whatever ActionFlag holds). Returns 0
    // when sent, -1 when no session is connected. A cancellation shows as OnRtnOrder;
    // only a refusal answers OnRspOrderAction. Back-end network thread.
    virtual int ReqOrderAction(CZenkaOrvuInputOrderActionField* pInputOrderAction,
                               int nRequestID) = 0;
    // [27] Answered by the library itself: returns 0; OnRspQryMaxOrderVolume follows on the
    // io thread.
    virtual int ReqQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField* pQryMaxOrderVolume,
                                     int nRequestID) = 0;
    // [28] Answered by the library itself: returns 0; OnRspSettlementInfoConfirm follows on the
    // io thread.
    virtual int ReqSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField* pSettlementInfoConfirm,
                                         int nRequestID) = 0;
    // [29] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqRemoveParkedOrder(CZenkaOrvuRemoveParkedOrderField* pRemoveParkedOrder,
                                     int nRequestID) = 0;
    // [30] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqRemoveParkedOrderAction(CZenkaOrvuRemoveParkedOrderActionField* pRemoveParkedOrderAction,
                                           int nRequestID) = 0;
    // [31] Not supported: returns 0; OnRspExecOrderInsert (io thread) echoes a copy of the
    // record with ErrorID 99 "Not supported".
    virtual int ReqExecOrderInsert(CZenkaOrvuInputExecOrderField* pInputExecOrder,
                                   int nRequestID) = 0;
    // [32] Not supported: returns 0; OnRspExecOrderAction (io thread) echoes a copy of the
    // record with ErrorID 99 "Not supported".
    virtual int ReqExecOrderAction(CZenkaOrvuInputExecOrderActionField* pInputExecOrderAction,
                                   int nRequestID) = 0;
    // [33] Not supported: returns 0; OnRspForQuoteInsert (io thread) echoes a copy of the
    // record with ErrorID 99 "Not supported".
    virtual int ReqForQuoteInsert(CZenkaOrvuInputForQuoteField* pInputForQuote, int nRequestID) = 0;
    // [34] Not supported: returns 0; OnRspQuoteInsert (io thread) echoes a copy of the
    // record with ErrorID 99 "Not supported".
    virtual int ReqQuoteInsert(CZenkaOrvuInputQuoteField* pInputQuote, int nRequestID) = 0;
    // [35] Not supported: returns 0; OnRspQuoteAction (io thread) echoes a copy of the
    // record with ErrorID 99 "Not supported".
    virtual int ReqQuoteAction(CZenkaOrvuInputQuoteActionField* pInputQuoteAction,
                               int nRequestID) = 0;
    // [36] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqBatchOrderAction(CZenkaOrvuInputBatchOrderActionField* pInputBatchOrderAction,
                                    int nRequestID) = 0;
    // [37] Not supported: returns 0; OnRspOptionSelfCloseInsert (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField* pInputOptionSelfClose,
                                         int nRequestID) = 0;
    // [38] Not supported: returns 0; OnRspOptionSelfCloseAction (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqOptionSelfCloseAction(CZenkaOrvuInputOptionSelfCloseActionField* pInputOptionSelfCloseAction,
                                         int nRequestID) = 0;
    // [39] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqCombActionInsert(CZenkaOrvuInputCombActionField* pInputCombAction,
                                    int nRequestID) = 0;
    // [40] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryOrder, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryOrder(CZenkaOrvuQryOrderField* pQryOrder, int nRequestID) = 0;
    // [41] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryTrade, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryTrade(CZenkaOrvuQryTradeField* pQryTrade, int nRequestID) = 0;
    // [42] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryInvestorPosition, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryInvestorPosition(CZenkaOrvuQryInvestorPositionField* pQryInvestorPosition,
                                       int nRequestID) = 0;
    // [43] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryTradingAccount, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryTradingAccount(CZenkaOrvuQryTradingAccountField* pQryTradingAccount,
                                     int nRequestID) = 0;
    // [44] Answered by the library itself: returns 0; OnRspQryInvestor follows on the
    // io thread.
    virtual int ReqQryInvestor(CZenkaOrvuQryInvestorField* pQryInvestor, int nRequestID) = 0;
    // [45] Not supported: returns 0; OnRspQryTradingCode (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryTradingCode(CZenkaOrvuQryTradingCodeField* pQryTradingCode,
                                  int nRequestID) = 0;
    // [46] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryInstrumentMarginRate, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryInstrumentMarginRate(CZenkaOrvuQryInstrumentMarginRateField* pQryInstrumentMarginRate,
                                           int nRequestID) = 0;
    // [47] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryInstrumentCommissionRate, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryInstrumentCommissionRate(CZenkaOrvuQryInstrumentCommissionRateField* pQryInstrumentCommissionRate,
                                               int nRequestID) = 0;
    // [48] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryExchange, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryExchange(CZenkaOrvuQryExchangeField* pQryExchange, int nRequestID) = 0;
    // [49] Queries products. Returns 0 when sent, -1 when no session is connected; answer
    // OnRspQryProduct, back-end network thread. ProductClass 3 to 6 is refused: returns
    // 0 and OnRspQryProduct (io thread) brings a null record and ErrorID 99.
    virtual int ReqQryProduct(CZenkaOrvuQryProductField* pQryProduct, int nRequestID) = 0;
    // [50] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryInstrument, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryInstrument(CZenkaOrvuQryInstrumentField* pQryInstrument, int nRequestID) = 0;
    // [51] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryDepthMarketData, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryDepthMarketData(CZenkaOrvuQryDepthMarketDataField* pQryDepthMarketData,
                                      int nRequestID) = 0;
    // [52] Not supported: returns 0; OnRspQryTraderOffer (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryTraderOffer(CZenkaOrvuQryTraderOfferField* pQryTraderOffer,
                                  int nRequestID) = 0;
    // [53] Not supported: returns 0; OnRspQrySettlementInfo (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySettlementInfo(CZenkaOrvuQrySettlementInfoField* pQrySettlementInfo,
                                     int nRequestID) = 0;
    // [54] Not supported: returns 0; OnRspQryTransferBank (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryTransferBank(CZenkaOrvuQryTransferBankField* pQryTransferBank,
                                   int nRequestID) = 0;
    // [55] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryInvestorPositionDetail, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryInvestorPositionDetail(CZenkaOrvuQryInvestorPositionDetailField* pQryInvestorPositionDetail,
                                             int nRequestID) = 0;
    // [56] Not supported: returns 0; OnRspQryNotice (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryNotice(CZenkaOrvuQryNoticeField* pQryNotice, int nRequestID) = 0;
    // [57] Answered by the library itself: returns 0; OnRspQrySettlementInfoConfirm follows on the
    // io thread.
    virtual int ReqQrySettlementInfoConfirm(CZenkaOrvuQrySettlementInfoConfirmField* pQrySettlementInfoConfirm,
                                            int nRequestID) = 0;
    // [58] Not supported: returns 0; OnRspQryInvestorPositionCombineDetail (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestorPositionCombineDetail(CZenkaOrvuQryInvestorPositionCombineDetailField* pQryInvestorPositionCombineDetail,
                                                    int nRequestID) = 0;
    // [59] Not supported: returns 0; OnRspQryCFMMCTradingAccountKey (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryCFMMCTradingAccountKey(CZenkaOrvuQryCFMMCTradingAccountKeyField* pQryCFMMCTradingAccountKey,
                                             int nRequestID) = 0;
    // [60] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQryEWarrantOffset(CZenkaOrvuQryEWarrantOffsetField* pQryEWarrantOffset,
                                     int nRequestID) = 0;
    // [61] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQryInvestorProductGroupMargin(CZenkaOrvuQryInvestorProductGroupMarginField* pQryInvestorProductGroupMargin,
                                                 int nRequestID) = 0;
    // [62] Sent to the server. Returns 0 when sent, -1 when no session is connected.
    // Answer: OnRspQryExchangeMarginRate, one callback per record (null record when there is none),
    // bIsLast on the last; back-end network thread.
    virtual int ReqQryExchangeMarginRate(CZenkaOrvuQryExchangeMarginRateField* pQryExchangeMarginRate,
                                         int nRequestID) = 0;
    // [63] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQryExchangeMarginRateAdjust(CZenkaOrvuQryExchangeMarginRateAdjustField* pQryExchangeMarginRateAdjust,
                                               int nRequestID) = 0;
    // [64] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQryExchangeRate(CZenkaOrvuQryExchangeRateField* pQryExchangeRate,
                                   int nRequestID) = 0;
    // [65] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQrySecAgentACIDMap(CZenkaOrvuQrySecAgentACIDMapField* pQrySecAgentACIDMap,
                                      int nRequestID) = 0;
    // [66] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQryProductExchRate(CZenkaOrvuQryProductExchRateField* pQryProductExchRate,
                                      int nRequestID) = 0;
    // [67] Not supported: returns 0; OnRspQryProductGroup (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryProductGroup(CZenkaOrvuQryProductGroupField* pQryProductGroup,
                                   int nRequestID) = 0;
    // [68] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQryMMInstrumentCommissionRate(CZenkaOrvuQryMMInstrumentCommissionRateField* pQryMMInstrumentCommissionRate,
                                                 int nRequestID) = 0;
    // [69] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQryMMOptionInstrCommRate(CZenkaOrvuQryMMOptionInstrCommRateField* pQryMMOptionInstrCommRate,
                                            int nRequestID) = 0;
    // [70] Not supported: returns 0; OnRspQryInstrumentOrderCommRate (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInstrumentOrderCommRate(CZenkaOrvuQryInstrumentOrderCommRateField* pQryInstrumentOrderCommRate,
                                              int nRequestID) = 0;
    // [71] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQrySecAgentTradingAccount(CZenkaOrvuQryTradingAccountField* pQryTradingAccount,
                                             int nRequestID) = 0;
    // [72] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqQrySecAgentCheckMode(CZenkaOrvuQrySecAgentCheckModeField* pQrySecAgentCheckMode,
                                        int nRequestID) = 0;
    // [73] Not supported: returns 0; OnRspQrySecAgentTradeInfo (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySecAgentTradeInfo(CZenkaOrvuQrySecAgentTradeInfoField* pQrySecAgentTradeInfo,
                                        int nRequestID) = 0;
    // [74] Not supported: returns 0; OnRspQryOptionInstrTradeCost (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryOptionInstrTradeCost(CZenkaOrvuQryOptionInstrTradeCostField* pQryOptionInstrTradeCost,
                                           int nRequestID) = 0;
    // [75] Not supported: returns 0; OnRspQryOptionInstrCommRate (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryOptionInstrCommRate(CZenkaOrvuQryOptionInstrCommRateField* pQryOptionInstrCommRate,
                                          int nRequestID) = 0;
    // [76] Not supported: returns 0; OnRspQryExecOrder (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryExecOrder(CZenkaOrvuQryExecOrderField* pQryExecOrder, int nRequestID) = 0;
    // [77] Not supported: returns 0; OnRspQryForQuote (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryForQuote(CZenkaOrvuQryForQuoteField* pQryForQuote, int nRequestID) = 0;
    // [78] Not supported: returns 0; OnRspQryQuote (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryQuote(CZenkaOrvuQryQuoteField* pQryQuote, int nRequestID) = 0;
    // [79] Not supported: returns 0; OnRspQryOptionSelfClose (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryOptionSelfClose(CZenkaOrvuQryOptionSelfCloseField* pQryOptionSelfClose,
                                      int nRequestID) = 0;
    // [80] Not supported: returns 0; OnRspQryInvestUnit (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestUnit(CZenkaOrvuQryInvestUnitField* pQryInvestUnit, int nRequestID) = 0;
    // [81] Not supported: returns 0; OnRspQryCombInstrumentGuard (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryCombInstrumentGuard(CZenkaOrvuQryCombInstrumentGuardField* pQryCombInstrumentGuard,
                                          int nRequestID) = 0;
    // [82] Not supported: returns 0; OnRspQryCombAction (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryCombAction(CZenkaOrvuQryCombActionField* pQryCombAction, int nRequestID) = 0;
    // [83] Not supported: returns 0; OnRspQryTransferSerial (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryTransferSerial(CZenkaOrvuQryTransferSerialField* pQryTransferSerial,
                                     int nRequestID) = 0;
    // [84] Not supported: returns 0; OnRspQryAccountregister (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryAccountregister(CZenkaOrvuQryAccountregisterField* pQryAccountregister,
                                      int nRequestID) = 0;
    // [85] Not supported: returns 0; OnRspQryContractBank (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryContractBank(CZenkaOrvuQryContractBankField* pQryContractBank,
                                   int nRequestID) = 0;
    // [86] Not supported: returns 0; OnRspQryParkedOrder (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryParkedOrder(CZenkaOrvuQryParkedOrderField* pQryParkedOrder,
                                  int nRequestID) = 0;
    // [87] Not supported: returns 0; OnRspQryParkedOrderAction (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryParkedOrderAction(CZenkaOrvuQryParkedOrderActionField* pQryParkedOrderAction,
                                        int nRequestID) = 0;
    // [88] Not supported: returns 0; OnRspQryTradingNotice (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryTradingNotice(CZenkaOrvuQryTradingNoticeField* pQryTradingNotice,
                                    int nRequestID) = 0;
    // [89] Answered by the library itself: returns 0; OnRspQryBrokerTradingParams follows on the
    // io thread.
    virtual int ReqQryBrokerTradingParams(CZenkaOrvuQryBrokerTradingParamsField* pQryBrokerTradingParams,
                                          int nRequestID) = 0;
    // [90] Not supported: returns 0; OnRspQryBrokerTradingAlgos (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryBrokerTradingAlgos(CZenkaOrvuQryBrokerTradingAlgosField* pQryBrokerTradingAlgos,
                                         int nRequestID) = 0;
    // [91] Not supported: returns 0; OnRspQueryCFMMCTradingAccountToken (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQueryCFMMCTradingAccountToken(CZenkaOrvuQueryCFMMCTradingAccountTokenField* pQueryCFMMCTradingAccountToken,
                                                 int nRequestID) = 0;
    // [92] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqFromBankToFutureByFuture(CZenkaOrvuReqTransferField* pReqTransfer,
                                            int nRequestID) = 0;
    // [93] Not supported: returns -3; nothing is sent and nothing answers.
    virtual int ReqFromFutureToBankByFuture(CZenkaOrvuReqTransferField* pReqTransfer,
                                            int nRequestID) = 0;
    // [94] Not supported: returns 0; OnRspQueryBankAccountMoneyByFuture (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQueryBankAccountMoneyByFuture(CZenkaOrvuReqQueryAccountField* pReqQueryAccount,
                                                 int nRequestID) = 0;
    // [95] Not supported: returns 0; OnRspQryClassifiedInstrument (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryClassifiedInstrument(CZenkaOrvuQryClassifiedInstrumentField* pQryClassifiedInstrument,
                                           int nRequestID) = 0;
    // [96] Not supported: returns 0; OnRspQryCombPromotionParam (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryCombPromotionParam(CZenkaOrvuQryCombPromotionParamField* pQryCombPromotionParam,
                                         int nRequestID) = 0;
    // [97] Not supported: returns 0; OnRspQryRiskSettleInvstPosition (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRiskSettleInvstPosition(CZenkaOrvuQryRiskSettleInvstPositionField* pQryRiskSettleInvstPosition,
                                              int nRequestID) = 0;
    // [98] Not supported: returns 0; OnRspQryRiskSettleProductStatus (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRiskSettleProductStatus(CZenkaOrvuQryRiskSettleProductStatusField* pQryRiskSettleProductStatus,
                                              int nRequestID) = 0;
    // [99] Not supported: returns 0; OnRspQrySPBMFutureParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPBMFutureParameter(CZenkaOrvuQrySPBMFutureParameterField* pQrySPBMFutureParameter,
                                          int nRequestID) = 0;
    // [100] Not supported: returns 0; OnRspQrySPBMOptionParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPBMOptionParameter(CZenkaOrvuQrySPBMOptionParameterField* pQrySPBMOptionParameter,
                                          int nRequestID) = 0;
    // [101] Not supported: returns 0; OnRspQrySPBMIntraParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPBMIntraParameter(CZenkaOrvuQrySPBMIntraParameterField* pQrySPBMIntraParameter,
                                         int nRequestID) = 0;
    // [102] Not supported: returns 0; OnRspQrySPBMInterParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPBMInterParameter(CZenkaOrvuQrySPBMInterParameterField* pQrySPBMInterParameter,
                                         int nRequestID) = 0;
    // [103] Not supported: returns 0; OnRspQrySPBMPortfDefinition (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPBMPortfDefinition(CZenkaOrvuQrySPBMPortfDefinitionField* pQrySPBMPortfDefinition,
                                          int nRequestID) = 0;
    // [104] Not supported: returns 0; OnRspQrySPBMInvestorPortfDef (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPBMInvestorPortfDef(CZenkaOrvuQrySPBMInvestorPortfDefField* pQrySPBMInvestorPortfDef,
                                           int nRequestID) = 0;
    // [105] Not supported: returns 0; OnRspQryInvestorPortfMarginRatio (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestorPortfMarginRatio(CZenkaOrvuQryInvestorPortfMarginRatioField* pQryInvestorPortfMarginRatio,
                                               int nRequestID) = 0;
    // [106] Not supported: returns 0; OnRspQryInvestorProdSPBMDetail (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestorProdSPBMDetail(CZenkaOrvuQryInvestorProdSPBMDetailField* pQryInvestorProdSPBMDetail,
                                             int nRequestID) = 0;
    // [107] Not supported: returns 0; OnRspQryInvestorCommoditySPMMMargin (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestorCommoditySPMMMargin(CZenkaOrvuQryInvestorCommoditySPMMMarginField* pQryInvestorCommoditySPMMMargin,
                                                  int nRequestID) = 0;
    // [108] Not supported: returns 0; OnRspQryInvestorCommodityGroupSPMMMargin (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestorCommodityGroupSPMMMargin(CZenkaOrvuQryInvestorCommodityGroupSPMMMarginField* pQryInvestorCommodityGroupSPMMMargin,
                                                       int nRequestID) = 0;
    // [109] Not supported: returns 0; OnRspQrySPMMInstParam (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPMMInstParam(CZenkaOrvuQrySPMMInstParamField* pQrySPMMInstParam,
                                    int nRequestID) = 0;
    // [110] Not supported: returns 0; OnRspQrySPMMProductParam (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPMMProductParam(CZenkaOrvuQrySPMMProductParamField* pQrySPMMProductParam,
                                       int nRequestID) = 0;
    // [111] Not supported: returns 0; OnRspQrySPBMAddOnInterParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQrySPBMAddOnInterParameter(CZenkaOrvuQrySPBMAddOnInterParameterField* pQrySPBMAddOnInterParameter,
                                              int nRequestID) = 0;
    // [112] Not supported: returns 0; OnRspQryRCAMSCombProductInfo (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRCAMSCombProductInfo(CZenkaOrvuQryRCAMSCombProductInfoField* pQryRCAMSCombProductInfo,
                                           int nRequestID) = 0;
    // [113] Not supported: returns 0; OnRspQryRCAMSInstrParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRCAMSInstrParameter(CZenkaOrvuQryRCAMSInstrParameterField* pQryRCAMSInstrParameter,
                                          int nRequestID) = 0;
    // [114] Not supported: returns 0; OnRspQryRCAMSIntraParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRCAMSIntraParameter(CZenkaOrvuQryRCAMSIntraParameterField* pQryRCAMSIntraParameter,
                                          int nRequestID) = 0;
    // [115] Not supported: returns 0; OnRspQryRCAMSInterParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRCAMSInterParameter(CZenkaOrvuQryRCAMSInterParameterField* pQryRCAMSInterParameter,
                                          int nRequestID) = 0;
    // [116] Not supported: returns 0; OnRspQryRCAMSShortOptAdjustParam (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRCAMSShortOptAdjustParam(CZenkaOrvuQryRCAMSShortOptAdjustParamField* pQryRCAMSShortOptAdjustParam,
                                               int nRequestID) = 0;
    // [117] Not supported: returns 0; OnRspQryRCAMSInvestorCombPosition (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRCAMSInvestorCombPosition(CZenkaOrvuQryRCAMSInvestorCombPositionField* pQryRCAMSInvestorCombPosition,
                                                int nRequestID) = 0;
    // [118] Not supported: returns 0; OnRspQryInvestorProdRCAMSMargin (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestorProdRCAMSMargin(CZenkaOrvuQryInvestorProdRCAMSMarginField* pQryInvestorProdRCAMSMargin,
                                              int nRequestID) = 0;
    // [119] Not supported: returns 0; OnRspQryRULEInstrParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRULEInstrParameter(CZenkaOrvuQryRULEInstrParameterField* pQryRULEInstrParameter,
                                         int nRequestID) = 0;
    // [120] Not supported: returns 0; OnRspQryRULEIntraParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRULEIntraParameter(CZenkaOrvuQryRULEIntraParameterField* pQryRULEIntraParameter,
                                         int nRequestID) = 0;
    // [121] Not supported: returns 0; OnRspQryRULEInterParameter (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryRULEInterParameter(CZenkaOrvuQryRULEInterParameterField* pQryRULEInterParameter,
                                         int nRequestID) = 0;
    // [122] Not supported: returns 0; OnRspQryInvestorProdRULEMargin (io thread) answers with a null
    // record and a null result, bIsLast true.
    virtual int ReqQryInvestorProdRULEMargin(CZenkaOrvuQryInvestorProdRULEMarginField* pQryInvestorProdRULEMargin,
                                             int nRequestID) = 0;

protected:
    CZenkaOrvuTraderApi() {}
    ~CZenkaOrvuTraderApi() {}

public:
    CZenkaOrvuTraderApi(const CZenkaOrvuTraderApi&) = delete;
    CZenkaOrvuTraderApi& operator=(const CZenkaOrvuTraderApi&) = delete;
};

#endif // ZENKA_ORVU_TRADER_API_H
