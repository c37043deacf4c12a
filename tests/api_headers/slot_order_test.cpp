// Slot positions of the two trader interface classes.
//
// SlotSpi and SlotApi override every slot, each override tagged with the slot
// number it must occupy; the tags are the table of this test. The test then
// calls every entry of the object's virtual table by index and checks that the
// override with that index's tag answers. The override keyword checks the
// signatures; the index check catches a slot that moved, was dropped or was
// inserted. It reads the virtual table as laid out by the Itanium C++ ABI
// (GCC and Clang on Linux), which is the binary contract with applications.
#include "ZenkaOrvuTraderApi.h"

#include <gtest/gtest.h>

namespace {

// Each override's body comes from this macro, so an override tagged n does nothing but store n in
// m_last. For example, `void OnHeartBeatWarning(int) override SLOT(2)` expands to a body that sets
// m_last to 2 and returns. The tag is the slot the test expects that method to occupy. The tags
// across one class must therefore run 0, 1, 2 and on with no gaps or repeats, and must line up
// index for index with the matching name table below.
#define SLOT(n) { m_last = n; }
// Works like SLOT for overrides that return a value: it records n and then returns value so the
// function is well formed. CallSlot calls every entry through a pointer with a void result, so the
// returned value is never looked at and only m_last matters to the test. Both macros are undefined
// right after SlotApi, so neither reaches the name tables or the tests below.
#define SLOT_RET(n, value) { m_last = n; return value; }

// Callback interface with every slot overridden; its 154 overrides carry tags 0 to 153, one per
// method, and those tags are the expected virtual table of CZenkaOrvuTraderSpi. Under the Itanium
// layout an override reuses the slot of the base method it replaces, so the base's declaration
// order, not the order written here, decides where each override lands. The overrides are written
// in tag order only so that a reader can compare them against kSpiSlots line by line.
class SlotSpi : public CZenkaOrvuTraderSpi
{
public:
    // Tag of the override that ran last. -1 lies outside the range 0..153, so it means that no
    // override of this class recorded anything. The position test resets it to -1 before every
    // call, which is what lets it tell an entry that records nothing apart from one that records
    // the wrong number.
    int m_last = -1;
    // Index 0 in the table that CallSlot reads is the first virtual function entry, because under
    // the Itanium layout the object's table pointer points past the offset-to-top and type-info
    // words. This override therefore has to sit in the base's first virtual position for a call to
    // slot 0 to record 0.
    void OnFrontConnected() override SLOT(0)
    void OnFrontDisconnected(int) override SLOT(1)
    void OnHeartBeatWarning(int) override SLOT(2)
    void OnRspAuthenticate(CZenkaOrvuRspAuthenticateField*, CZenkaOrvuRspInfoField*, int,
                           bool) override SLOT(3)
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField*, int,
                        bool) override SLOT(4)
    void OnRspUserLogout(CZenkaOrvuUserLogoutField*, CZenkaOrvuRspInfoField*, int,
                         bool) override SLOT(5)
    void OnRspUserPasswordUpdate(CZenkaOrvuUserPasswordUpdateField*, CZenkaOrvuRspInfoField*, int,
                                 bool) override SLOT(6)
    void OnRspTradingAccountPasswordUpdate(CZenkaOrvuTradingAccountPasswordUpdateField*,
                                           CZenkaOrvuRspInfoField*, int, bool) override SLOT(7)
    void OnRspUserAuthMethod(CZenkaOrvuRspUserAuthMethodField*, CZenkaOrvuRspInfoField*, int,
                             bool) override SLOT(8)
    void OnRspGenUserCaptcha(CZenkaOrvuRspGenUserCaptchaField*, CZenkaOrvuRspInfoField*, int,
                             bool) override SLOT(9)
    void OnRspGenUserText(CZenkaOrvuRspGenUserTextField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(10)
    void OnRspOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(11)
    void OnRspParkedOrderInsert(CZenkaOrvuParkedOrderField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(12)
    void OnRspParkedOrderAction(CZenkaOrvuParkedOrderActionField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(13)
    void OnRspOrderAction(CZenkaOrvuInputOrderActionField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(14)
    void OnRspQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(15)
    void OnRspSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(16)
    void OnRspRemoveParkedOrder(CZenkaOrvuRemoveParkedOrderField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(17)
    void OnRspRemoveParkedOrderAction(CZenkaOrvuRemoveParkedOrderActionField*,
                                      CZenkaOrvuRspInfoField*, int, bool) override SLOT(18)
    void OnRspExecOrderInsert(CZenkaOrvuInputExecOrderField*, CZenkaOrvuRspInfoField*, int,
                              bool) override SLOT(19)
    void OnRspExecOrderAction(CZenkaOrvuInputExecOrderActionField*, CZenkaOrvuRspInfoField*, int,
                              bool) override SLOT(20)
    void OnRspForQuoteInsert(CZenkaOrvuInputForQuoteField*, CZenkaOrvuRspInfoField*, int,
                             bool) override SLOT(21)
    void OnRspQuoteInsert(CZenkaOrvuInputQuoteField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(22)
    void OnRspQuoteAction(CZenkaOrvuInputQuoteActionField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(23)
    void OnRspBatchOrderAction(CZenkaOrvuInputBatchOrderActionField*, CZenkaOrvuRspInfoField*, int,
                               bool) override SLOT(24)
    void OnRspOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(25)
    void OnRspOptionSelfCloseAction(CZenkaOrvuInputOptionSelfCloseActionField*,
                                    CZenkaOrvuRspInfoField*, int, bool) override SLOT(26)
    void OnRspCombActionInsert(CZenkaOrvuInputCombActionField*, CZenkaOrvuRspInfoField*, int,
                               bool) override SLOT(27)
    void OnRspQryOrder(CZenkaOrvuOrderField*, CZenkaOrvuRspInfoField*, int, bool) override SLOT(28)
    void OnRspQryTrade(CZenkaOrvuTradeField*, CZenkaOrvuRspInfoField*, int, bool) override SLOT(29)
    void OnRspQryInvestorPosition(CZenkaOrvuInvestorPositionField*, CZenkaOrvuRspInfoField*, int,
                                  bool) override SLOT(30)
    void OnRspQryTradingAccount(CZenkaOrvuTradingAccountField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(31)
    void OnRspQryInvestor(CZenkaOrvuInvestorField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(32)
    void OnRspQryTradingCode(CZenkaOrvuTradingCodeField*, CZenkaOrvuRspInfoField*, int,
                             bool) override SLOT(33)
    void OnRspQryInstrumentMarginRate(CZenkaOrvuInstrumentMarginRateField*, CZenkaOrvuRspInfoField*,
                                      int, bool) override SLOT(34)
    void OnRspQryInstrumentCommissionRate(CZenkaOrvuInstrumentCommissionRateField*,
                                          CZenkaOrvuRspInfoField*, int, bool) override SLOT(35)
    void OnRspQryExchange(CZenkaOrvuExchangeField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(36)
    void OnRspQryProduct(CZenkaOrvuProductField*, CZenkaOrvuRspInfoField*, int,
                         bool) override SLOT(37)
    void OnRspQryInstrument(CZenkaOrvuInstrumentField*, CZenkaOrvuRspInfoField*, int,
                            bool) override SLOT(38)
    void OnRspQryDepthMarketData(CZenkaOrvuDepthMarketDataField*, CZenkaOrvuRspInfoField*, int,
                                 bool) override SLOT(39)
    void OnRspQryTraderOffer(CZenkaOrvuTraderOfferField*, CZenkaOrvuRspInfoField*, int,
                             bool) override SLOT(40)
    void OnRspQrySettlementInfo(CZenkaOrvuSettlementInfoField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(41)
    void OnRspQryTransferBank(CZenkaOrvuTransferBankField*, CZenkaOrvuRspInfoField*, int,
                              bool) override SLOT(42)
    void OnRspQryInvestorPositionDetail(CZenkaOrvuInvestorPositionDetailField*,
                                        CZenkaOrvuRspInfoField*, int, bool) override SLOT(43)
    void OnRspQryNotice(CZenkaOrvuNoticeField*, CZenkaOrvuRspInfoField*, int,
                        bool) override SLOT(44)
    void OnRspQrySettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField*,
                                       CZenkaOrvuRspInfoField*, int, bool) override SLOT(45)
    void OnRspQryInvestorPositionCombineDetail(CZenkaOrvuInvestorPositionCombineDetailField*,
                                               CZenkaOrvuRspInfoField*, int, bool) override SLOT(46)
    void OnRspQryCFMMCTradingAccountKey(CZenkaOrvuCFMMCTradingAccountKeyField*,
                                        CZenkaOrvuRspInfoField*, int, bool) override SLOT(47)
    void OnRspQryEWarrantOffset(CZenkaOrvuEWarrantOffsetField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(48)
    void OnRspQryInvestorProductGroupMargin(CZenkaOrvuInvestorProductGroupMarginField*,
                                            CZenkaOrvuRspInfoField*, int, bool) override SLOT(49)
    void OnRspQryExchangeMarginRate(CZenkaOrvuExchangeMarginRateField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(50)
    void OnRspQryExchangeMarginRateAdjust(CZenkaOrvuExchangeMarginRateAdjustField*,
                                          CZenkaOrvuRspInfoField*, int, bool) override SLOT(51)
    void OnRspQryExchangeRate(CZenkaOrvuExchangeRateField*, CZenkaOrvuRspInfoField*, int,
                              bool) override SLOT(52)
    void OnRspQrySecAgentACIDMap(CZenkaOrvuSecAgentACIDMapField*, CZenkaOrvuRspInfoField*, int,
                                 bool) override SLOT(53)
    void OnRspQryProductExchRate(CZenkaOrvuProductExchRateField*, CZenkaOrvuRspInfoField*, int,
                                 bool) override SLOT(54)
    void OnRspQryProductGroup(CZenkaOrvuProductGroupField*, CZenkaOrvuRspInfoField*, int,
                              bool) override SLOT(55)
    void OnRspQryMMInstrumentCommissionRate(CZenkaOrvuMMInstrumentCommissionRateField*,
                                            CZenkaOrvuRspInfoField*, int, bool) override SLOT(56)
    void OnRspQryMMOptionInstrCommRate(CZenkaOrvuMMOptionInstrCommRateField*,
                                       CZenkaOrvuRspInfoField*, int, bool) override SLOT(57)
    void OnRspQryInstrumentOrderCommRate(CZenkaOrvuInstrumentOrderCommRateField*,
                                         CZenkaOrvuRspInfoField*, int, bool) override SLOT(58)
    void OnRspQrySecAgentTradingAccount(CZenkaOrvuTradingAccountField*, CZenkaOrvuRspInfoField*,
                                        int, bool) override SLOT(59)
    void OnRspQrySecAgentCheckMode(CZenkaOrvuSecAgentCheckModeField*, CZenkaOrvuRspInfoField*, int,
                                   bool) override SLOT(60)
    void OnRspQrySecAgentTradeInfo(CZenkaOrvuSecAgentTradeInfoField*, CZenkaOrvuRspInfoField*, int,
                                   bool) override SLOT(61)
    void OnRspQryOptionInstrTradeCost(CZenkaOrvuOptionInstrTradeCostField*, CZenkaOrvuRspInfoField*,
                                      int, bool) override SLOT(62)
    void OnRspQryOptionInstrCommRate(CZenkaOrvuOptionInstrCommRateField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(63)
    void OnRspQryExecOrder(CZenkaOrvuExecOrderField*, CZenkaOrvuRspInfoField*, int,
                           bool) override SLOT(64)
    void OnRspQryForQuote(CZenkaOrvuForQuoteField*, CZenkaOrvuRspInfoField*, int,
                          bool) override SLOT(65)
    void OnRspQryQuote(CZenkaOrvuQuoteField*, CZenkaOrvuRspInfoField*, int, bool) override SLOT(66)
    void OnRspQryOptionSelfClose(CZenkaOrvuOptionSelfCloseField*, CZenkaOrvuRspInfoField*, int,
                                 bool) override SLOT(67)
    void OnRspQryInvestUnit(CZenkaOrvuInvestUnitField*, CZenkaOrvuRspInfoField*, int,
                            bool) override SLOT(68)
    void OnRspQryCombInstrumentGuard(CZenkaOrvuCombInstrumentGuardField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(69)
    void OnRspQryCombAction(CZenkaOrvuCombActionField*, CZenkaOrvuRspInfoField*, int,
                            bool) override SLOT(70)
    void OnRspQryTransferSerial(CZenkaOrvuTransferSerialField*, CZenkaOrvuRspInfoField*, int,
                                bool) override SLOT(71)
    void OnRspQryAccountregister(CZenkaOrvuAccountregisterField*, CZenkaOrvuRspInfoField*, int,
                                 bool) override SLOT(72)
    void OnRspError(CZenkaOrvuRspInfoField*, int, bool) override SLOT(73)
    void OnRtnOrder(CZenkaOrvuOrderField*) override SLOT(74)
    void OnRtnTrade(CZenkaOrvuTradeField*) override SLOT(75)
    void OnErrRtnOrderInsert(CZenkaOrvuInputOrderField*, CZenkaOrvuRspInfoField*) override SLOT(76)
    void OnErrRtnOrderAction(CZenkaOrvuOrderActionField*, CZenkaOrvuRspInfoField*) override SLOT(77)
    void OnRtnInstrumentStatus(CZenkaOrvuInstrumentStatusField*) override SLOT(78)
    void OnRtnBulletin(CZenkaOrvuBulletinField*) override SLOT(79)
    void OnRtnTradingNotice(CZenkaOrvuTradingNoticeInfoField*) override SLOT(80)
    void OnRtnErrorConditionalOrder(CZenkaOrvuErrorConditionalOrderField*) override SLOT(81)
    void OnRtnExecOrder(CZenkaOrvuExecOrderField*) override SLOT(82)
    void OnErrRtnExecOrderInsert(CZenkaOrvuInputExecOrderField*,
                                 CZenkaOrvuRspInfoField*) override SLOT(83)
    void OnErrRtnExecOrderAction(CZenkaOrvuExecOrderActionField*,
                                 CZenkaOrvuRspInfoField*) override SLOT(84)
    void OnErrRtnForQuoteInsert(CZenkaOrvuInputForQuoteField*,
                                CZenkaOrvuRspInfoField*) override SLOT(85)
    void OnRtnQuote(CZenkaOrvuQuoteField*) override SLOT(86)
    void OnErrRtnQuoteInsert(CZenkaOrvuInputQuoteField*, CZenkaOrvuRspInfoField*) override SLOT(87)
    void OnErrRtnQuoteAction(CZenkaOrvuQuoteActionField*, CZenkaOrvuRspInfoField*) override SLOT(88)
    void OnRtnForQuoteRsp(CZenkaOrvuForQuoteRspField*) override SLOT(89)
    void OnRtnCFMMCTradingAccountToken(CZenkaOrvuCFMMCTradingAccountTokenField*) override SLOT(90)
    void OnErrRtnBatchOrderAction(CZenkaOrvuBatchOrderActionField*,
                                  CZenkaOrvuRspInfoField*) override SLOT(91)
    void OnRtnOptionSelfClose(CZenkaOrvuOptionSelfCloseField*) override SLOT(92)
    void OnErrRtnOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField*,
                                       CZenkaOrvuRspInfoField*) override SLOT(93)
    void OnErrRtnOptionSelfCloseAction(CZenkaOrvuOptionSelfCloseActionField*,
                                       CZenkaOrvuRspInfoField*) override SLOT(94)
    void OnRtnCombAction(CZenkaOrvuCombActionField*) override SLOT(95)
    void OnErrRtnCombActionInsert(CZenkaOrvuInputCombActionField*,
                                  CZenkaOrvuRspInfoField*) override SLOT(96)
    void OnRspQryContractBank(CZenkaOrvuContractBankField*, CZenkaOrvuRspInfoField*, int,
                              bool) override SLOT(97)
    void OnRspQryParkedOrder(CZenkaOrvuParkedOrderField*, CZenkaOrvuRspInfoField*, int,
                             bool) override SLOT(98)
    void OnRspQryParkedOrderAction(CZenkaOrvuParkedOrderActionField*, CZenkaOrvuRspInfoField*, int,
                                   bool) override SLOT(99)
    void OnRspQryTradingNotice(CZenkaOrvuTradingNoticeField*, CZenkaOrvuRspInfoField*, int,
                               bool) override SLOT(100)
    void OnRspQryBrokerTradingParams(CZenkaOrvuBrokerTradingParamsField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(101)
    void OnRspQryBrokerTradingAlgos(CZenkaOrvuBrokerTradingAlgosField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(102)
    void OnRspQueryCFMMCTradingAccountToken(CZenkaOrvuQueryCFMMCTradingAccountTokenField*,
                                            CZenkaOrvuRspInfoField*, int, bool) override SLOT(103)
    void OnRtnFromBankToFutureByBank(CZenkaOrvuRspTransferField*) override SLOT(104)
    void OnRtnFromFutureToBankByBank(CZenkaOrvuRspTransferField*) override SLOT(105)
    void OnRtnRepealFromBankToFutureByBank(CZenkaOrvuRspRepealField*) override SLOT(106)
    void OnRtnRepealFromFutureToBankByBank(CZenkaOrvuRspRepealField*) override SLOT(107)
    void OnRtnFromBankToFutureByFuture(CZenkaOrvuRspTransferField*) override SLOT(108)
    void OnRtnFromFutureToBankByFuture(CZenkaOrvuRspTransferField*) override SLOT(109)
    void OnRtnRepealFromBankToFutureByFutureManual(CZenkaOrvuRspRepealField*) override SLOT(110)
    void OnRtnRepealFromFutureToBankByFutureManual(CZenkaOrvuRspRepealField*) override SLOT(111)
    void OnRtnQueryBankBalanceByFuture(CZenkaOrvuNotifyQueryAccountField*) override SLOT(112)
    void OnErrRtnBankToFutureByFuture(CZenkaOrvuReqTransferField*,
                                      CZenkaOrvuRspInfoField*) override SLOT(113)
    void OnErrRtnFutureToBankByFuture(CZenkaOrvuReqTransferField*,
                                      CZenkaOrvuRspInfoField*) override SLOT(114)
    void OnErrRtnRepealBankToFutureByFutureManual(CZenkaOrvuReqRepealField*,
                                                  CZenkaOrvuRspInfoField*) override SLOT(115)
    void OnErrRtnRepealFutureToBankByFutureManual(CZenkaOrvuReqRepealField*,
                                                  CZenkaOrvuRspInfoField*) override SLOT(116)
    void OnErrRtnQueryBankBalanceByFuture(CZenkaOrvuReqQueryAccountField*,
                                          CZenkaOrvuRspInfoField*) override SLOT(117)
    void OnRtnRepealFromBankToFutureByFuture(CZenkaOrvuRspRepealField*) override SLOT(118)
    void OnRtnRepealFromFutureToBankByFuture(CZenkaOrvuRspRepealField*) override SLOT(119)
    void OnRspFromBankToFutureByFuture(CZenkaOrvuReqTransferField*, CZenkaOrvuRspInfoField*, int,
                                       bool) override SLOT(120)
    void OnRspFromFutureToBankByFuture(CZenkaOrvuReqTransferField*, CZenkaOrvuRspInfoField*, int,
                                       bool) override SLOT(121)
    void OnRspQueryBankAccountMoneyByFuture(CZenkaOrvuReqQueryAccountField*,
                                            CZenkaOrvuRspInfoField*, int, bool) override SLOT(122)
    void OnRtnOpenAccountByBank(CZenkaOrvuOpenAccountField*) override SLOT(123)
    void OnRtnCancelAccountByBank(CZenkaOrvuCancelAccountField*) override SLOT(124)
    void OnRtnChangeAccountByBank(CZenkaOrvuChangeAccountField*) override SLOT(125)
    void OnRspQryClassifiedInstrument(CZenkaOrvuInstrumentField*, CZenkaOrvuRspInfoField*, int,
                                      bool) override SLOT(126)
    void OnRspQryCombPromotionParam(CZenkaOrvuCombPromotionParamField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(127)
    void OnRspQryRiskSettleInvstPosition(CZenkaOrvuRiskSettleInvstPositionField*,
                                         CZenkaOrvuRspInfoField*, int, bool) override SLOT(128)
    void OnRspQryRiskSettleProductStatus(CZenkaOrvuRiskSettleProductStatusField*,
                                         CZenkaOrvuRspInfoField*, int, bool) override SLOT(129)
    void OnRspQrySPBMFutureParameter(CZenkaOrvuSPBMFutureParameterField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(130)
    void OnRspQrySPBMOptionParameter(CZenkaOrvuSPBMOptionParameterField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(131)
    void OnRspQrySPBMIntraParameter(CZenkaOrvuSPBMIntraParameterField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(132)
    void OnRspQrySPBMInterParameter(CZenkaOrvuSPBMInterParameterField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(133)
    void OnRspQrySPBMPortfDefinition(CZenkaOrvuSPBMPortfDefinitionField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(134)
    void OnRspQrySPBMInvestorPortfDef(CZenkaOrvuSPBMInvestorPortfDefField*, CZenkaOrvuRspInfoField*,
                                      int, bool) override SLOT(135)
    void OnRspQryInvestorPortfMarginRatio(CZenkaOrvuInvestorPortfMarginRatioField*,
                                          CZenkaOrvuRspInfoField*, int, bool) override SLOT(136)
    void OnRspQryInvestorProdSPBMDetail(CZenkaOrvuInvestorProdSPBMDetailField*,
                                        CZenkaOrvuRspInfoField*, int, bool) override SLOT(137)
    void OnRspQryInvestorCommoditySPMMMargin(CZenkaOrvuInvestorCommoditySPMMMarginField*,
                                             CZenkaOrvuRspInfoField*, int, bool) override SLOT(138)
    void OnRspQryInvestorCommodityGroupSPMMMargin(CZenkaOrvuInvestorCommodityGroupSPMMMarginField*,
                                                  CZenkaOrvuRspInfoField*, int,
                                                  bool) override SLOT(139)
    void OnRspQrySPMMInstParam(CZenkaOrvuSPMMInstParamField*, CZenkaOrvuRspInfoField*, int,
                               bool) override SLOT(140)
    void OnRspQrySPMMProductParam(CZenkaOrvuSPMMProductParamField*, CZenkaOrvuRspInfoField*, int,
                                  bool) override SLOT(141)
    void OnRspQrySPBMAddOnInterParameter(CZenkaOrvuSPBMAddOnInterParameterField*,
                                         CZenkaOrvuRspInfoField*, int, bool) override SLOT(142)
    void OnRspQryRCAMSCombProductInfo(CZenkaOrvuRCAMSCombProductInfoField*, CZenkaOrvuRspInfoField*,
                                      int, bool) override SLOT(143)
    void OnRspQryRCAMSInstrParameter(CZenkaOrvuRCAMSInstrParameterField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(144)
    void OnRspQryRCAMSIntraParameter(CZenkaOrvuRCAMSIntraParameterField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(145)
    void OnRspQryRCAMSInterParameter(CZenkaOrvuRCAMSInterParameterField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(146)
    void OnRspQryRCAMSShortOptAdjustParam(CZenkaOrvuRCAMSShortOptAdjustParamField*,
                                          CZenkaOrvuRspInfoField*, int, bool) override SLOT(147)
    void OnRspQryRCAMSInvestorCombPosition(CZenkaOrvuRCAMSInvestorCombPositionField*,
                                           CZenkaOrvuRspInfoField*, int, bool) override SLOT(148)
    void OnRspQryInvestorProdRCAMSMargin(CZenkaOrvuInvestorProdRCAMSMarginField*,
                                         CZenkaOrvuRspInfoField*, int, bool) override SLOT(149)
    void OnRspQryRULEInstrParameter(CZenkaOrvuRULEInstrParameterField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(150)
    void OnRspQryRULEIntraParameter(CZenkaOrvuRULEIntraParameterField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(151)
    void OnRspQryRULEInterParameter(CZenkaOrvuRULEInterParameterField*, CZenkaOrvuRspInfoField*,
                                    int, bool) override SLOT(152)
    void OnRspQryInvestorProdRULEMargin(CZenkaOrvuInvestorProdRULEMarginField*,
                                        CZenkaOrvuRspInfoField*, int, bool) override SLOT(153)
};

// Request interface with every operation overridden, tags 0 to 122, so 123 entries are expected.
// It works like SlotSpi: the override keyword checks each signature at compile time and the tags
// give the expected positions at run time. Overriding every entry is also what lets CallSlot call
// all of them without reaching any real implementation, since each body here only stores its tag
// and returns.
class SlotApi : public CZenkaOrvuTraderApi
{
public:
    // Last recorded tag, with -1 meaning no override has run since the last reset. The valid range
    // here is 0..122, so -1 can never be confused with a real slot.
    int m_last = -1;
    // Release is called like every other slot by the position test. Because this override only
    // records 0, calling it on the stack object api has no other effect, and the object stays
    // usable for the 122 calls that follow it in the loop.
    void Release() override SLOT(0)
    void Init() override SLOT(1)
    int Join() override SLOT_RET(2, 0)
    const char* GetTradingDay() override SLOT_RET(3, "")
    void RegisterFront(char*) override SLOT(4)
    void RegisterNameServer(char*) override SLOT(5)
    void RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField*) override SLOT(6)
    void RegisterSpi(CZenkaOrvuTraderSpi*) override SLOT(7)
    void SubscribePrivateTopic(ZENKA_TE_RESUME_TYPE) override SLOT(8)
    void SubscribePublicTopic(ZENKA_TE_RESUME_TYPE) override SLOT(9)
    int ReqAuthenticate(CZenkaOrvuReqAuthenticateField*, int) override SLOT_RET(10, 0)
    int RegisterUserSystemInfo(CZenkaOrvuUserSystemInfoField*) override SLOT_RET(11, 0)
    int SubmitUserSystemInfo(CZenkaOrvuUserSystemInfoField*) override SLOT_RET(12, 0)
    int ReqUserLogin(CZenkaOrvuReqUserLoginField*, int) override SLOT_RET(13, 0)
    int ReqUserLogout(CZenkaOrvuUserLogoutField*, int) override SLOT_RET(14, 0)
    int ReqUserPasswordUpdate(CZenkaOrvuUserPasswordUpdateField*, int) override SLOT_RET(15, 0)
    int ReqTradingAccountPasswordUpdate(CZenkaOrvuTradingAccountPasswordUpdateField*,
                                        int) override SLOT_RET(16, 0)
    int ReqUserAuthMethod(CZenkaOrvuReqUserAuthMethodField*, int) override SLOT_RET(17, 0)
    int ReqGenUserCaptcha(CZenkaOrvuReqGenUserCaptchaField*, int) override SLOT_RET(18, 0)
    int ReqGenUserText(CZenkaOrvuReqGenUserTextField*, int) override SLOT_RET(19, 0)
    int ReqUserLoginWithCaptcha(CZenkaOrvuReqUserLoginWithCaptchaField*, int) override SLOT_RET(20,
                                0)
    int ReqUserLoginWithText(CZenkaOrvuReqUserLoginWithTextField*, int) override SLOT_RET(21, 0)
    int ReqUserLoginWithOTP(CZenkaOrvuReqUserLoginWithOTPField*, int) override SLOT_RET(22, 0)
    int ReqOrderInsert(CZenkaOrvuInputOrderField*, int) override SLOT_RET(23, 0)
    int ReqParkedOrderInsert(CZenkaOrvuParkedOrderField*, int) override SLOT_RET(24, 0)
    int ReqParkedOrderAction(CZenkaOrvuParkedOrderActionField*, int) override SLOT_RET(25, 0)
    int ReqOrderAction(CZenkaOrvuInputOrderActionField*, int) override SLOT_RET(26, 0)
    int ReqQryMaxOrderVolume(CZenkaOrvuQryMaxOrderVolumeField*, int) override SLOT_RET(27, 0)
    int ReqSettlementInfoConfirm(CZenkaOrvuSettlementInfoConfirmField*, int) override SLOT_RET(28,
                                 0)
    int ReqRemoveParkedOrder(CZenkaOrvuRemoveParkedOrderField*, int) override SLOT_RET(29, 0)
    int ReqRemoveParkedOrderAction(CZenkaOrvuRemoveParkedOrderActionField*,
                                   int) override SLOT_RET(30, 0)
    int ReqExecOrderInsert(CZenkaOrvuInputExecOrderField*, int) override SLOT_RET(31, 0)
    int ReqExecOrderAction(CZenkaOrvuInputExecOrderActionField*, int) override SLOT_RET(32, 0)
    int ReqForQuoteInsert(CZenkaOrvuInputForQuoteField*, int) override SLOT_RET(33, 0)
    int ReqQuoteInsert(CZenkaOrvuInputQuoteField*, int) override SLOT_RET(34, 0)
    int ReqQuoteAction(CZenkaOrvuInputQuoteActionField*, int) override SLOT_RET(35, 0)
    int ReqBatchOrderAction(CZenkaOrvuInputBatchOrderActionField*, int) override SLOT_RET(36, 0)
    int ReqOptionSelfCloseInsert(CZenkaOrvuInputOptionSelfCloseField*, int) override SLOT_RET(37, 0)
    int ReqOptionSelfCloseAction(CZenkaOrvuInputOptionSelfCloseActionField*,
                                 int) override SLOT_RET(38, 0)
    int ReqCombActionInsert(CZenkaOrvuInputCombActionField*, int) override SLOT_RET(39, 0)
    int ReqQryOrder(CZenkaOrvuQryOrderField*, int) override SLOT_RET(40, 0)
    int ReqQryTrade(CZenkaOrvuQryTradeField*, int) override SLOT_RET(41, 0)
    int ReqQryInvestorPosition(CZenkaOrvuQryInvestorPositionField*, int) override SLOT_RET(42, 0)
    int ReqQryTradingAccount(CZenkaOrvuQryTradingAccountField*, int) override SLOT_RET(43, 0)
    int ReqQryInvestor(CZenkaOrvuQryInvestorField*, int) override SLOT_RET(44, 0)
    int ReqQryTradingCode(CZenkaOrvuQryTradingCodeField*, int) override SLOT_RET(45, 0)
    int ReqQryInstrumentMarginRate(CZenkaOrvuQryInstrumentMarginRateField*,
                                   int) override SLOT_RET(46, 0)
    int ReqQryInstrumentCommissionRate(CZenkaOrvuQryInstrumentCommissionRateField*,
                                       int) override SLOT_RET(47, 0)
    int ReqQryExchange(CZenkaOrvuQryExchangeField*, int) override SLOT_RET(48, 0)
    int ReqQryProduct(CZenkaOrvuQryProductField*, int) override SLOT_RET(49, 0)
    int ReqQryInstrument(CZenkaOrvuQryInstrumentField*, int) override SLOT_RET(50, 0)
    int ReqQryDepthMarketData(CZenkaOrvuQryDepthMarketDataField*, int) override SLOT_RET(51, 0)
    int ReqQryTraderOffer(CZenkaOrvuQryTraderOfferField*, int) override SLOT_RET(52, 0)
    int ReqQrySettlementInfo(CZenkaOrvuQrySettlementInfoField*, int) override SLOT_RET(53, 0)
    int ReqQryTransferBank(CZenkaOrvuQryTransferBankField*, int) override SLOT_RET(54, 0)
    int ReqQryInvestorPositionDetail(CZenkaOrvuQryInvestorPositionDetailField*,
                                     int) override SLOT_RET(55, 0)
    int ReqQryNotice(CZenkaOrvuQryNoticeField*, int) override SLOT_RET(56, 0)
    int ReqQrySettlementInfoConfirm(CZenkaOrvuQrySettlementInfoConfirmField*,
                                    int) override SLOT_RET(57, 0)
    int ReqQryInvestorPositionCombineDetail(CZenkaOrvuQryInvestorPositionCombineDetailField*,
                                            int) override SLOT_RET(58, 0)
    int ReqQryCFMMCTradingAccountKey(CZenkaOrvuQryCFMMCTradingAccountKeyField*,
                                     int) override SLOT_RET(59, 0)
    int ReqQryEWarrantOffset(CZenkaOrvuQryEWarrantOffsetField*, int) override SLOT_RET(60, 0)
    int ReqQryInvestorProductGroupMargin(CZenkaOrvuQryInvestorProductGroupMarginField*,
                                         int) override SLOT_RET(61, 0)
    int ReqQryExchangeMarginRate(CZenkaOrvuQryExchangeMarginRateField*, int) override SLOT_RET(62,
                                 0)
    int ReqQryExchangeMarginRateAdjust(CZenkaOrvuQryExchangeMarginRateAdjustField*,
                                       int) override SLOT_RET(63, 0)
    int ReqQryExchangeRate(CZenkaOrvuQryExchangeRateField*, int) override SLOT_RET(64, 0)
    int ReqQrySecAgentACIDMap(CZenkaOrvuQrySecAgentACIDMapField*, int) override SLOT_RET(65, 0)
    int ReqQryProductExchRate(CZenkaOrvuQryProductExchRateField*, int) override SLOT_RET(66, 0)
    int ReqQryProductGroup(CZenkaOrvuQryProductGroupField*, int) override SLOT_RET(67, 0)
    int ReqQryMMInstrumentCommissionRate(CZenkaOrvuQryMMInstrumentCommissionRateField*,
                                         int) override SLOT_RET(68, 0)
    int ReqQryMMOptionInstrCommRate(CZenkaOrvuQryMMOptionInstrCommRateField*,
                                    int) override SLOT_RET(69, 0)
    int ReqQryInstrumentOrderCommRate(CZenkaOrvuQryInstrumentOrderCommRateField*,
                                      int) override SLOT_RET(70, 0)
    int ReqQrySecAgentTradingAccount(CZenkaOrvuQryTradingAccountField*, int) override SLOT_RET(71,
                                     0)
    int ReqQrySecAgentCheckMode(CZenkaOrvuQrySecAgentCheckModeField*, int) override SLOT_RET(72, 0)
    int ReqQrySecAgentTradeInfo(CZenkaOrvuQrySecAgentTradeInfoField*, int) override SLOT_RET(73, 0)
    int ReqQryOptionInstrTradeCost(CZenkaOrvuQryOptionInstrTradeCostField*,
                                   int) override SLOT_RET(74, 0)
    int ReqQryOptionInstrCommRate(CZenkaOrvuQryOptionInstrCommRateField*, int) override SLOT_RET(75,
                                  0)
    int ReqQryExecOrder(CZenkaOrvuQryExecOrderField*, int) override SLOT_RET(76, 0)
    int ReqQryForQuote(CZenkaOrvuQryForQuoteField*, int) override SLOT_RET(77, 0)
    int ReqQryQuote(CZenkaOrvuQryQuoteField*, int) override SLOT_RET(78, 0)
    int ReqQryOptionSelfClose(CZenkaOrvuQryOptionSelfCloseField*, int) override SLOT_RET(79, 0)
    int ReqQryInvestUnit(CZenkaOrvuQryInvestUnitField*, int) override SLOT_RET(80, 0)
    int ReqQryCombInstrumentGuard(CZenkaOrvuQryCombInstrumentGuardField*, int) override SLOT_RET(81,
                                  0)
    int ReqQryCombAction(CZenkaOrvuQryCombActionField*, int) override SLOT_RET(82, 0)
    int ReqQryTransferSerial(CZenkaOrvuQryTransferSerialField*, int) override SLOT_RET(83, 0)
    int ReqQryAccountregister(CZenkaOrvuQryAccountregisterField*, int) override SLOT_RET(84, 0)
    int ReqQryContractBank(CZenkaOrvuQryContractBankField*, int) override SLOT_RET(85, 0)
    int ReqQryParkedOrder(CZenkaOrvuQryParkedOrderField*, int) override SLOT_RET(86, 0)
    int ReqQryParkedOrderAction(CZenkaOrvuQryParkedOrderActionField*, int) override SLOT_RET(87, 0)
    int ReqQryTradingNotice(CZenkaOrvuQryTradingNoticeField*, int) override SLOT_RET(88, 0)
    int ReqQryBrokerTradingParams(CZenkaOrvuQryBrokerTradingParamsField*, int) override SLOT_RET(89,
                                  0)
    int ReqQryBrokerTradingAlgos(CZenkaOrvuQryBrokerTradingAlgosField*, int) override SLOT_RET(90,
                                 0)
    int ReqQueryCFMMCTradingAccountToken(CZenkaOrvuQueryCFMMCTradingAccountTokenField*,
                                         int) override SLOT_RET(91, 0)
    int ReqFromBankToFutureByFuture(CZenkaOrvuReqTransferField*, int) override SLOT_RET(92, 0)
    int ReqFromFutureToBankByFuture(CZenkaOrvuReqTransferField*, int) override SLOT_RET(93, 0)
    int ReqQueryBankAccountMoneyByFuture(CZenkaOrvuReqQueryAccountField*, int) override SLOT_RET(94,
                                         0)
    int ReqQryClassifiedInstrument(CZenkaOrvuQryClassifiedInstrumentField*,
                                   int) override SLOT_RET(95, 0)
    int ReqQryCombPromotionParam(CZenkaOrvuQryCombPromotionParamField*, int) override SLOT_RET(96,
                                 0)
    int ReqQryRiskSettleInvstPosition(CZenkaOrvuQryRiskSettleInvstPositionField*,
                                      int) override SLOT_RET(97, 0)
    int ReqQryRiskSettleProductStatus(CZenkaOrvuQryRiskSettleProductStatusField*,
                                      int) override SLOT_RET(98, 0)
    int ReqQrySPBMFutureParameter(CZenkaOrvuQrySPBMFutureParameterField*, int) override SLOT_RET(99,
                                  0)
    int ReqQrySPBMOptionParameter(CZenkaOrvuQrySPBMOptionParameterField*,
                                  int) override SLOT_RET(100, 0)
    int ReqQrySPBMIntraParameter(CZenkaOrvuQrySPBMIntraParameterField*, int) override SLOT_RET(101,
                                 0)
    int ReqQrySPBMInterParameter(CZenkaOrvuQrySPBMInterParameterField*, int) override SLOT_RET(102,
                                 0)
    int ReqQrySPBMPortfDefinition(CZenkaOrvuQrySPBMPortfDefinitionField*,
                                  int) override SLOT_RET(103, 0)
    int ReqQrySPBMInvestorPortfDef(CZenkaOrvuQrySPBMInvestorPortfDefField*,
                                   int) override SLOT_RET(104, 0)
    int ReqQryInvestorPortfMarginRatio(CZenkaOrvuQryInvestorPortfMarginRatioField*,
                                       int) override SLOT_RET(105, 0)
    int ReqQryInvestorProdSPBMDetail(CZenkaOrvuQryInvestorProdSPBMDetailField*,
                                     int) override SLOT_RET(106, 0)
    int ReqQryInvestorCommoditySPMMMargin(CZenkaOrvuQryInvestorCommoditySPMMMarginField*,
                                          int) override SLOT_RET(107, 0)
    int ReqQryInvestorCommodityGroupSPMMMargin(CZenkaOrvuQryInvestorCommodityGroupSPMMMarginField*,
                                               int) override SLOT_RET(108, 0)
    int ReqQrySPMMInstParam(CZenkaOrvuQrySPMMInstParamField*, int) override SLOT_RET(109, 0)
    int ReqQrySPMMProductParam(CZenkaOrvuQrySPMMProductParamField*, int) override SLOT_RET(110, 0)
    int ReqQrySPBMAddOnInterParameter(CZenkaOrvuQrySPBMAddOnInterParameterField*,
                                      int) override SLOT_RET(111, 0)
    int ReqQryRCAMSCombProductInfo(CZenkaOrvuQryRCAMSCombProductInfoField*,
                                   int) override SLOT_RET(112, 0)
    int ReqQryRCAMSInstrParameter(CZenkaOrvuQryRCAMSInstrParameterField*,
                                  int) override SLOT_RET(113, 0)
    int ReqQryRCAMSIntraParameter(CZenkaOrvuQryRCAMSIntraParameterField*,
                                  int) override SLOT_RET(114, 0)
    int ReqQryRCAMSInterParameter(CZenkaOrvuQryRCAMSInterParameterField*,
                                  int) override SLOT_RET(115, 0)
    int ReqQryRCAMSShortOptAdjustParam(CZenkaOrvuQryRCAMSShortOptAdjustParamField*,
                                       int) override SLOT_RET(116, 0)
    int ReqQryRCAMSInvestorCombPosition(CZenkaOrvuQryRCAMSInvestorCombPositionField*,
                                        int) override SLOT_RET(117, 0)
    int ReqQryInvestorProdRCAMSMargin(CZenkaOrvuQryInvestorProdRCAMSMarginField*,
                                      int) override SLOT_RET(118, 0)
    int ReqQryRULEInstrParameter(CZenkaOrvuQryRULEInstrParameterField*, int) override SLOT_RET(119,
                                 0)
    int ReqQryRULEIntraParameter(CZenkaOrvuQryRULEIntraParameterField*, int) override SLOT_RET(120,
                                 0)
    int ReqQryRULEInterParameter(CZenkaOrvuQryRULEInterParameterField*, int) override SLOT_RET(121,
                                 0)
    int ReqQryInvestorProdRULEMargin(CZenkaOrvuQryInvestorProdRULEMarginField*,
                                     int) override SLOT_RET(122, 0)
};

#undef SLOT
#undef SLOT_RET

// Callback names in slot order, index i naming the callback whose override carries tag i. They
// feed only the failure message, so a mismatch reads as "slot 3 should be OnRspAuthenticate". The
// test pins the element count at 154 at compile time. When a callback is added to SlotSpi with a
// new tag, its name has to be placed here at that same index, and the counts in the test have to
// be raised together with it.
const char* const kSpiSlots[] = {
    "OnFrontConnected",
    "OnFrontDisconnected",
    "OnHeartBeatWarning",
    "OnRspAuthenticate",
    "OnRspUserLogin",
    "OnRspUserLogout",
    "OnRspUserPasswordUpdate",
    "OnRspTradingAccountPasswordUpdate",
    "OnRspUserAuthMethod",
    "OnRspGenUserCaptcha",
    "OnRspGenUserText",
    "OnRspOrderInsert",
    "OnRspParkedOrderInsert",
    "OnRspParkedOrderAction",
    "OnRspOrderAction",
    "OnRspQryMaxOrderVolume",
    "OnRspSettlementInfoConfirm",
    "OnRspRemoveParkedOrder",
    "OnRspRemoveParkedOrderAction",
    "OnRspExecOrderInsert",
    "OnRspExecOrderAction",
    "OnRspForQuoteInsert",
    "OnRspQuoteInsert",
    "OnRspQuoteAction",
    "OnRspBatchOrderAction",
    "OnRspOptionSelfCloseInsert",
    "OnRspOptionSelfCloseAction",
    "OnRspCombActionInsert",
    "OnRspQryOrder",
    "OnRspQryTrade",
    "OnRspQryInvestorPosition",
    "OnRspQryTradingAccount",
    "OnRspQryInvestor",
    "OnRspQryTradingCode",
    "OnRspQryInstrumentMarginRate",
    "OnRspQryInstrumentCommissionRate",
    "OnRspQryExchange",
    "OnRspQryProduct",
    "OnRspQryInstrument",
    "OnRspQryDepthMarketData",
    "OnRspQryTraderOffer",
    "OnRspQrySettlementInfo",
    "OnRspQryTransferBank",
    "OnRspQryInvestorPositionDetail",
    "OnRspQryNotice",
    "OnRspQrySettlementInfoConfirm",
    "OnRspQryInvestorPositionCombineDetail",
    "OnRspQryCFMMCTradingAccountKey",
    "OnRspQryEWarrantOffset",
    "OnRspQryInvestorProductGroupMargin",
    "OnRspQryExchangeMarginRate",
    "OnRspQryExchangeMarginRateAdjust",
    "OnRspQryExchangeRate",
    "OnRspQrySecAgentACIDMap",
    "OnRspQryProductExchRate",
    "OnRspQryProductGroup",
    "OnRspQryMMInstrumentCommissionRate",
    "OnRspQryMMOptionInstrCommRate",
    "OnRspQryInstrumentOrderCommRate",
    "OnRspQrySecAgentTradingAccount",
    "OnRspQrySecAgentCheckMode",
    "OnRspQrySecAgentTradeInfo",
    "OnRspQryOptionInstrTradeCost",
    "OnRspQryOptionInstrCommRate",
    "OnRspQryExecOrder",
    "OnRspQryForQuote",
    "OnRspQryQuote",
    "OnRspQryOptionSelfClose",
    "OnRspQryInvestUnit",
    "OnRspQryCombInstrumentGuard",
    "OnRspQryCombAction",
    "OnRspQryTransferSerial",
    "OnRspQryAccountregister",
    "OnRspError",
    "OnRtnOrder",
    "OnRtnTrade",
    "OnErrRtnOrderInsert",
    "OnErrRtnOrderAction",
    "OnRtnInstrumentStatus",
    "OnRtnBulletin",
    "OnRtnTradingNotice",
    "OnRtnErrorConditionalOrder",
    "OnRtnExecOrder",
    "OnErrRtnExecOrderInsert",
    "OnErrRtnExecOrderAction",
    "OnErrRtnForQuoteInsert",
    "OnRtnQuote",
    "OnErrRtnQuoteInsert",
    "OnErrRtnQuoteAction",
    "OnRtnForQuoteRsp",
    "OnRtnCFMMCTradingAccountToken",
    "OnErrRtnBatchOrderAction",
    "OnRtnOptionSelfClose",
    "OnErrRtnOptionSelfCloseInsert",
    "OnErrRtnOptionSelfCloseAction",
    "OnRtnCombAction",
    "OnErrRtnCombActionInsert",
    "OnRspQryContractBank",
    "OnRspQryParkedOrder",
    "OnRspQryParkedOrderAction",
    "OnRspQryTradingNotice",
    "OnRspQryBrokerTradingParams",
    "OnRspQryBrokerTradingAlgos",
    "OnRspQueryCFMMCTradingAccountToken",
    "OnRtnFromBankToFutureByBank",
    "OnRtnFromFutureToBankByBank",
    "OnRtnRepealFromBankToFutureByBank",
    "OnRtnRepealFromFutureToBankByBank",
    "OnRtnFromBankToFutureByFuture",
    "OnRtnFromFutureToBankByFuture",
    "OnRtnRepealFromBankToFutureByFutureManual",
    "OnRtnRepealFromFutureToBankByFutureManual",
    "OnRtnQueryBankBalanceByFuture",
    "OnErrRtnBankToFutureByFuture",
    "OnErrRtnFutureToBankByFuture",
    "OnErrRtnRepealBankToFutureByFutureManual",
    "OnErrRtnRepealFutureToBankByFutureManual",
    "OnErrRtnQueryBankBalanceByFuture",
    "OnRtnRepealFromBankToFutureByFuture",
    "OnRtnRepealFromFutureToBankByFuture",
    "OnRspFromBankToFutureByFuture",
    "OnRspFromFutureToBankByFuture",
    "OnRspQueryBankAccountMoneyByFuture",
    "OnRtnOpenAccountByBank",
    "OnRtnCancelAccountByBank",
    "OnRtnChangeAccountByBank",
    "OnRspQryClassifiedInstrument",
    "OnRspQryCombPromotionParam",
    "OnRspQryRiskSettleInvstPosition",
    "OnRspQryRiskSettleProductStatus",
    "OnRspQrySPBMFutureParameter",
    "OnRspQrySPBMOptionParameter",
    "OnRspQrySPBMIntraParameter",
    "OnRspQrySPBMInterParameter",
    "OnRspQrySPBMPortfDefinition",
    "OnRspQrySPBMInvestorPortfDef",
    "OnRspQryInvestorPortfMarginRatio",
    "OnRspQryInvestorProdSPBMDetail",
    "OnRspQryInvestorCommoditySPMMMargin",
    "OnRspQryInvestorCommodityGroupSPMMMargin",
    "OnRspQrySPMMInstParam",
    "OnRspQrySPMMProductParam",
    "OnRspQrySPBMAddOnInterParameter",
    "OnRspQryRCAMSCombProductInfo",
    "OnRspQryRCAMSInstrParameter",
    "OnRspQryRCAMSIntraParameter",
    "OnRspQryRCAMSInterParameter",
    "OnRspQryRCAMSShortOptAdjustParam",
    "OnRspQryRCAMSInvestorCombPosition",
    "OnRspQryInvestorProdRCAMSMargin",
    "OnRspQryRULEInstrParameter",
    "OnRspQryRULEIntraParameter",
    "OnRspQryRULEInterParameter",
    "OnRspQryInvestorProdRULEMargin"
};

// Operation names in slot order for SlotApi, index i naming the operation tagged i, with 123
// entries pinned by a compile-time check in the position test. As with kSpiSlots, the names are
// only printed. The check itself compares numbers, so a name at the wrong index makes the message
// misleading but does not change whether a slot passes.
const char* const kApiSlots[] = {
    "Release",
    "Init",
    "Join",
    "GetTradingDay",
    "RegisterFront",
    "RegisterNameServer",
    "RegisterRuvoUserInfo",
    "RegisterSpi",
    "SubscribePrivateTopic",
    "SubscribePublicTopic",
    "ReqAuthenticate",
    "RegisterUserSystemInfo",
    "SubmitUserSystemInfo",
    "ReqUserLogin",
    "ReqUserLogout",
    "ReqUserPasswordUpdate",
    "ReqTradingAccountPasswordUpdate",
    "ReqUserAuthMethod",
    "ReqGenUserCaptcha",
    "ReqGenUserText",
    "ReqUserLoginWithCaptcha",
    "ReqUserLoginWithText",
    "ReqUserLoginWithOTP",
    "ReqOrderInsert",
    "ReqParkedOrderInsert",
    "ReqParkedOrderAction",
    "ReqOrderAction",
    "ReqQryMaxOrderVolume",
    "ReqSettlementInfoConfirm",
    "ReqRemoveParkedOrder",
    "ReqRemoveParkedOrderAction",
    "ReqExecOrderInsert",
    "ReqExecOrderAction",
    "ReqForQuoteInsert",
    "ReqQuoteInsert",
    "ReqQuoteAction",
    "ReqBatchOrderAction",
    "ReqOptionSelfCloseInsert",
    "ReqOptionSelfCloseAction",
    "ReqCombActionInsert",
    "ReqQryOrder",
    "ReqQryTrade",
    "ReqQryInvestorPosition",
    "ReqQryTradingAccount",
    "ReqQryInvestor",
    "ReqQryTradingCode",
    "ReqQryInstrumentMarginRate",
    "ReqQryInstrumentCommissionRate",
    "ReqQryExchange",
    "ReqQryProduct",
    "ReqQryInstrument",
    "ReqQryDepthMarketData",
    "ReqQryTraderOffer",
    "ReqQrySettlementInfo",
    "ReqQryTransferBank",
    "ReqQryInvestorPositionDetail",
    "ReqQryNotice",
    "ReqQrySettlementInfoConfirm",
    "ReqQryInvestorPositionCombineDetail",
    "ReqQryCFMMCTradingAccountKey",
    "ReqQryEWarrantOffset",
    "ReqQryInvestorProductGroupMargin",
    "ReqQryExchangeMarginRate",
    "ReqQryExchangeMarginRateAdjust",
    "ReqQryExchangeRate",
    "ReqQrySecAgentACIDMap",
    "ReqQryProductExchRate",
    "ReqQryProductGroup",
    "ReqQryMMInstrumentCommissionRate",
    "ReqQryMMOptionInstrCommRate",
    "ReqQryInstrumentOrderCommRate",
    "ReqQrySecAgentTradingAccount",
    "ReqQrySecAgentCheckMode",
    "ReqQrySecAgentTradeInfo",
    "ReqQryOptionInstrTradeCost",
    "ReqQryOptionInstrCommRate",
    "ReqQryExecOrder",
    "ReqQryForQuote",
    "ReqQryQuote",
    "ReqQryOptionSelfClose",
    "ReqQryInvestUnit",
    "ReqQryCombInstrumentGuard",
    "ReqQryCombAction",
    "ReqQryTransferSerial",
    "ReqQryAccountregister",
    "ReqQryContractBank",
    "ReqQryParkedOrder",
    "ReqQryParkedOrderAction",
    "ReqQryTradingNotice",
    "ReqQryBrokerTradingParams",
    "ReqQryBrokerTradingAlgos",
    "ReqQueryCFMMCTradingAccountToken",
    "ReqFromBankToFutureByFuture",
    "ReqFromFutureToBankByFuture",
    "ReqQueryBankAccountMoneyByFuture",
    "ReqQryClassifiedInstrument",
    "ReqQryCombPromotionParam",
    "ReqQryRiskSettleInvstPosition",
    "ReqQryRiskSettleProductStatus",
    "ReqQrySPBMFutureParameter",
    "ReqQrySPBMOptionParameter",
    "ReqQrySPBMIntraParameter",
    "ReqQrySPBMInterParameter",
    "ReqQrySPBMPortfDefinition",
    "ReqQrySPBMInvestorPortfDef",
    "ReqQryInvestorPortfMarginRatio",
    "ReqQryInvestorProdSPBMDetail",
    "ReqQryInvestorCommoditySPMMMargin",
    "ReqQryInvestorCommodityGroupSPMMMargin",
    "ReqQrySPMMInstParam",
    "ReqQrySPMMProductParam",
    "ReqQrySPBMAddOnInterParameter",
    "ReqQryRCAMSCombProductInfo",
    "ReqQryRCAMSInstrParameter",
    "ReqQryRCAMSIntraParameter",
    "ReqQryRCAMSInterParameter",
    "ReqQryRCAMSShortOptAdjustParam",
    "ReqQryRCAMSInvestorCombPosition",
    "ReqQryInvestorProdRCAMSMargin",
    "ReqQryRULEInstrParameter",
    "ReqQryRULEIntraParameter",
    "ReqQryRULEInterParameter",
    "ReqQryInvestorProdRULEMargin"

};

// Every slot takes at most four arguments, all of them pointers, ints or
// bools, so one call shape passing zeros reaches any of them; results are
// ignored.
using AnySlot = void (*)(void*, void*, void*, long, long);

// Calls entry index of object's virtual table directly, without naming the method, so the tests
// reach each slot by position alone. object must point to the start of a polymorphic object whose
// first word is its table pointer, and index must lie within that table. The bound is not checked
// here; the callers' loop limits of 154 and 123 keep it in range. The call goes through AnySlot
// with two null pointers and two zeros after the object pointer.
void CallSlot(void* object, int index)
{
    // Under the Itanium layout the first word of a polymorphic object is the pointer to its
    // virtual table, which already points at the first function entry. Reading object as a pointer
    // to an array of pointers therefore gives the table, and table[i] is the i-th virtual
    // function. For example, on a SlotSpi, table[2] is the address of the OnHeartBeatWarning
    // override as long as the header keeps that callback third.
    void** table = *static_cast<void***>(object);
    // object goes first so that it arrives where a member function expects this. The other four
    // arguments fill the next parameter registers of the x86-64 System V convention. A slot with
    // fewer parameters never reads the extras, and one taking an int or bool reads the low part of
    // a zero. A non-void result is left in the return register and dropped, which is why
    // SLOT_RET's values are never seen.
    reinterpret_cast<AnySlot>(table[index])(object, nullptr, nullptr, 0, 0);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// True on x86-64 builds with GCC or Clang, where the tables are read as CallSlot expects. The
// tests check it at run time and skip otherwise. Because it is a plain constant and not a
// preprocessor switch around the tests, the test bodies and both override classes still compile on
// every platform, so the signature checks done by override run even where the position checks are
// skipped.
constexpr bool kItaniumTables = true;
#else
// On any other target the three tests below skip and report the reason string, instead of calling
// table entries whose layout CallSlot does not know how to read.
constexpr bool kItaniumTables = false;
#endif

// Checks every callback slot of CZenkaOrvuTraderSpi by calling each table entry from 0 to 153 on a
// SlotSpi and expecting the override with the same tag to have run. For example, if a new callback
// were declared in the header between OnRspUserLogin and OnRspUserLogout, slot 5 would no longer
// be the OnRspUserLogout override. Every later slot would then record its index minus one, with
// slot 6 recording 5, and the first failing index shows where the insertion is.
TEST(ApiHeaders, SpiSlotsSitAtTheirPositions)
{
    // Skipping before any table is touched keeps the test from calling entries on a layout this
    // code does not read. Google Test reports the test as skipped, with this message, and not as
    // passed.
    if (!kItaniumTables)
        GTEST_SKIP() << "virtual tables read as laid out by the Itanium ABI";
    // Ties the name table to the loop bound of 154, so kSpiSlots[slot] in the failure message
    // stays inside the array. A name added or removed without changing the counts stops the build
    // here instead of printing a wrong name or reading past the end.
    static_assert(sizeof(kSpiSlots) / sizeof(kSpiSlots[0]) == 154, "154 Spi slots");
    // A stack object is enough, because no override does more than store its tag; no call below
    // has any effect beyond m_last.
    SlotSpi spi;
    // The table pointer is read through the base subobject, the interface that applications see.
    // SlotSpi has this one base, so under the Itanium layout that subobject starts at the same
    // address as spi, and each override receives a this that it can use to store m_last.
    CZenkaOrvuTraderSpi* base = &spi;
    // 154 matches tags 0..153, the static_assert above and the size of kSpiSlots. All of them must
    // move together, or slots go unchecked or the message index runs off the name table.
    for (int slot = 0; slot < 154; ++slot)
    {
        // Resetting before each call makes a result of -1 mean that the entry at this index is not
        // any SlotSpi override, while any other wrong number names the override that sits here
        // instead. Without the reset, an entry that records nothing would leave the previous
        // slot's tag in place and look like an override shifted by one.
        spi.m_last = -1;
        // Reaches the callback by position only; the name of the expected callback is never used
        // to find it.
        CallSlot(base, slot);
        // A match means table[slot] is the override tagged slot. EXPECT_EQ keeps the loop running
        // after a failure, so one moved callback reports every slot it affects. For example, if
        // OnRspQryOrder and OnRspQryTrade were swapped in the header, slot 28 would record 29 and
        // slot 29 would record 28. Each message would name the callback expected at that index,
        // here OnRspQryOrder and OnRspQryTrade.
        EXPECT_EQ(spi.m_last, slot) << "slot " << slot << " should be " << kSpiSlots[slot];
    }
}

// Calls every callback on a plain CZenkaOrvuTraderSpi, so each call lands in the header's own
// default body with null records and zero arguments. There is no expectation in the loop. The test
// passes when all 154 calls return, and a default body that read through a null record would end
// the run instead.
TEST(ApiHeaders, SpiDefaultsDoNothing)
{
    // Same guard as in the position test, because the base object's table is read the same way
    // through CallSlot.
    if (!kItaniumTables)
        GTEST_SKIP() << "virtual tables read as laid out by the Itanium ABI";
    // An Spi that overrides nothing takes every callback, null records
    // included, and ignores it.
    CZenkaOrvuTraderSpi plain;
    // Covers the same 154 slots as SlotSpi. The base object is passed directly, because it is the
    // interface type itself and its table pointer is its first word.
    for (int slot = 0; slot < 154; ++slot)
        CallSlot(&plain, slot);
}

// Checks every operation slot of CZenkaOrvuTraderApi the same way, over indices 0..122. For
// example, if ReqUserLoginWithOTP were removed from the header, SlotApi would stop compiling
// because its override would have nothing to override. If an operation were inserted before
// ReqOrderInsert instead, the shift would show as slots from 24 on recording their index minus
// one.
TEST(ApiHeaders, ApiOperationsSitAtTheirPositions)
{
    // Same guard as the callback tests: off the expected layout the test skips before reading any
    // table.
    if (!kItaniumTables)
        GTEST_SKIP() << "virtual tables read as laid out by the Itanium ABI";
    // Pins kApiSlots at 123 names, matching tags 0..122 and the loop bound below, so the failure
    // message never indexes past the array.
    static_assert(sizeof(kApiSlots) / sizeof(kApiSlots[0]) == 123, "123 operations");
    // Stack object. Because Release, Init and every other operation here only store tags, calling
    // them all in a loop neither starts, stops nor frees anything.
    SlotApi api;
    // Read through the interface type as applications would hold it. With this single base, the
    // subobject address equals api's, so the overrides get a usable this.
    CZenkaOrvuTraderApi* base = &api;
    // 123 iterations: slot 0 is Release and slot 122 is ReqQryInvestorProdRULEMargin, as the tags
    // and kApiSlots agree.
    for (int slot = 0; slot < 123; ++slot)
    {
        // Reset so that -1 marks an entry that is not a SlotApi override and a stale tag is never
        // mistaken for a shifted one.
        api.m_last = -1;
        // Calls the operation at this position with null pointers and zeros; the result, where
        // there is one, is dropped.
        CallSlot(base, slot);
        // For example, if GetTradingDay and Join were swapped in the header, slot 2 would record 3
        // and slot 3 would record 2. The test would then report "slot 2 should be Join" and "slot
        // 3 should be GetTradingDay", and it would keep checking the remaining slots.
        EXPECT_EQ(api.m_last, slot) << "slot " << slot << " should be " << kApiSlots[slot];
    }
}

}  // namespace
