// kvexsim configuration: the built-in default, JSON files and the consistency check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/SimConfig.h"

namespace {

using kvexsim::CheckSimConfig;
using kvexsim::DefaultSimConfig;
using kvexsim::LoadSimConfig;
using kvexsim::SimConfig;
using nlohmann::json;

// The path is built from this source's own path in __FILE__, two folders up and then into sim. It
// therefore works only when __FILE__ holds a slash-separated path into the source tree.
std::string ExamplePath()
{
    std::string here = __FILE__;  // .../tests/sim/config_test.cpp
    return here.substr(0, here.rfind('/')) + "/../../sim/kvexsim.example.json";
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, which
// RefusesBrokenFiles asserts against.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file in the test's temporary folder, removed again at the end of its scope.
class CTempFile {
public:
    // The process id plus a counter shared by every instance keep names distinct between files of
    // one run and between test processes running at once.
    explicit CTempFile(const std::string& text)
    {
        static int s_count = 0;
        m_path = ::testing::TempDir() + "kvexsim_config_" + std::to_string(getpid()) + "_" +
                 std::to_string(++s_count) + ".json";
        // The unnamed stream is closed at the end of this statement, so the text is fully written
        // before Path() is handed to the loader.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    // The result of remove is ignored, so a file that is already gone does not fail the test.
    ~CTempFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Every value of a configuration, one line per record, so that two of them
// compare with a readable difference.
std::vector<std::string> Describe(const SimConfig& c)
{
    std::vector<std::string> lines;
    // Each record is written into its own stream, so one wrong value appears as one differing line
    // in gtest's vector comparison.
    auto line = [&lines](const std::function<void(std::ostream&)>& write) {
        std::ostringstream out;
        // 17 significant digits print each double precisely enough to tell any two different
        // values apart, so even a tiny rate difference shows up.
        out.precision(17);
        write(out);
        lines.push_back(out.str());
    };
    line([&](std::ostream& o) { o << "sysName " << c.sysName; });
    for (const auto& a : c.accounts) {
        line([&](std::ostream& o) {
            o << "account " << a.id << '|' << a.password << '|' << a.name << '|' << a.balance;
        });
        for (const auto& p : a.positions) {
            line([&](std::ostream& o) {
                o << "  position " << p.instrument << '|' << p.direction << '|' << p.qty << '|'
                  << p.price;
            });
        }
    }
    for (const auto& e : c.exchanges)
        line([&](std::ostream& o) { o << "exchange " << e.id << '|' << e.name; });
    for (const auto& p : c.products) {
        line([&](std::ostream& o) {
            o << "product " << p.id << '|' << p.name << '|' << p.exchange << '|' << p.type;
        });
    }
    for (const auto& i : c.instruments) {
        // optionType is printed as a number because futures leave it 0, which as a char would
        // print as an invisible NUL byte.
        line([&](std::ostream& o) {
            o << "instrument " << i.id << '|' << i.name << '|' << i.exchange << '|' << i.product
              << '|' << i.type << '|' << i.multiplier << '|' << i.tick << '|' << i.preSettle << '|'
              << i.preClose << '|' << i.preOI << '|' << i.limitRate << '|' << i.marginType << '|'
              << i.longMarginRate << '|' << i.shortMarginRate << '|' << i.feeType << '|'
              << i.openFee << '|' << i.closeFee << '|' << i.closeTodayFee << '|' << i.openDate
              << '|' << i.expireDate << '|' << i.deliveryDate << '|' << i.underlying << '|'
              << i.strike << '|' << int(i.optionType);
        });
    }
    return lines;
}

// Returns a pointer into the instruments vector, or null when no id matches. The pointer stays
// valid only until the vector is resized.
kvexsim::InstrumentConfig* FindInstrument(SimConfig& c, const std::string& id)
{
    for (auto& i : c.instruments) {
        if (i.id == id) return &i;
    }
    return nullptr;
}

TEST(SimConfigDefault, IsSoundAndHoldsWhatClientsRelyOn)
{
    SimConfig c = DefaultSimConfig();
    // An empty message from CheckSimConfig means every check passed.
    EXPECT_EQ(CheckSimConfig(c), "");
    EXPECT_EQ(c.sysName,
              "KVEX\xC4\xA3\xC4\xE2\xBD\xBB\xD2\xD7\xCF\xB5\xCD\xB3");  // KVEX模拟交易系统

    // ASSERT stops the test here, so the indexing below never reads past a shorter list.
    ASSERT_EQ(c.accounts.size(), 2u);
    EXPECT_EQ(c.accounts[0].id, "10001");
    EXPECT_EQ(c.accounts[1].id, "10002");
    for (const auto& a : c.accounts) {
        EXPECT_EQ(a.password, "123456");
        EXPECT_EQ(a.balance, 1000000.0);
    }
    EXPECT_TRUE(c.accounts[0].positions.empty());
    // Only the second account starts with open positions; the first starts flat.
    EXPECT_FALSE(c.accounts[1].positions.empty());

    std::vector<std::string> exchanges;
    for (const auto& e : c.exchanges) exchanges.push_back(e.id);
    // The whole ordered list is compared, so the order of the exchanges is part of what is
    // checked.
    EXPECT_EQ(exchanges, (std::vector<std::string>{"SHFE", "INE", "DCE", "CZCE", "CFFEX"}));
    EXPECT_EQ(c.exchanges[0].name,
              "\xC9\xCF\xBA\xA3\xC6\xDA\xBB\xF5\xBD\xBB\xD2\xD7\xCB\xF9");  // 上海期货交易所

    const auto* rb = FindInstrument(c, "rb2505");
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->exchange, "SHFE");
    EXPECT_EQ(rb->product, "rb");
    EXPECT_EQ(rb->multiplier, 10);
    EXPECT_EQ(rb->tick, 1.0);
    EXPECT_EQ(rb->limitRate, 0.07);
    EXPECT_EQ(rb->name, "\xC2\xDD\xCE\xC6\xB8\xD6"
                        "2505");  // 螺纹钢2505

    int options = 0;
    // Adding the bool counts the instruments typed 'O'; exactly one option is expected.
    for (const auto& i : c.instruments) options += i.type == 'O';
    EXPECT_EQ(options, 1);
}

TEST(SimConfigFile, ExampleFileEqualsTheDefault)
{
    SimConfig fromFile;
    std::string error;
    ASSERT_TRUE(LoadSimConfig(ExamplePath(), fromFile, error)) << error;
    // Comparing the described lines rather than the structs lets a failure print which records
    // differ.
    EXPECT_EQ(Describe(fromFile), Describe(DefaultSimConfig()));
}

TEST(SimConfigFile, OmittedKeysTakeTheirDefaults)
{
    // The file leaves out optional keys, so each check below reads a default that the loader fills
    // in. Names are UTF-8 here and come back as GBK bytes.
    CTempFile file(R"({
      "accounts": [{"id": "A1", "password": "pw", "name": "", "balance": 0,
                    "positions": [{"instrument": "x1", "direction": "S", "qty": 2}]}],
      "exchanges": [{"id": "X", "name": "交易所"}],
      "products": [{"id": "x", "name": "", "exchange": "X"}],
      "instruments": [
        {"id": "x1", "name": "", "exchange": "X", "product": "x", "multiplier": 1, "tick": 0.5,
         "preSettle": 10, "limitRate": 0.1, "margin": {"long": 0.1, "short": 0.2}, "fee": {"open": 0.0002}},
        {"id": "x2", "name": "", "exchange": "X", "product": "x", "multiplier": 1, "tick": 0.5,
         "preSettle": 10, "limitRate": 0.1, "margin": {"long": 0.1, "short": 0.2},
         "fee": {"type": "A", "open": 2, "close": 3}}]})");
    SimConfig c;
    std::string error;
    ASSERT_TRUE(LoadSimConfig(file.Path(), c, error)) << error;
    EXPECT_EQ(c.sysName, DefaultSimConfig().sysName);
    EXPECT_EQ(c.exchanges[0].name, "\xBD\xBB\xD2\xD7\xCB\xF9");  // 交易所
    EXPECT_EQ(c.products[0].type, 'F');
    EXPECT_EQ(c.accounts[0].positions[0].price, 0.0);

    const auto& x1 = c.instruments[0];
    EXPECT_EQ(x1.type, 'F');
    // preClose falls back to preSettle, which is 10 here.
    EXPECT_EQ(x1.preClose, 10.0);
    EXPECT_EQ(x1.preOI, 0);
    EXPECT_EQ(x1.marginType, 'R');
    EXPECT_EQ(x1.feeType, 'R');
    // With only the open fee given, the close and close-today fees both take 0.0002 from it.
    EXPECT_EQ(x1.closeFee, 0.0002);
    EXPECT_EQ(x1.closeTodayFee, 0.0002);
    EXPECT_EQ(x1.openDate, "");
    EXPECT_EQ(x1.optionType, 0);
    EXPECT_EQ(c.instruments[1].closeTodayFee, 3.0);  // follows close when only close is given
}

// Each case breaks the example file in one place; the file must be refused
// with a message that names the file and the problem.
TEST(SimConfigFile, RefusesBrokenFiles)
{
    const std::string example = ReadFile(ExamplePath());
    // A missing or unreadable example stops the test here, rather than failing at the JSON parse
    // inside every case.
    ASSERT_FALSE(example.empty());
    struct stPatchCase {
        const char* patch;  // JSON Patch applied to the example
        // A fragment the error must contain; empty means the patched file must still load.
        const char* expected;
    };
    // Indexes point into the example file: instruments 6 is the option m2509-C-3000 and 9 is
    // IF2506. Account 10002 holds three positions, so an appended one lands at index 3. The length
    // cases sit on either side of a limit. An instrument id fits at 15 characters but not at 16,
    // the 17-character exchange id exceeds 16, and the 16 Chinese characters of the product name
    // make 32 GBK bytes against a limit of 30.
    const stPatchCase patches[] = {
        // duplicates and references
        {R"([{"op": "replace", "path": "/instruments/1/id", "value": "rb2505"}])",
         "instruments[1] (rb2505).id: given twice"},
        {R"([{"op": "replace", "path": "/accounts/1/id", "value": "10001"}])",
         "accounts[1] (10001).id: given twice"},
        {R"([{"op": "replace", "path": "/products/1/id", "value": "rb"}])",
         "products[1] (rb).id: given twice"},
        {R"([{"op": "replace", "path": "/instruments/0/exchange", "value": "SHF"}])",
         "instruments[0] (rb2505).exchange: unknown exchange \"SHF\""},
        {R"([{"op": "replace", "path": "/products/0/exchange", "value": "LME"}])",
         "products[0] (rb).exchange: unknown exchange"},
        {R"([{"op": "replace", "path": "/instruments/0/product", "value": "m"}])",
         "instruments[0] (rb2505).product: m belongs to DCE"},
        {R"([{"op": "replace", "path": "/instruments/6/underlying", "value": "m2601"}])",
         "instruments[6] (m2509-C-3000).underlying"},
        {R"([{"op": "replace", "path": "/accounts/1/positions/0/instrument", "value": "rb2510"}])",
         "accounts[1] (10002).positions[0].instrument: unknown instrument"},
        {R"([{"op": "add", "path": "/accounts/1/positions/-", "value": {"instrument": "rb2505", "direction": "B", "qty": 1}}])",
         "positions[3].instrument: a second position"},
        {R"([{"op": "replace", "path": "/accounts", "value": []}])",
         "accounts: at least one account"},
        // values
        {R"([{"op": "replace", "path": "/instruments/0/tick", "value": 0}])",
         "instruments[0] (rb2505).tick: must be a number above 0"},
        {R"([{"op": "replace", "path": "/instruments/0/multiplier", "value": 0}])",
         "(rb2505).multiplier: must be above 0"},
        {R"([{"op": "replace", "path": "/instruments/0/preSettle", "value": 3300.5}])",
         "(rb2505).preSettle: not a whole number of ticks"},
        {R"([{"op": "replace", "path": "/instruments/9/preSettle", "value": 3882.7}])",
         "(IF2506).preSettle: not a whole number of ticks"},
        {R"([{"op": "replace", "path": "/instruments/0/limitRate", "value": 1}])",
         "(rb2505).limitRate"},
        {R"([{"op": "replace", "path": "/instruments/0/margin/short", "value": -0.1}])",
         "(rb2505).margin.short: must not be below 0"},
        {R"([{"op": "replace", "path": "/instruments/0/openDate", "value": "2024-13-01"}])",
         "(rb2505).openDate: must be YYYY-MM-DD"},
        {R"([{"op": "replace", "path": "/accounts/1/positions/0/qty", "value": 0}])",
         "(10002).positions[0].qty: must be above 0"},
        {R"([{"op": "replace", "path": "/accounts/1/positions/2/price", "value": 3885.5}])",
         "(10002).positions[2].price: not a whole number of ticks"},
        // codes
        {R"([{"op": "replace", "path": "/instruments/0/fee/type", "value": "X"}])",
         "(rb2505).fee.type: must be R or A"},
        {R"([{"op": "replace", "path": "/instruments/6/optionType", "value": "X"}])",
         "(m2509-C-3000).optionType: must be C or P"},
        {R"([{"op": "replace", "path": "/products/0/type", "value": "X"}])",
         "products[0] (rb).type: must be F or O"},
        {R"([{"op": "replace", "path": "/accounts/1/positions/0/direction", "value": "L"}])",
         "positions[0].direction: must be B or S"},
        {R"([{"op": "replace", "path": "/instruments/0/type", "value": "O"}])",
         "(rb2505).type: differs from the type of product rb"},
        {R"([{"op": "add", "path": "/instruments/0/strike", "value": 3000}])",
         "(rb2505).underlying, strike and optionType are for options only"},
        // lengths and texts
        {R"([{"op": "replace", "path": "/instruments/7/id", "value": "SR5091234567890"}])",
         ""},  // 15: fits
        {R"([{"op": "replace", "path": "/instruments/0/id", "value": "rb25051234567890"}])",
         "instruments[0] (rb25051234567890).id: \"rb25051234567890\" is longer than 15"},
        {R"([{"op": "replace", "path": "/accounts/0/id", "value": "1234567890123456"}])",
         "accounts[0] (1234567890123456).id: \"1234567890123456\" is longer than 15"},
        {R"([{"op": "replace", "path": "/accounts/0/password", "value": "123456789012345678901"}])",
         "accounts[0] (10001).password"},
        {R"([{"op": "replace", "path": "/products/0/id", "value": "rebar_steel"}])",
         "products[0] (rebar_steel).id: \"rebar_steel\" is longer than 10"},
        {R"([{"op": "replace", "path": "/exchanges/0/id", "value": "SHANGHAI-FUTURES1"}])",
         "is longer than 16"},
        {R"([{"op": "replace", "path": "/instruments/0/id", "value": "rb 2505"}])",
         "must be printable ASCII"},
        {R"([{"op": "replace", "path": "/products/0/name", "value": "螺纹钢螺纹钢螺纹钢螺纹钢螺纹钢螺"}])",
         "products[0] (rb).name: longer than 30 bytes in GBK (32)"},
        {R"([{"op": "replace", "path": "/exchanges/0/name", "value": "SH\u0000FE"}])",
         "exchanges[0] (SHFE).name: must not hold control characters"},
        {R"([{"op": "replace", "path": "/instruments/0/name", "value": "螺纹钢😀"}])",
         "instruments[0].name: \"螺纹钢😀\" cannot be converted to GBK"},
        // keys and types
        {R"([{"op": "add", "path": "/instruments/0/tik", "value": 1}])",
         "instruments[0].tik: unknown key"},
        {R"([{"op": "add", "path": "/instruments/0/fee/closeTody", "value": 1}])",
         "instruments[0].fee.closeTody: unknown key"},
        {R"([{"op": "add", "path": "/account", "value": []}])", "account: unknown key"},
        {R"([{"op": "remove", "path": "/instruments/0/tick"}])",
         "instruments[0].tick: required but missing"},
        {R"([{"op": "remove", "path": "/exchanges"}])", "exchanges: required but missing"},
        {R"([{"op": "replace", "path": "/instruments/0/tick", "value": "1"}])",
         "instruments[0].tick: must be a number"},
        {R"([{"op": "replace", "path": "/instruments/0/multiplier", "value": 10.5}])",
         "instruments[0].multiplier: must be a whole number"},
        {R"([{"op": "replace", "path": "/instruments/0/multiplier", "value": 3000000000}])",
         "instruments[0].multiplier: out of range"},
        {R"([{"op": "replace", "path": "/accounts/0/balance", "value": true}])",
         "accounts[0].balance: must be a number"},
        {R"([{"op": "replace", "path": "/accounts/0/id", "value": 10001}])",
         "accounts[0].id: must be a text"},
        {R"([{"op": "replace", "path": "/products/0/type", "value": "FO"}])",
         "products[0].type: must be a one-letter text"},
        {R"([{"op": "replace", "path": "/instruments/0/margin", "value": 0.1}])",
         "instruments[0].margin: must be an object"},
        {R"([{"op": "replace", "path": "/instruments", "value": {}}])",
         "instruments: must be an array"},
    };
    for (const auto& c : patches) {
        SCOPED_TRACE(c.patch);
        // Each case parses the example afresh, applies its RFC 6902 patch with nlohmann's patch(),
        // and writes the result to its own temporary file, which is removed when the loop body
        // ends.
        CTempFile file(json::parse(example).patch(json::parse(c.patch)).dump());
        SimConfig config;
        std::string error;
        bool loaded = LoadSimConfig(file.Path(), config, error);
        // An empty expected fragment marks a case that must load, such as the 15-character id.
        if (*c.expected == 0) {
            EXPECT_TRUE(loaded) << error;
            continue;
        }
        EXPECT_FALSE(loaded);
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the file path and a colon.
        EXPECT_EQ(error.rfind(file.Path() + ": ", 0), 0u) << error;
        // Only a fragment is matched, so the rest of the message may change without breaking the
        // case.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }

    struct stTextCase {
        std::string text;
        const char* expected;
    };
    // These whole-text cases fail before any key is checked. Half the example cuts the JSON
    // mid-value, and an empty file holds no JSON at all. An array is valid JSON of the wrong
    // shape. Splicing a second sysName in after the first brace repeats a key the example already
    // holds.
    const stTextCase texts[] = {
        {example.substr(0, example.size() / 2), "malformed JSON: parse error at line"},
        {"", "malformed JSON"},
        {"[]", "the top level must be an object"},
        {"{\"sysName\": \"x\"," + example.substr(example.find('{') + 1),
         "key \"sysName\" given twice"},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.text.substr(0, 60));
        CTempFile file(c.text);
        SimConfig config;
        std::string error;
        EXPECT_FALSE(LoadSimConfig(file.Path(), config, error));
        EXPECT_EQ(error.rfind(file.Path() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }

    SimConfig config;
    std::string error;
    // A name under the temporary folder that no CTempFile ever creates, since those always carry a
    // process id and a counter, so opening it fails.
    const std::string missing = ::testing::TempDir() + "kvexsim_config_no_such_file.json";
    EXPECT_FALSE(LoadSimConfig(missing, config, error));
    // Even a file that cannot be opened gets the path-first message, followed at once by cannot
    // open.
    EXPECT_EQ(error.rfind(missing + ": cannot open", 0), 0u) << error;
}

// Values a file cannot hold but a configuration built in code can.
TEST(SimConfigCheck, RefusesUnsoundConfigurationsBuiltInCode)
{
    struct stCase {
        const char* expected;
        // Sets one value on a fresh default, either one that JSON text cannot carry, such as NaN,
        // or one past a limit.
        std::function<void(SimConfig&)> breakIt;
    };
    // NaN in the tick and limit rate must be refused with the same messages as an out-of-range
    // value. The sysName and name cases are each one byte over their limits of 50 and 30 bytes,
    // and the option's strike of 0 must be refused.
    const stCase cases[] = {
        {"(rb2505).tick: must be a number above 0",
         [](SimConfig& c) { c.instruments[0].tick = std::nan(""); }},
        {"(rb2505).limitRate", [](SimConfig& c) { c.instruments[0].limitRate = std::nan(""); }},
        {"sysName: longer than 50 bytes", [](SimConfig& c) { c.sysName = std::string(51, 'x'); }},
        {"(rb2505).name: longer than 30 bytes",
         [](SimConfig& c) { c.instruments[0].name = std::string(31, 'x'); }},
        {"(m2509-C-3000).strike: must be a number above 0",
         [](SimConfig& c) { FindInstrument(c, "m2509-C-3000")->strike = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case starts from a fresh default, so one broken value never carries into the next.
        SimConfig config = DefaultSimConfig();
        c.breakIt(config);
        // CheckSimConfig is called a second time only to print the full message when the
        // expectation fails.
        EXPECT_NE(CheckSimConfig(config).find(c.expected), std::string::npos)
            << CheckSimConfig(config);
    }

    // A refused password is not repeated in the message.
    SimConfig config = DefaultSimConfig();
    // The 24-character password is over the length limit. The message must name the field but,
    // unlike the quoted ids above, leave out the value.
    config.accounts[0].password = "a-secret-of-24-letters!!";
    std::string problem = CheckSimConfig(config);
    EXPECT_NE(problem.find("accounts[0] (10001).password"), std::string::npos) << problem;
    // Finding no "secret" shows that no part of the value leaked into the text.
    EXPECT_EQ(problem.find("secret"), std::string::npos) << problem;
}

}  // namespace
