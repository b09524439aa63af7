// SPDX-License-Identifier: GPL-3.0-or-later
// The end-of-game clock: the time the teacher sets with a click on the bare window, the time
// shown each second, and the notice when it is reached.
#include "game/game.h"

#include "game/clock.h"
#include "game/dialogs.h"
#include "game/timetext.h"
#include "ui/label.h"

namespace game {

void Game::Form_Click()
{
    if (m_ended || !m_window)
        return;
    const QString entered = [&] {
        QString text;
        ask([&] {
            text = m_services.dialogs.InputBox(QStringLiteral("Immettere l'orario di fine  gioco"),
                                               QStringLiteral("Il gioco termina alle ore"),
                                               timetext::toText(state().EndTime));
            return 0;
        });
        return text;
    }();
    state().EndTime = entered;
    if (entered.isEmpty())
        return;
    if (const auto value = timetext::read(entered)) {
        state().EndTime = *value;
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
    m_minimised = m_window->windowState() & Qt::WindowMinimized;
    if (m_minimised) {
        m_window->setWindowTitle(QStringLiteral("Contalestone"));
        m_captionTime.reset();
    }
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
    if (m_shownTime == nowText)
        return;

    GameState &s = state();
    const bool reached = timetext::reached(now, s.EndTime);
    if (reached && !s.EndAnnounced) {
        m_services.dialogs.Beep();
        ask([&] {
            return m_services.dialogs.MsgBox(QStringLiteral("Gioco fino alle ") + nowText,
                                             Dialogs::OkOnly, QStringLiteral("Fine"));
        });
        // The game's mistakes, before the question of a new game forgets them.
        if (m_settings.errori)
            Riepilogo_Click();
        Next_Click();
        state().EndAnnounced = true;
    } else if (!reached) {
        s.EndAnnounced = false;
    }
    if (m_ended || !m_window)
        return;

    if (m_minimised) {
        // A caption that is not a time ("Contalestone") stays.
        if (m_captionTime && m_captionTime->minute() != now.minute())
            ShowTimeInCaption();
    } else {
        m_window->lblTime->setText(nowText);
        m_shownTime = nowText;
    }
}

void Game::ShowTimeInCaption()
{
    if (!m_window)
        return;
    const QTime now = m_services.clock.now().time();
    m_window->setWindowTitle(timetext::mediumTime(now));
    m_captionTime = now;
}

} // namespace game
