// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace numbers {

// A signed fixed-point amount with four decimal places, stored as amount × 10,000.
class Amount
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Amount() = default;
    static constexpr Amount fromScaled(std::int64_t scaled) { return Amount(scaled); }
    // Throws std::out_of_range when whole × 10,000 does not fit the stored integer.
    static constexpr Amount fromWhole(std::int64_t whole)
    {
        if (whole > MaxWhole || whole < -MaxWhole)
            throwWholeOutOfRange(whole);
        return Amount(whole * Scale);
    }
    static constexpr std::int64_t MaxWhole = INT64_MAX / Scale;

    constexpr std::int64_t scaled() const { return m_scaled; }

    friend constexpr bool operator==(Amount, Amount) = default;

private:
    constexpr explicit Amount(std::int64_t scaled) : m_scaled(scaled) {}
    [[noreturn]] static void throwWholeOutOfRange(std::int64_t whole);

    std::int64_t m_scaled = 0;
};

// Raised when a lookup in NumberWords falls outside 0..28, which happens for
// amounts of 2,800,000,000,000 and more.
class SubscriptOutOfRange : public std::out_of_range
{
public:
    explicit SubscriptOutOfRange(int index);

    int index() const { return m_index; }

private:
    int m_index;
};

// Entry 0 is never read; entry 1 (zero units) is empty so that a group ending in
// zero needs no case of its own. Units u (0..20) are entry u + 1, tens digits
// t (2..9) entry t + 19, hundreds digits h (2..9) entry h + 1 before "cento".
inline constexpr std::array<std::string_view, 29> NumberWords = {
    "",           "",         "uno",         "due",
    "tre",        "quattro",  "cinque",      "sei",
    "sette",      "otto",     "nove",        "dieci",
    "undici",     "dodici",   "tredici",     "quattordici",
    "quindici",   "sedici",   "diciassette", "diciotto",
    "diciannove", "venti",    "trenta",      "quaranta",
    "cinquanta",  "sessanta", "settanta",    "ottanta",
    "novanta",
};

namespace detail {
// A text padded to a fixed size, so that copying it is one fixed-size copy.
template <std::size_t N> struct Padded
{
    char text[N] = {};
    std::size_t size = 0;
};
using TableWords = Padded<32>;
// The finished words of 1..999, the game's whole range, built by the compiler (numlett.cpp).
extern const std::array<TableWords, 1000> belowThousand;
class WordsWriter;
} // namespace detail

// The words numlett writes, held in place: the longest any amount can have is
// well within the capacity, so writing them out takes no heap. Callers copy
// them into whatever text type they show or speak.
class Words
{
public:
    static constexpr std::size_t Capacity = 256;

    constexpr Words() = default;

    constexpr std::string_view view() const { return {m_text, m_size}; }
    constexpr const char *data() const { return m_text; }
    constexpr std::size_t size() const { return m_size; }
    std::string str() const { return std::string(view()); }

private:
    friend class detail::WordsWriter;
    friend Words numlett(Amount &numer);

    char m_text[Capacity]; // left uninitialised: only the first m_size are read
    std::size_t m_size = 0;
};

namespace detail {
// Every amount outside 1..999, group by group, into `words` (empty on entry).
void byGroups(Amount &numer, Words &words);
} // namespace detail

// Writes the whole part of `numer` out in Italian words as one unbroken word
// (UTF-8), by groups of three digits: billions, millions, thousands, units.
// Each group written out is subtracted from `numer`, so on return a positive
// amount keeps only its fraction; zero and negative amounts are left alone and
// give the empty text. Throws SubscriptOutOfRange, with `numer` untouched, from
// 2,800,000,000,000 on.
inline Words numlett(Amount &numer)
{
    // Inline for the game's amounts: one fixed-size copy from the table. One
    // named result on every path, so it is built in the caller's place.
    Words words;
    constexpr std::int64_t thousand = 1000 * Amount::Scale;
    if (const std::int64_t scaled = numer.scaled(); scaled >= Amount::Scale && scaled < thousand) {
        numer = Amount::fromScaled(scaled % Amount::Scale);
        const detail::TableWords &entry =
            detail::belowThousand[static_cast<std::size_t>(scaled / Amount::Scale)];
        static_assert(sizeof entry.text <= Words::Capacity);
        std::memcpy(words.m_text, entry.text, sizeof entry.text);
        words.m_size = entry.size;
    } else {
        detail::byGroups(numer, words);
    }
    return words;
}

} // namespace numbers
