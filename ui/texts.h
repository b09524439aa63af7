// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Italian the game adds to the window as designed (hints, notices, the teacher's new
// options, the review, the keypad), in one place so that it can be read and corrected as one
// text. The design's own captions stay beside the controls they belong to.

#include <QString>

namespace ui::texts {

// Hints after a wrong answer; %1 is the number in digits (with the thousands point from 1000
// up), %2 in the first one the count of its digits as a word ("tre").
inline const QString HintWrittenAsHeard = QStringLiteral("Bastano %2 cifre: si scrive %1.");
inline const QString HintZeros = QStringLiteral("Controlla gli zeri: si scrive %1.");
inline const QString HintDigitOrder =
    QStringLiteral("Le cifre sono giuste, ma in un altro ordine: si scrive %1.");
inline const QString HintOneDigit = QStringLiteral("Quasi! Una cifra è diversa: si scrive %1.");
inline const QString HintLeadingZero =
    QStringLiteral("Lo zero davanti non serve: si scrive %1.");
inline const QString HintSpaces = QStringLiteral("Senza spazi: si scrive %1.");
inline const QString HintSeparator =
    QStringLiteral("Il punto va ogni tre cifre, contando da destra: si scrive %1.");

} // namespace ui::texts
