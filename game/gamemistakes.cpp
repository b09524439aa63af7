// SPDX-License-Identifier: GPL-3.0-or-later
// Mistakes that teach: the hint after a wrong answer and the review of a game's mistakes.
#include "game/game.h"

#include "ui/label.h"
#include "ui/riepilogodialog.h"
#include "ui/tavola.h"
#include "ui/texts.h"

#include "game/dialogs.h"

namespace game {

namespace {

// The hint for a kind of mistake, with the number as `number` (digits on the window, words in
// the tutor's mouth) and its count of digits in words; empty for a kind that has none.
QString hint(Mistake kind, const QString &number, const QString &digitCount)
{
    switch (kind) {
    case Mistake::WrittenAsHeard:
        return ui::texts::HintWrittenAsHeard.arg(number).arg(digitCount);
    case Mistake::Zeros:
        return ui::texts::HintZeros.arg(number);
    case Mistake::DigitOrder:
        return ui::texts::HintDigitOrder.arg(number);
    case Mistake::OneDigit:
        return ui::texts::HintOneDigit.arg(number);
    case Mistake::LeadingZero:
        return ui::texts::HintLeadingZero.arg(number);
    case Mistake::Spaces:
        return ui::texts::HintSpaces.arg(number);
    case Mistake::MisplacedSeparator:
        return ui::texts::HintSeparator.arg(number);
    case Mistake::Right:
    case Mistake::Other:
        break;
    }
    return {};
}

// The review's name for a kind: the three ways of writing the right digits wrongly by cause.
QString kindName(Mistake kind)
{
    switch (kind) {
    case Mistake::LeadingZero:
        return ui::texts::KindLeadingZero;
    case Mistake::Spaces:
        return ui::texts::KindSpaces;
    case Mistake::MisplacedSeparator:
        return ui::texts::KindSeparator;
    case Mistake::WrittenAsHeard:
        return ui::texts::KindWrittenAsHeard;
    case Mistake::Zeros:
        return ui::texts::KindZeros;
    case Mistake::DigitOrder:
        return ui::texts::KindDigitOrder;
    case Mistake::OneDigit:
        return ui::texts::KindOneDigit;
    case Mistake::Right:
    case Mistake::Other:
        break;
    }
    return ui::texts::KindOther;
}

// The six kinds the review counts, in the order the game tells them apart.
int kindRow(Mistake kind)
{
    switch (kind) {
    case Mistake::LeadingZero:
    case Mistake::Spaces:
    case Mistake::MisplacedSeparator:
        return 0;
    case Mistake::WrittenAsHeard:
        return 1;
    case Mistake::Zeros:
        return 2;
    case Mistake::DigitOrder:
        return 3;
    case Mistake::OneDigit:
        return 4;
    case Mistake::Right:
    case Mistake::Other:
        break;
    }
    return 5;
}

QString wordsOf(qint64 whole)
{
    numbers::Amount amount = numbers::Amount::fromWhole(whole);
    const numbers::Words words = numbers::numlett(amount);
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

} // namespace

void Game::showHint(const QString &text)
{
    // Shown only with a text, so that an empty line is no place the tutor must keep clear of.
    m_window->lblHint->setText(text);
    m_window->lblHint->setVisible(!text.isEmpty());
}

void Game::sayHint(Mistake kind)
{
    const int number = m_rules.number().value_or(0);
    const QString digitCount = wordsOf(QString::number(number).size());
    const QString line = hint(kind, withThousandsPoint(number), digitCount);
    if (number == 0 || line.isEmpty())
        return;
    showHint(line);
    try {
        character::Character &c = merlin();
        // One hint at a time: a second wrong answer's replaces the first's.
        if (m_hint && c.isPending(*m_hint))
            c.Stop(*m_hint);
        m_hint = c.Speak(hint(kind, m_words, digitCount));
        m_exercise << *m_hint;
    } catch (const character::CharacterError &e) {
        qCWarning(lcGame) << e.what();
    }
}

ui::Review Game::review() const
{
    ui::Review r;
    r.counts = {{ui::texts::KindWrittenWrongly, 0}, {ui::texts::KindWrittenAsHeard, 0},
                {ui::texts::KindZeros, 0},          {ui::texts::KindDigitOrder, 0},
                {ui::texts::KindOneDigit, 0},       {ui::texts::KindOther, 0}};
    for (const Miss &m : m_rules.misses()) {
        r.rows.append({withThousandsPoint(m.number), wordsOf(m.number), m.written, kindName(m.kind),
                       m.laterRight});
        ++r.counts[kindRow(m.kind)].count;
    }
    r.esatte = m_rules.state().CorrectCount;
    r.errate = m_rules.state().WrongCount;
    r.totali = m_rules.total();
    return r;
}

void Game::Riepilogo_Click()
{
    if (m_ended || !m_window)
        return;
    const ui::Review r = review();
    ask([&] {
        m_services.dialogs.Riepilogo(r);
        return 0;
    });
}

} // namespace game
