// The simulated exchange: construction, accounts, the market step and the
// public calls (the jobs themselves live in the files SimExchangeImpl.h lists).
#include "sim/SimExchangeImpl.h"

namespace kvexsim {

CSimExchange::Impl::Impl(const SimConfig& cfg, uint64_t seed, const std::string& day,
                         CSimEventSink* s, int startMinute)
    : config(cfg),
      tradingDay(day),
      sink(s)
{
    // Market() returns this market for an index out of range, so callers always get a reference.
    nullMarket.reset(new CSimMarket(nullInstrument, tradingDay, seed, startMinute));
    instr.resize(config.instruments.size());
    for (size_t i = 0; i < config.instruments.size(); ++i) {
        const InstrumentConfig& c = config.instruments[i];
        InstrumentState& in = instr[i];
        in.cfg = &c;
        in.tick = SimTick(c.tick);
        // Each instrument's seed mixes the run seed with i+1. Markets therefore differ from one
        // instrument to the next, but the same seed and config give the same markets again.
        in.market.reset(
            new CSimMarket(c, tradingDay, SplitMix(seed ^ SplitMix(i + 1)), startMinute));
        // Closing today's positions is marked only for SHFE and INE instruments.
        in.closeToday = c.exchange == "SHFE" || c.exchange == "INE";
        // The index keys are views into config's strings, and in.cfg points into
        // config.instruments. Both stay valid only while config.instruments is not resized.
        instrIndex.emplace(std::string_view(c.id), static_cast<int>(i));
    }
    const std::string earlierDay = SimPreviousWeekday(tradingDay);
    accounts.resize(config.accounts.size());
    for (size_t i = 0; i < config.accounts.size(); ++i) {
        Account& a = accounts[i];
        a.cfg = &config.accounts[i];
        // Each account has four slots per instrument, all -1 at the start.
        a.slots.assign(instr.size() * 4, -1);
        accountIndex.emplace(std::string_view(a.cfg->id), static_cast<int>(i));
        for (const PositionConfig& pc : a.cfg->positions) {
            int ii = FindInstrument(pc.instrument);
            // Positions naming an unknown instrument or with qty 0 or less are skipped without an
            // error.
            if (ii < 0 || pc.qty <= 0) continue;
            const InstrumentConfig& c = *instr[ii].cfg;
            // Any direction other than 'B' is taken as short.
            char dir = pc.direction == 'B' ? 'B' : 'S';
            Position& p = GetPos(a, ii, dir, kEarlier);
            Lot lot;
            // Example: preSettle 3650, price 0, qty 3, multiplier 10. The lot price is 3650,
            // sumOpen grows by 10950 and preCost grows by 3×3650×10 = 109500.
            lot.price = pc.price != 0 ? pc.price : c.preSettle;
            lot.base = c.preSettle;
            lot.qty = lot.left = pc.qty;
            lot.margin = MarginOf(c, dir, lot.price, pc.qty);
            NextMatchId(lot.matchId);
            // Earlier positions are dated the weekday before the trading day.
            SimCopy(lot.createDate, earlierDay);
            SimCopy(lot.createTradeDate, earlierDay);
            p.lots.push_back(lot);
            p.qty += pc.qty;
            p.preQty += pc.qty;
            p.sumOpen += lot.price * pc.qty;
            p.sumBase += lot.base * pc.qty;
            p.margin += lot.margin;
            p.preMargin += lot.margin;
            p.preCost += lot.base * pc.qty * c.multiplier;
            a.preMargin += lot.margin;
        }
    }
}

CSimExchange::CSimExchange(const SimConfig& config, uint64_t seed, const std::string& tradingDay,
                           CSimEventSink* sink, int startMinute)
    : m_impl(new Impl(config, seed, tradingDay, sink, startMinute))
{}

CSimExchange::~CSimExchange() = default;

const SimConfig& CSimExchange::Config() const { return m_impl->config; }
const std::string& CSimExchange::TradingDay() const { return m_impl->tradingDay; }

const AccountConfig* CSimExchange::FindAccount(const char* investor) const
{
    const Account* a = m_impl->FindAccount(investor);
    return a ? a->cfg : nullptr;
}

SimResult CSimExchange::CheckLogin(const char* investor, const char* password) const
{
    const Account* a = m_impl->FindAccount(investor);
    // A null password gives the same failure as an unknown investor or a wrong password.
    if (!a || !password || a->cfg->password != password) return kSimLoginFailed;
    return kSimSuccess;
}

SimResult CSimExchange::ChangePassword(const char* investor, const char* oldPassword,
                                       const char* newPassword)
{
    Account* a = m_impl->FindAccount(investor);
    if (!a) return kSimLoginFailed;
    if (!oldPassword || a->cfg->password != oldPassword) return kSimWrongPassword;
    if (!newPassword || !newPassword[0]) return kSimBadPassword;
    // The change is journaled before it is applied.
    if (m_impl->journal) m_impl->journal->Password(investor, oldPassword, newPassword);
    a->cfg->password = newPassword;
    return kSimSuccess;
}

// Reports go to the sink in the order they were queued. If the sink throws, only the reports
// already delivered are removed, the rest stay queued for the next Deliver, and the exception is
// passed on. Unknown kinds are skipped.
void CSimExchange::Impl::Deliver()
{
    size_t done = 0;
    try {
        for (; done < pending.size(); ++done) {
            const PendingReport& e = pending[done];
            const char* investor = accounts[e.acc].cfg->id.c_str();
            switch (e.kind) {
            case 'O':
                sink->OnOrder(investor, e.order);
                break;
            case 'T':
                sink->OnTrade(investor, e.trade);
                break;
            case 'P':
                sink->OnPosi(investor, e.posi);
                break;
            case 'F':
                sink->OnFund(investor, e.fund);
                break;
            }
        }
    } catch (...) {
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
        throw;
    }
    pending.clear();
}

SimResult CSimExchange::InsertOrder(const char* investor, int64_t sessionId,
                                    stKVEXInputOrder& order, const SimTime& now)
{
    uint32_t booked = 0;
    const SimResult result = m_impl->Book(investor, sessionId, order, now, booked);
    // Matching and report delivery happen only after a successful booking. BookOrder plus
    // WorkOrder do the same in two calls, so the caller can act between them.
    if (result.ok()) WorkOrder(booked, now);
    return result;
}

SimResult CSimExchange::BookOrder(const char* investor, int64_t sessionId, stKVEXInputOrder& order,
                                  const SimTime& now, uint32_t& booked)
{
    return m_impl->Book(investor, sessionId, order, now, booked);
}

void CSimExchange::WorkOrder(uint32_t booked, const SimTime& now)
{
    m_impl->Work(booked, now);
    m_impl->Deliver();
}

SimResult CSimExchange::CancelOrder(const char* investor, stKVEXOrderCancelReq& req,
                                    const SimTime& now, bool deliver)
{
    // The cancel is journaled before it is tried, so failing cancels are recorded too.
    if (m_impl->journal) m_impl->journal->Cancel(investor, req, now);
    const SimResult result = m_impl->Cancel(investor, req, now);
    // With deliver false, the reports stay queued until a later DeliverReports, WorkOrder, Tick or
    // ReplayQuote.
    if (deliver) m_impl->Deliver();
    return result;
}

void CSimExchange::DeliverReports() { m_impl->Deliver(); }

void CSimExchange::SetJournal(CSimJournal* journal) { m_impl->journal = journal; }

void CSimExchange::Tick(const SimTime& now)
{
    // Every market steps before any instrument is crossed, and reports go out only after all
    // crossings.
    if (m_impl->journal) m_impl->journal->Step(now);
    for (InstrumentState& in : m_impl->instr) in.market->Step(now);
    for (size_t i = 0; i < m_impl->instr.size(); ++i) m_impl->Cross(static_cast<int>(i), now);
    m_impl->Deliver();
}

void CSimExchange::SetReplay()
{
    for (InstrumentState& in : m_impl->instr) in.market->SetReplay();
}

void CSimExchange::ReplayQuote(size_t index, const stKVEXQuot& recorded, const SimTime& now)
{
    // A replayed quote for an index out of range is ignored.
    if (index >= m_impl->instr.size()) return;
    m_impl->instr[index].market->Replay(recorded);
    m_impl->Cross(static_cast<int>(index), now);
    m_impl->Deliver();
}

void CSimExchange::AnnounceMarketStatus()
{
    // Without a sink, nothing is announced.
    if (!m_impl->sink) return;
    for (const ExchangeConfig& e : m_impl->config.exchanges) {
        stKVEXMarketStatusNty n;
        std::memset(&n, 0, sizeof n);
        // Each configured exchange gets the same status '2', with the continuous-trading text.
        n.MarketStatus = '2';
        SimCopy(n.MarketStatusDesc, kSimTextContinuousTrading);
        SimCopy(n.ExchangeID, e.id);
        m_impl->sink->OnMarketStatus(n);
    }
}

size_t CSimExchange::InstrumentCount() const { return m_impl->instr.size(); }

int CSimExchange::FindInstrument(const char* instrumentId) const
{
    return m_impl->FindInstrument(View(instrumentId));
}

const CSimMarket& CSimExchange::Market(size_t index) const
{
    // An index out of range gets the shared null market rather than an error.
    if (index >= m_impl->instr.size()) return *m_impl->nullMarket;
    return *m_impl->instr[index].market;
}

void CSimExchange::FillQuot(size_t index, stKVEXQuot& quot, const SimTime& now) const
{
    m_impl->FillQuot(index, quot, now);
}

}  // namespace kvexsim
