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

#endif // ZENKA_ORVU_FIELDS_H
