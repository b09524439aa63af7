// SPDX-License-Identifier: GPL-3.0-or-later
// Words to be heard, not read: the balloon shows the same sign whatever the
// words, and never a word of them, while he says them all.
#include "character/wizardagent.h"
#include "character/wizardcharacter.h"

#include <QSignalSpy>
#include <QTest>

using character::WizardCharacter;

namespace {
const QString merlinPath = QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs");
constexpr qreal quick = 0.05; // silent, at twenty times the reading pace
} // namespace

class TestUnseenWords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void balloonShowsTheSignOnly_data();
    void balloonShowsTheSignOnly();

private:
    struct Seen
    {
        QStringList texts;  // every text the balloon showed
        QStringList marked; // every word marked in it
        QSizeF size;        // the balloon's body while he spoke
    };
    Seen speak(bool unseen, const QString &text);

    QWidget *m_window = nullptr;
    character::WizardAgent *m_agent = nullptr;
    WizardCharacter *m_merlin = nullptr;
};

void TestUnseenWords::init()
{
    m_window = new QWidget;
    m_window->resize(1400, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_agent = new character::WizardAgent(m_window, {}, quick);
    m_agent->Characters().Load(QStringLiteral("Merlin"), merlinPath);
    m_merlin = m_agent->find(QStringLiteral("Merlin"));
    QVERIFY(m_merlin);
    m_merlin->Show();
    QTRY_VERIFY(m_merlin->isIdle());
}

void TestUnseenWords::cleanup()
{
    delete m_window; // takes the agent with it
}

TestUnseenWords::Seen TestUnseenWords::speak(bool unseen, const QString &text)
{
    Seen seen;
    QSignalSpy finished(m_merlin, &WizardCharacter::finished);
    const character::Request r = unseen ? m_merlin->SpeakUnseen(text) : m_merlin->Speak(text);
    // Sample the balloon as he goes, until the request is done.
    while (m_merlin->isPending(r)) {
        if (m_merlin->balloon().isVisible()) {
            seen.texts << m_merlin->balloon().text();
            seen.marked << m_merlin->balloon().markedWord();
            seen.size = m_merlin->balloon().body().size();
        }
        QTest::qWait(5);
    }
    seen.texts.removeDuplicates();
    seen.marked.removeDuplicates();
    seen.marked.removeAll(QString());
    return seen;
}

void TestUnseenWords::balloonShowsTheSignOnly_data()
{
    QTest::addColumn<QString>("shortWords");
    QTest::addColumn<QString>("longWords");
    QTest::newRow("numbers") << "tre"
                             << "quattrocentocinquantaquattro";
    QTest::newRow("several words") << "sei"
                                   << "Allora attenzione, vi detto dei numeri";
}

void TestUnseenWords::balloonShowsTheSignOnly()
{
    QFETCH(QString, shortWords);
    QFETCH(QString, longWords);

    // As designed, the words are in the balloon and marked as they are said.
    const Seen read = speak(false, longWords);
    QCOMPARE(read.texts, QStringList{longWords});
    QVERIFY(!read.marked.isEmpty());

    const Seen heard = speak(true, longWords);
    QCOMPARE(heard.texts, QStringList{WizardCharacter::UnseenSign});
    QCOMPARE(heard.marked, QStringList());
    // Nor does the balloon give away how long the words are.
    const Seen heardShort = speak(true, shortWords);
    QCOMPARE(heardShort.texts, QStringList{WizardCharacter::UnseenSign});
    QCOMPARE(heardShort.size, heard.size);
    QVERIFY(heard.size.width() < read.size.width());
}

QTEST_MAIN(TestUnseenWords)
#include "tst_unseenwords.moc"
