// Requests the trader answers at once or refuses, and the back-end callbacks it
// drops.
//
// Placeholders until the tables of these groups land: every request returns -3
// and does nothing else.
#include "trader/OrvuTraderApiImpl.h"

void COrvuTraderApiImpl::RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField*) {}
int COrvuTraderApiImpl::RegisterUserSystemInfo(CZenkaOrvuUserSystemInfoField*) { return -3; }
int COrvuTraderApiImpl::SubmitUserSystemInfo(CZenkaOrvuUserSystemInfoField*) { return -3; }
int COrvuTraderApiImpl::ReqTradingAccountPasswordUpdate(
    CZenkaOrvuTradingAccountPasswordUpdateField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqGenUserCaptcha(CZenkaOrvuReqGenUserCaptchaField*, int) { return -3; }
int COrvuTraderApiImpl::ReqGenUserText(CZenkaOrvuReqGenUserTextField*, int) { return -3; }
int COrvuTraderApiImpl::ReqUserLoginWithCaptcha(CZenkaOrvuReqUserLoginWithCaptchaField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqUserLoginWithText(CZenkaOrvuReqUserLoginWithTextField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqUserLoginWithOTP(CZenkaOrvuReqUserLoginWithOTPField*, int) { return -3; }
int COrvuTraderApiImpl::ReqParkedOrderInsert(CZenkaOrvuParkedOrderField*, int) { return -3; }
int COrvuTraderApiImpl::ReqParkedOrderAction(CZenkaOrvuParkedOrderActionField*, int) { return -3; }
int COrvuTraderApiImpl::ReqRemoveParkedOrder(CZenkaOrvuRemoveParkedOrderField*, int) { return -3; }
int COrvuTraderApiImpl::ReqRemoveParkedOrderAction(CZenkaOrvuRemoveParkedOrderActionField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqExecOrderInsert(CZenkaOrvuInputExecOrderField*, int) { return -3; }
int COrvuTraderApiImpl::ReqExecOrderAction(CZenkaOrvuInputExecOrderActionField*, int) { return -3; }
int COrvuTraderApiImpl::ReqForQuoteInsert(CZenkaOrvuInputForQuoteField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQuoteInsert(CZenkaOrvuInputQuoteField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQuoteAction(CZenkaOrvuInputQuoteActionField*, int) { return -3; }
int COrvuTraderApiImpl::ReqBatchOrderAction(CZenkaOrvuInputBatchOrderActionField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqOptionSelfCloseAction(CZenkaOrvuInputOptionSelfCloseActionField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqCombActionInsert(CZenkaOrvuInputCombActionField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryTradingCode(CZenkaOrvuQryTradingCodeField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryTraderOffer(CZenkaOrvuQryTraderOfferField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQrySettlementInfo(CZenkaOrvuQrySettlementInfoField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryTransferBank(CZenkaOrvuQryTransferBankField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryNotice(CZenkaOrvuQryNoticeField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryInvestorPositionCombineDetail(
    CZenkaOrvuQryInvestorPositionCombineDetailField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryCFMMCTradingAccountKey(CZenkaOrvuQryCFMMCTradingAccountKeyField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryEWarrantOffset(CZenkaOrvuQryEWarrantOffsetField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryInvestorProductGroupMargin(
    CZenkaOrvuQryInvestorProductGroupMarginField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryExchangeMarginRateAdjust(CZenkaOrvuQryExchangeMarginRateAdjustField*,
                                                       int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryExchangeRate(CZenkaOrvuQryExchangeRateField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQrySecAgentACIDMap(CZenkaOrvuQrySecAgentACIDMapField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryProductExchRate(CZenkaOrvuQryProductExchRateField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryProductGroup(CZenkaOrvuQryProductGroupField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryMMInstrumentCommissionRate(
    CZenkaOrvuQryMMInstrumentCommissionRateField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryMMOptionInstrCommRate(CZenkaOrvuQryMMOptionInstrCommRateField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInstrumentOrderCommRate(CZenkaOrvuQryInstrumentOrderCommRateField*,
                                                      int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySecAgentTradingAccount(CZenkaOrvuQryTradingAccountField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySecAgentCheckMode(CZenkaOrvuQrySecAgentCheckModeField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySecAgentTradeInfo(CZenkaOrvuQrySecAgentTradeInfoField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryOptionInstrTradeCost(CZenkaOrvuQryOptionInstrTradeCostField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryOptionInstrCommRate(CZenkaOrvuQryOptionInstrCommRateField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryExecOrder(CZenkaOrvuQryExecOrderField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryForQuote(CZenkaOrvuQryForQuoteField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryQuote(CZenkaOrvuQryQuoteField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryOptionSelfClose(CZenkaOrvuQryOptionSelfCloseField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestUnit(CZenkaOrvuQryInvestUnitField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryCombInstrumentGuard(CZenkaOrvuQryCombInstrumentGuardField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryCombAction(CZenkaOrvuQryCombActionField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryTransferSerial(CZenkaOrvuQryTransferSerialField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryAccountregister(CZenkaOrvuQryAccountregisterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryContractBank(CZenkaOrvuQryContractBankField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryParkedOrder(CZenkaOrvuQryParkedOrderField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryParkedOrderAction(CZenkaOrvuQryParkedOrderActionField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryTradingNotice(CZenkaOrvuQryTradingNoticeField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryBrokerTradingAlgos(CZenkaOrvuQryBrokerTradingAlgosField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQueryCFMMCTradingAccountToken(
    CZenkaOrvuQueryCFMMCTradingAccountTokenField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqFromBankToFutureByFuture(CZenkaOrvuReqTransferField*, int) { return -3; }
int COrvuTraderApiImpl::ReqFromFutureToBankByFuture(CZenkaOrvuReqTransferField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQueryBankAccountMoneyByFuture(CZenkaOrvuReqQueryAccountField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryClassifiedInstrument(CZenkaOrvuQryClassifiedInstrumentField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryCombPromotionParam(CZenkaOrvuQryCombPromotionParamField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRiskSettleInvstPosition(CZenkaOrvuQryRiskSettleInvstPositionField*,
                                                      int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRiskSettleProductStatus(CZenkaOrvuQryRiskSettleProductStatusField*,
                                                      int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPBMFutureParameter(CZenkaOrvuQrySPBMFutureParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPBMOptionParameter(CZenkaOrvuQrySPBMOptionParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPBMIntraParameter(CZenkaOrvuQrySPBMIntraParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPBMInterParameter(CZenkaOrvuQrySPBMInterParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPBMPortfDefinition(CZenkaOrvuQrySPBMPortfDefinitionField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPBMInvestorPortfDef(CZenkaOrvuQrySPBMInvestorPortfDefField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestorPortfMarginRatio(CZenkaOrvuQryInvestorPortfMarginRatioField*,
                                                       int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestorProdSPBMDetail(CZenkaOrvuQryInvestorProdSPBMDetailField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestorCommoditySPMMMargin(
    CZenkaOrvuQryInvestorCommoditySPMMMarginField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestorCommodityGroupSPMMMargin(
    CZenkaOrvuQryInvestorCommodityGroupSPMMMarginField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPMMInstParam(CZenkaOrvuQrySPMMInstParamField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQrySPMMProductParam(CZenkaOrvuQrySPMMProductParamField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQrySPBMAddOnInterParameter(CZenkaOrvuQrySPBMAddOnInterParameterField*,
                                                      int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRCAMSCombProductInfo(CZenkaOrvuQryRCAMSCombProductInfoField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRCAMSInstrParameter(CZenkaOrvuQryRCAMSInstrParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRCAMSIntraParameter(CZenkaOrvuQryRCAMSIntraParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRCAMSInterParameter(CZenkaOrvuQryRCAMSInterParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRCAMSShortOptAdjustParam(CZenkaOrvuQryRCAMSShortOptAdjustParamField*,
                                                       int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRCAMSInvestorCombPosition(
    CZenkaOrvuQryRCAMSInvestorCombPositionField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestorProdRCAMSMargin(CZenkaOrvuQryInvestorProdRCAMSMarginField*,
                                                      int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRULEInstrParameter(CZenkaOrvuQryRULEInstrParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRULEIntraParameter(CZenkaOrvuQryRULEIntraParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryRULEInterParameter(CZenkaOrvuQryRULEInterParameterField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestorProdRULEMargin(CZenkaOrvuQryInvestorProdRULEMarginField*, int)
{
    return -3;
}

// Back-end callbacks dropped without any effect.
void COrvuTraderApiImpl::OnMarketStatusNty(stKVEXMarketStatusNty*) {}
void COrvuTraderApiImpl::OnProfitLossStopSetRsp(stKVEXProfitLossStopSetRsp*, stKVEXRspInfo*,
                                                unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnPosiDetailNty(stKVEXPosiDetail*) {}
void COrvuTraderApiImpl::OnFundNty(stKVEXFund*) {}
void COrvuTraderApiImpl::OnPosiNty(stKVEXPosi*) {}
void COrvuTraderApiImpl::OnOrderModifyRsp(stKVEXInputOrder*, stKVEXRspInfo*, unsigned int,
                                          unsigned int)
{
}
void COrvuTraderApiImpl::OnBulletinQueryRsp(stKVEXBulletin*, stKVEXRspInfo*, unsigned int,
                                            unsigned int)
{
}
void COrvuTraderApiImpl::OnNoticeQueryRsp(stKVEXNotice*, stKVEXRspInfo*, unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnBulletinNty(stKVEXBulletin*) {}
void COrvuTraderApiImpl::OnNoticeNty(stKVEXNotice*) {}
void COrvuTraderApiImpl::OnElectronicFundIORsp(stKVEXElectronicFundIORsp*, stKVEXRspInfo*,
                                               unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnElectronicFundIONty(stKVEXElectronicFundIONty*) {}
void COrvuTraderApiImpl::OnFundIODetailQueryRsp(stKVEXFundIODetail*, stKVEXRspInfo*, unsigned int,
                                                unsigned int)
{
}
void COrvuTraderApiImpl::OnReportQueryRsp(stKVEXReport*, stKVEXRspInfo*, unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnHisOrderQueryRsp(stKVEXOrder*, stKVEXRspInfo*, unsigned int,
                                            unsigned int)
{
}
void COrvuTraderApiImpl::OnHisTradeQueryRsp(stKVEXTrade*, stKVEXRspInfo*, unsigned int,
                                            unsigned int)
{
}
void COrvuTraderApiImpl::OnHisBulletinQueryRsp(stKVEXBulletin*, stKVEXRspInfo*, unsigned int,
                                               unsigned int)
{
}
void COrvuTraderApiImpl::OnHisNoticeQueryRsp(stKVEXNotice*, stKVEXRspInfo*, unsigned int,
                                             unsigned int)
{
}
void COrvuTraderApiImpl::OnAccountBindRsp(stKVEXAccountBindRsp*, stKVEXRspInfo*, unsigned int,
                                          unsigned int)
{
}
void COrvuTraderApiImpl::OnAccountBindQueryRsp(stKVEXAccountBind*, stKVEXRspInfo*, unsigned int,
                                               unsigned int)
{
}
void COrvuTraderApiImpl::OnHisFundQueryRsp(stKVEXFund*, stKVEXRspInfo*, unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnHisPosiDetailQueryRsp(stKVEXPosiDetail*, stKVEXRspInfo*, unsigned int,
                                                 unsigned int)
{
}
void COrvuTraderApiImpl::OnAccountBindNty(stKVEXAccountBind*) {}
