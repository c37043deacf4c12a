// Account and reference queries: the requests and the back-end answers.
//
// Placeholders until the queries land: every request returns -3 and every
// answer is dropped.
#include "trader/OrvuTraderApiImpl.h"

int COrvuTraderApiImpl::ReqQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryOrder(CZenkaOrvuQryOrderField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryTrade(CZenkaOrvuQryTradeField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryInvestorPosition(CZenkaOrvuQryInvestorPositionField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryTradingAccount(CZenkaOrvuQryTradingAccountField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryInvestor(CZenkaOrvuQryInvestorField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryInstrumentMarginRate(CZenkaOrvuQryInstrumentMarginRateField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInstrumentCommissionRate(CZenkaOrvuQryInstrumentCommissionRateField*,
                                                       int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryExchange(CZenkaOrvuQryExchangeField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryProduct(CZenkaOrvuQryProductField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryInstrument(CZenkaOrvuQryInstrumentField*, int) { return -3; }
int COrvuTraderApiImpl::ReqQryDepthMarketData(CZenkaOrvuQryDepthMarketDataField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryInvestorPositionDetail(CZenkaOrvuQryInvestorPositionDetailField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryExchangeMarginRate(CZenkaOrvuQryExchangeMarginRateField*, int)
{
    return -3;
}
int COrvuTraderApiImpl::ReqQryBrokerTradingParams(CZenkaOrvuQryBrokerTradingParamsField*, int)
{
    return -3;
}

void COrvuTraderApiImpl::OnQuotQueryRsp(stKVEXQuot*, stKVEXRspInfo*, unsigned int, unsigned int) {}
void COrvuTraderApiImpl::OnOrderQueryRsp(stKVEXOrder*, stKVEXRspInfo*, unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnTradeQueryRsp(stKVEXTrade*, stKVEXRspInfo*, unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnPosiQueryRsp(stKVEXPosi*, stKVEXRspInfo*, unsigned int, unsigned int) {}
void COrvuTraderApiImpl::OnFundQueryRsp(stKVEXFund*, stKVEXRspInfo*, unsigned int, unsigned int) {}
void COrvuTraderApiImpl::OnInstrumentQueryRsp(stKVEXInstrument*, stKVEXRspInfo*, unsigned int,
                                              unsigned int)
{
}
void COrvuTraderApiImpl::OnPosiDetailQueryRsp(stKVEXPosiDetail*, stKVEXRspInfo*, unsigned int,
                                              unsigned int)
{
}
void COrvuTraderApiImpl::OnProductQueryRsp(stKVEXProduct*, stKVEXRspInfo*, unsigned int,
                                           unsigned int)
{
}
void COrvuTraderApiImpl::OnExchangeQueryRsp(stKVEXExchange*, stKVEXRspInfo*, unsigned int,
                                            unsigned int)
{
}
void COrvuTraderApiImpl::OnInvestorFeeRateQueryRsp(stKVEXInvestorFeeRate*, stKVEXRspInfo*,
                                                   unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnInvestorMarginRateQueryRsp(stKVEXInvestorMarginRate*, stKVEXRspInfo*,
                                                      unsigned int, unsigned int)
{
}
void COrvuTraderApiImpl::OnExchangeMarginRateQueryRsp(stKVEXExchangeMarginRate*, stKVEXRspInfo*,
                                                      unsigned int, unsigned int)
{
}
