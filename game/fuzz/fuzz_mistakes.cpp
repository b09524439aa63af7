// SPDX-License-Identifier: GPL-3.0-or-later
// Any number and any answer: the kind of a mistake is always one of its values, Right exactly
// when the comparison says so, Other for any character a number is not written with, and a
// "written wrongly" kind only when the answer's digits are the number's. The number comes from
// the first eight bytes (beyond the game's range and below zero too), the answer from the rest
// as UTF-8.
#include "game/mistakes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool writtenWith(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u' ' || c == QChar(0x00A0) ||
           c == QChar(0x202F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::int64_t raw = 0;
    const std::size_t head = size < sizeof raw ? size : sizeof raw;
    std::memcpy(&raw, data, head);
    const qint64 number = raw % 20000000000000;
    const QString answer =
        QString::fromUtf8(reinterpret_cast<const char *>(data + head), qsizetype(size - head));

    using game::Mistake;
    const Mistake kind = game::classifyAnswer(number, answer);
    check(kind >= Mistake::Right && kind <= Mistake::Other);
    check((kind == Mistake::Right) == game::isRightAnswer(number, answer));
    check(game::isRightAnswer(number, QString::number(number)));
    if (number >= 0)
        check(game::isRightAnswer(number, game::withThousandsPoint(number)));

    bool plain = true;
    QString digits;
    for (const QChar c : answer) {
        plain = plain && writtenWith(c);
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    // A negative number is right with its minus, and only so.
    if (!plain)
        check(kind == Mistake::Other || (kind == Mistake::Right && number < 0));
    if (kind == Mistake::LeadingZero || kind == Mistake::Spaces ||
        kind == Mistake::MisplacedSeparator) {
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        check(digits == QString::number(number));
    }
    return 0;
}
