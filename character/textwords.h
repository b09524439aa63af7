// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace character {

struct TextWord
{
    int position = 0;
    int length = 0;

    bool operator==(const TextWord &) const = default;
};

// The words of a text as the balloon marks them: runs of letters and digits, an apostrophe
// between letters staying inside the word ("l'uno", as the speech engine reads it).
QList<TextWord> textWords(const QString &text);

// Where the words of a large amount pass from one group of three digits to the next
// (numbers::GroupMark): it shows nothing, and the balloon and the words box break lines there.
inline constexpr char16_t GroupMark = u'\u200b';

// The text without its group marks: what a reader is told the words are.
QString withoutGroupMarks(const QString &text);

// What the voice gives the speech engine for a text, and what each of its characters reads out.
struct SpokenText
{
    QString text;
    // For each UTF-16 index of text, and one past its end, the index in the written text of
    // what it reads out; -1 where it reads out nothing written.
    QList<int> written;
};

// The text as the speech engine is to read it. The words of an amount from one thousand up,
// as numbers::groupedWords writes them (or without their marks), become its digits with the
// thousands point: the engine reads those group by group, with a stress and a short pause on
// each, as it reads the digits, where the one long word would get a single stress at its end.
// Each digit and the point after it read out the piece of the words of their group; a group
// of zeros reads out nothing written. Any other group mark becomes a space; the rest stays.
SpokenText spokenText(const QString &text);

} // namespace character
