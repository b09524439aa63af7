// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/textwords.h"

namespace character {

namespace {

struct CodePoint
{
    char32_t value;
    int width; // in UTF-16 units
};

CodePoint codePointAt(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

bool isWordChar(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019';
}

} // namespace

QList<TextWord> textWords(const QString &text)
{
    QList<TextWord> words;
    const int size = int(text.size());
    int i = 0;
    while (i < size) {
        const CodePoint first = codePointAt(text, i);
        if (!isWordChar(first.value)) {
            i += first.width;
            continue;
        }
        const int start = i;
        while (i < size) {
            const CodePoint c = codePointAt(text, i);
            if (isWordChar(c.value)) {
                i += c.width;
            } else if (isApostrophe(c.value) && i + 1 < size &&
                       isWordChar(codePointAt(text, i + 1).value)) {
                i += c.width;
            } else {
                break;
            }
        }
        words.append({start, i - start});
    }
    return words;
}

} // namespace character
