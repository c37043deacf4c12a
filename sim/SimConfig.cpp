/*
 * Turns a JSON configuration text into a SimConfig and checks it in two passes. ParseSimConfig
 * parses the text and watches each object's keys for one given twice. CConfigReader then walks the
 * document, checking types and allowed keys and converting display names from UTF-8 to GBK, and it
 * reports the first problem with its path. CheckSimConfig then checks the values: lengths,
 * uniqueness, and links from products and instruments to exchanges, products and underlyings, and
 * from positions to instruments. DefaultSimConfig parses the built-in text once, and LoadSimConfig
 * reads a file and puts its path before any error.
 */
#include "sim/SimConfig.h"
#include "sim/SimTick.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kvexsim {

// The built-in configuration: the text of sim/kvexsim.example.json, put into
// the library by the build (SimDefaultConfig.cpp.in).
extern const char kSimDefaultConfigJson[];

namespace {

using nlohmann::json;

// System name when a file gives none: KVEX模拟交易系统
const char kDefaultSysName[] = "KVEX\xC4\xA3\xC4\xE2\xBD\xBB\xD2\xD7\xCF\xB5\xCD\xB3";

// Byte limits of the record fields these values are sent in.
const size_t kMaxSysName = 50;       // SysName
const size_t kMaxAccountId = 15;     // InvestorID
const size_t kMaxPassword = 20;      // InvestorPassword
const size_t kMaxAccountName = 50;   // InvestorName
const size_t kMaxExchangeId = 16;    // ExchangeID
const size_t kMaxExchangeName = 50;  // ExchangeName
const size_t kMaxProductId = 10;     // ProductID
const size_t kMaxProductName = 30;
const size_t kMaxInstrumentId = 15;    // InstrumentID
const size_t kMaxInstrumentName = 30;  // InstrumentName

// ---------------------------------------------------------------------------
// UTF-8 to GBK

class CGbkConverter {
public:
    // iconv_open reports failure by returning (iconv_t)-1 rather than by throwing, so the
    // constructor always succeeds and Usable tells whether conversion works. One descriptor serves
    // every text of a reader.
    CGbkConverter() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~CGbkConverter()
    {
        // Only a descriptor that actually opened is closed.
        if (Usable()) iconv_close(m_cd);
    }
    CGbkConverter(const CGbkConverter&) = delete;
    CGbkConverter& operator=(const CGbkConverter&) = delete;

    bool Usable() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // False when the text is not valid UTF-8 or holds a character GBK lacks.
    bool Convert(const std::string& utf8, std::string& gbk)
    {
        gbk.clear();
        if (!Usable()) return false;
        // A call with no input resets the conversion state, so nothing left over from an earlier
        // text carries into this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string in(utf8);  // iconv takes a non-const input pointer
        char* inp = &in[0];
        size_t inLeft = in.size();
        char buf[256];
        // Output goes through a 256-byte buffer. E2BIG only means the buffer filled, so the loop
        // keeps going with the input that is left. Any other error, such as an invalid or
        // incomplete sequence or a character GBK cannot hold, ends with false.
        while (inLeft > 0) {
            char* outp = buf;
            size_t outLeft = sizeof buf;
            size_t rc = iconv(m_cd, &inp, &inLeft, &outp, &outLeft);
            gbk.append(buf, static_cast<size_t>(outp - buf));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        // A last call with no input flushes whatever the converter still holds, so the end of the
        // text is not lost.
        char* outp = buf;
        size_t outLeft = sizeof buf;
        if (iconv(m_cd, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1)) return false;
        gbk.append(buf, static_cast<size_t>(outp - buf));
        return true;
    }

private:
    iconv_t m_cd;
};

// ---------------------------------------------------------------------------
// JSON document to SimConfig. Types and keys are checked here, with the path of
// the offending value; values are checked afterwards by CheckSimConfig.

std::string Join(const std::string& path, const char* key)
{
    // Builds paths such as "instruments[3].margin": at the top level the path is empty and the key
    // stands alone.
    return path.empty() ? std::string(key) : path + "." + key;
}

// Gives "accounts[0]" for list accounts and index 0.
std::string Item(const char* list, size_t i)
{
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Reads one parsed document, stopping at the first problem. Each check method returns false only
// through Fail, which records the message, so callers chain the checks with || and && and stop at
// the first failure.
class CConfigReader {
public:
    bool Read(const json& doc, SimConfig& config);
    const std::string& Error() const { return m_error; }

private:
    struct stKey {
        const char* name;
        bool required;
    };

    // Always returns false, so a check can end with return Fail(...). A top-level problem comes
    // with no path prefix.
    bool Fail(const std::string& path, const std::string& what)
    {
        m_error = path.empty() ? what : path + ": " + what;
        return false;
    }
    // Returns a pointer into the document, valid only while the document lives, or nullptr when
    // the key is absent.
    static const json* Find(const json& object, const char* key)
    {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // The value must be an object holding every required key and no other
    // than those listed.
    bool Object(const json& value, const std::string& path, std::initializer_list<stKey> keys);
    // Each reader leaves out untouched when the key is absent.
    bool List(const json& object, const std::string& path, const char* key, const json*& out);
    bool Ascii(const json& object, const std::string& path, const char* key, std::string& out);
    bool Text(const json& object, const std::string& path, const char* key, std::string& out);
    bool Number(const json& object, const std::string& path, const char* key, double& out);
    bool Whole(const json& object, const std::string& path, const char* key, int64_t min,
               int64_t max, int64_t& out);
    bool Int(const json& object, const std::string& path, const char* key, int& out);
    bool Code(const json& object, const std::string& path, const char* key, char& out);

    bool ReadAccount(const json& value, const std::string& path, AccountConfig& account);
    bool ReadInstrument(const json& value, const std::string& path, InstrumentConfig& instrument);

    CGbkConverter m_gbk;
    std::string m_error;
};

// Unknown keys are looked for before missing required ones. With {"id": 1, "nmae": 2}, the message
// is "path.nmae: unknown key" rather than "name: required but missing", which points straight at
// the typo.
bool CConfigReader::Object(const json& value, const std::string& path,
                           std::initializer_list<stKey> keys)
{
    if (!value.is_object()) return Fail(path, "must be an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        for (const stKey& k : keys) known = known || it.key() == k.name;
        if (!known) return Fail(Join(path, it.key().c_str()), "unknown key");
    }
    for (const stKey& k : keys) {
        if (k.required && !Find(value, k.name))
            return Fail(Join(path, k.name), "required but missing");
    }
    return true;
}

// out is written only for an array that is present. Callers start with nullptr and test it, so an
// absent optional list reads as empty.
bool CConfigReader::List(const json& object, const std::string& path, const char* key,
                         const json*& out)
{
    const json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_array()) return Fail(Join(path, key), "must be an array");
    out = v;
    return true;
}

// The encoding is not checked here. CheckSimConfig later limits ids and passwords to printable
// ASCII.
bool CConfigReader::Ascii(const json& object, const std::string& path, const char* key,
                          std::string& out)
{
    const json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_string()) return Fail(Join(path, key), "must be a text");
    out = v->get<std::string>();
    return true;
}

// Names are stored in GBK, so the byte limits CheckSimConfig applies count GBK bytes: a
// two-character Chinese name is 6 bytes in UTF-8 but 4 in GBK.
bool CConfigReader::Text(const json& object, const std::string& path, const char* key,
                         std::string& out)
{
    const json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_string()) return Fail(Join(path, key), "must be a text");
    // This fails only when the key is present, naming iconv as the cause rather than the text.
    if (!m_gbk.Usable()) return Fail(Join(path, key), "no UTF-8 to GBK conversion (iconv)");
    if (!m_gbk.Convert(v->get<std::string>(), out)) {
        return Fail(Join(path, key),
                    "\"" + v->get<std::string>() + "\" cannot be converted to GBK");
    }
    return true;
}

bool CConfigReader::Number(const json& object, const std::string& path, const char* key,
                           double& out)
{
    const json* v = Find(object, key);
    if (!v) return true;
    // JSON integers also pass and are read as double.
    if (!v->is_number()) return Fail(Join(path, key), "must be a number");
    out = v->get<double>();
    return true;
}

// A whole number only: 1.0 is a float in the parsed document and is refused. A non-negative
// integer is stored unsigned, so that branch compares only against max. For Int, 3000000000 is
// unsigned and above INT_MAX, so it is out of range.
bool CConfigReader::Whole(const json& object, const std::string& path, const char* key, int64_t min,
                          int64_t max, int64_t& out)
{
    const json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_number_integer()) return Fail(Join(path, key), "must be a whole number");
    bool inRange;
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        inRange = u <= static_cast<uint64_t>(max);
        out = static_cast<int64_t>(u);
    } else {
        out = v->get<int64_t>();
        inRange = out >= min && out <= max;
    }
    if (!inRange) return Fail(Join(path, key), "out of range");
    return true;
}

bool CConfigReader::Int(const json& object, const std::string& path, const char* key, int& out)
{
    // value is seeded with out, so an absent key leaves out as it was.
    int64_t value = out;
    if (!Whole(object, path, key, INT_MIN, INT_MAX, value)) return false;
    out = static_cast<int>(value);
    return true;
}

bool CConfigReader::Code(const json& object, const std::string& path, const char* key, char& out)
{
    const json* v = Find(object, key);
    if (!v) return true;
    // The test is on one byte, not one character, so a Chinese letter (two or more bytes in UTF-8)
    // is refused.
    if (!v->is_string() || v->get_ref<const std::string&>().size() != 1) {
        return Fail(Join(path, key), "must be a one-letter text");
    }
    out = v->get_ref<const std::string&>()[0];
    return true;
}

bool CConfigReader::ReadAccount(const json& value, const std::string& path, AccountConfig& account)
{
    // Object runs first and requires id, password, name and balance, so each of the readers that
    // follow finds its key.
    if (!Object(value, path,
                {{"id", true},
                 {"password", true},
                 {"name", true},
                 {"balance", true},
                 {"positions", false}}) ||
        !Ascii(value, path, "id", account.id) ||
        !Ascii(value, path, "password", account.password) ||
        !Text(value, path, "name", account.name) ||
        !Number(value, path, "balance", account.balance)) {
        return false;
    }
    const json* positions = nullptr;
    if (!List(value, path, "positions", positions)) return false;
    for (size_t i = 0; positions && i < positions->size(); ++i) {
        const json& p = (*positions)[i];
        // Paths in the list read like "accounts[0].positions[2]".
        std::string where = Join(path, Item("positions", i).c_str());
        PositionConfig position;
        if (!Object(p, where,
                    {{"instrument", true}, {"direction", true}, {"qty", true}, {"price", false}}) ||
            !Ascii(p, where, "instrument", position.instrument) ||
            !Code(p, where, "direction", position.direction) ||
            !Int(p, where, "qty", position.qty) || !Number(p, where, "price", position.price)) {
            return false;
        }
        account.positions.push_back(std::move(position));
    }
    return true;
}

bool CConfigReader::ReadInstrument(const json& v, const std::string& path, InstrumentConfig& in)
{
    if (!Object(v, path,
                {{"id", true},
                 {"name", true},
                 {"exchange", true},
                 {"product", true},
                 {"type", false},
                 {"multiplier", true},
                 {"tick", true},
                 {"preSettle", true},
                 {"preClose", false},
                 {"preOI", false},
                 {"limitRate", true},
                 {"margin", true},
                 {"fee", true},
                 {"openDate", false},
                 {"expireDate", false},
                 {"deliveryDate", false},
                 {"underlying", false},
                 {"strike", false},
                 {"optionType", false}})) {
        return false;
    }
    if (!Ascii(v, path, "id", in.id) || !Text(v, path, "name", in.name) ||
        !Ascii(v, path, "exchange", in.exchange) || !Ascii(v, path, "product", in.product) ||
        !Code(v, path, "type", in.type) || !Int(v, path, "multiplier", in.multiplier) ||
        !Number(v, path, "tick", in.tick) || !Number(v, path, "preSettle", in.preSettle)) {
        return false;
    }
    // preClose defaults to preSettle and is set before reading, so an absent key leaves that
    // value: preSettle 3500 with no preClose gives 3500.
    in.preClose = in.preSettle;
    if (!Number(v, path, "preClose", in.preClose) ||
        !Whole(v, path, "preOI", INT64_MIN, INT64_MAX, in.preOI) ||
        !Number(v, path, "limitRate", in.limitRate)) {
        return false;
    }

    // Object above required "margin" and "fee", so Find returns a value for both here; Object then
    // checks that each is an object.
    const json& margin = *Find(v, "margin");
    std::string where = Join(path, "margin");
    if (!Object(margin, where, {{"type", false}, {"long", true}, {"short", true}}) ||
        !Code(margin, where, "type", in.marginType) ||
        !Number(margin, where, "long", in.longMarginRate) ||
        !Number(margin, where, "short", in.shortMarginRate)) {
        return false;
    }

    const json& fee = *Find(v, "fee");
    where = Join(path, "fee");
    if (!Object(fee, where,
                {{"type", false}, {"open", true}, {"close", false}, {"closeToday", false}}) ||
        !Code(fee, where, "type", in.feeType) || !Number(fee, where, "open", in.openFee)) {
        return false;
    }
    // Fees fall back in a chain: close takes open's value, and closeToday takes close's. With only
    // open 3, all three are 3; with open 3 and close 2, closeToday is 2.
    in.closeFee = in.openFee;
    if (!Number(fee, where, "close", in.closeFee)) return false;
    in.closeTodayFee = in.closeFee;
    if (!Number(fee, where, "closeToday", in.closeTodayFee)) return false;

    // Option fields keep their defaults when absent. CheckInstrument decides by type which of them
    // may be set.
    return Ascii(v, path, "openDate", in.openDate) && Ascii(v, path, "expireDate", in.expireDate) &&
           Ascii(v, path, "deliveryDate", in.deliveryDate) &&
           Ascii(v, path, "underlying", in.underlying) && Number(v, path, "strike", in.strike) &&
           Code(v, path, "optionType", in.optionType);
}

bool CConfigReader::Read(const json& doc, SimConfig& config)
{
    // Starting from a fresh SimConfig with the default system name means sysName replaces it only
    // when given.
    config = SimConfig();
    config.sysName = kDefaultSysName;
    m_error.clear();
    // Checked apart from Object so that a wrong top level gets a message of its own, without a
    // path.
    if (!doc.is_object()) return Fail("", "the top level must be an object");
    if (!Object(doc, "",
                {{"sysName", false},
                 {"accounts", true},
                 {"exchanges", true},
                 {"products", true},
                 {"instruments", true}}) ||
        !Text(doc, "", "sysName", config.sysName)) {
        return false;
    }
    const json* accounts = nullptr;
    const json* exchanges = nullptr;
    const json* products = nullptr;
    const json* instruments = nullptr;
    if (!List(doc, "", "accounts", accounts) || !List(doc, "", "exchanges", exchanges) ||
        !List(doc, "", "products", products) || !List(doc, "", "instruments", instruments)) {
        return false;
    }
    // The four list pointers are set here, since Object required every one of these keys and List
    // accepted each as an array. Links between the lists are not checked until CheckSimConfig,
    // once everything is read.
    for (size_t i = 0; i < accounts->size(); ++i) {
        AccountConfig account;
        if (!ReadAccount((*accounts)[i], Item("accounts", i), account)) return false;
        config.accounts.push_back(std::move(account));
    }
    for (size_t i = 0; i < exchanges->size(); ++i) {
        const json& v = (*exchanges)[i];
        std::string path = Item("exchanges", i);
        ExchangeConfig exchange;
        if (!Object(v, path, {{"id", true}, {"name", true}}) ||
            !Ascii(v, path, "id", exchange.id) || !Text(v, path, "name", exchange.name)) {
            return false;
        }
        config.exchanges.push_back(std::move(exchange));
    }
    for (size_t i = 0; i < products->size(); ++i) {
        const json& v = (*products)[i];
        std::string path = Item("products", i);
        ProductConfig product;
        if (!Object(v, path, {{"id", true}, {"name", true}, {"exchange", true}, {"type", false}}) ||
            !Ascii(v, path, "id", product.id) || !Text(v, path, "name", product.name) ||
            !Ascii(v, path, "exchange", product.exchange) || !Code(v, path, "type", product.type)) {
            return false;
        }
        config.products.push_back(std::move(product));
    }
    for (size_t i = 0; i < instruments->size(); ++i) {
        InstrumentConfig instrument;
        if (!ReadInstrument((*instruments)[i], Item("instruments", i), instrument)) return false;
        config.instruments.push_back(std::move(instrument));
    }
    return true;
}

// Parses a configuration text; error says what is wrong (without a file name).
bool ParseSimConfig(const std::string& text, SimConfig& config, std::string& error)
{
    // The parser keeps the last of two equal keys; a repeated key is a typo,
    // so the keys of each object are tracked while parsing.
    std::vector<std::set<std::string>> open;
    // open holds one key set for each object being parsed. The same key in a nested or sibling
    // object is therefore allowed, and only the first key repeated within one object is kept.
    std::string repeated;
    json::parser_callback_t track = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty() && parsed.is_string()) {
            if (!open.back().insert(parsed.get<std::string>()).second && repeated.empty()) {
                repeated = parsed.get<std::string>();
            }
        }
        // Returning true keeps every parsed value in the document.
        return true;
    };
    json doc;
    try {
        doc = json::parse(text, track);
    } catch (const json::parse_error& e) {
        // Cuts the library's bracketed exception id before "] ", leaving the readable message with
        // its position.
        std::string what = e.what();
        size_t cut = what.find("] ");
        error = "malformed JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return false;
    }
    // The repeated key is reported only after a successful parse, so a syntax error is reported
    // first.
    if (!repeated.empty()) {
        error = "key \"" + repeated + "\" given twice in one object";
        return false;
    }
    CConfigReader reader;
    if (!reader.Read(doc, config)) {
        error = reader.Error();
        return false;
    }
    // Values are checked only once all types have passed, and an empty result means the
    // configuration is accepted.
    error = CheckSimConfig(config);
    return error.empty();
}

// ---------------------------------------------------------------------------
// Checks

bool Finite(double x) { return std::isfinite(x); }
// Comparisons with NaN are false, but isfinite is tested first so that infinities are refused too.
bool Above0(double x) { return Finite(x) && x > 0; }
bool AtLeast0(double x) { return Finite(x) && x >= 0; }

// Within the market's tolerance of a whole number of ticks.
bool OnTick(double price, double tick) { return SimTick(tick).OnTick(price); }

// Empty when the id is 1 to max printable ASCII characters without spaces.
std::string IdProblem(const std::string& id, size_t max)
{
    if (id.empty()) return "must not be empty";
    if (id.size() > max)
        return "\"" + id + "\" is longer than " + std::to_string(max) + " characters";
    for (char c : id) {
        // c <= ' ' refuses spaces and control characters, and c > '~' refuses DEL. A byte of 0x80
        // or above is refused either way: it is negative where char is signed and above '~' where
        // it is unsigned.
        if (c <= ' ' || c > '~') return "\"" + id + "\" must be printable ASCII without spaces";
    }
    return "";
}

// Empty when the GBK text fits max bytes and holds no control character (a
// NUL would cut the text short in a record).
std::string TextProblem(const std::string& text, size_t max)
{
    if (text.size() > max) {
        return "longer than " + std::to_string(max) + " bytes in GBK (" +
               std::to_string(text.size()) + ")";
    }
    for (char c : text) {
        // The cast keeps GBK bytes of 0x80 and above from counting as control characters. Only
        // bytes below 0x20 and DEL are refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "must not hold control characters";
    }
    return "";
}

bool ValidDate(const std::string& date)
{
    // An empty date stands for a date not given and passes.
    if (date.empty()) return true;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (date[i] < '0' || date[i] > '9') return false;
    }
    // Both fields were checked to be two digits, so std::stoi always gets a number here.
    int month = std::stoi(date.substr(5, 2));
    int day = std::stoi(date.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string Named(const char* list, size_t i, const std::string& id)
{
    return Item(list, i) + " (" + id + ")";
}

// Messages start with the entry and its id, as in "instruments[2] (rb2505).tick: ...".
// CheckSimConfig calls this only after exchanges and products have passed, so their ids are unique
// and each product's type is F or O.
std::string CheckInstrument(const SimConfig& config, size_t i)
{
    const InstrumentConfig& in = config.instruments[i];
    const std::string at = Named("instruments", i, in.id) + ".";
    std::string problem;
    if (!(problem = IdProblem(in.id, kMaxInstrumentId)).empty()) return at + "id: " + problem;
    if (!(problem = TextProblem(in.name, kMaxInstrumentName)).empty())
        return at + "name: " + problem;
    // A repeated id is compared only with earlier entries, so the second of a pair is the one
    // reported.
    for (size_t j = 0; j < i; ++j) {
        if (config.instruments[j].id == in.id) return at + "id: given twice";
    }
    bool exchangeKnown = false;
    for (const ExchangeConfig& e : config.exchanges)
        exchangeKnown = exchangeKnown || e.id == in.exchange;
    if (!exchangeKnown) return at + "exchange: unknown exchange \"" + in.exchange + "\"";
    const ProductConfig* product = nullptr;
    for (const ProductConfig& p : config.products) {
        if (p.id == in.product) product = &p;
    }
    if (!product) return at + "product: unknown product \"" + in.product + "\"";
    if (product->exchange != in.exchange) {
        return at + "product: " + in.product + " belongs to " + product->exchange + ", not " +
               in.exchange;
    }
    if (in.type != 'F' && in.type != 'O') return at + "type: must be F or O";
    if (in.type != product->type)
        return at + "type: differs from the type of product " + product->id;
    if (in.multiplier <= 0) return at + "multiplier: must be above 0";
    if (!Above0(in.tick)) return at + "tick: must be a number above 0";
    if (!Above0(in.preSettle)) return at + "preSettle: must be a number above 0";
    if (!OnTick(in.preSettle, in.tick)) return at + "preSettle: not a whole number of ticks";
    if (!AtLeast0(in.preClose)) return at + "preClose: must not be below 0";
    // A preClose of 0 is allowed and skips the tick check.
    if (in.preClose != 0 && !OnTick(in.preClose, in.tick))
        return at + "preClose: not a whole number of ticks";
    if (in.preOI < 0) return at + "preOI: must not be below 0";
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(in.limitRate > 0 && in.limitRate < 1))
        return at + "limitRate: must be above 0 and below 1";
    if (in.marginType != 'R' && in.marginType != 'A') return at + "margin.type: must be R or A";
    if (!AtLeast0(in.longMarginRate)) return at + "margin.long: must not be below 0";
    if (!AtLeast0(in.shortMarginRate)) return at + "margin.short: must not be below 0";
    // Type R values are rates and may not go above 1. Type A values are amounts and have no upper
    // bound.
    if (in.marginType == 'R' && (in.longMarginRate > 1 || in.shortMarginRate > 1)) {
        return at + "margin: a rate above 1";
    }
    if (in.feeType != 'R' && in.feeType != 'A') return at + "fee.type: must be R or A";
    if (!AtLeast0(in.openFee)) return at + "fee.open: must not be below 0";
    if (!AtLeast0(in.closeFee)) return at + "fee.close: must not be below 0";
    if (!AtLeast0(in.closeTodayFee)) return at + "fee.closeToday: must not be below 0";
    if (in.feeType == 'R' && (in.openFee > 1 || in.closeFee > 1 || in.closeTodayFee > 1)) {
        return at + "fee: a rate above 1";
    }
    if (!ValidDate(in.openDate)) return at + "openDate: must be YYYY-MM-DD";
    if (!ValidDate(in.expireDate)) return at + "expireDate: must be YYYY-MM-DD";
    if (!ValidDate(in.deliveryDate)) return at + "deliveryDate: must be YYYY-MM-DD";
    if (in.type == 'F') {
        // A strike of 0 and an optionType of 0 are the values left when the keys are absent, so a
        // futures instrument must not give any of the three.
        if (!in.underlying.empty() || in.strike != 0 || in.optionType != 0) {
            return at + "underlying, strike and optionType are for options only";
        }
        return "";
    }
    if (in.underlying.empty()) return at + "underlying: required for an option";
    bool underlyingKnown = false;
    // The underlying may come anywhere in the list, before or after the option, but it must be a
    // futures instrument.
    for (const InstrumentConfig& u : config.instruments) {
        underlyingKnown = underlyingKnown || (u.id == in.underlying && u.type == 'F');
    }
    if (!underlyingKnown)
        return at + "underlying: \"" + in.underlying + "\" is not a futures instrument here";
    if (!Above0(in.strike)) return at + "strike: must be a number above 0";
    if (in.optionType != 'C' && in.optionType != 'P') return at + "optionType: must be C or P";
    return "";
}

std::string CheckAccount(const SimConfig& config, size_t i)
{
    const AccountConfig& a = config.accounts[i];
    const std::string at = Named("accounts", i, a.id) + ".";
    std::string problem;
    if (!(problem = IdProblem(a.id, kMaxAccountId)).empty()) return at + "id: " + problem;
    for (size_t j = 0; j < i; ++j) {
        if (config.accounts[j].id == a.id) return at + "id: given twice";
    }
    // The message gives the rule instead of the problem text, since that text would include the
    // password.
    if (!(problem = IdProblem(a.password, kMaxPassword)).empty()) {
        // the password itself stays out of the message
        return at + "password: must be 1 to " + std::to_string(kMaxPassword) +
               " printable ASCII characters without spaces";
    }
    if (!(problem = TextProblem(a.name, kMaxAccountName)).empty()) return at + "name: " + problem;
    if (!AtLeast0(a.balance)) return at + "balance: must not be below 0";
    for (size_t k = 0; k < a.positions.size(); ++k) {
        const PositionConfig& p = a.positions[k];
        const std::string pat = at + Item("positions", k) + ".";
        const InstrumentConfig* in = nullptr;
        // Instrument ids were already found unique, so at most one entry matches.
        for (const InstrumentConfig& c : config.instruments) {
            if (c.id == p.instrument) in = &c;
        }
        if (!in) return pat + "instrument: unknown instrument \"" + p.instrument + "\"";
        if (p.direction != 'B' && p.direction != 'S') return pat + "direction: must be B or S";
        // At most one position for each instrument and side. A B and an S position in the same
        // instrument are both allowed.
        for (size_t j = 0; j < k; ++j) {
            if (a.positions[j].instrument == p.instrument &&
                a.positions[j].direction == p.direction) {
                return pat + "instrument: a second position in " + p.instrument +
                       " on the same side";
            }
        }
        if (p.qty <= 0) return pat + "qty: must be above 0";
        if (!AtLeast0(p.price)) return pat + "price: must not be below 0";
        // A price of 0 skips the tick check.
        if (p.price != 0 && !OnTick(p.price, in->tick))
            return pat + "price: not a whole number of ticks";
    }
    return "";
}

}  // namespace

SimConfig DefaultSimConfig()
{
    // A function-local static, so the built-in text is parsed once, on the first call, and each
    // call returns a copy of the result. A failure is printed once at that point.
    static const SimConfig builtIn = [] {
        SimConfig config;
        std::string error;
        if (!ParseSimConfig(kSimDefaultConfigJson, config, error)) {
            // Cannot happen with the example file (tested); the empty configuration
            // is then refused by CheckSimConfig.
            std::fprintf(stderr, "kvexsim: built-in configuration: %s\n", error.c_str());
            config = SimConfig();
        }
        return config;
    }();
    return builtIn;
}

bool LoadSimConfig(const std::string& path, SimConfig& config, std::string& error)
{
    try {
        // Binary mode hands the bytes to the parser unchanged.
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            // errno still holds the reason the open failed.
            error = path + ": cannot open: " + std::strerror(errno);
            return false;
        }
        std::ostringstream text;
        text << file.rdbuf();
        if (file.bad()) {
            error = path + ": cannot read";
            return false;
        }
        if (!ParseSimConfig(text.str(), config, error)) {
            error = path + ": " + error;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
    } catch (...) {
        error = path + ": unexpected failure";
    }
    return false;
}

// Returns the first problem found, or an empty string. The checks run in the order exchanges,
// products, instruments, accounts, so each later check can count on the ids it looks up being
// unique. At least one account is required; the other lists may be empty.
std::string CheckSimConfig(const SimConfig& config)
{
    std::string problem;
    if (!(problem = TextProblem(config.sysName, kMaxSysName)).empty()) return "sysName: " + problem;
    if (config.accounts.empty()) return "accounts: at least one account is needed";
    for (size_t i = 0; i < config.exchanges.size(); ++i) {
        const ExchangeConfig& e = config.exchanges[i];
        const std::string at = Named("exchanges", i, e.id) + ".";
        if (!(problem = IdProblem(e.id, kMaxExchangeId)).empty()) return at + "id: " + problem;
        if (!(problem = TextProblem(e.name, kMaxExchangeName)).empty())
            return at + "name: " + problem;
        for (size_t j = 0; j < i; ++j) {
            if (config.exchanges[j].id == e.id) return at + "id: given twice";
        }
    }
    for (size_t i = 0; i < config.products.size(); ++i) {
        const ProductConfig& p = config.products[i];
        const std::string at = Named("products", i, p.id) + ".";
        if (!(problem = IdProblem(p.id, kMaxProductId)).empty()) return at + "id: " + problem;
        if (!(problem = TextProblem(p.name, kMaxProductName)).empty())
            return at + "name: " + problem;
        for (size_t j = 0; j < i; ++j) {
            if (config.products[j].id == p.id) return at + "id: given twice";
        }
        bool exchangeKnown = false;
        for (const ExchangeConfig& e : config.exchanges)
            exchangeKnown = exchangeKnown || e.id == p.exchange;
        if (!exchangeKnown) return at + "exchange: unknown exchange \"" + p.exchange + "\"";
        if (p.type != 'F' && p.type != 'O') return at + "type: must be F or O";
    }
    for (size_t i = 0; i < config.instruments.size(); ++i) {
        if (!(problem = CheckInstrument(config, i)).empty()) return problem;
    }
    for (size_t i = 0; i < config.accounts.size(); ++i) {
        if (!(problem = CheckAccount(config, i)).empty()) return problem;
    }
    return "";
}

}  // namespace kvexsim
