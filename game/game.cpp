// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include "game/clock.h"
#include "game/dialogs.h"
#include "game/numberdraw.h"
#include "game/timetext.h"
#include "numbers/groups.h"
#include "ui/impostazionidialog.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/riepilogodialog.h"
#include "ui/texts.h"
#include "ui/wordsbox.h"

#include <QLineEdit>
#include <QLoggingCategory>

#include <utility>

namespace game {

Q_LOGGING_CATEGORY(lcGame, "contalesto.game")

namespace {

const QString RightVerdict = QStringLiteral("Esatto, è incredibile!!!");
const QString WrongVerdict = QStringLiteral("Sbagliato!! ");

// A right answer's verdict is yellow. The scoreboard refresh at each new exercise
// judges the last answer again and writes its own verdict in blue; the new exercise
// clears that text at once, but the colour stays, so the next right verdict shows blue
// until the answer is judged and turns it yellow.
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

} // namespace

Game::Game(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_rules(m_services.draw)
{
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &Game::ClockTick);
}

Game::~Game()
{
    m_ticker.stop();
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
    m_shownTime.clear();
    m_captionTime.reset();
    m_minimised = false;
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
    // He is drawn as the window's controls are, smaller on a small screen.
    connect(w, &ui::Tavola::scaleChanged, &merlin(), &character::Character::setSurfaceScale);
    connect(&merlin(), &character::Character::audioChanged, this,
            [this](bool audible) { audioChanged(audible); });
    w->lblAudio->setVisible(!m_audible);
    m_ticker.start();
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
    m_rules.newGame();
    characters().Load(CharacterName, CharacterPath);
    character::Character &c = merlin();
    ui::Tavola &w = *m_window;
    // The lines the game adds count only while they are shown.
    const QList<QWidget *> read{w.Text2,     w.Text3,     w.lblMessage, w.lblScore,
                                w.lblScore1, w.lblScore2, w.Label6,     w.Label1,
                                w.Label3,    w.cmdNext,   w.cmdExit};
    c.setKeepClear(read +
                   QList<QWidget *>{w.lblHint, w.lblAudio, w.lblOptions, w.cmdRipeti, w.keypad});
    // On a small screen with the keypad nowhere is clear of everything: the words, the answer,
    // the verdict, the scores and the buttons stay in sight whatever else he stands over.
    c.setNeverCover(read);
    c.setSurfaceScale(w.scale());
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
    m_rules.resetCounts();
}

void Game::Command3_Click()
{
    if (m_ended || !m_window)
        return;
    ui::Tavola &w = *m_window;
    const bool right = m_rules.isRight(w.Text3->text());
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
    const GameState &s = m_rules.state();
    if (withWrongCount)
        w.lblScore1->setText(score(s.WrongCount));
    w.lblScore->setText(score(s.CorrectCount));
    w.lblScore2->setText(score(m_rules.total()));
}

void Game::cmdNext_Click()
{
    if (m_ended || !m_window)
        return;
    QPointer<ui::Tavola> w = m_window;
    stopEarlierExercise();
    m_repeat.reset();
    m_hint.reset();
    m_hintToSay.reset();
    Command3_Click();
    w->Text2->setText(QString());
    w->lblMessage->setText(QString());
    showHint({});
    // The rules keep the number and judge the answer; Text1 holds its digits as designed,
    // but nothing reads them back.
    const int number = m_rules.nextExercise(m_settings.massimo, m_settings.errori);
    w->Text1->setText(m_rules.expected());
    numbers::Amount amount = numbers::Amount::fromWhole(number);
    const QString words = numlett(amount);
    if (!w) // the window went while the box for a drawn 0 was open
        return;
    // Listening dictation keeps the words out of the box, and so out of the
    // screen reader's reach, until the answer is judged.
    m_words = words;
    // Without sound, a dictation to be heard would leave nothing to answer from.
    m_wordsHeld = m_settings.ascolto && m_audible;
    if (!m_wordsHeld)
        w->Text2->setText(words);

    try {
        character::Character &c = merlin();
        m_exercise << c.Show() << c.MoveTo(TutorX, TutorY) << c.Play(QStringLiteral("Greet"))
                   << (m_wordsHeld ? c.SpeakUnseen(words) : c.Speak(words));
        if (const Milestone *m = m_rules.milestone()) {
            m_exercise << c.Play(QString::fromLatin1(m->animation))
                       << c.Speak(QString::fromLatin1(m->phrase));
        }
    } catch (const character::CharacterError &e) {
        // The exercise still works without the tutor's voice.
        qCWarning(lcGame) << e.what();
    }

    w->Text3->setText(QString());
    w->Text3->setFocus();
    w->setBackColor(QColor(m_rules.tint()));
}

QString Game::numlett(numbers::Amount &numer)
{
    if (numer.scaled() == 0)
        ask([&] {
            return m_services.dialogs.MsgBox(QStringLiteral("inserisci numero"), Dialogs::OkOnly,
                                             {});
        });
    // A whole amount's words carry their group marks: the words box and the balloon may break
    // a long number only between its groups, and the voice stresses each group.
    if (numer.scaled() > 0 && numer.scaled() % numbers::Amount::Scale == 0)
        return QString::fromStdString(
            numbers::groupedWords(numer.scaled() / numbers::Amount::Scale));
    const numbers::Words words = numbers::numlett(numer);
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

void Game::Text3_KeyPress(qint16 &KeyAscii)
{
    if (m_ended || !m_window || KeyAscii != 13)
        return;
    ui::Tavola &w = *m_window;
    w.cmdNext->setFocus();
    const Mistake kind = m_rules.judge(w.Text3->text());
    if (kind == Mistake::Right) {
        // A right answer leaves the scoreboard to the next exercise's refresh.
        w.lblMessage->setForeColor(AnswerRightColour);
        w.lblMessage->setText(RightVerdict);
    } else {
        w.lblMessage->setForeColor(WrongColour);
        // From 1000 up the number shows its groups, as the child should write them.
        w.lblMessage->setText(WrongVerdict + withThousandsPoint(m_rules.number().value_or(0)));
        showScores(true);
        if (m_settings.errori)
            sayHint(kind);
    }
    if (m_wordsHeld) {
        m_wordsHeld = false;
        w.Text2->setText(m_words);
    }
}

void Game::audioChanged(bool audible)
{
    m_audible = audible;
    if (!m_window)
        return;
    m_window->lblAudio->setVisible(!audible);
    if (!audible && m_wordsHeld) {
        m_wordsHeld = false;
        m_window->Text2->setText(m_words);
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
    m_ticker.stop();
    m_services.exit(0);
}

} // namespace game
