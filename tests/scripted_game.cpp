// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped program, driven through a whole game by a script: the first
// exercise, 20 answers (right and wrong) each followed by the next exercise, a
// new game confirmed in the real box, then Exit. Run under valgrind's memcheck
// by the tests; on its own it exits 0 when the script has run to the end.
#include "app/contalesto.h"
#include "game/game.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Answers whatever box is open: Yes where there is one, else the default.
bool answerOpenBox()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::YesRole) {
                b->click();
                return true;
            }
    }
    QTest::keyClick(modal, Qt::Key_Return);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    int step = 0;
    bool finished = false;
    game::Game *theGame = nullptr;
    QTimer driver;
    app::Hooks hooks;
    hooks.started = [&](game::Game &g) {
        theGame = &g;
        driver.setInterval(60);
        QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
            if (qEnvironmentVariableIsSet("SCRIPTED_GAME_TRACE"))
                std::fprintf(stderr, "step %d modal %p\n", step,
                             static_cast<void *>(QApplication::activeModalWidget()));
            if (answerOpenBox())
                return;
            QPointer<ui::Tavola> w = theGame->window();
            if (!w)
                return;
            if (!w->isActiveWindow()) {
                // The offscreen platform, unlike a window manager, gives the
                // activation back to no one when a box closes (a drawn 0's).
                w->activateWindow();
                return;
            }
            // Each action runs from the event loop, not inside this tick: a box it
            // opens runs a nested loop in which this timer must tick again.
            const auto later = [&driver](auto action) {
                QTimer::singleShot(0, &driver, action);
            };
            if (step < 40) {
                if (step % 2 == 0) {
                    // Every third answer wrong on purpose.
                    const QString right = w->Text1->text();
                    w->Text3->setText(step % 6 == 0 ? right + QStringLiteral("1") : right);
                    later([w] {
                        if (w)
                            QTest::keyClick(w->Text3, Qt::Key_Return);
                    });
                } else {
                    later([w] {
                        if (w)
                            QTest::keyClick(w->cmdNext, Qt::Key_Return);
                    });
                }
            } else if (step == 40) {
                later([w] {
                    if (w)
                        w->Next->trigger(); // the box is answered Yes by the next ticks
                });
            } else if (step == 45) {
                finished = true;
                later([w] {
                    if (w)
                        QTest::mouseClick(w->cmdExit, Qt::LeftButton);
                });
            }
            ++step;
        });
        driver.start();
    };
    const int status = app::runContalesto(argc, argv, hooks);
    std::printf("scripted game: %d steps, finished %s, exit status %d\n", step,
                finished ? "yes" : "no", status);
    return finished && status == 0 ? 0 : 1;
}
