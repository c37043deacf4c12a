// A capture file as kvexsim replays it: the recorded quotes in order, the
// instrument each belongs to, the trading day, and the configuration whose
// instruments are the capture's (reference data from the configuration given,
// made up from the first recorded quote for an instrument it does not name).
#ifndef SIM_SIMREPLAY_H
#define SIM_SIMREPLAY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/ZenkaCapture.h"
#include "sim/SimConfig.h"
#include "trade/KVEXFieldDefine.h"

namespace kvexsim {

class CSimReplaySource {
public:
    // Opens path and reads its instruments; config is the configuration in
    // force, whose accounts, exchanges and products stay. False with error.
    bool Open(const std::string& path, const SimConfig& config, std::string& error);

    const std::string& TradingDay() const { return m_tradingDay; }  // YYYY-MM-DD or empty
    const SimConfig& Config() const { return m_config; }
    size_t Count() const { return m_instrumentOf.size(); }
    // Instrument index of entry i in Config().instruments.
    uint32_t InstrumentOf(size_t i) const { return m_instrumentOf[i]; }
    int64_t RecvNs(size_t i) const { return m_reader.RecvNs(i); }
    // Entry i as the quote record kvexsim pushes.
    void Get(size_t i, stKVEXQuot& quot) const;

private:
    zenka::CCaptureReader m_reader;
    std::string m_tradingDay;
    SimConfig m_config;
    std::vector<uint32_t> m_instrumentOf;
};

// The quote record whose conversion back gives the interface record d.
void SimQuotFromDepth(const CZenkaOrvuDepthMarketDataField& d, stKVEXQuot& q);

}  // namespace kvexsim

#endif
