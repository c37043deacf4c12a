// The trader operations that the KVEX back end cannot serve, and the back-end
// callbacks the trader drops, each group written once. OrvuTraderLocal.cpp
// defines every operation and callback of these lists from them; the
// declarations are in COrvuTraderApiImpl.
//
// Every request of the refused and the empty group returns 0 at once and is
// answered on the io thread, after it has returned, in the order the requests
// were made. Nothing is sent to the server.
#ifndef TRADER_ORVUTRADEROPTABLE_H
#define TRADER_ORVUTRADEROPTABLE_H

// The lists and rows below keep the layout they are written in.
// clang-format off

// Refused: the answer echoes a copy of the request record, as it was when the
// request was made, with ErrorID 99 "Not supported".
// X(request, request record, answer callback)
#define ORVU_TRADER_REFUSED(X) \
    X(ReqExecOrderInsert, CZenkaOrvuInputExecOrderField, OnRspExecOrderInsert) \
    X(ReqExecOrderAction, CZenkaOrvuInputExecOrderActionField, OnRspExecOrderAction) \
    X(ReqForQuoteInsert, CZenkaOrvuInputForQuoteField, OnRspForQuoteInsert) \
    X(ReqQuoteInsert, CZenkaOrvuInputQuoteField, OnRspQuoteInsert) \
    X(ReqQuoteAction, CZenkaOrvuInputQuoteActionField, OnRspQuoteAction)

// Answered empty: the answer has no record and no response information.
// X(request, request record, answer callback)
#define ORVU_TRADER_EMPTY(X) \
    X(ReqOptionSelfCloseInsert, CZenkaOrvuInputOptionSelfCloseField, OnRspOptionSelfCloseInsert) \
    X(ReqOptionSelfCloseAction, CZenkaOrvuInputOptionSelfCloseActionField, OnRspOptionSelfCloseAction) \
    X(ReqQryTradingCode, CZenkaOrvuQryTradingCodeField, OnRspQryTradingCode) \
    X(ReqQryTraderOffer, CZenkaOrvuQryTraderOfferField, OnRspQryTraderOffer) \
    X(ReqQrySettlementInfo, CZenkaOrvuQrySettlementInfoField, OnRspQrySettlementInfo) \
    X(ReqQryTransferBank, CZenkaOrvuQryTransferBankField, OnRspQryTransferBank) \
    X(ReqQryNotice, CZenkaOrvuQryNoticeField, OnRspQryNotice) \
    X(ReqQryInvestorPositionCombineDetail, CZenkaOrvuQryInvestorPositionCombineDetailField, OnRspQryInvestorPositionCombineDetail) \
    X(ReqQryCFMMCTradingAccountKey, CZenkaOrvuQryCFMMCTradingAccountKeyField, OnRspQryCFMMCTradingAccountKey) \
    X(ReqQryProductGroup, CZenkaOrvuQryProductGroupField, OnRspQryProductGroup) \
    X(ReqQryInstrumentOrderCommRate, CZenkaOrvuQryInstrumentOrderCommRateField, OnRspQryInstrumentOrderCommRate) \
    X(ReqQrySecAgentTradeInfo, CZenkaOrvuQrySecAgentTradeInfoField, OnRspQrySecAgentTradeInfo) \
    X(ReqQryOptionInstrTradeCost, CZenkaOrvuQryOptionInstrTradeCostField, OnRspQryOptionInstrTradeCost) \
    X(ReqQryOptionInstrCommRate, CZenkaOrvuQryOptionInstrCommRateField, OnRspQryOptionInstrCommRate) \
    X(ReqQryExecOrder, CZenkaOrvuQryExecOrderField, OnRspQryExecOrder) \
    X(ReqQryForQuote, CZenkaOrvuQryForQuoteField, OnRspQryForQuote) \
    X(ReqQryQuote, CZenkaOrvuQryQuoteField, OnRspQryQuote) \
    X(ReqQryOptionSelfClose, CZenkaOrvuQryOptionSelfCloseField, OnRspQryOptionSelfClose) \
    X(ReqQryInvestUnit, CZenkaOrvuQryInvestUnitField, OnRspQryInvestUnit) \
    X(ReqQryCombInstrumentGuard, CZenkaOrvuQryCombInstrumentGuardField, OnRspQryCombInstrumentGuard) \
    X(ReqQryCombAction, CZenkaOrvuQryCombActionField, OnRspQryCombAction) \
    X(ReqQryTransferSerial, CZenkaOrvuQryTransferSerialField, OnRspQryTransferSerial) \
    X(ReqQryAccountregister, CZenkaOrvuQryAccountregisterField, OnRspQryAccountregister) \
    X(ReqQryContractBank, CZenkaOrvuQryContractBankField, OnRspQryContractBank) \
    X(ReqQryParkedOrder, CZenkaOrvuQryParkedOrderField, OnRspQryParkedOrder) \
    X(ReqQryParkedOrderAction, CZenkaOrvuQryParkedOrderActionField, OnRspQryParkedOrderAction) \
    X(ReqQryTradingNotice, CZenkaOrvuQryTradingNoticeField, OnRspQryTradingNotice) \
    X(ReqQryBrokerTradingAlgos, CZenkaOrvuQryBrokerTradingAlgosField, OnRspQryBrokerTradingAlgos) \
    X(ReqQueryCFMMCTradingAccountToken, CZenkaOrvuQueryCFMMCTradingAccountTokenField, OnRspQueryCFMMCTradingAccountToken) \
    X(ReqQueryBankAccountMoneyByFuture, CZenkaOrvuReqQueryAccountField, OnRspQueryBankAccountMoneyByFuture) \
    X(ReqQryClassifiedInstrument, CZenkaOrvuQryClassifiedInstrumentField, OnRspQryClassifiedInstrument) \
    X(ReqQryCombPromotionParam, CZenkaOrvuQryCombPromotionParamField, OnRspQryCombPromotionParam) \
    X(ReqQryRiskSettleInvstPosition, CZenkaOrvuQryRiskSettleInvstPositionField, OnRspQryRiskSettleInvstPosition) \
    X(ReqQryRiskSettleProductStatus, CZenkaOrvuQryRiskSettleProductStatusField, OnRspQryRiskSettleProductStatus) \
    X(ReqQrySPBMFutureParameter, CZenkaOrvuQrySPBMFutureParameterField, OnRspQrySPBMFutureParameter) \
    X(ReqQrySPBMOptionParameter, CZenkaOrvuQrySPBMOptionParameterField, OnRspQrySPBMOptionParameter) \
    X(ReqQrySPBMIntraParameter, CZenkaOrvuQrySPBMIntraParameterField, OnRspQrySPBMIntraParameter) \
    X(ReqQrySPBMInterParameter, CZenkaOrvuQrySPBMInterParameterField, OnRspQrySPBMInterParameter) \
    X(ReqQrySPBMPortfDefinition, CZenkaOrvuQrySPBMPortfDefinitionField, OnRspQrySPBMPortfDefinition) \
    X(ReqQrySPBMInvestorPortfDef, CZenkaOrvuQrySPBMInvestorPortfDefField, OnRspQrySPBMInvestorPortfDef) \
    X(ReqQryInvestorPortfMarginRatio, CZenkaOrvuQryInvestorPortfMarginRatioField, OnRspQryInvestorPortfMarginRatio) \
    X(ReqQryInvestorProdSPBMDetail, CZenkaOrvuQryInvestorProdSPBMDetailField, OnRspQryInvestorProdSPBMDetail) \
    X(ReqQryInvestorCommoditySPMMMargin, CZenkaOrvuQryInvestorCommoditySPMMMarginField, OnRspQryInvestorCommoditySPMMMargin) \
    X(ReqQryInvestorCommodityGroupSPMMMargin, CZenkaOrvuQryInvestorCommodityGroupSPMMMarginField, OnRspQryInvestorCommodityGroupSPMMMargin) \
    X(ReqQrySPMMInstParam, CZenkaOrvuQrySPMMInstParamField, OnRspQrySPMMInstParam) \
    X(ReqQrySPMMProductParam, CZenkaOrvuQrySPMMProductParamField, OnRspQrySPMMProductParam) \
    X(ReqQrySPBMAddOnInterParameter, CZenkaOrvuQrySPBMAddOnInterParameterField, OnRspQrySPBMAddOnInterParameter) \
    X(ReqQryRCAMSCombProductInfo, CZenkaOrvuQryRCAMSCombProductInfoField, OnRspQryRCAMSCombProductInfo) \
    X(ReqQryRCAMSInstrParameter, CZenkaOrvuQryRCAMSInstrParameterField, OnRspQryRCAMSInstrParameter) \
    X(ReqQryRCAMSIntraParameter, CZenkaOrvuQryRCAMSIntraParameterField, OnRspQryRCAMSIntraParameter) \
    X(ReqQryRCAMSInterParameter, CZenkaOrvuQryRCAMSInterParameterField, OnRspQryRCAMSInterParameter) \
    X(ReqQryRCAMSShortOptAdjustParam, CZenkaOrvuQryRCAMSShortOptAdjustParamField, OnRspQryRCAMSShortOptAdjustParam) \
    X(ReqQryRCAMSInvestorCombPosition, CZenkaOrvuQryRCAMSInvestorCombPositionField, OnRspQryRCAMSInvestorCombPosition) \
    X(ReqQryInvestorProdRCAMSMargin, CZenkaOrvuQryInvestorProdRCAMSMarginField, OnRspQryInvestorProdRCAMSMargin) \
    X(ReqQryRULEInstrParameter, CZenkaOrvuQryRULEInstrParameterField, OnRspQryRULEInstrParameter) \
    X(ReqQryRULEIntraParameter, CZenkaOrvuQryRULEIntraParameterField, OnRspQryRULEIntraParameter) \
    X(ReqQryRULEInterParameter, CZenkaOrvuQryRULEInterParameterField, OnRspQryRULEInterParameter) \
    X(ReqQryInvestorProdRULEMargin, CZenkaOrvuQryInvestorProdRULEMarginField, OnRspQryInvestorProdRULEMargin)

// Not supported and not answered: the request returns -3; nothing is sent and
// no callback follows. X(request, request record); these take a request id.
#define ORVU_TRADER_UNSUPPORTED(X) \
    X(ReqTradingAccountPasswordUpdate, CZenkaOrvuTradingAccountPasswordUpdateField) \
    X(ReqGenUserCaptcha, CZenkaOrvuReqGenUserCaptchaField) \
    X(ReqGenUserText, CZenkaOrvuReqGenUserTextField) \
    X(ReqUserLoginWithCaptcha, CZenkaOrvuReqUserLoginWithCaptchaField) \
    X(ReqUserLoginWithText, CZenkaOrvuReqUserLoginWithTextField) \
    X(ReqUserLoginWithOTP, CZenkaOrvuReqUserLoginWithOTPField) \
    X(ReqParkedOrderInsert, CZenkaOrvuParkedOrderField) \
    X(ReqParkedOrderAction, CZenkaOrvuParkedOrderActionField) \
    X(ReqRemoveParkedOrder, CZenkaOrvuRemoveParkedOrderField) \
    X(ReqRemoveParkedOrderAction, CZenkaOrvuRemoveParkedOrderActionField) \
    X(ReqBatchOrderAction, CZenkaOrvuInputBatchOrderActionField) \
    X(ReqCombActionInsert, CZenkaOrvuInputCombActionField) \
    X(ReqQryEWarrantOffset, CZenkaOrvuQryEWarrantOffsetField) \
    X(ReqQryInvestorProductGroupMargin, CZenkaOrvuQryInvestorProductGroupMarginField) \
    X(ReqQryExchangeMarginRateAdjust, CZenkaOrvuQryExchangeMarginRateAdjustField) \
    X(ReqQryExchangeRate, CZenkaOrvuQryExchangeRateField) \
    X(ReqQrySecAgentACIDMap, CZenkaOrvuQrySecAgentACIDMapField) \
    X(ReqQryProductExchRate, CZenkaOrvuQryProductExchRateField) \
    X(ReqQryMMInstrumentCommissionRate, CZenkaOrvuQryMMInstrumentCommissionRateField) \
    X(ReqQryMMOptionInstrCommRate, CZenkaOrvuQryMMOptionInstrCommRateField) \
    X(ReqQrySecAgentTradingAccount, CZenkaOrvuQryTradingAccountField) \
    X(ReqQrySecAgentCheckMode, CZenkaOrvuQrySecAgentCheckModeField) \
    X(ReqFromBankToFutureByFuture, CZenkaOrvuReqTransferField) \
    X(ReqFromFutureToBankByFuture, CZenkaOrvuReqTransferField)

// The same, for the two operations without a request id.
// X(operation, record)
#define ORVU_TRADER_UNSUPPORTED_NO_ID(X) \
    X(RegisterUserSystemInfo, CZenkaOrvuUserSystemInfoField) \
    X(SubmitUserSystemInfo, CZenkaOrvuUserSystemInfoField)

// Back-end answers dropped without effect: no conversion, no callback, no
// state change. The trader never sends the requests they answer.
// X(callback, back-end record)
#define ORVU_TRADER_DROPPED_RSP(X) \
    X(OnProfitLossStopSetRsp, stKVEXProfitLossStopSetRsp) \
    X(OnOrderModifyRsp, stKVEXInputOrder) \
    X(OnBulletinQueryRsp, stKVEXBulletin) \
    X(OnNoticeQueryRsp, stKVEXNotice) \
    X(OnElectronicFundIORsp, stKVEXElectronicFundIORsp) \
    X(OnFundIODetailQueryRsp, stKVEXFundIODetail) \
    X(OnReportQueryRsp, stKVEXReport) \
    X(OnHisOrderQueryRsp, stKVEXOrder) \
    X(OnHisTradeQueryRsp, stKVEXTrade) \
    X(OnHisBulletinQueryRsp, stKVEXBulletin) \
    X(OnHisNoticeQueryRsp, stKVEXNotice) \
    X(OnAccountBindRsp, stKVEXAccountBindRsp) \
    X(OnAccountBindQueryRsp, stKVEXAccountBind) \
    X(OnHisFundQueryRsp, stKVEXFund) \
    X(OnHisPosiDetailQueryRsp, stKVEXPosiDetail)

// Back-end notifications dropped without effect: market status, pushed
// position, position-detail and fund updates, bulletins, notices, fund
// transfers and account bindings. Positions and funds are learnt by querying.
// X(callback, back-end record)
#define ORVU_TRADER_DROPPED_NTY(X) \
    X(OnMarketStatusNty, stKVEXMarketStatusNty) \
    X(OnPosiDetailNty, stKVEXPosiDetail) \
    X(OnFundNty, stKVEXFund) \
    X(OnPosiNty, stKVEXPosi) \
    X(OnBulletinNty, stKVEXBulletin) \
    X(OnNoticeNty, stKVEXNotice) \
    X(OnElectronicFundIONty, stKVEXElectronicFundIONty) \
    X(OnAccountBindNty, stKVEXAccountBind)

// clang-format on

#endif  // TRADER_ORVUTRADEROPTABLE_H
