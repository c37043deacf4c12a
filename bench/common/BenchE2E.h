// What the end-to-end benchmarks share: the trader Spi that waits for the
// connection and the login, the limit order they send, bounded waits, the
// arrival time of each numbered message, a trade server's login answer and
// heartbeat, and the sequence number carried in a quote frame's QtyTotal (8
// bytes, big-endian).
#ifndef BENCH_COMMON_BENCHE2E_H
#define BENCH_COMMON_BENCHE2E_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ZenkaOrvuTraderApi.h"
#include "bench/common/BenchLoopback.h"
#include "tests/support/KvexScript.h"

namespace benche2e {

template <size_t N>
void Put(char (&dst)[N], const char* src)
{
    std::memset(dst, 0, N);
    const size_t len = std::strlen(src);
    std::memcpy(dst, src, len < N - 1 ? len : N - 1);
}

inline void SetSeq(char* at, uint64_t seq)
{
    for (int i = 0; i < 8; ++i) at[i] = static_cast<char>(seq >> (56 - 8 * i));
}

inline uint64_t GetSeq(const char* at)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<uint8_t>(at[i]);
    return v;
}

class CLoginSpi : public CZenkaOrvuTraderSpi {
public:
    void OnFrontConnected() override { connected.store(true); }
    void OnRspUserLogin(CZenkaOrvuRspUserLoginField*, CZenkaOrvuRspInfoField* info, int,
                        bool) override
    {
        if (!info || info->ErrorID == 0) loggedIn.store(true);
    }
    std::atomic<bool> connected{false};
    std::atomic<bool> loggedIn{false};
};

// A day limit buy of volume lots of rb2610 on SHFE at 3501.
inline CZenkaOrvuInputOrderField LimitOrder(int volume)
{
    CZenkaOrvuInputOrderField o;
    std::memset(&o, 0, sizeof o);
    Put(o.BrokerID, "9999");
    Put(o.InvestorID, "10001");
    Put(o.OrderRef, "000000000042");
    Put(o.UserID, "u1");
    o.PriceType = '2';  // limit
    o.Direction = '0';  // buy
    o.OffsetFlags[0] = '0';
    o.HedgeFlags[0] = '1';
    o.LimitPrice = 3501.0;
    o.Volume = volume;
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    o.MinVolume = 1;
    o.TriggerCondition = '1';
    Put(o.ExchangeID, "SHFE");
    Put(o.InstrumentID, "rb2610");
    return o;
}

inline bool WaitUntil(const std::atomic<bool>& flag, int ms)
{
    for (int i = 0; i < ms && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

// The arrival time of each message, by the number it carried.
struct Arrivals {
    std::vector<uint64_t> at;
    std::atomic<uint64_t> count{0};
    std::atomic<uint64_t> bad{0};  // messages that were not what was sent
    void Reset(size_t n)
    {
        at.assign(n, 0);
        count.store(0);
    }
    void Note(uint64_t seq)
    {
        if (seq < at.size()) at[seq] = benchloop::Now();
        count.fetch_add(1, std::memory_order_release);
    }
};

// Waits until n messages have arrived: false after timeoutNs. Yields, as the
// loops' threads share the machine's cores.
inline bool WaitFor(const Arrivals& a, uint64_t n, uint64_t timeoutNs)
{
    const uint64_t start = benchloop::Now();
    while (a.count.load(std::memory_order_acquire) < n) {
        if (benchloop::Now() - start > timeoutNs) return false;
        std::this_thread::yield();
    }
    return true;
}

// A trade server's frames, built once outside the measured part: the login
// answer (service 117, request id 0) and a heartbeat.
struct TradeReplies {
    std::string login, heartbeat;
    TradeReplies()
    {
        using namespace kvexscript;
        login =
            Frame(Api(117, 0, 0,
                      RspInfo(0, "") +
                          Field(1033, Text(1034, "u1") + Text(1081, "2026-06-11") + Text(1470, "") +
                                          Text(1518, "S") + Char(1638, 'A') + Char(1605, 'P') +
                                          Text(1609, "") + Char(1621, 'I') + I64(1638, 5))));
        heartbeat = Frame(Api(0, 0, 0, ""));
    }
};

}  // namespace benche2e

#endif
