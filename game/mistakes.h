// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The judgement of an answer and, when it is wrong, the kind of mistake, so that the game can
// say the hint that fits it. Plain functions of the number and the answer's text (QtCore only).

#include <QString>
#include <QtGlobal>

namespace game {

// Whether `answer` is the number written right: under 1000 exactly its digits; from 1000 up also
// its digits grouped by three from the right with the thousands point or with a space (U+0020,
// U+00A0 or U+202F) between every two groups, one kind of separator throughout.
bool isRightAnswer(qint64 number, const QString &answer);

// The number as the child should read it: "12.345", "1.000.000"; under 1000 its plain digits.
QString withThousandsPoint(qint64 number);

enum class Mistake {
    Right,
    // The right digits written wrongly:
    LeadingZero,        // 0645
    Spaces,             // 6 45
    MisplacedSeparator, // 1.2345, 6,45
    WrittenAsHeard,     // each spoken part in digits: 10040 for centoquaranta
    Zeros,              // a zero lost or added: 35 for 305, 400 for 40
    DigitOrder,         // the same digits in another order: 71 for 17
    OneDigit,           // one position differs: 247 for 257
    Other,              // anything else, the empty answer, letters, a minus, other digits
};

// The kind of `answer` to `number`: the first of the order above that fits. Only the characters
// 0-9, spaces (the three isRightAnswer takes) and the two marks (point, comma) take part; any
// other character, a tab or a digit of another script among them, makes the answer Other. The
// digits compared are the answer's "cleaned digits": without spaces, marks and leading zeros.
//
// An answer whose cleaned digits are right may be wrong for more than one reason ("0 645"). The
// kind is then the first of LeadingZero, MisplacedSeparator, Spaces that it shows: a leading
// zero makes a different-looking number and is the thing to drop first; a point or comma is
// then the mark to learn to place (the hint shows where); spaces alone last.
//
// Linear in the answer's length apart from the written-as-heard test, which is bounded by the
// number's spoken parts times the answer's length; an answer longer than any joining skips it.
// A negative number (never drawn) is Right or Other.
Mistake classifyAnswer(qint64 number, const QString &answer);

} // namespace game
