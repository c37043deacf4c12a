// What kvexsim serves: accounts, exchanges, products and instruments.
//
// The built-in default and a JSON file give the same things (README: "kvexsim
// configuration"). Texts are held as GBK bytes, the encoding of every text the
// server sends; the JSON file is UTF-8 and is converted when it is read.
#ifndef SIM_SIMCONFIG_H
#define SIM_SIMCONFIG_H

#include <cstdint>
#include <string>
#include <vector>

namespace kvexsim {

// A position held from earlier days at the start of the trading day.
struct PositionConfig {
    std::string instrument;  // instrument id
    char direction = 'B';    // B long, S short
    int qty = 0;             // lots, above 0
    double price = 0;        // open price; 0 = the instrument's preSettle
};

struct AccountConfig {
    std::string id;                         // investor number, at most 15 characters
    std::string password;                   // at most 20 characters
    std::string name;                       // investor name (GBK), at most 50 bytes
    double balance = 0;                     // funds at the start of the day
    std::vector<PositionConfig> positions;  // earlier positions; may be empty
};

struct ExchangeConfig {
    std::string id;    // "SHFE", "INE", "DCE", "CZCE", "CFFEX", ...
    std::string name;  // GBK
};

struct ProductConfig {
    std::string id;        // "rb", "sc", ...; at most 10 characters
    std::string name;      // GBK, at most 30 bytes
    std::string exchange;  // exchange id
    char type = 'F';       // F futures, O options
};

struct InstrumentConfig {
    std::string id;         // "rb2505"; at most 15 characters
    std::string name;       // GBK, at most 30 bytes
    std::string exchange;   // exchange id
    std::string product;    // product id (sent as GoodsName)
    char type = 'F';        // F futures, O options
    int multiplier = 1;     // contract size (TradeUnit)
    double tick = 1;        // price tick (MinMovement)
    double preSettle = 0;   // previous settlement price: the market starts here
    double preClose = 0;    // previous close; 0 = preSettle
    int64_t preOI = 0;      // previous open interest
    double limitRate = 0;   // daily price limit as a fraction of preSettle (0.05 = 5%)
    char marginType = 'R';  // R: rate of the contract value; A: amount per lot
    double longMarginRate = 0;
    double shortMarginRate = 0;
    char feeType = 'R';  // R: rate of the turnover; A: amount per lot
    double openFee = 0;
    double closeFee = 0;
    double closeTodayFee = 0;
    std::string openDate;      // YYYY-MM-DD; may be empty
    std::string expireDate;    // YYYY-MM-DD; may be empty
    std::string deliveryDate;  // YYYY-MM-DD; may be empty
    // Options only.
    std::string underlying;  // underlying instrument id
    double strike = 0;
    char optionType = 0;  // C call, P put
};

struct SimConfig {
    std::string sysName;  // system name sent in the login answer (GBK)
    std::vector<AccountConfig> accounts;
    std::vector<ExchangeConfig> exchanges;
    std::vector<ProductConfig> products;
    std::vector<InstrumentConfig> instruments;
};

// The built-in configuration: accounts 10001 and 10002 (password 123456,
// 1,000,000 each; 10002 holds a few earlier positions) and a handful of instruments across SHFE, INE, DCE, CZCE and
// CFFEX, rb2505 and one option among them.
SimConfig DefaultSimConfig();

// Reads a JSON configuration file. On failure returns false and says why in
// error (file, position and what is wrong); config is then unspecified.
bool LoadSimConfig(const std::string& path, SimConfig& config, std::string& error);

// Checks a configuration for consistency (unique ids, known exchanges and
// products, positive ticks and multipliers, lengths within the record limits).
// Returns an empty text when it is sound, else what is wrong.
std::string CheckSimConfig(const SimConfig& config);

}  // namespace kvexsim

#endif
