// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/mistakes.h"

#include "numbers/spokenparts.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// The three spaces an answer may use between groups: the plain space, the no-break space and the
// narrow no-break space.
bool isSpace(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// `digits` (no sign) with `separator` between groups of three, counted from the right.
QString grouped(const QString &digits, QChar separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before position i when the digits from i to the end are a whole number
        // of groups of three: for "12345", i = 2 leaves 3, which gives "12.345".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

// Whether the longer of the two is the shorter with one or more zeros put in. Taking a matching
// character at once is safe: where both could be a zero, which zero is skipped makes no
// difference.
bool differByZeros(const std::string &a, const std::string &b)
{
    const std::string &longer = a.size() > b.size() ? a : b;
    const std::string &shorter = a.size() > b.size() ? b : a;
    if (longer.size() == shorter.size())
        return false;
    // j walks the shorter string while extra zeros in the longer are skipped: for 305 against 35,
    // '3' matches, '0' is skipped and '5' matches, so the result is true.
    std::size_t j = 0;
    for (const char c : longer) {
        if (j < shorter.size() && c == shorter[j])
            ++j;
        else if (c != '0')
            return false;
    }
    return j == shorter.size();
}

bool sameDigitsOtherOrder(std::string a, std::string b)
{
    // One digit has no other order, and equal strings are no reordering.
    if (a.size() < 2 || a.size() != b.size() || a == b)
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool oneDigitDiffers(const std::string &a, const std::string &b)
{
    if (a.size() < 2 || a.size() != b.size())
        return false;
    int differences = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differences += a[i] != b[i];
    return differences == 1;
}

} // namespace

bool isRightAnswer(qint64 number, const QString &answer)
{
    const QString digits = QString::number(number);
    if (answer == digits)
        return true;
    if (number < 1000)
        return false;
    // One separator between every two groups: 12345 has 2 groups, so only an answer 6 characters
    // long can be right.
    const qsizetype groups = (digits.size() + 2) / 3;
    if (answer.size() != digits.size() + groups - 1)
        return false;
    // The leading group holds the remainder of the length by three, or a full three, so the
    // separator's index is that group's length.
    const qsizetype firstGroup = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    const QChar separator = answer.at(firstGroup);
    if (separator != u'.' && !isSpace(separator))
        return false;
    return answer == grouped(digits, separator);
}

QString withThousandsPoint(qint64 number)
{
    const QString digits = QString::number(number);
    if (number > -1000 && number < 1000)
        return digits;
    // The minus is taken off before grouping, so that it is not counted as a digit.
    if (number < 0)
        return u'-' + grouped(digits.mid(1), u'.');
    return grouped(digits, u'.');
}

Mistake classifyAnswer(qint64 number, const QString &answer)
{
    if (isRightAnswer(number, answer))
        return Mistake::Right;
    if (number < 0)
        return Mistake::Other;

    std::string written;
    written.reserve(static_cast<std::size_t>(answer.size()));
    bool spaces = false;
    bool marks = false;
    for (const QChar c : answer) {
        if (c >= u'0' && c <= u'9')
            written += static_cast<char>(c.unicode());
        else if (isSpace(c))
            spaces = true;
        else if (c == u'.' || c == u',')
            marks = true;
        else
            return Mistake::Other;
    }
    // The count of leading zeros always leaves the last character, so "000" cleans to "0" and
    // "0645" to "645"; an empty answer gives 0 zeros and an empty string.
    const std::size_t zeros =
        std::min(written.find_first_not_of('0'), written.empty() ? 0 : written.size() - 1);
    const std::string cleaned = written.substr(zeros);
    if (cleaned.empty())
        return Mistake::Other;

    const std::string own = std::to_string(number);
    // The cleaned digits are right, yet isRightAnswer refused them, so only the way they are
    // written is at fault.
    if (cleaned == own) {
        if (zeros > 0)
            return Mistake::LeadingZero;
        if (marks)
            return Mistake::MisplacedSeparator;
        if (spaces)
            return Mistake::Spaces;
        return Mistake::Other; // not reached: the plain digits are right
    }
    // This test comes first because 10040 for 140 also passes differByZeros and would otherwise
    // count as Zeros.
    if (numbers::isJoining(number, cleaned))
        return Mistake::WrittenAsHeard;
    if (differByZeros(own, cleaned))
        return Mistake::Zeros;
    if (sameDigitsOtherOrder(own, cleaned))
        return Mistake::DigitOrder;
    if (oneDigitDiffers(own, cleaned))
        return Mistake::OneDigit;
    return Mistake::Other;
}

} // namespace game
