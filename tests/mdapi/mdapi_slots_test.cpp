// Slot positions of CZenkaOrvuMdApi and CZenkaOrvuMdSpi, the binary contract with
// applications. Each override below is tagged with the slot it must occupy; the
// test calls every entry of the virtual table by index (Itanium C++ ABI, as GCC
// and Clang lay it out on Linux) and checks that the override with that tag
// answers. The override keyword checks the signatures.
#include <gtest/gtest.h>

#include "ZenkaOrvuMdApi.h"

namespace {

// clang-format off
#define SLOT(n) { m_last = n; }
#define SLOT_RET(n, value) { m_last = n; return value; }

class SlotSpi : public CZenkaOrvuMdSpi {
public:
    int m_last = -1;
    void OnFrontConnected() override SLOT(0)
    void OnFrontDisconnected(int) override SLOT(1)
    void OnHeartBeatWarning(int) override SLOT(2)
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField*, int, bool) override
        SLOT(3)
    void OnRspUserLogout(CZenkaOrvuUserLogoutField*, CZenkaOrvuRspInfoField*, int, bool) override
        SLOT(4)
    void OnRspQryMulticastInstrument(CZenkaOrvuMulticastInstrumentField*, CZenkaOrvuRspInfoField*,
                                     int, bool) override SLOT(5)
    void OnRspError(CZenkaOrvuRspInfoField*, int, bool) override SLOT(6)
    void OnRspSubMarketData(CZenkaOrvuSpecificInstrumentField*, CZenkaOrvuRspInfoField*, int,
                            bool) override SLOT(7)
    void OnRspUnSubMarketData(CZenkaOrvuSpecificInstrumentField*, CZenkaOrvuRspInfoField*, int,
                              bool) override SLOT(8)
    void OnRspSubForQuoteRsp(CZenkaOrvuSpecificInstrumentField*, CZenkaOrvuRspInfoField*, int,
                             bool) override SLOT(9)
    void OnRspUnSubForQuoteRsp(CZenkaOrvuSpecificInstrumentField*, CZenkaOrvuRspInfoField*, int,
                               bool) override SLOT(10)
    void OnRtnDepthMarketData(CZenkaOrvuDepthMarketDataField*) override SLOT(11)
    void OnRtnForQuoteRsp(CZenkaOrvuForQuoteRspField*) override SLOT(12)
};

class SlotApi : public CZenkaOrvuMdApi {
public:
    int m_last = -1;
    void Release() override SLOT(0)
    void Init() override SLOT(1)
    int Join() override SLOT_RET(2, 0)
    const char* GetTradingDay() override SLOT_RET(3, "")
    void RegisterFront(char*) override SLOT(4)
    void RegisterNameServer(char*) override SLOT(5)
    void RegisterRuvoUserInfo(CZenkaOrvuRuvoUserInfoField*) override SLOT(6)
    void RegisterSpi(CZenkaOrvuMdSpi*) override SLOT(7)
    int SubscribeMarketData(char**, int) override SLOT_RET(8, 0)
    int UnSubscribeMarketData(char**, int) override SLOT_RET(9, 0)
    int SubscribeForQuoteRsp(char**, int) override SLOT_RET(10, 0)
    int UnSubscribeForQuoteRsp(char**, int) override SLOT_RET(11, 0)
    int ReqUserLogin(CZenkaOrvuReqUserLoginField*, int) override SLOT_RET(12, 0)
    int ReqUserLogout(CZenkaOrvuUserLogoutField*, int) override SLOT_RET(13, 0)
    int ReqQryMulticastInstrument(CZenkaOrvuQryMulticastInstrumentField*, int) override
        SLOT_RET(14, 0)
};
// clang-format on

#undef SLOT
#undef SLOT_RET

// Every slot takes at most four arguments of pointer or integer class; null and
// zero are acceptable to all of them here.
typedef void (*AnySlot)(void*, void*, void*, long, long);

void CallSlot(void* object, int index)
{
    void** table = *static_cast<void***>(object);
    reinterpret_cast<AnySlot>(table[index])(object, nullptr, nullptr, 0, 0);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
constexpr bool kItaniumTables = true;
#else
constexpr bool kItaniumTables = false;
#endif

TEST(MdSlots, SpiAndApiSlotsSitAtTheirPositions)
{
    if (!kItaniumTables) GTEST_SKIP() << "virtual tables read as laid out by the Itanium ABI";
    SlotSpi spi;
    for (int slot = 0; slot < 13; ++slot) {
        spi.m_last = -1;
        CallSlot(static_cast<CZenkaOrvuMdSpi*>(&spi), slot);
        EXPECT_EQ(slot, spi.m_last) << "Spi slot " << slot;
    }
    SlotApi api;
    for (int slot = 0; slot < 15; ++slot) {
        api.m_last = -1;
        CallSlot(static_cast<CZenkaOrvuMdApi*>(&api), slot);
        EXPECT_EQ(slot, api.m_last) << "Api slot " << slot;
    }
    // An Spi that overrides nothing takes every callback and ignores it.
    CZenkaOrvuMdSpi plain;
    for (int slot = 0; slot < 13; ++slot) CallSlot(&plain, slot);
}

}  // namespace
