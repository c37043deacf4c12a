// Records of the Zenka/Orvu interface, shared by the trading library
// (libzenkatrade, ZenkaOrvuTraderApi.h) and the market-data library
// (libzenkaquote, ZenkaOrvuMdApi.h).
//
// Every record is a plain structure with the platform's natural alignment:
// NUL-terminated character arrays (an array of n bytes holds at most n-1
// characters), 32-bit ints, doubles and one-character codes. Records that the
// libraries build are zeroed in full before they are filled, and their texts
// are always terminated. Texts from the server are passed on byte for byte
// (Chinese texts are GBK).
//
// Members named reservedN are layout padding: the libraries neither read nor
// write them and they stay zero in records the libraries build.
//
// A record handed to a callback is valid only during that call; copy what you
// keep.
//
// C++11, no dependencies beyond the language.
#ifndef ZENKA_ORVU_FIELDS_H
#define ZENKA_ORVU_FIELDS_H

// How a flow of the trading session is resumed at login
// (CZenkaOrvuTraderApi::SubscribePrivateTopic / SubscribePublicTopic).
enum ZENKA_TE_RESUME_TYPE
{
    ZENKA_RESUME_FROM_START = 0,  // replay the flow from its start
    ZENKA_RESUME_FROM_LAST = 1,   // resume after the last package received
    ZENKA_RESUME_NEW_ONLY = 2     // only packages published from now on
};

// ---------------------------------------------------------------------------
// Records shared by both libraries
// ---------------------------------------------------------------------------

// Result of a request, passed with each answer. ErrorID 0 is success; a
// server result is its 16-bit code read as unsigned (0..65535), a request the
// library does not support is refused with 99 "Not supported". A null
// pointer in an answer means the answer carried no result.
struct CZenkaOrvuRspInfoField
{
    int ErrorID;
    char ErrorMsg[81];
};

// Login request (ReqUserLogin of both interfaces). The library reads
// BrokerID, UserID and Password (at most 20 characters are sent); UserID is
// the identity used by every later request of the session.
struct CZenkaOrvuReqUserLoginField
{
    char TradingDay[9];           // not read
    char BrokerID[11];
    char UserID[16];
    char Password[41];
    char UserProductInfo[11];     // not read
    char MacAddress[21];          // not read
    char ClientIPAddress[33];     // not read
    int ClientIPPort;             // not read
    char LoginRemark[36];         // not read
};

// Login answer (OnRspUserLogin of both interfaces, back-end network thread).
// TradingDay is YYYYMMDD; LoginTime and the five exchange times are the local
// HH:MM:SS at which the answer was handled. FrontID and SessionID are the two
// halves of the session's 64-bit id (upper and lower 32 bits); an order
// cancellation names its session by them.
struct CZenkaOrvuRspUserLoginField
{
    char TradingDay[9];
    char LoginTime[9];
    char BrokerID[11];
    char UserID[16];
    char SystemName[41];
    int FrontID;
    int SessionID;
    char MaxOrderRef[13];         // always "1"
    char ExchangeTime1[9];
    char ExchangeTime2[9];
    char ExchangeTime3[9];
    char ExchangeTime4[9];
    char ExchangeTime5[9];
    char reserved1[50];
};

// Logout request and answer (ReqUserLogout / OnRspUserLogout). The request's
// members are not read: the logged-in user is logged out. The answer carries
// that user in UserID and leaves BrokerID empty.
struct CZenkaOrvuUserLogoutField
{
    char BrokerID[11];
    char UserID[16];
};

// Depth market data: pushed by the market-data library (OnRtnDepthMarketData,
// levels 1 to 5) and answered by the trading library's snapshot query
// (OnRspQryDepthMarketData, level 1 only, TradingDay = the login's trading
// day). Dates YYYYMMDD, times HH:MM:SS. Volume is the day's traded quantity
// (lower 32 bits); the open interests are counts converted to double.
struct CZenkaOrvuDepthMarketDataField
{
    char TradingDay[9];
    char reserved1[31];
    char ExchangeID[9];
    char reserved2[31];
    double LastPrice;
    double PreSettlementPrice;
    double PreClosePrice;
    double PreOpenInterest;
    double OpenPrice;
    double HighestPrice;
    double LowestPrice;
    int Volume;
    double Turnover;
    double OpenInterest;
    double ClosePrice;            // the last price again
    double SettlementPrice;
    double UpperLimitPrice;
    double LowerLimitPrice;
    double ReservedValue1;        // always 0.0
    double ReservedValue2;        // always 0.0
    char UpdateTime[9];
    double BidPrice1;
    int BidVolume1;
    double AskPrice1;
    int AskVolume1;
    double BidPrice2;
    int BidVolume2;
    double AskPrice2;
    int AskVolume2;
    double BidPrice3;
    int BidVolume3;
    double AskPrice3;
    int AskVolume3;
    double BidPrice4;
    int BidVolume4;
    double AskPrice4;
    int AskVolume4;
    double BidPrice5;
    int BidVolume5;
    double AskPrice5;
    int AskVolume5;
    double ReservedValue3;        // always 0.0
    char UpdateDate[9];
    char InstrumentID[81];
    char reserved3[102];
};

// Instrument of a market-data subscription answer (OnRspSubMarketData /
// OnRspUnSubMarketData, back-end network thread).
struct CZenkaOrvuSpecificInstrumentField
{
    char reserved1[31];
    char InstrumentID[81];
};

// User information registered before login (RegisterRuvoUserInfo of both
// interfaces). Accepted and ignored: the libraries keep no such information.
struct CZenkaOrvuRuvoUserInfoField
{
    char BrokerID[11];
    char UserID[16];
    char UserProductInfo[11];
    char AuthCode[17];
};

// Multicast instrument query of the market-data interface. Not supported:
// ReqQryMulticastInstrument returns -3 without reading it.
struct CZenkaOrvuQryMulticastInstrumentField
{
    int TopicID;
    char InstrumentID[81];
};

// ---------------------------------------------------------------------------
// Session records (trading library)
// ---------------------------------------------------------------------------

// Authentication request (ReqAuthenticate). Copied when the call is made; BrokerID,
// UserID and UserProductInfo come back in the answer. Nothing is sent.
struct CZenkaOrvuReqAuthenticateField
{
    char BrokerID[11];
    char UserID[16];
    char UserProductInfo[11];
    char AuthCode[17];
    char AppID[33];
};

// Authentication answer (OnRspAuthenticate, io thread): the request's BrokerID,
// UserID and UserProductInfo. Authentication always succeeds.
struct CZenkaOrvuRspAuthenticateField
{
    char BrokerID[11];
    char UserID[16];
    char UserProductInfo[11];
    char reserved1[34];
};

// Authentication-method query (ReqUserAuthMethod). Not read.
struct CZenkaOrvuReqUserAuthMethodField
{
    char TradingDay[9];
    char BrokerID[11];
    char UserID[16];
};

// Authentication-method answer (OnRspUserAuthMethod, io thread): AuthMethods 0.
struct CZenkaOrvuRspUserAuthMethodField
{
    int AuthMethods;
};

// Password change (ReqUserPasswordUpdate / OnRspUserPasswordUpdate, back-end
// network thread). The request's BrokerID and UserID are not read: the
// logged-in user's password is changed (at most 20 characters of each password
// are sent). The answer repeats both passwords with the logged-in UserID.
struct CZenkaOrvuUserPasswordUpdateField
{
    char BrokerID[11];
    char UserID[16];
    char OldPassword[41];
    char NewPassword[41];
};

// Settlement confirmation: request of ReqSettlementInfoConfirm and answer of
// OnRspSettlementInfoConfirm and OnRspQrySettlementInfoConfirm (io thread).
// Confirmed locally: the answer carries the login's BrokerID and InvestorID, the
// local date (YYYYMMDD) and time (HH:MM:SS) of the call, and the request's
// ConfirmSequence and AccountID (zero in the query answer).
struct CZenkaOrvuSettlementInfoConfirmField
{
    char BrokerID[11];
    char InvestorID[13];
    char ConfirmDate[9];
    char ConfirmTime[9];
    int ConfirmSequence;
    char AccountID[13];
    char reserved1[7];
};

// Settlement-confirmation query (ReqQrySettlementInfoConfirm). Not read: the
// answer always reports a confirmation made at the moment of the query.
struct CZenkaOrvuQrySettlementInfoConfirmField
{
    char BrokerID[11];
    char InvestorID[13];
    char AccountID[13];
    char CurrencyID[4];
};

// ---------------------------------------------------------------------------
// Orders and trades
// ---------------------------------------------------------------------------

// New order (ReqOrderInsert), and the refused order echoed by OnRspOrderInsert
// (back-end network thread). Read: InvestorID, OrderRef, PriceType (1 market,
// anything else limit), Direction (0 buy, anything else sell), the first
// character of OffsetFlags (0 open, 3 close today on SHFE and INE, anything else
// close), LimitPrice, Volume, TimeCondition, VolumeCondition, RequestID,
// ExchangeID, InvestorUnit, ClientID, MacAddress, InstrumentID and IPAddress.
// The session is always the logged-in one.
struct CZenkaOrvuInputOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char reserved1[31];
    char OrderRef[13];
    char UserID[16];
    char PriceType;
    char Direction;
    char OffsetFlags[5];
    char HedgeFlags[5];
    double LimitPrice;
    int Volume;
    char TimeCondition;           // passed through unchanged
    char GoodTillDate[9];
    char VolumeCondition;         // passed through unchanged
    int MinVolume;
    char TriggerCondition;
    char reserved2[11];
    char CloseReason;
    int AutoSuspend;
    char reserved3[24];
    int RequestID;
    int ForcedByUser;
    char reserved4[4];
    char ExchangeID[9];
    char InvestorUnit[17];
    char reserved5[17];
    char ClientID[11];
    char reserved6[16];
    char MacAddress[21];
    char InstrumentID[81];
    char IPAddress[33];
};

// Order cancellation (ReqOrderAction), and the refused cancellation echoed by
// OnRspOrderAction (back-end network thread). Read: InvestorID, OrderRef,
// FrontID and SessionID (the session that placed the order), ExchangeID,
// OrderSysID and InstrumentID. ActionFlag is not read: the action is always a
// cancellation.
struct CZenkaOrvuInputOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    char reserved1[4];
    char OrderRef[13];
    char reserved2[7];
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char OrderSysID[21];
    char ActionFlag;
    char reserved3[13];
    char UserID[16];
    char reserved4[85];
    char InstrumentID[81];
    char reserved5[38];
};

// Order state (OnRtnOrder and OnRspQryOrder, back-end network thread).
// OrderStatus: 0 all filled, 1 partly filled and working, 3 working with nothing
// filled, 5 cancelled, a accepted; StatusMsg is the server's text or the GBK
// status text. FrontID and SessionID are the halves of the placing session's id;
// OrderSequence is OrderID read as a number.
struct CZenkaOrvuOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char reserved1[31];
    char OrderRef[13];
    char UserID[16];
    char PriceType;
    char Direction;
    char OffsetFlags[5];
    char HedgeFlags[5];
    double LimitPrice;
    int Volume;
    char TimeCondition;
    char GoodTillDate[9];
    char VolumeCondition;
    int MinVolume;
    char TriggerCondition;
    char reserved2[11];
    char CloseReason;
    int AutoSuspend;
    char reserved3[24];
    int RequestID;
    char OrderID[13];
    char ExchangeID[9];
    char reserved4[11];
    char ClientID[11];
    char reserved5[31];
    char AccountID[21];
    char reserved6[4];
    char OrderSubmitStatus;       // passed through unchanged
    char reserved7[7];
    char TradingDay[9];
    char reserved8[7];
    char OrderSysID[21];
    char reserved9[1];
    char OrderStatus;
    int VolumeTraded;
    int VolumeLeft;
    char InsertDate[9];
    char InsertTime[9];
    char reserved10[18];
    char UpdateTime[9];
    char reserved11[47];
    int FrontID;
    int SessionID;
    char UserProductInfo[11];
    char StatusMsg[81];           // GBK
    int ForcedByUser;
    char reserved12[16];
    int OrderSequence;
    char reserved13[41];
    char InvestorUnit[17];
    char reserved14[33];
    char MacAddress[21];
    char InstrumentID[81];
    char ExchangeInstrumentID[81];
    char IPAddress[33];
};

// Trade (OnRtnTrade and OnRspQryTrade, back-end network thread). Direction 0
// buy / 1 sell; OffsetFlag 0 open, 1 close, 3 close today. MatchDate is YYYYMMDD.
struct CZenkaOrvuTradeField
{
    char BrokerID[11];
    char InvestorID[13];
    char reserved1[31];
    char OrderRef[13];
    char UserID[16];
    char ExchangeID[9];
    char MatchID[21];
    char Direction;
    char OrderSysID[21];
    char reserved2[11];
    char ClientID[11];
    char reserved3[32];
    char OffsetFlag;
    char HedgeFlag;
    double Price;
    int Volume;
    char MatchDate[9];
    char MatchTime[9];
    char TradeType;
    char reserved4[1];
    char AccountID[21];
    char OrderID[13];
    char reserved5[38];
    char TradingDay[9];
    char reserved6[7];
    int OrderSequence;
    char reserved7[1];
    char InvestorUnit[17];
    char InstrumentID[81];
    char ExchangeInstrumentID[81];
};

// ---------------------------------------------------------------------------
// Account queries
// ---------------------------------------------------------------------------

// Order query (ReqQryOrder). Only ExchangeID and InstrumentID are read; the
// logged-in investor is queried.
struct CZenkaOrvuQryOrderField
{
    char reserved1[55];
    char ExchangeID[9];
    char reserved2[56];
    char InstrumentID[81];
};

// Trade query (ReqQryTrade). Only ExchangeID and InstrumentID are read; the
// logged-in investor is queried.
struct CZenkaOrvuQryTradeField
{
    char reserved1[55];
    char ExchangeID[9];
    char reserved2[56];
    char InstrumentID[81];
};

// Position query (ReqQryInvestorPosition). Only ExchangeID and InstrumentID are
// read; the logged-in investor is queried.
struct CZenkaOrvuQryInvestorPositionField
{
    char reserved1[55];
    char ExchangeID[9];
    char reserved2[17];
    char InstrumentID[81];
};

// Position-detail query (ReqQryInvestorPositionDetail). Only ExchangeID and
// InstrumentID are read; the logged-in investor is queried.
struct CZenkaOrvuQryInvestorPositionDetailField
{
    char reserved1[55];
    char ExchangeID[9];
    char reserved2[17];
    char InstrumentID[81];
};

// Funds query (ReqQryTradingAccount). Not read: the logged-in investor's funds
// are queried.
struct CZenkaOrvuQryTradingAccountField
{
    char BrokerID[11];
    char InvestorID[13];
    char CurrencyID[4];
    char AccountID[13];
};

// Investor query (ReqQryInvestor). Not read.
struct CZenkaOrvuQryInvestorField
{
    char BrokerID[11];
    char InvestorID[13];
};

// Largest order volume: request of ReqQryMaxOrderVolume and its answer
// OnRspQryMaxOrderVolume (io thread). The answer repeats the request's members
// and sets MaxVolume to 2147483647: the library imposes no limit of its own.
struct CZenkaOrvuQryMaxOrderVolumeField
{
    char BrokerID[11];
    char InvestorID[13];
    char reserved1[31];
    char Direction;
    char OffsetFlag;
    char HedgeFlag;
    int MaxVolume;                // answer: 2147483647
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// One position as the server keeps it (OnRspQryInvestorPosition, back-end network
// thread): PositionDirection 2 long / 3 short, PositionDate 1 today / 2 earlier.
// A margin rate is by money or by volume, the other member stays 0.0.
struct CZenkaOrvuInvestorPositionField
{
    char reserved1[31];
    char BrokerID[11];
    char InvestorID[13];
    char PositionDirection;       // '2' long, '3' short
    char HedgeFlag;
    char PositionDate;            // '1' today, '2' earlier
    int PreQty;
    int Qty;
    int LongFrozen;
    int ShortFrozen;
    double LongFrozenAmount;
    double ShortFrozenAmount;
    int OpenVolume;
    int CloseVolume;
    double OpenAmount;
    double CloseAmount;
    double Cost;
    double PreMargin;
    double Margin;
    double FrozenMargin;
    double FrozenCash;
    char reserved2[8];
    double CashIn;
    char reserved3[8];
    double ClosedPL;
    double FloatingPL;
    double PreSettle;
    double SettlePrice;
    char TradingDay[9];
    double OpenCost;
    double ExchangeMargin;
    char reserved4[16];
    double CloseProfitByDate;
    double CloseProfitByTrade;
    int TodayQty;
    double MarginRateByMoney;
    double MarginRateByVolume;
    char reserved5[20];
    char ExchangeID[9];
    char reserved6[27];
    double PositionCostOffset;
    char reserved7[16];
    char InstrumentID[81];
};

// One position detail (OnRspQryInvestorPositionDetail, back-end network thread).
// Direction 0 buy / 1 sell; OpenDate YYYYMMDD.
struct CZenkaOrvuInvestorPositionDetailField
{
    char reserved1[31];
    char BrokerID[11];
    char InvestorID[13];
    char HedgeFlag;
    char Direction;
    char OpenDate[9];
    char MatchID[21];
    int QtyLeft;
    double CreatePrice;
    char TradingDay[9];
    char reserved2[7];
    char TradeType;
    char reserved3[31];
    char ExchangeID[9];
    double CloseProfitByDate;
    double CloseProfitByTrade;
    double PositionProfitByDate;
    double PositionProfitByTrade;
    double Margin;
    double ExchangeMargin;
    double MarginRateByMoney;
    double MarginRateByVolume;
    double PreSettle;
    double SettlePrice;
    int CloseVolume;
    double CloseAmount;
    int TimeFirstVolume;
    char InvestorUnit[17];
    char reserved4[1];
    char InstrumentID[81];
    char reserved5[81];
};

// Funds of the logged-in investor (OnRspQryTradingAccount, back-end network
// thread). CurrencyID is "CNY".
struct CZenkaOrvuTradingAccountField
{
    char BrokerID[11];
    char AccountID[13];
    char reserved1[24];
    double LastBalance;
    char reserved2[24];
    double InAmount;
    double OutAmount;
    double FrozenMargin;
    double FrozenCash;
    double FeeFrozen;
    double Margin;
    double CashIn;
    double Fee;
    double ClosedPL;
    double FloatingPL;
    double FloatBalance;
    double FreeBalance;
    char reserved3[16];
    char TradingDay[9];
    char reserved4[15];
    double ReservedAmount;        // always 0.0
    char reserved5[32];
    char CurrencyID[4];
    char reserved6[140];
};

// Investor (OnRspQryInvestor, io thread): the logged-in user id as InvestorID and
// InvestorName, Active 1.
struct CZenkaOrvuInvestorField
{
    char InvestorID[13];
    char BrokerID[11];
    char reserved1[13];
    char InvestorName[81];
    char reserved2[54];
    int Active;
    char reserved3[220];
};

// ---------------------------------------------------------------------------
// Reference queries
// ---------------------------------------------------------------------------

// Instrument query (ReqQryInstrument). Only ExchangeID and InstrumentID are read.
struct CZenkaOrvuQryInstrumentField
{
    char reserved1[31];
    char ExchangeID[9];
    char reserved2[62];
    char InstrumentID[81];
};

// Exchange query (ReqQryExchange).
struct CZenkaOrvuQryExchangeField
{
    char ExchangeID[9];
};

// Product query (ReqQryProduct). ProductClass 1 (futures) and 2 (options) are
// queried as such, 3 to 6 are refused with ErrorID 99 on the io thread, any other
// value queries all classes. At most 10 characters of ProductID are read.
struct CZenkaOrvuQryProductField
{
    char reserved1[31];
    char ProductClass;
    char ExchangeID[9];
    char ProductID[81];
};

// Commission-rate query (ReqQryInstrumentCommissionRate). Only ExchangeID and
// InstrumentID are read.
struct CZenkaOrvuQryInstrumentCommissionRateField
{
    char reserved1[55];
    char ExchangeID[9];
    char reserved2[17];
    char InstrumentID[81];
};

// Margin-rate query (ReqQryInstrumentMarginRate). Only ExchangeID and
// InstrumentID are read.
struct CZenkaOrvuQryInstrumentMarginRateField
{
    char reserved1[56];
    char ExchangeID[9];
    char reserved2[17];
    char InstrumentID[81];
};

// Exchange margin-rate query (ReqQryExchangeMarginRate). Only ExchangeID and
// InstrumentID are read.
struct CZenkaOrvuQryExchangeMarginRateField
{
    char reserved1[43];
    char ExchangeID[9];
    char InstrumentID[81];
};

// Market-data snapshot query (ReqQryDepthMarketData). Only ExchangeID and
// InstrumentID are read.
struct CZenkaOrvuQryDepthMarketDataField
{
    char reserved1[31];
    char ExchangeID[9];
    char InstrumentID[81];
};

// Broker trading-parameter query (ReqQryBrokerTradingParams). Not read.
struct CZenkaOrvuQryBrokerTradingParamsField
{
    char BrokerID[11];
    char InvestorID[13];
    char CurrencyID[4];
    char AccountID[13];
};

// Instrument (OnRspQryInstrument, back-end network thread). ProductClass 1
// futures, 2 options, 4 spot; dates YYYYMMDD, empty when unknown. Both margin
// rates carry the instrument's one rate; OptionsType 1 call / 2 put.
struct CZenkaOrvuInstrumentField
{
    char reserved1[31];
    char ExchangeID[9];
    char InstrumentName[21];
    char reserved2[62];
    char ProductClass;
    int DeliveryYear;
    int DeliveryMonth;
    int MaxOrderVolume1;
    int MinOrderVolume1;
    int MaxOrderVolume2;
    int MinOrderVolume2;
    int TradeUnit;
    double MinMovement;
    char CreateDate[9];
    char OpenDate[9];
    char ExpiredDate[9];
    char ExpiredDate2[9];
    char ExpiredDate3[9];
    char PhaseCode;
    int TradingFlag;
    char PositionKind;
    char PositionDateKind;
    double LongMarginRate;
    double ShortMarginRate;
    char MarginSideRule;
    char reserved3[31];
    double StrikePrice;
    char OptionsType;             // '1' call, '2' put
    char reserved4[15];
    char CombinationKind;
    char InstrumentID[81];
    char ExchangeInstrumentID[81];
    char ProductID[81];
    char UnderlyingInstrID[81];
};

// Product (OnRspQryProduct, back-end network thread). ProductClass 1 futures,
// 2 options, 4 other.
struct CZenkaOrvuProductField
{
    char reserved1[31];
    char ProductName[21];
    char ExchangeID[9];
    char ProductClass;
    char reserved2[82];
    char ProductID[81];
    char ExchangeProductID[81];
    char reserved3[6];
};

// Exchange (OnRspQryExchange, back-end network thread).
struct CZenkaOrvuExchangeField
{
    char ExchangeID[9];
    char ExchangeName[61];
    char ExchangeProperty;
};

// Commission rates (OnRspQryInstrumentCommissionRate, back-end network thread).
// Each rate is either by money or by volume; the other member stays 0.0.
struct CZenkaOrvuInstrumentCommissionRateField
{
    char reserved1[31];
    char RateScope;
    char BrokerID[11];
    char InvestorID[13];
    double OpenRatioByMoney;
    double OpenRatioByVolume;
    double CloseRatioByMoney;
    double CloseRatioByVolume;
    double CloseTodayRatioByMoney;
    double CloseTodayRatioByVolume;
    char ExchangeID[9];
    char reserved2[18];
    char InstrumentID[81];
};

// Margin rates (OnRspQryInstrumentMarginRate, back-end network thread). Each
// rate is either by money or by volume; the other member stays 0.0.
struct CZenkaOrvuInstrumentMarginRateField
{
    char reserved1[31];
    char HedgeFlag;
    char BrokerID[11];
    char InvestorID[13];
    char RateScope;
    double LongMarginRatioByMoney;
    double LongMarginRatioByVolume;
    double ShortMarginRatioByMoney;
    double ShortMarginRatioByVolume;
    int Relative;
    char ExchangeID[9];
    char reserved2[17];
    char InstrumentID[81];
};

// Exchange margin rates (OnRspQryExchangeMarginRate, back-end network thread).
// Each rate is either by money or by volume; the other member stays 0.0.
struct CZenkaOrvuExchangeMarginRateField
{
    char reserved1[42];
    char HedgeFlag;
    double LongMarginRatioByMoney;
    double LongMarginRatioByVolume;
    double ShortMarginRatioByMoney;
    double ShortMarginRatioByVolume;
    char ExchangeID[9];
    char InstrumentID[81];
};

// Broker trading parameters (OnRspQryBrokerTradingParams, io thread): fixed
// codes and CurrencyID "RMB" with the login's BrokerID and InvestorID.
struct CZenkaOrvuBrokerTradingParamsField
{
    char BrokerID[11];
    char InvestorID[13];
    char ParamCode1;
    char ParamCode2;
    char reserved1[1];
    char CurrencyID[4];
    char ParamCode3;
    char reserved2[13];
};

// ---------------------------------------------------------------------------
// Records of the operations this library does not support.
// The library never reads or writes their members; they are declared so that
// every operation and callback of the interface has its type.
// ---------------------------------------------------------------------------

// Request of RegisterUserSystemInfo. Not supported: RegisterUserSystemInfo returns -3 without reading it.
struct CZenkaOrvuUserSystemInfoField
{
    char BrokerID[11];
    char UserID[16];
    int ClientSystemInfoLen;
    char ClientSystemInfo[273];
    char ClientPublicIP[33];
    int ClientIPPort;
    char ClientLoginTime[9];
    char ClientAppID[33];
};

// Request of ReqTradingAccountPasswordUpdate. Not supported: ReqTradingAccountPasswordUpdate returns -3 without reading it.
struct CZenkaOrvuTradingAccountPasswordUpdateField
{
    char BrokerID[11];
    char AccountID[13];
    char OldPassword[41];
    char NewPassword[41];
    char CurrencyID[4];
};

// Request of ReqGenUserCaptcha. Not supported: ReqGenUserCaptcha returns -3 without reading it.
struct CZenkaOrvuReqGenUserCaptchaField
{
    char TradingDay[9];
    char BrokerID[11];
    char UserID[16];
};

// Request of ReqGenUserText. Not supported: ReqGenUserText returns -3 without reading it.
struct CZenkaOrvuReqGenUserTextField
{
    char TradingDay[9];
    char BrokerID[11];
    char UserID[16];
};

// Request of ReqUserLoginWithCaptcha. Not supported: ReqUserLoginWithCaptcha returns -3 without reading it.
struct CZenkaOrvuReqUserLoginWithCaptchaField
{
    char TradingDay[9];
    char BrokerID[11];
    char UserID[16];
    char Password[41];
    char UserProductInfo[11];
    char MacAddress[21];
    char ClientIPAddress[33];
    int ClientIPPort;
    char Captcha[41];
    char LoginRemark[36];
};

// Request of ReqUserLoginWithText. Not supported: ReqUserLoginWithText returns -3 without reading it.
struct CZenkaOrvuReqUserLoginWithTextField
{
    char TradingDay[9];
    char BrokerID[11];
    char UserID[16];
    char Password[41];
    char UserProductInfo[11];
    char MacAddress[21];
    char ClientIPAddress[33];
    int ClientIPPort;
    char Text[41];
    char LoginRemark[36];
};

// Request of ReqUserLoginWithOTP. Not supported: ReqUserLoginWithOTP returns -3 without reading it.
struct CZenkaOrvuReqUserLoginWithOTPField
{
    char TradingDay[9];
    char BrokerID[11];
    char UserID[16];
    char Password[41];
    char UserProductInfo[11];
    char MacAddress[21];
    char ClientIPAddress[33];
    int ClientIPPort;
    char OTPPassword[41];
    char LoginRemark[36];
};

// Request of ReqParkedOrderInsert. Not supported: ReqParkedOrderInsert returns -3 without reading it.
struct CZenkaOrvuParkedOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char OrderRef[13];
    char UserID[16];
    char PriceType;
    char Direction;
    char OffsetFlags[5];
    char HedgeFlags[5];
    double LimitPrice;
    int Volume;
    char TimeCondition;
    char VolumeCondition;
    double StopPrice;
    char ParkedOrderID[13];
    char Status;
    char ExchangeID[9];
    char InstrumentID[81];
    int ErrorID;
    char ErrorMsg[81];
};

// Request of ReqParkedOrderAction. Not supported: ReqParkedOrderAction returns -3 without reading it.
struct CZenkaOrvuParkedOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    char OrderRef[13];
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char OrderSysID[21];
    char ActionFlag;
    char ParkedOrderActionID[13];
    char Status;
    char UserID[16];
    char InstrumentID[81];
    int ErrorID;
    char ErrorMsg[81];
};

// Request of ReqRemoveParkedOrder. Not supported: ReqRemoveParkedOrder returns -3 without reading it.
struct CZenkaOrvuRemoveParkedOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char ParkedOrderID[13];
    char InvestorUnit[17];
};

// Request of ReqRemoveParkedOrderAction. Not supported: ReqRemoveParkedOrderAction returns -3 without reading it.
struct CZenkaOrvuRemoveParkedOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    char ParkedOrderActionID[13];
    char InvestorUnit[17];
};

// Request of ReqExecOrderInsert. Refused: ReqExecOrderInsert returns 0 and OnRspExecOrderInsert (io thread)
// echoes a copy of it with ErrorID 99 "Not supported".
struct CZenkaOrvuInputExecOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExecOrderRef[13];
    char UserID[16];
    int Volume;
    int RequestID;
    char OffsetFlag;
    char HedgeFlag;
    char ActionType;
    char ExchangeID[9];
    char InvestorUnit[17];
    char AccountID[13];
    char ClientID[11];
    char InstrumentID[81];
};

// Request of ReqExecOrderAction. Refused: ReqExecOrderAction returns 0 and OnRspExecOrderAction (io thread)
// echoes a copy of it with ErrorID 99 "Not supported".
struct CZenkaOrvuInputExecOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int ExecOrderActionRef;
    char ExecOrderRef[13];
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char ExecOrderSysID[21];
    char ActionFlag;
    char UserID[16];
    char InstrumentID[81];
};

// Request of ReqForQuoteInsert. Refused: ReqForQuoteInsert returns 0 and OnRspForQuoteInsert (io thread)
// echoes a copy of it with ErrorID 99 "Not supported".
struct CZenkaOrvuInputForQuoteField
{
    char BrokerID[11];
    char InvestorID[13];
    char ForQuoteRef[13];
    char UserID[16];
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQuoteInsert. Refused: ReqQuoteInsert returns 0 and OnRspQuoteInsert (io thread)
// echoes a copy of it with ErrorID 99 "Not supported".
struct CZenkaOrvuInputQuoteField
{
    char BrokerID[11];
    char InvestorID[13];
    char QuoteRef[13];
    char UserID[16];
    double AskPrice;
    double BidPrice;
    int AskVolume;
    int BidVolume;
    int RequestID;
    char AskOffsetFlag;
    char BidOffsetFlag;
    char AskHedgeFlag;
    char BidHedgeFlag;
    char ExchangeID[9];
    char InvestorUnit[17];
    char ClientID[11];
    char InstrumentID[81];
};

// Request of ReqQuoteAction. Refused: ReqQuoteAction returns 0 and OnRspQuoteAction (io thread)
// echoes a copy of it with ErrorID 99 "Not supported".
struct CZenkaOrvuInputQuoteActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int QuoteActionRef;
    char QuoteRef[13];
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char QuoteSysID[21];
    char ActionFlag;
    char UserID[16];
    char InstrumentID[81];
};

// Request of ReqBatchOrderAction. Not supported: ReqBatchOrderAction returns -3 without reading it.
struct CZenkaOrvuInputBatchOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int OrderActionRef;
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char UserID[16];
};

// Request of ReqOptionSelfCloseInsert. Not read: ReqOptionSelfCloseInsert returns 0 and OnRspOptionSelfCloseInsert
// (io thread) answers with no record and no result.
struct CZenkaOrvuInputOptionSelfCloseField
{
    char BrokerID[11];
    char InvestorID[13];
    char OptionSelfCloseRef[13];
    char UserID[16];
    int Volume;
    int RequestID;
    char HedgeFlag;
    char OptSelfCloseFlag;
    char ExchangeID[9];
    char InvestorUnit[17];
    char AccountID[13];
    char ClientID[11];
    char InstrumentID[81];
};

// Request of ReqOptionSelfCloseAction. Not read: ReqOptionSelfCloseAction returns 0 and OnRspOptionSelfCloseAction
// (io thread) answers with no record and no result.
struct CZenkaOrvuInputOptionSelfCloseActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int OptionSelfCloseActionRef;
    char OptionSelfCloseRef[13];
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char OptionSelfCloseSysID[21];
    char ActionFlag;
    char UserID[16];
    char InstrumentID[81];
};

// Request of ReqCombActionInsert. Not supported: ReqCombActionInsert returns -3 without reading it.
struct CZenkaOrvuInputCombActionField
{
    char BrokerID[11];
    char InvestorID[13];
    char CombActionRef[13];
    char UserID[16];
    char Direction;
    int Volume;
    char CombDirection;
    char HedgeFlag;
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryTradingCode. Not read: ReqQryTradingCode returns 0 and OnRspQryTradingCode
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryTradingCodeField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char ClientID[11];
    char ClientIDType;
};

// Answer record of OnRspQryTradingCode. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuTradingCodeField
{
    char InvestorID[13];
    char BrokerID[11];
    char ExchangeID[9];
    char ClientID[11];
    int IsActive;
    char ClientIDType;
};

// Request of ReqQryTraderOffer. Not read: ReqQryTraderOffer returns 0 and OnRspQryTraderOffer
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryTraderOfferField
{
    char ExchangeID[9];
    char ParticipantID[11];
    char TraderID[21];
};

// Answer record of OnRspQryTraderOffer. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuTraderOfferField
{
    char ExchangeID[9];
    char TraderID[21];
    char ParticipantID[11];
    int InstallID;
    char OrderLocalID[13];
    char TraderConnectStatus;
    char ConnectRequestDate[9];
    char ConnectRequestTime[9];
    char LastReportDate[9];
    char LastReportTime[9];
    char ConnectDate[9];
    char ConnectTime[9];
    char StartDate[9];
    char StartTime[9];
    char TradingDay[9];
    char BrokerID[11];
};

// Request of ReqQrySettlementInfo. Not read: ReqQrySettlementInfo returns 0 and OnRspQrySettlementInfo
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySettlementInfoField
{
    char BrokerID[11];
    char InvestorID[13];
    char TradingDay[9];
    char AccountID[13];
    char CurrencyID[4];
};

// Answer record of OnRspQrySettlementInfo. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSettlementInfoField
{
    char TradingDay[9];
    int SettlementID;
    char BrokerID[11];
    char InvestorID[13];
    int SequenceNo;
    char Content[501];
    char AccountID[13];
    char CurrencyID[4];
};

// Request of ReqQryTransferBank. Not read: ReqQryTransferBank returns 0 and OnRspQryTransferBank
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryTransferBankField
{
    char BankID[4];
    char BankBrchID[5];
};

// Answer record of OnRspQryTransferBank. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuTransferBankField
{
    char BankID[4];
    char BankBrchID[5];
    char BankName[101];
    int IsActive;
};

// Request of ReqQryNotice. Not read: ReqQryNotice returns 0 and OnRspQryNotice
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryNoticeField
{
    char BrokerID[11];
};

// Answer record of OnRspQryNotice. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuNoticeField
{
    char BrokerID[11];
    char Content[501];
    char SequenceLabel[3];
};

// Request of ReqQryInvestorPositionCombineDetail. Not read: ReqQryInvestorPositionCombineDetail returns 0 and OnRspQryInvestorPositionCombineDetail
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestorPositionCombineDetailField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char InvestorUnit[17];
    char CombInstrumentID[81];
};

// Answer record of OnRspQryInvestorPositionCombineDetail. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestorPositionCombineDetailField
{
    char TradingDay[9];
    char OpenDate[9];
    char ExchangeID[9];
    int SettlementID;
    char BrokerID[11];
    char InvestorID[13];
    char ComTradeID[21];
    char TradeID[21];
    char HedgeFlag;
    char Direction;
    int TotalAmt;
    double Margin;
    double ExchMargin;
    double MarginRateByMoney;
    double MarginRateByVolume;
    int LegID;
    int LegMultiple;
    int TradeGroupID;
    char InvestorUnit[17];
    char InstrumentID[81];
    char CombInstrumentID[81];
};

// Request of ReqQryCFMMCTradingAccountKey. Not read: ReqQryCFMMCTradingAccountKey returns 0 and OnRspQryCFMMCTradingAccountKey
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryCFMMCTradingAccountKeyField
{
    char BrokerID[11];
    char InvestorID[13];
};

// Answer record of OnRspQryCFMMCTradingAccountKey. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuCFMMCTradingAccountKeyField
{
    char BrokerID[11];
    char ParticipantID[11];
    char AccountID[13];
    int KeyID;
    char CurrentKey[21];
};

// Request of ReqQryEWarrantOffset. Not supported: ReqQryEWarrantOffset returns -3 without reading it.
struct CZenkaOrvuQryEWarrantOffsetField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryInvestorProductGroupMargin. Not supported: ReqQryInvestorProductGroupMargin returns -3 without reading it.
struct CZenkaOrvuQryInvestorProductGroupMarginField
{
    char BrokerID[11];
    char InvestorID[13];
    char HedgeFlag;
    char ExchangeID[9];
    char InvestorUnit[17];
    char ProductGroupID[81];
};

// Request of ReqQryExchangeMarginRateAdjust. Not supported: ReqQryExchangeMarginRateAdjust returns -3 without reading it.
struct CZenkaOrvuQryExchangeMarginRateAdjustField
{
    char BrokerID[11];
    char HedgeFlag;
    char InstrumentID[81];
};

// Request of ReqQryExchangeRate. Not supported: ReqQryExchangeRate returns -3 without reading it.
struct CZenkaOrvuQryExchangeRateField
{
    char BrokerID[11];
    char FromCurrencyID[4];
    char ToCurrencyID[4];
};

// Request of ReqQrySecAgentACIDMap. Not supported: ReqQrySecAgentACIDMap returns -3 without reading it.
struct CZenkaOrvuQrySecAgentACIDMapField
{
    char BrokerID[11];
    char UserID[16];
    char AccountID[13];
    char CurrencyID[4];
};

// Request of ReqQryProductExchRate. Not supported: ReqQryProductExchRate returns -3 without reading it.
struct CZenkaOrvuQryProductExchRateField
{
    char ExchangeID[9];
    char ProductID[81];
};

// Request of ReqQryProductGroup. Not read: ReqQryProductGroup returns 0 and OnRspQryProductGroup
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryProductGroupField
{
    char ExchangeID[9];
    char ProductID[81];
};

// Answer record of OnRspQryProductGroup. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuProductGroupField
{
    char ExchangeID[9];
    char ProductID[81];
    char ProductGroupID[81];
};

// Request of ReqQryMMInstrumentCommissionRate. Not supported: ReqQryMMInstrumentCommissionRate returns -3 without reading it.
struct CZenkaOrvuQryMMInstrumentCommissionRateField
{
    char BrokerID[11];
    char InvestorID[13];
    char InstrumentID[81];
};

// Request of ReqQryMMOptionInstrCommRate. Not supported: ReqQryMMOptionInstrCommRate returns -3 without reading it.
struct CZenkaOrvuQryMMOptionInstrCommRateField
{
    char BrokerID[11];
    char InvestorID[13];
    char InstrumentID[81];
};

// Request of ReqQryInstrumentOrderCommRate. Not read: ReqQryInstrumentOrderCommRate returns 0 and OnRspQryInstrumentOrderCommRate
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInstrumentOrderCommRateField
{
    char BrokerID[11];
    char InvestorID[13];
    char InstrumentID[81];
};

// Answer record of OnRspQryInstrumentOrderCommRate. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInstrumentOrderCommRateField
{
    char BrokerID[11];
    char InvestorID[13];
    char HedgeFlag;
    double OrderCommByVolume;
    double OrderActionCommByVolume;
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
    double OrderCommByTrade;
    double OrderActionCommByTrade;
};

// Request of ReqQrySecAgentCheckMode. Not supported: ReqQrySecAgentCheckMode returns -3 without reading it.
struct CZenkaOrvuQrySecAgentCheckModeField
{
    char BrokerID[11];
    char InvestorID[13];
};

// Request of ReqQrySecAgentTradeInfo. Not read: ReqQrySecAgentTradeInfo returns 0 and OnRspQrySecAgentTradeInfo
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySecAgentTradeInfoField
{
    char BrokerID[11];
    char BrokerSecAgentID[13];
};

// Answer record of OnRspQrySecAgentTradeInfo. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSecAgentTradeInfoField
{
    char BrokerID[11];
    char BrokerSecAgentID[13];
    char InvestorID[13];
    char LongCustomerName[161];
};

// Request of ReqQryOptionInstrTradeCost. Not read: ReqQryOptionInstrTradeCost returns 0 and OnRspQryOptionInstrTradeCost
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryOptionInstrTradeCostField
{
    char BrokerID[11];
    char InvestorID[13];
    char HedgeFlag;
    double InputPrice;
    double UnderlyingPrice;
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Answer record of OnRspQryOptionInstrTradeCost. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuOptionInstrTradeCostField
{
    char BrokerID[11];
    char InvestorID[13];
    char HedgeFlag;
    double FixedMargin;
    double MiniMargin;
    double Royalty;
    double ExchFixedMargin;
    double ExchMiniMargin;
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryOptionInstrCommRate. Not read: ReqQryOptionInstrCommRate returns 0 and OnRspQryOptionInstrCommRate
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryOptionInstrCommRateField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Answer record of OnRspQryOptionInstrCommRate. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuOptionInstrCommRateField
{
    char BrokerID[11];
    char InvestorID[13];
    char InvestorRange;
    double OpenRatioByMoney;
    double OpenRatioByVolume;
    double CloseRatioByMoney;
    double CloseRatioByVolume;
    double CloseTodayRatioByMoney;
    double CloseTodayRatioByVolume;
    double StrikeRatioByMoney;
    double StrikeRatioByVolume;
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryExecOrder. Not read: ReqQryExecOrder returns 0 and OnRspQryExecOrder
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryExecOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char ExecOrderSysID[21];
    char InsertTimeStart[9];
    char InsertTimeEnd[9];
    char InstrumentID[81];
};

// Answer record of OnRspQryExecOrder. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuExecOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExecOrderRef[13];
    char UserID[16];
    int Volume;
    int RequestID;
    char OffsetFlag;
    char HedgeFlag;
    char ActionType;
    char ExecOrderLocalID[13];
    char ExchangeID[9];
    char ClientID[11];
    char TradingDay[9];
    char ExecOrderSysID[21];
    char InsertDate[9];
    char InsertTime[9];
    char CancelTime[9];
    char ExecResult;
    int FrontID;
    int SessionID;
    char StatusMsg[81];
    char InvestorUnit[17];
    char AccountID[13];
    char InstrumentID[81];
};

// Request of ReqQryForQuote. Not read: ReqQryForQuote returns 0 and OnRspQryForQuote
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryForQuoteField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char InsertTimeStart[9];
    char InsertTimeEnd[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Answer record of OnRspQryForQuote. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuForQuoteField
{
    char BrokerID[11];
    char InvestorID[13];
    char ForQuoteRef[13];
    char UserID[16];
    char ForQuoteLocalID[13];
    char ExchangeID[9];
    char ClientID[11];
    char InsertDate[9];
    char InsertTime[9];
    char ForQuoteStatus;
    int FrontID;
    int SessionID;
    char StatusMsg[81];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryQuote. Not read: ReqQryQuote returns 0 and OnRspQryQuote
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryQuoteField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char QuoteSysID[21];
    char InsertTimeStart[9];
    char InsertTimeEnd[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Answer record of OnRspQryQuote. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuQuoteField
{
    char BrokerID[11];
    char InvestorID[13];
    char QuoteRef[13];
    char UserID[16];
    double AskPrice;
    double BidPrice;
    int AskVolume;
    int BidVolume;
    int RequestID;
    char AskOffsetFlag;
    char BidOffsetFlag;
    char AskHedgeFlag;
    char BidHedgeFlag;
    char QuoteLocalID[13];
    char ExchangeID[9];
    char ClientID[11];
    char TradingDay[9];
    char QuoteSysID[21];
    char InsertDate[9];
    char InsertTime[9];
    char CancelTime[9];
    char QuoteStatus;
    int FrontID;
    int SessionID;
    char StatusMsg[81];
    char AskOrderSysID[21];
    char BidOrderSysID[21];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryOptionSelfClose. Not read: ReqQryOptionSelfClose returns 0 and OnRspQryOptionSelfClose
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryOptionSelfCloseField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char OptionSelfCloseSysID[21];
    char InsertTimeStart[9];
    char InsertTimeEnd[9];
    char InstrumentID[81];
};

// Answer record of OnRspQryOptionSelfClose. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuOptionSelfCloseField
{
    char BrokerID[11];
    char InvestorID[13];
    char OptionSelfCloseRef[13];
    char UserID[16];
    int Volume;
    int RequestID;
    char HedgeFlag;
    char OptSelfCloseFlag;
    char OptionSelfCloseLocalID[13];
    char ExchangeID[9];
    char ClientID[11];
    char TradingDay[9];
    char OptionSelfCloseSysID[21];
    char InsertDate[9];
    char InsertTime[9];
    char ExecResult;
    int FrontID;
    int SessionID;
    char StatusMsg[81];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryInvestUnit. Not read: ReqQryInvestUnit returns 0 and OnRspQryInvestUnit
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestUnitField
{
    char BrokerID[11];
    char InvestorID[13];
    char InvestorUnit[17];
};

// Answer record of OnRspQryInvestUnit. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestUnitField
{
    char BrokerID[11];
    char InvestorID[13];
    char InvestorUnit[17];
    char InvestorUnitName[81];
    char InvestorGroupID[13];
    char CommModelID[13];
    char MarginModelID[13];
    char AccountID[13];
    char CurrencyID[4];
};

// Request of ReqQryCombInstrumentGuard. Not read: ReqQryCombInstrumentGuard returns 0 and OnRspQryCombInstrumentGuard
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryCombInstrumentGuardField
{
    char BrokerID[11];
    char ExchangeID[9];
    char InstrumentID[81];
};

// Answer record of OnRspQryCombInstrumentGuard. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuCombInstrumentGuardField
{
    char BrokerID[11];
    double GuarantRatio;
    char ExchangeID[9];
    char InstrumentID[81];
};

// Request of ReqQryCombAction. Not read: ReqQryCombAction returns 0 and OnRspQryCombAction
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryCombActionField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Answer record of OnRspQryCombAction. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuCombActionField
{
    char BrokerID[11];
    char InvestorID[13];
    char CombActionRef[13];
    char UserID[16];
    char Direction;
    int Volume;
    char CombDirection;
    char HedgeFlag;
    char ActionLocalID[13];
    char ExchangeID[9];
    char ClientID[11];
    char ActionStatus;
    char TradingDay[9];
    int FrontID;
    int SessionID;
    char StatusMsg[81];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryTransferSerial. Not read: ReqQryTransferSerial returns 0 and OnRspQryTransferSerial
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryTransferSerialField
{
    char BrokerID[11];
    char AccountID[13];
    char BankID[4];
    char CurrencyID[4];
};

// Answer record of OnRspQryTransferSerial. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuTransferSerialField
{
    int PlateSerial;
    char TradeDate[9];
    char TradingDay[9];
    char TradeTime[9];
    char TradeCode[7];
    int SessionID;
    char BankID[4];
    char BankBranchID[5];
    char BankAccType;
    char BankAccount[41];
    char BankSerial[13];
    char BrokerID[11];
    char FutureAccType;
    char AccountID[13];
    char InvestorID[13];
    int FutureSerial;
    char CurrencyID[4];
    double TradeAmount;
    double CustFee;
    double BrokerFee;
    char AvailabilityFlag;
    int ErrorID;
    char ErrorMsg[81];
};

// Request of ReqQryAccountregister. Not read: ReqQryAccountregister returns 0 and OnRspQryAccountregister
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryAccountregisterField
{
    char BrokerID[11];
    char AccountID[13];
    char BankID[4];
    char BankBranchID[5];
    char CurrencyID[4];
};

// Answer record of OnRspQryAccountregister. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuAccountregisterField
{
    char TradeDay[9];
    char BankID[4];
    char BankBranchID[5];
    char BankAccount[41];
    char BrokerID[11];
    char BrokerBranchID[31];
    char AccountID[13];
    char IdCardType;
    char IdentifiedCardNo[51];
    char CustomerName[51];
    char CurrencyID[4];
    char OpenOrDestroy;
    char RegDate[9];
    char OutDate[9];
    int TID;
    char CustType;
    char BankAccType;
};

// Request of ReqQryContractBank. Not read: ReqQryContractBank returns 0 and OnRspQryContractBank
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryContractBankField
{
    char BrokerID[11];
    char BankID[4];
    char BankBrchID[5];
};

// Answer record of OnRspQryContractBank. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuContractBankField
{
    char BrokerID[11];
    char BankID[4];
    char BankBrchID[5];
    char BankName[101];
};

// Request of ReqQryParkedOrder. Not read: ReqQryParkedOrder returns 0 and OnRspQryParkedOrder
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryParkedOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryParkedOrderAction. Not read: ReqQryParkedOrderAction returns 0 and OnRspQryParkedOrderAction
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryParkedOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Request of ReqQryTradingNotice. Not read: ReqQryTradingNotice returns 0 and OnRspQryTradingNotice
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryTradingNoticeField
{
    char BrokerID[11];
    char InvestorID[13];
    char InvestorUnit[17];
};

// Answer record of OnRspQryTradingNotice. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuTradingNoticeField
{
    char BrokerID[11];
    char InvestorRange;
    char InvestorID[13];
    int SequenceSeries;
    char UserID[16];
    char SendTime[9];
    int SequenceNo;
    char FieldContent[501];
    char InvestorUnit[17];
};

// Request of ReqQryBrokerTradingAlgos. Not read: ReqQryBrokerTradingAlgos returns 0 and OnRspQryBrokerTradingAlgos
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryBrokerTradingAlgosField
{
    char BrokerID[11];
    char ExchangeID[9];
    char InstrumentID[81];
};

// Answer record of OnRspQryBrokerTradingAlgos. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuBrokerTradingAlgosField
{
    char BrokerID[11];
    char ExchangeID[9];
    char HandlePositionAlgoID;
    char FindMarginRateAlgoID;
    char HandleTradingAccountAlgoID;
    char InstrumentID[81];
};

// Request of ReqQueryCFMMCTradingAccountToken. Not read: ReqQueryCFMMCTradingAccountToken returns 0 and OnRspQueryCFMMCTradingAccountToken
// (io thread) answers with no record and no result.
struct CZenkaOrvuQueryCFMMCTradingAccountTokenField
{
    char BrokerID[11];
    char InvestorID[13];
    char InvestorUnit[17];
};

// Request of ReqFromBankToFutureByFuture. Not supported: ReqFromBankToFutureByFuture returns -3 without reading it.
struct CZenkaOrvuReqTransferField
{
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    int PlateSerial;
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char BankPassWord[41];
    char AccountID[13];
    char Password[41];
    int InstallID;
    int FutureSerial;
    char UserID[16];
    char CurrencyID[4];
    double TradeAmount;
    double FutureFetchAmount;
    char FeePayFlag;
    double CustFee;
    double BrokerFee;
    char Message[129];
    char Digest[36];
    int RequestID;
    int TID;
    char TransferStatus;
};

// Request of ReqQueryBankAccountMoneyByFuture. Not read: ReqQueryBankAccountMoneyByFuture returns 0 and OnRspQueryBankAccountMoneyByFuture
// (io thread) answers with no record and no result.
struct CZenkaOrvuReqQueryAccountField
{
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    int PlateSerial;
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char BankPassWord[41];
    char AccountID[13];
    char Password[41];
    int InstallID;
    int FutureSerial;
    char UserID[16];
    char CurrencyID[4];
    char Digest[36];
    int RequestID;
    int TID;
};

// Request of ReqQryClassifiedInstrument. Not read: ReqQryClassifiedInstrument returns 0 and OnRspQryClassifiedInstrument
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryClassifiedInstrumentField
{
    char InstrumentID[81];
    char ExchangeID[9];
    char ProductID[81];
    char TradingType;
    char ClassType;
};

// Request of ReqQryCombPromotionParam. Not read: ReqQryCombPromotionParam returns 0 and OnRspQryCombPromotionParam
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryCombPromotionParamField
{
    char ExchangeID[9];
    char InstrumentID[81];
};

// Answer record of OnRspQryCombPromotionParam. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuCombPromotionParamField
{
    char ExchangeID[9];
    char InstrumentID[81];
    char CombHedgeFlag[5];
    double Xparameter;
};

// Request of ReqQryRiskSettleInvstPosition. Not read: ReqQryRiskSettleInvstPosition returns 0 and OnRspQryRiskSettleInvstPosition
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRiskSettleInvstPositionField
{
    char BrokerID[11];
    char InvestorID[13];
    char InstrumentID[81];
};

// Answer record of OnRspQryRiskSettleInvstPosition. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRiskSettleInvstPositionField
{
    char InstrumentID[81];
    char BrokerID[11];
    char InvestorID[13];
    char PosiDirection;
    char HedgeFlag;
    char PositionDate;
    int YdPosition;
    int Position;
    int LongFrozen;
    int ShortFrozen;
    int TodayPosition;
    double Margin;
    double ExchangeMargin;
};

// Request of ReqQryRiskSettleProductStatus. Not read: ReqQryRiskSettleProductStatus returns 0 and OnRspQryRiskSettleProductStatus
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRiskSettleProductStatusField
{
    char ProductID[81];
};

// Answer record of OnRspQryRiskSettleProductStatus. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRiskSettleProductStatusField
{
    char ExchangeID[9];
    char ProductID[81];
    char ProductStatus;
};

// Request of ReqQrySPBMFutureParameter. Not read: ReqQrySPBMFutureParameter returns 0 and OnRspQrySPBMFutureParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPBMFutureParameterField
{
    char ExchangeID[9];
    char InstrumentID[81];
    char ProdFamilyCode[81];
};

// Answer record of OnRspQrySPBMFutureParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPBMFutureParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char InstrumentID[81];
    char ProdFamilyCode[81];
    int Cvf;
    char TimeRange;
    double MarginRate;
    double LockRateX;
    double AddOnRate;
    double PreSettlementPrice;
};

// Request of ReqQrySPBMOptionParameter. Not read: ReqQrySPBMOptionParameter returns 0 and OnRspQrySPBMOptionParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPBMOptionParameterField
{
    char ExchangeID[9];
    char InstrumentID[81];
    char ProdFamilyCode[81];
};

// Answer record of OnRspQrySPBMOptionParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPBMOptionParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char InstrumentID[81];
    char ProdFamilyCode[81];
    int Cvf;
    double DownPrice;
    double Delta;
    double SlimiDelta;
    double PreSettlementPrice;
};

// Request of ReqQrySPBMIntraParameter. Not read: ReqQrySPBMIntraParameter returns 0 and OnRspQrySPBMIntraParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPBMIntraParameterField
{
    char ExchangeID[9];
    char ProdFamilyCode[81];
};

// Answer record of OnRspQrySPBMIntraParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPBMIntraParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char ProdFamilyCode[81];
    double IntraRateY;
};

// Request of ReqQrySPBMInterParameter. Not read: ReqQrySPBMInterParameter returns 0 and OnRspQrySPBMInterParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPBMInterParameterField
{
    char ExchangeID[9];
    char Leg1ProdFamilyCode[81];
    char Leg2ProdFamilyCode[81];
};

// Answer record of OnRspQrySPBMInterParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPBMInterParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    int SpreadId;
    double InterRateZ;
    char Leg1ProdFamilyCode[81];
    char Leg2ProdFamilyCode[81];
};

// Request of ReqQrySPBMPortfDefinition. Not read: ReqQrySPBMPortfDefinition returns 0 and OnRspQrySPBMPortfDefinition
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPBMPortfDefinitionField
{
    char ExchangeID[9];
    int PortfolioDefID;
    char ProdFamilyCode[81];
};

// Answer record of OnRspQrySPBMPortfDefinition. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPBMPortfDefinitionField
{
    char ExchangeID[9];
    int PortfolioDefID;
    char ProdFamilyCode[81];
    int IsSPBM;
};

// Request of ReqQrySPBMInvestorPortfDef. Not read: ReqQrySPBMInvestorPortfDef returns 0 and OnRspQrySPBMInvestorPortfDef
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPBMInvestorPortfDefField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
};

// Answer record of OnRspQrySPBMInvestorPortfDef. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPBMInvestorPortfDefField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    int PortfolioDefID;
};

// Request of ReqQryInvestorPortfMarginRatio. Not read: ReqQryInvestorPortfMarginRatio returns 0 and OnRspQryInvestorPortfMarginRatio
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestorPortfMarginRatioField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
};

// Answer record of OnRspQryInvestorPortfMarginRatio. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestorPortfMarginRatioField
{
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    double MarginRatio;
};

// Request of ReqQryInvestorProdSPBMDetail. Not read: ReqQryInvestorProdSPBMDetail returns 0 and OnRspQryInvestorProdSPBMDetail
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestorProdSPBMDetailField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char ProdFamilyCode[81];
};

// Answer record of OnRspQryInvestorProdSPBMDetail. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestorProdSPBMDetailField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char ProdFamilyCode[81];
    double IntraInstrMargin;
    double BCollectingMargin;
    double SCollectingMargin;
    double IntraProdMargin;
    double NetMargin;
    double InterProdMargin;
    double SingleMargin;
    double AddOnMargin;
};

// Request of ReqQryInvestorCommoditySPMMMargin. Not read: ReqQryInvestorCommoditySPMMMargin returns 0 and OnRspQryInvestorCommoditySPMMMargin
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestorCommoditySPMMMarginField
{
    char BrokerID[11];
    char InvestorID[13];
    char CommodityID[41];
};

// Answer record of OnRspQryInvestorCommoditySPMMMargin. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestorCommoditySPMMMarginField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char CommodityID[41];
    double MarginBeforeDiscount;
    double MarginNoDiscount;
    double LongPosRisk;
    double ShortPosRisk;
    double NetPosRisk;
};

// Request of ReqQryInvestorCommodityGroupSPMMMargin. Not read: ReqQryInvestorCommodityGroupSPMMMargin returns 0 and OnRspQryInvestorCommodityGroupSPMMMargin
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestorCommodityGroupSPMMMarginField
{
    char BrokerID[11];
    char InvestorID[13];
    char CommodityGroupID[41];
};

// Answer record of OnRspQryInvestorCommodityGroupSPMMMargin. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestorCommodityGroupSPMMMarginField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char CommodityGroupID[41];
    double MarginBeforeDiscount;
    double MarginNoDiscount;
    double LongRisk;
    double ShortRisk;
};

// Request of ReqQrySPMMInstParam. Not read: ReqQrySPMMInstParam returns 0 and OnRspQrySPMMInstParam
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPMMInstParamField
{
    char InstrumentID[81];
};

// Answer record of OnRspQrySPMMInstParam. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPMMInstParamField
{
    char ExchangeID[9];
    char InstrumentID[81];
    char InstMarginCalID;
    char CommodityID[41];
    char CommodityGroupID[41];
};

// Request of ReqQrySPMMProductParam. Not read: ReqQrySPMMProductParam returns 0 and OnRspQrySPMMProductParam
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPMMProductParamField
{
    char ProductID[81];
};

// Answer record of OnRspQrySPMMProductParam. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPMMProductParamField
{
    char ExchangeID[9];
    char ProductID[81];
    char CommodityID[41];
    char CommodityGroupID[41];
};

// Request of ReqQrySPBMAddOnInterParameter. Not read: ReqQrySPBMAddOnInterParameter returns 0 and OnRspQrySPBMAddOnInterParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQrySPBMAddOnInterParameterField
{
    char ExchangeID[9];
    char Leg1ProdFamilyCode[81];
    char Leg2ProdFamilyCode[81];
};

// Answer record of OnRspQrySPBMAddOnInterParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuSPBMAddOnInterParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    int SpreadId;
    double AddOnInterRateZ2;
    char Leg1ProdFamilyCode[81];
    char Leg2ProdFamilyCode[81];
};

// Request of ReqQryRCAMSCombProductInfo. Not read: ReqQryRCAMSCombProductInfo returns 0 and OnRspQryRCAMSCombProductInfo
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRCAMSCombProductInfoField
{
    char ProductID[81];
    char CombProductID[81];
    char ProductGroupID[81];
};

// Answer record of OnRspQryRCAMSCombProductInfo. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRCAMSCombProductInfoField
{
    char TradingDay[9];
    char ExchangeID[9];
    char ProductID[81];
    char CombProductID[81];
    char ProductGroupID[81];
};

// Request of ReqQryRCAMSInstrParameter. Not read: ReqQryRCAMSInstrParameter returns 0 and OnRspQryRCAMSInstrParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRCAMSInstrParameterField
{
    char ProductID[81];
};

// Answer record of OnRspQryRCAMSInstrParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRCAMSInstrParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char ProductID[81];
    double HedgeRate;
};

// Request of ReqQryRCAMSIntraParameter. Not read: ReqQryRCAMSIntraParameter returns 0 and OnRspQryRCAMSIntraParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRCAMSIntraParameterField
{
    char CombProductID[81];
};

// Answer record of OnRspQryRCAMSIntraParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRCAMSIntraParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char CombProductID[81];
    double HitRate;
};

// Request of ReqQryRCAMSInterParameter. Not read: ReqQryRCAMSInterParameter returns 0 and OnRspQryRCAMSInterParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRCAMSInterParameterField
{
    char ProductGroupID[81];
    char CombProduct1[81];
    char CombProduct2[81];
};

// Answer record of OnRspQryRCAMSInterParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRCAMSInterParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char ProductGroupID[81];
    int Priority;
    double CreditRate;
    char CombProduct1[81];
    char CombProduct2[81];
};

// Request of ReqQryRCAMSShortOptAdjustParam. Not read: ReqQryRCAMSShortOptAdjustParam returns 0 and OnRspQryRCAMSShortOptAdjustParam
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRCAMSShortOptAdjustParamField
{
    char CombProductID[81];
};

// Answer record of OnRspQryRCAMSShortOptAdjustParam. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRCAMSShortOptAdjustParamField
{
    char TradingDay[9];
    char ExchangeID[9];
    char CombProductID[81];
    char HedgeFlag;
    double AdjustValue;
};

// Request of ReqQryRCAMSInvestorCombPosition. Not read: ReqQryRCAMSInvestorCombPosition returns 0 and OnRspQryRCAMSInvestorCombPosition
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRCAMSInvestorCombPositionField
{
    char BrokerID[11];
    char InvestorID[13];
    char InstrumentID[81];
    char CombInstrumentID[81];
};

// Answer record of OnRspQryRCAMSInvestorCombPosition. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRCAMSInvestorCombPositionField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char InstrumentID[81];
    char HedgeFlag;
    char PosiDirection;
    char CombInstrumentID[81];
    int TotalAmt;
    double ExchMargin;
    double Margin;
};

// Request of ReqQryInvestorProdRCAMSMargin. Not read: ReqQryInvestorProdRCAMSMargin returns 0 and OnRspQryInvestorProdRCAMSMargin
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestorProdRCAMSMarginField
{
    char BrokerID[11];
    char InvestorID[13];
    char CombProductID[81];
    char ProductGroupID[81];
};

// Answer record of OnRspQryInvestorProdRCAMSMargin. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestorProdRCAMSMarginField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char CombProductID[81];
    char HedgeFlag;
    char ProductGroupID[81];
    double RiskBeforeDiscount;
    double IntraInstrRisk;
    double BPosRisk;
    double SPosRisk;
    double IntraProdRisk;
    double NetRisk;
    double InterProdRisk;
    double ShortOptRiskAdj;
};

// Request of ReqQryRULEInstrParameter. Not read: ReqQryRULEInstrParameter returns 0 and OnRspQryRULEInstrParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRULEInstrParameterField
{
    char ExchangeID[9];
    char InstrumentID[81];
};

// Answer record of OnRspQryRULEInstrParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRULEInstrParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char InstrumentID[81];
    char InstrumentClass;
    char StdInstrumentID[81];
    double BSpecRatio;
    double SSpecRatio;
    double BHedgeRatio;
    double SHedgeRatio;
    double BAddOnMargin;
    double SAddOnMargin;
    int CommodityGroupID;
};

// Request of ReqQryRULEIntraParameter. Not read: ReqQryRULEIntraParameter returns 0 and OnRspQryRULEIntraParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRULEIntraParameterField
{
    char ExchangeID[9];
    char ProdFamilyCode[81];
};

// Answer record of OnRspQryRULEIntraParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRULEIntraParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    char ProdFamilyCode[81];
    char StdInstrumentID[81];
    double StdInstrMargin;
    double UsualIntraRate;
    double DeliveryIntraRate;
};

// Request of ReqQryRULEInterParameter. Not read: ReqQryRULEInterParameter returns 0 and OnRspQryRULEInterParameter
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryRULEInterParameterField
{
    char ExchangeID[9];
    char Leg1ProdFamilyCode[81];
    char Leg2ProdFamilyCode[81];
    int CommodityGroupID;
};

// Answer record of OnRspQryRULEInterParameter. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuRULEInterParameterField
{
    char TradingDay[9];
    char ExchangeID[9];
    int SpreadId;
    double InterRate;
    char Leg1ProdFamilyCode[81];
    char Leg2ProdFamilyCode[81];
    int Leg1PropFactor;
    int Leg2PropFactor;
    int CommodityGroupID;
    char CommodityGroupName[41];
};

// Request of ReqQryInvestorProdRULEMargin. Not read: ReqQryInvestorProdRULEMargin returns 0 and OnRspQryInvestorProdRULEMargin
// (io thread) answers with no record and no result.
struct CZenkaOrvuQryInvestorProdRULEMarginField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char ProdFamilyCode[81];
    int CommodityGroupID;
};

// Answer record of OnRspQryInvestorProdRULEMargin. Never filled by this library: the query is
// answered empty.
struct CZenkaOrvuInvestorProdRULEMarginField
{
    char ExchangeID[9];
    char BrokerID[11];
    char InvestorID[13];
    char ProdFamilyCode[81];
    char InstrumentClass;
    int CommodityGroupID;
    double BStdPosition;
    double SStdPosition;
    double BStdOpenFrozen;
    double SStdOpenFrozen;
    double KMargin;
};

// Record of OnRspGenUserCaptcha. This library never makes that callback.
struct CZenkaOrvuRspGenUserCaptchaField
{
    char BrokerID[11];
    char UserID[16];
    int CaptchaInfoLen;
    char CaptchaInfo[2561];
};

// Record of OnRspGenUserText. This library never makes that callback.
struct CZenkaOrvuRspGenUserTextField
{
    int UserTextSeq;
};

// Record of OnRspQryEWarrantOffset. This library never makes that callback.
struct CZenkaOrvuEWarrantOffsetField
{
    char TradingDay[9];
    char BrokerID[11];
    char InvestorID[13];
    char ExchangeID[9];
    char Direction;
    char HedgeFlag;
    int Volume;
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Record of OnRspQryInvestorProductGroupMargin. This library never makes that callback.
struct CZenkaOrvuInvestorProductGroupMarginField
{
    char BrokerID[11];
    char InvestorID[13];
    int SettlementID;
    double FrozenMargin;
    double LongFrozenMargin;
    double ShortFrozenMargin;
    double UseMargin;
    double LongUseMargin;
    double ShortUseMargin;
    double ExchMargin;
    char HedgeFlag;
    char ExchangeID[9];
    char InvestorUnit[17];
    char ProductGroupID[81];
};

// Record of OnRspQryExchangeMarginRateAdjust. This library never makes that callback.
struct CZenkaOrvuExchangeMarginRateAdjustField
{
    char BrokerID[11];
    char HedgeFlag;
    double LongMarginRatioByMoney;
    double LongMarginRatioByVolume;
    double ShortMarginRatioByMoney;
    double ShortMarginRatioByVolume;
    double ExchLongMarginRatioByMoney;
    double ExchLongMarginRatioByVolume;
    double ExchShortMarginRatioByMoney;
    double ExchShortMarginRatioByVolume;
    char InstrumentID[81];
};

// Record of OnRspQryExchangeRate. This library never makes that callback.
struct CZenkaOrvuExchangeRateField
{
    char BrokerID[11];
    char FromCurrencyID[4];
    double FromCurrencyUnit;
    char ToCurrencyID[4];
    double ExchangeRate;
};

// Record of OnRspQrySecAgentACIDMap. This library never makes that callback.
struct CZenkaOrvuSecAgentACIDMapField
{
    char BrokerID[11];
    char UserID[16];
    char AccountID[13];
    char CurrencyID[4];
    char BrokerSecAgentID[13];
};

// Record of OnRspQryProductExchRate. This library never makes that callback.
struct CZenkaOrvuProductExchRateField
{
    char QuoteCurrencyID[4];
    double ExchangeRate;
    char ExchangeID[9];
    char ProductID[81];
};

// Record of OnRspQryMMInstrumentCommissionRate. This library never makes that callback.
struct CZenkaOrvuMMInstrumentCommissionRateField
{
    char InvestorRange;
    char BrokerID[11];
    char InvestorID[13];
    double OpenRatioByMoney;
    double OpenRatioByVolume;
    double CloseRatioByMoney;
    double CloseRatioByVolume;
    double CloseTodayRatioByMoney;
    double CloseTodayRatioByVolume;
    char InstrumentID[81];
};

// Record of OnRspQryMMOptionInstrCommRate. This library never makes that callback.
struct CZenkaOrvuMMOptionInstrCommRateField
{
    char InvestorRange;
    char BrokerID[11];
    char InvestorID[13];
    double OpenRatioByMoney;
    double OpenRatioByVolume;
    double CloseRatioByMoney;
    double CloseRatioByVolume;
    double CloseTodayRatioByMoney;
    double CloseTodayRatioByVolume;
    double StrikeRatioByMoney;
    double StrikeRatioByVolume;
    char InstrumentID[81];
};

// Record of OnRspQrySecAgentCheckMode. This library never makes that callback.
struct CZenkaOrvuSecAgentCheckModeField
{
    char InvestorID[13];
    char BrokerID[11];
    char CurrencyID[4];
    char BrokerSecAgentID[13];
    int CheckSelfAccount;
};

// Record of OnErrRtnOrderAction. This library never makes that callback.
struct CZenkaOrvuOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int OrderActionRef;
    char OrderRef[13];
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char OrderSysID[21];
    char ActionFlag;
    double LimitPrice;
    int VolumeChange;
    char ActionDate[9];
    char ActionTime[9];
    char OrderActionStatus;
    char UserID[16];
    char StatusMsg[81];
    char InvestorUnit[17];
    char InstrumentID[81];
};

// Record of OnRtnInstrumentStatus. This library never makes that callback.
struct CZenkaOrvuInstrumentStatusField
{
    char ExchangeID[9];
    char SettlementGroupID[9];
    char InstrumentStatus;
    int TradingSegmentSN;
    char EnterTime[9];
    char EnterReason;
    char ExchangeInstID[81];
    char InstrumentID[81];
};

// Record of OnRtnBulletin. This library never makes that callback.
struct CZenkaOrvuBulletinField
{
    char ExchangeID[9];
    char TradingDay[9];
    int BulletinID;
    int SequenceNo;
    char NewsType[3];
    char NewsUrgency;
    char SendTime[9];
    char Abstract[81];
    char ComeFrom[21];
    char Content[501];
    char URLLink[201];
    char MarketID[31];
};

// Record of OnRtnTradingNotice. This library never makes that callback.
struct CZenkaOrvuTradingNoticeInfoField
{
    char BrokerID[11];
    char InvestorID[13];
    char SendTime[9];
    char FieldContent[501];
    int SequenceSeries;
    int SequenceNo;
    char InvestorUnit[17];
};

// Record of OnRtnErrorConditionalOrder. This library never makes that callback.
struct CZenkaOrvuErrorConditionalOrderField
{
    char BrokerID[11];
    char InvestorID[13];
    char OrderRef[13];
    char UserID[16];
    char Direction;
    double LimitPrice;
    int Volume;
    char ExchangeID[9];
    char OrderSysID[21];
    char OrderStatus;
    char StatusMsg[81];
    int ErrorID;
    char ErrorMsg[81];
    char InstrumentID[81];
};

// Record of OnErrRtnExecOrderAction. This library never makes that callback.
struct CZenkaOrvuExecOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int ExecOrderActionRef;
    char ExecOrderRef[13];
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char ExecOrderSysID[21];
    char ActionFlag;
    char ActionDate[9];
    char ActionTime[9];
    char OrderActionStatus;
    char UserID[16];
    char StatusMsg[81];
    char InstrumentID[81];
};

// Record of OnErrRtnQuoteAction. This library never makes that callback.
struct CZenkaOrvuQuoteActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int QuoteActionRef;
    char QuoteRef[13];
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char QuoteSysID[21];
    char ActionFlag;
    char ActionDate[9];
    char ActionTime[9];
    char OrderActionStatus;
    char UserID[16];
    char StatusMsg[81];
    char InstrumentID[81];
};

// Record of OnRtnForQuoteRsp. This library never makes that callback.
struct CZenkaOrvuForQuoteRspField
{
    char TradingDay[9];
    char ForQuoteSysID[21];
    char ForQuoteTime[9];
    char ActionDay[9];
    char ExchangeID[9];
    char InstrumentID[81];
};

// Record of OnRtnCFMMCTradingAccountToken. This library never makes that callback.
struct CZenkaOrvuCFMMCTradingAccountTokenField
{
    char BrokerID[11];
    char ParticipantID[11];
    char AccountID[13];
    int KeyID;
    char Token[21];
};

// Record of OnErrRtnBatchOrderAction. This library never makes that callback.
struct CZenkaOrvuBatchOrderActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int OrderActionRef;
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char ActionDate[9];
    char ActionTime[9];
    char OrderActionStatus;
    char UserID[16];
    char StatusMsg[81];
};

// Record of OnErrRtnOptionSelfCloseAction. This library never makes that callback.
struct CZenkaOrvuOptionSelfCloseActionField
{
    char BrokerID[11];
    char InvestorID[13];
    int OptionSelfCloseActionRef;
    char OptionSelfCloseRef[13];
    int RequestID;
    int FrontID;
    int SessionID;
    char ExchangeID[9];
    char OptionSelfCloseSysID[21];
    char ActionFlag;
    char ActionDate[9];
    char ActionTime[9];
    char OrderActionStatus;
    char UserID[16];
    char StatusMsg[81];
    char InstrumentID[81];
};

// Record of OnRtnFromBankToFutureByBank. This library never makes that callback.
struct CZenkaOrvuRspTransferField
{
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    int PlateSerial;
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char BankPassWord[41];
    char AccountID[13];
    char Password[41];
    int InstallID;
    int FutureSerial;
    char UserID[16];
    char CurrencyID[4];
    double TradeAmount;
    double FutureFetchAmount;
    char FeePayFlag;
    double CustFee;
    double BrokerFee;
    char Message[129];
    char Digest[36];
    int RequestID;
    int TID;
    char TransferStatus;
    int ErrorID;
    char ErrorMsg[81];
};

// Record of OnRtnRepealFromBankToFutureByBank. This library never makes that callback.
struct CZenkaOrvuRspRepealField
{
    int RepealTimeInterval;
    int RepealedTimes;
    char BankRepealFlag;
    char BrokerRepealFlag;
    int PlateRepealSerial;
    char BankRepealSerial[13];
    int FutureRepealSerial;
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    int PlateSerial;
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char BankPassWord[41];
    char AccountID[13];
    char Password[41];
    int InstallID;
    int FutureSerial;
    char UserID[16];
    char CurrencyID[4];
    double TradeAmount;
    double FutureFetchAmount;
    char FeePayFlag;
    double CustFee;
    double BrokerFee;
    char Message[129];
    char Digest[36];
    int RequestID;
    int TID;
    char TransferStatus;
    int ErrorID;
    char ErrorMsg[81];
};

// Record of OnRtnQueryBankBalanceByFuture. This library never makes that callback.
struct CZenkaOrvuNotifyQueryAccountField
{
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    int PlateSerial;
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char BankPassWord[41];
    char AccountID[13];
    char Password[41];
    int InstallID;
    int FutureSerial;
    char UserID[16];
    char CurrencyID[4];
    char Digest[36];
    int RequestID;
    int TID;
    double BankUseAmount;
    double BankFetchAmount;
    int ErrorID;
    char ErrorMsg[81];
};

// Record of OnErrRtnRepealBankToFutureByFutureManual. This library never makes that callback.
struct CZenkaOrvuReqRepealField
{
    int RepealTimeInterval;
    int RepealedTimes;
    char BankRepealFlag;
    char BrokerRepealFlag;
    int PlateRepealSerial;
    char BankRepealSerial[13];
    int FutureRepealSerial;
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    int PlateSerial;
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char BankPassWord[41];
    char AccountID[13];
    char Password[41];
    int InstallID;
    int FutureSerial;
    char UserID[16];
    char CurrencyID[4];
    double TradeAmount;
    double FutureFetchAmount;
    char FeePayFlag;
    double CustFee;
    double BrokerFee;
    char Message[129];
    char Digest[36];
    int RequestID;
    int TID;
    char TransferStatus;
};

// Record of OnRtnOpenAccountByBank. This library never makes that callback.
struct CZenkaOrvuOpenAccountField
{
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char AccountID[13];
    char CurrencyID[4];
    int TID;
    int ErrorID;
    char ErrorMsg[81];
};

// Record of OnRtnCancelAccountByBank. This library never makes that callback.
struct CZenkaOrvuCancelAccountField
{
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char AccountID[13];
    char CurrencyID[4];
    int TID;
    int ErrorID;
    char ErrorMsg[81];
};

// Record of OnRtnChangeAccountByBank. This library never makes that callback.
struct CZenkaOrvuChangeAccountField
{
    char TradeCode[7];
    char BankID[4];
    char BankBranchID[5];
    char BrokerID[11];
    char BrokerBranchID[31];
    char TradeDate[9];
    char TradeTime[9];
    char BankSerial[13];
    char TradingDay[9];
    char CustomerName[51];
    char IdCardType;
    char IdentifiedCardNo[51];
    char BankAccount[41];
    char AccountID[13];
    char CurrencyID[4];
    int TID;
    char NewBankAccount[41];
    char NewBankPassWord[41];
    int ErrorID;
    char ErrorMsg[81];
};

#endif // ZENKA_ORVU_FIELDS_H
