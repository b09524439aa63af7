// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/textwords.h"

#include "numbers/groups.h"

#include <optional>
#include <string>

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

QString withoutGroupMarks(const QString &text)
{
    QString plain = text;
    plain.remove(QChar(GroupMark));
    return plain;
}

namespace {

// The amount that the run of words text[from, to) names, when it is one from a thousand up
// written as numbers::groupedWords writes it, with its marks or without them.
std::optional<std::int64_t> largeAmount(const QString &text, int from, int to)
{
    const std::string run = QStringView(text).mid(from, to - from).toUtf8().toStdString();
    const std::optional<std::int64_t> amount = numbers::amountOfWords(run);
    if (!amount || *amount < 1000)
        return std::nullopt;
    const std::string marked = numbers::groupedWords(*amount);
    if (run != marked && run != withoutGroupMarks(QString::fromStdString(marked)).toStdString())
        return std::nullopt;
    return amount;
}

// Appends the digits of amount, whose words are the written words pieces (one for each
// group that is not zero, or a single one for them all).
void appendDigits(SpokenText &spoken, std::int64_t amount, const QList<TextWord> &pieces)
{
    const QString digits = QString::fromStdString(numbers::digitsWithPoints(amount));
    QList<std::int64_t> groups; // the amount's groups of three digits, the highest first
    for (std::int64_t rest = amount; rest > 0; rest /= 1000)
        groups.prepend(rest % 1000);
    qsizetype piece = 0;
    qsizetype group = 0;
    bool groupNamed = groups.first() != 0;
    for (const QChar c : digits) {
        spoken.text.append(c);
        spoken.written.append(groupNamed ? pieces.at(std::min(piece, pieces.size() - 1)).position
                                         : -1);
        if (c == u'.') {
            ++group;
            if (groupNamed)
                ++piece;
            groupNamed = groups.at(group) != 0;
        }
    }
}

} // namespace

SpokenText spokenText(const QString &text)
{
    SpokenText spoken;
    spoken.text.reserve(text.size());
    spoken.written.reserve(text.size() + 1);
    const QList<TextWord> words = textWords(text);
    int copied = 0; // text before this is in spoken
    const auto copyTo = [&](int end) {
        for (; copied < end; ++copied) {
            const QChar c = text.at(copied);
            spoken.text.append(c == QChar(GroupMark) ? QChar(u' ') : c);
            spoken.written.append(copied);
        }
    };
    for (qsizetype first = 0; first < words.size();) {
        // A run: words with a single group mark between each and the next.
        qsizetype last = first;
        while (last + 1 < words.size() &&
               words[last + 1].position == words[last].position + words[last].length + 1 &&
               text.at(words[last + 1].position - 1) == QChar(GroupMark))
            ++last;
        const int from = words[first].position;
        const int to = words[last].position + words[last].length;
        if (const std::optional<std::int64_t> amount = largeAmount(text, from, to)) {
            copyTo(from);
            appendDigits(spoken, *amount, words.mid(first, last - first + 1));
            copied = to;
        }
        first = last + 1;
    }
    copyTo(int(text.size()));
    spoken.written.append(int(text.size()));
    return spoken;
}

} // namespace character
