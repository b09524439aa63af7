// SPDX-License-Identifier: GPL-3.0-or-later
// The window's List1 and the wizard we ship name the same animations: every name in the list is
// one of his animations, spelled as his character file spells it, and each of his animations is
// in the list.
#include "character/agent.h"
#include "character/characterfile.h"
#include "tests/support/recordinghandlers.h"
#include "ui/tavola.h"

#include <QListWidget>
#include <QTest>

using character::CharacterFile;

namespace {

// As the game loads him.
const QString merlinPath = QStringLiteral("C:\\WINDOWS\\msagent\\chars\\Merlin.acs");

QStringList list1Names()
{
    testsupport::RecordingHandlers handlers;
    const ui::Tavola window(handlers);
    QStringList names;
    for (int i = 0; i < window.List1->count(); ++i)
        names << window.List1->item(i)->text();
    return names;
}

} // namespace

class TestAnimationNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void list1NameIsHisAnimation_data();
    void list1NameIsHisAnimation();
    void everyAnimationIsInList1();

private:
    CharacterFile m_merlin;
};

void TestAnimationNames::initTestCase()
{
    try {
        m_merlin = CharacterFile::read(merlinPath);
    } catch (const character::CharacterError &error) {
        QFAIL(qPrintable(error.message()));
    }
}

void TestAnimationNames::list1NameIsHisAnimation_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = list1Names();
    QCOMPARE(names.size(), 76);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestAnimationNames::list1NameIsHisAnimation()
{
    QFETCH(QString, name);
    const int index = m_merlin.animation(name);
    QVERIFY2(index >= 0, qPrintable(name + QStringLiteral(" is none of his animations")));
    QCOMPARE(m_merlin.animations[index].name, name);
}

void TestAnimationNames::everyAnimationIsInList1()
{
    const QStringList names = list1Names();
    QStringList missing;
    for (const CharacterFile::Animation &animation : std::as_const(m_merlin.animations))
        if (!names.contains(animation.name))
            missing << animation.name;
    QCOMPARE(missing, QStringList());
    QCOMPARE(m_merlin.animations.size(), names.size());
}

QTEST_MAIN(TestAnimationNames)
#include "tst_animationnames.moc"
