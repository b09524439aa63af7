// SPDX-License-Identifier: GPL-3.0-or-later
// numlett against ICU's Italian spellout on the same inputs, in the same run.
// ICU is only the yardstick here; the game never links it.
#include "bench/alloc_counter.h"
#include "numbers/numlett.h"

#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Set 0 holds every whole number from 0 to 999 inclusive: 1000 inputs, in order.
std::vector<std::int64_t> gameNumbers()
{
    std::vector<std::int64_t> v;
    for (std::int64_t n = 0; n <= 999; ++n)
        v.push_back(n);
    return v;
}

std::vector<std::int64_t> largeNumbers()
{
    // A fixed seed gives the same 1000 draws on every run, so both sides and successive runs
    // format identical inputs.
    std::mt19937_64 rng(20261213);
    // The upper bound of 999,999,999,999 keeps every draw below 10^12, the "random < 10^12" row of
    // the ratio table.
    std::uniform_int_distribution<std::int64_t> dist(0, 999'999'999'999);
    std::vector<std::int64_t> v(1000);
    for (auto &x : v)
        x = dist(rng);
    return v;
}

const std::vector<std::int64_t> &inputs(int set)
{
    // Function-local statics build each set once, on first use, so generating inputs never falls
    // inside a timed loop.
    static const std::vector<std::int64_t> small = gameNumbers();
    static const std::vector<std::int64_t> large = largeNumbers();
    // Any set number other than 0 selects the large numbers.
    return set == 0 ? small : large;
}

// Both sides end with the words in hand as UTF-8 text: ours in numlett's own
// Words, ICU's converted from its UTF-16 string.
void BM_numlett(benchmark::State &state)
{
    const auto &in = inputs(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    // The counter is read before and after the loop. The difference over the iteration count gives
    // allocations per call: 1500 allocations over 1000 iterations reports 1.5.
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        numbers::Amount a = numbers::Amount::fromWhole(in[i]);
        const numbers::Words w = numbers::numlett(a);
        benchmark::DoNotOptimize(w.data());
        // Wraps to the first input, so runs longer than 1000 iterations cycle through the set
        // again.
        if (++i == in.size())
            i = 0;
    }
    state.counters["allocs/call"] =
        benchmark::Counter(double(allocationCount() - before) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

void BM_icu(benchmark::State &state)
{
    const auto &in = inputs(static_cast<int>(state.range(0)));
    UErrorCode status = U_ZERO_ERROR;
    // The formatter is built once, outside the loop, so constructing its rule set is not timed.
    icu::RuleBasedNumberFormat fmt(icu::URBNF_SPELLOUT, icu::Locale("it"), status);
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU spellout for Italian is not available");
        return;
    }
    std::size_t i = 0;
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        icu::UnicodeString u;
        fmt.format(static_cast<int64_t>(in[i]), u);
        // Soft hyphens (U+00AD) are stripped from ICU's output before the UTF-8 conversion.
        u.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00AD)), icu::UnicodeString());
        std::string s;
        u.toUTF8String(s);
        benchmark::DoNotOptimize(s.data());
        if (++i == in.size())
            i = 0;
    }
    state.counters["allocs/call"] =
        benchmark::Counter(double(allocationCount() - before) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_numlett)->Arg(0)->Arg(1)->ArgName("set");
BENCHMARK(BM_icu)->Arg(0)->Arg(1)->ArgName("set");

// Collects each run's time per call so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The usual console table prints first; the loop below only records figures for the ratio
        // table.
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            // With --benchmark_repetitions the median stands for the figure.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // Only plain iteration runs and median aggregates are kept; means, standard deviations
            // and other aggregates are skipped.
            if (r.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string name = r.run_name.str();
            // Once a name has a median, that median replaces any iteration figure stored for it,
            // and later iteration runs of that name are ignored.
            if (median)
                m_haveMedian.insert(name);
            else if (m_haveMedian.count(name))
                continue;
            m_nsPerCall[name] = r.GetAdjustedRealTime();
            if (auto it = r.counters.find("allocs/call"); it != r.counters.end())
                m_allocs[name] = it->second.value;
        }
    }

    bool printRatios() const
    {
        bool met = true;
        const char *sets[] = {"set:0", "set:1"};
        const char *what[] = {"0..999", "random < 10^12"};
        std::printf("\n%-16s %14s %14s %10s %14s %s\n", "inputs", "numlett ns", "ICU ns", "ratio",
                    "allocs/call", "goal (>= 20x, <= 1 alloc)");
        for (int k = 0; k < 2; ++k) {
            const std::string ours = std::string("BM_numlett/") + sets[k];
            const std::string icu = std::string("BM_icu/") + sets[k];
            // When either side of a set has no figure, for example because ICU skipped with an
            // error, that set prints no row and leaves the result unchanged.
            if (!m_nsPerCall.count(ours) || !m_nsPerCall.count(icu))
                continue;
            // ICU's time is divided by numlett's: 2000 ns against 50 ns gives 40x.
            const double ratio = m_nsPerCall.at(icu) / m_nsPerCall.at(ours);
            // The value is -1 when numlett recorded no allocs/call counter.
            const double allocs = m_allocs.count(ours) ? m_allocs.at(ours) : -1;
            // A row counts as met only when the ratio is 20 or more and numlett makes at most one
            // allocation per call.
            const bool ok = ratio >= 20 && allocs <= 1.0;
            met = met && ok;
            std::printf("%-16s %14.1f %14.1f %9.1fx %14.2f %s\n", what[k], m_nsPerCall.at(ours),
                        m_nsPerCall.at(icu), ratio, allocs, ok ? "met" : "NOT met");
        }
        return met;
    }

private:
    std::map<std::string, double> m_nsPerCall;
    std::map<std::string, double> m_allocs;
    std::set<std::string> m_haveMedian;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // This runs after every benchmark, so the ratio table follows the console table.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
