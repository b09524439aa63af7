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

} // namespace character
