// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include "game/clock.h"
#include "game/dialogs.h"
#include "game/numberdraw.h"
#include "game/timetext.h"
#include "ui/impostazionidialog.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/wordsbox.h"

#include <QLineEdit>
#include <QLoggingCategory>

#include <utility>

namespace game {

Q_LOGGING_CATEGORY(lcGame, "contalesto.game")

namespace {

const QString RightVerdict = QStringLiteral("Esatto, è incredibile!!!");
const QString WrongVerdict = QStringLiteral("Sbagliato!! ");

// The answer check shows a right answer in yellow. The scoreboard refresh judges
// the finished exercise once more only for display (the new exercise clears its
// caption at once), and keeps its own blue: what stays is the colour the next
// verdict's caption is written over.
const QColor AnswerRightColour(255, 255, 0);
const QColor RefreshRightColour(0, 0, 255);
const QColor WrongColour(255, 0, 0);

// Where the game sends the tutor: his top-left corner, in screen pixels.
constexpr int TutorX = 250;
constexpr int TutorY = 175;

QString score(qint16 count)
{
    return QString::number(count);
}

struct Milestone
{
    int correct;
    const char *animation;
    const char *phrase;
};

constexpr Milestone milestones[] = {
    {2, "congratulate_2", "Sei grande"},
    {5, "congratulate", "Sei grande"},
    {10, "wave", "Sei veramente ok"},
};

} // namespace

Game::Game(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &Game::ClockTick);
}

Game::~Game()
{
    m_clock.stop();
    closeWindow();
}

bool Game::start()
{
    if (m_services.settings)
        m_settings = m_services.settings->load();
    return openWindow();
}

bool Game::openWindow()
{
    auto *w = new ui::Tavola(*this);
    m_window = w;
    m_words.clear();
    m_wordsHeld = false;
    m_repeat.reset();
    m_services.dialogs.setWindow(w);
    m_agent = m_services.makeAgent ? m_services.makeAgent(w) : nullptr;
    if (m_agent)
        m_agent->setObjectName(QStringLiteral("Agent1"));
    try {
        Form_Load();
    } catch (const character::CharacterError &e) {
        // Without the tutor there is no game: say why, in Italian, and stop.
        qCCritical(lcGame) << e.what();
        ask([&] { return m_services.dialogs.MsgBox(e.message(), Dialogs::Critical, {}); });
        closeWindow();
        m_ended = true;
        m_services.exit(1);
        return false;
    }
    // A click on the tutor asks for the number again, as F5 does.
    connect(&merlin(), &character::Character::clicked, this, &Game::Ripeti_Click);
    m_clock.start();
    w->setOptionsLine(optionsLine(m_settings));
    w->setKeypadShown(keypadShown(m_settings.tastierino, hasTouchScreen()));
    w->showMaximized();
    return true;
}

void Game::closeWindow()
{
    // The character goes first, so that it stops speaking now, not whenever the
    // window's deferred deletion comes round.
    delete m_agent;
    m_exercise.clear();
    if (m_window) {
        m_services.dialogs.setWindow(nullptr);
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
}

character::CharacterCollection &Game::characters()
{
    if (!m_agent)
        throw character::CharacterError(
            QStringLiteral("Il controllo del personaggio non è disponibile."));
    return m_agent->Characters();
}

character::Character &Game::merlin()
{
    return characters().Item(CharacterName);
}

void Game::stopEarlierExercise()
{
    // A number no longer on screen must not be dictated; the introduction,
    // issued by the load, is no exercise's and always runs to its end.
    const QList<character::Request> earlier = std::exchange(m_exercise, {});
    if (earlier.isEmpty())
        return;
    try {
        character::Character &c = merlin();
        for (const character::Request &r : earlier)
            if (c.isPending(r))
                c.Stop(r);
    } catch (const character::CharacterError &e) {
        qCWarning(lcGame) << e.what();
    }
}

int Game::ask(const std::function<int()> &box)
{
    ++m_openBoxes;
    struct Closed
    {
        int &count;
        ~Closed() { --count; }
    } closed{m_openBoxes};
    return box();
}

void Game::Form_Load()
{
    m_state.EndTime = QString();
    m_state.CorrectCount = 0;
    m_state.WrongCount = 0;
    characters().Load(CharacterName, CharacterPath);
    character::Character &c = merlin();
    ui::Tavola &w = *m_window;
    c.setKeepClear({w.Text2, w.Text3, w.lblMessage, w.lblScore, w.lblScore1, w.lblScore2, w.Label6,
                    w.Label1, w.Label3, w.cmdNext, w.cmdExit});
    c.Show();
    c.MoveTo(TutorX, TutorY);
    c.Play(QStringLiteral("Announce"));
    c.setHeight(205);
    c.Speak(Introduction);
}

void Game::Form_Activate()
{
    if (m_ended)
        return;
    cmdNext_Click();
    m_state.WrongCount = 0;
    m_state.CorrectCount = 0;
}

void Game::Command3_Click()
{
    if (m_ended || !m_window)
        return;
    ui::Tavola &w = *m_window;
    const bool right = w.Text3->text() == w.Text1->text();
    if (right) {
        w.lblMessage->setForeColor(RefreshRightColour);
        w.lblMessage->setText(RightVerdict);
    } else {
        w.lblMessage->setForeColor(WrongColour);
        w.lblMessage->setText(WrongVerdict + w.Text2->text());
    }
    showScores(!right);
    // Whatever the verdict, "Nuovo calcolo" ends enabled and focused.
    w.cmdNext->setEnabled(true);
    w.cmdNext->setFocus();
}

void Game::showScores(bool withWrongCount)
{
    ui::Tavola &w = *m_window;
    if (withWrongCount)
        w.lblScore1->setText(score(m_state.WrongCount));
    w.lblScore->setText(score(m_state.CorrectCount));
    w.lblScore2->setText(score(saturatingAdd(m_state.WrongCount, m_state.CorrectCount)));
}

void Game::cmdNext_Click()
{
    if (m_ended || !m_window)
        return;
    QPointer<ui::Tavola> w = m_window;
    stopEarlierExercise();
    m_repeat.reset();
    Command3_Click();
    w->Text2->setText(QString());
    w->lblMessage->setText(QString());
    // The number lives here and, for the answer check, as the digits of Text1.
    const int number = m_services.numbers.draw(m_settings.massimo);
    w->Text1->setText(QString::number(number));
    numbers::Amount amount = numbers::Amount::fromWhole(number);
    const QString words = numlett(amount);
    if (!w) // the window went while the box for a drawn 0 was open
        return;
    // Listening dictation keeps the words out of the box, and so out of the
    // screen reader's reach, until the answer is judged.
    m_words = words;
    m_wordsHeld = m_settings.ascolto;
    if (!m_wordsHeld)
        w->Text2->setText(words);

    try {
        character::Character &c = merlin();
        m_exercise << c.Show() << c.MoveTo(TutorX, TutorY) << c.Play(QStringLiteral("Greet"))
                   << (m_wordsHeld ? c.SpeakUnseen(words) : c.Speak(words));
        for (const Milestone &m : milestones) {
            if (m_state.CorrectCount == m.correct) {
                m_exercise << c.Play(QString::fromLatin1(m.animation))
                           << c.Speak(QString::fromLatin1(m.phrase));
            }
        }
    } catch (const character::CharacterError &e) {
        // The exercise still works without the tutor's voice.
        qCWarning(lcGame) << e.what();
    }

    w->Text3->setText(QString());
    w->Text3->setFocus();
    w->setBackColor(QColor(tint(m_state.CorrectCount, m_state.WrongCount)));
}

QString Game::numlett(numbers::Amount &numer)
{
    if (numer.scaled() == 0)
        ask([&] {
            return m_services.dialogs.MsgBox(QStringLiteral("inserisci numero"), Dialogs::OkOnly,
                                             {});
        });
    const numbers::Words words = numbers::numlett(numer);
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

void Game::Text3_KeyPress(qint16 &KeyAscii)
{
    if (m_ended || !m_window || KeyAscii != 13)
        return;
    ui::Tavola &w = *m_window;
    w.cmdNext->setFocus();
    if (w.Text3->text() == w.Text1->text()) {
        // A right answer leaves the scoreboard to the next exercise's refresh.
        m_state.CorrectCount = saturatingIncrement(m_state.CorrectCount);
        w.lblMessage->setForeColor(AnswerRightColour);
        w.lblMessage->setText(RightVerdict);
    } else {
        m_state.WrongCount = saturatingIncrement(m_state.WrongCount);
        w.lblMessage->setForeColor(WrongColour);
        w.lblMessage->setText(WrongVerdict + w.Text1->text());
        showScores(true);
    }
    if (m_wordsHeld) {
        m_wordsHeld = false;
        w.Text2->setText(m_words);
    }
}

void Game::Next_Click()
{
    if (m_ended || !m_window)
        return;
    const int answer = ask([&] {
        return m_services.dialogs.MsgBox(QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"),
                                         Dialogs::YesNo | Dialogs::Question |
                                             Dialogs::DefaultButton2,
                                         QStringLiteral("INIZIARE NUOVA GARA"));
    });
    if (answer == Dialogs::No || m_ended)
        return;
    closeWindow();
    openWindow();
}

void Game::Impostazioni_Click()
{
    if (m_ended || !m_window)
        return;
    std::optional<TeacherSettings> chosen;
    ask([&] {
        chosen = m_services.dialogs.Impostazioni(m_settings);
        return 0;
    });
    if (!chosen || *chosen == m_settings || m_ended)
        return;
    const TeacherSettings before = m_settings;
    m_settings = *chosen;
    if (m_window) {
        m_window->setOptionsLine(optionsLine(m_settings));
        m_window->setKeypadShown(keypadShown(m_settings.tastierino, hasTouchScreen()));
    }
    if (m_services.settings && !m_services.settings->save(before, m_settings)) {
        ask([&] {
            return m_services.dialogs.MsgBox(
                QStringLiteral("Non è stato possibile salvare le impostazioni: valgono solo "
                               "finché il gioco resta aperto."),
                Dialogs::Exclamation, QStringLiteral("Impostazioni"));
        });
    }
}

void Game::Ripeti_Click()
{
    if (m_ended || !m_window || m_words.isEmpty())
        return;
    try {
        character::Character &c = merlin();
        // Behind what he is doing now, and once: more presses before he has
        // said it add nothing.
        if (m_repeat && c.isPending(*m_repeat))
            return;
        m_repeat = m_wordsHeld ? c.SpeakUnseen(m_words) : c.Speak(m_words);
        m_exercise << *m_repeat;
    } catch (const character::CharacterError &e) {
        qCWarning(lcGame) << e.what();
    }
}

void Game::cmdExit_Click()
{
    if (m_ended)
        return;
    m_ended = true;
    m_clock.stop();
    m_services.exit(0);
}

void Game::Form_Click()
{
    if (m_ended || !m_window)
        return;
    const QString entered = [&] {
        QString text;
        ask([&] {
            text = m_services.dialogs.InputBox(QStringLiteral("Immettere l'orario di fine  gioco"),
                                               QStringLiteral("Il gioco termina alle ore"),
                                               timetext::toText(m_state.EndTime));
            return 0;
        });
        return text;
    }();
    m_state.EndTime = entered;
    if (entered.isEmpty())
        return;
    if (const auto value = timetext::read(entered)) {
        m_state.EndTime = *value;
        return;
    }
    ask([&] {
        return m_services.dialogs.MsgBox(QStringLiteral("L'orario immesso non è valido."),
                                         Dialogs::OkOnly,
                                         QStringLiteral("Orario di esempio  14.22"));
    });
}

void Game::Form_Resize()
{
    if (m_ended || !m_window)
        return;
    if (m_window->windowState() & Qt::WindowMinimized)
        m_window->setWindowTitle(QStringLiteral("Contalestone"));
}

void Game::ClockTick()
{
    // Never inside itself, nor under any box of ours: a second notice must not
    // stack on the first, and a new game must not pull the window away from
    // under an open box.
    if (m_ended || !m_window || m_openBoxes > 0)
        return;
    const QTime now = m_services.clock.now().time();
    const QString nowText = timetext::timeOfDay(now);
    if (m_window->lblTime->text() == nowText)
        return;

    const bool reached = timetext::reached(now, m_state.EndTime);
    if (reached && !m_state.EndAnnounced) {
        m_services.dialogs.Beep();
        ask([&] {
            return m_services.dialogs.MsgBox(QStringLiteral("Gioco fino alle ") + nowText,
                                             Dialogs::OkOnly, QStringLiteral("Fine"));
        });
        Next_Click();
        m_state.EndAnnounced = true;
    } else if (!reached) {
        m_state.EndAnnounced = false;
    }
    if (m_ended || !m_window)
        return;

    if (m_window->windowState() & Qt::WindowMinimized) {
        // The caption may not read as a time ("Contalestone"): then it stays.
        if (const auto shown = timetext::read(m_window->windowTitle())) {
            if (const auto *t = std::get_if<QTime>(&*shown); t && t->minute() != now.minute())
                ShowTimeInCaption();
        }
    } else {
        m_window->lblTime->setText(nowText);
    }
}

void Game::ShowTimeInCaption()
{
    if (m_window)
        m_window->setWindowTitle(timetext::mediumTime(m_services.clock.now().time()));
}

} // namespace game
