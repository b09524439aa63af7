// SPDX-License-Identifier: GPL-3.0-or-later
// Mistakes that teach: the hint after a wrong answer and the review of a game's mistakes.
#include "game/game.h"

#include "ui/label.h"
#include "ui/riepilogodialog.h"
#include "ui/tavola.h"
#include "ui/texts.h"

#include "game/dialogs.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <utility>

namespace game {

namespace {

// What the game says of each kind of mistake: its hint (%1 the number, and for a number written
// as heard %2 its count of digits), its name in the review, and which of the review's six
// counts it adds to. The three ways of writing the right digits wrongly share the first count.
struct KindTexts
{
    Mistake kind;
    const QString *hint;
    const QString *name;
    int row;
};

const KindTexts kinds[] = {
    {Mistake::LeadingZero, &ui::texts::HintLeadingZero, &ui::texts::KindLeadingZero, 0},
    {Mistake::Spaces, &ui::texts::HintSpaces, &ui::texts::KindSpaces, 0},
    {Mistake::MisplacedSeparator, &ui::texts::HintSeparator, &ui::texts::KindSeparator, 0},
    {Mistake::WrittenAsHeard, &ui::texts::HintWrittenAsHeard, &ui::texts::KindWrittenAsHeard, 1},
    {Mistake::Zeros, &ui::texts::HintZeros, &ui::texts::KindZeros, 2},
    {Mistake::DigitOrder, &ui::texts::HintDigitOrder, &ui::texts::KindDigitOrder, 3},
    {Mistake::OneDigit, &ui::texts::HintOneDigit, &ui::texts::KindOneDigit, 4},
};
// Any other answer: no hint, counted last.
// Asks him for the hint waiting in Game::m_hintToSay.
const QEvent::Type SayHintEvent = QEvent::Type(QEvent::registerEventType());

const KindTexts otherKind{Mistake::Other, nullptr, &ui::texts::KindOther, 5};

const KindTexts &textsOf(Mistake kind)
{
    const auto found = std::find_if(std::begin(kinds), std::end(kinds),
                                    [kind](const KindTexts &k) { return k.kind == kind; });
    return found == std::end(kinds) ? otherKind : *found;
}

// The hint with the number as `number` (digits on the window, words in the tutor's mouth);
// empty for a kind that has none.
QString hint(Mistake kind, const QString &number, const QString &digitCount)
{
    const KindTexts &k = textsOf(kind);
    if (!k.hint)
        return {};
    const QString text = k.hint->arg(number);
    return kind == Mistake::WrittenAsHeard ? text.arg(digitCount) : text;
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
    // He is asked once the verdict has been painted: laying out his balloon is the costly part
    // of a hint, and the child is waiting for the verdict, not for him. A window's repaint is
    // posted at low priority, so an event posted after it at the same priority comes after it.
    if (!m_hintToSay)
        QCoreApplication::postEvent(this, new QEvent(SayHintEvent), Qt::LowEventPriority);
    m_hintToSay = hint(kind, m_words, digitCount);
}

bool Game::event(QEvent *event)
{
    if (event->type() != SayHintEvent)
        return QObject::event(event);
    speakHint();
    return true;
}

void Game::speakHint()
{
    // Gone with the exercise if Enter on "Nuovo calcolo" came first.
    const std::optional<QString> words = std::exchange(m_hintToSay, std::nullopt);
    if (!words || m_ended || !m_window)
        return;
    try {
        character::Character &c = merlin();
        // One hint at a time: a second wrong answer's replaces the first's.
        if (m_hint && c.isPending(*m_hint))
            c.Stop(*m_hint);
        m_hint = c.Speak(*words);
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
        r.rows.append({withThousandsPoint(m.number), wordsOf(m.number), m.written,
                       *textsOf(m.kind).name, m.laterRight});
        ++r.counts[textsOf(m.kind).row].count;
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
