// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tavola.h"

#include "ui/animationnames.h"
#include "ui/answerbox.h"
#include "ui/applicationstyle.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/layoutscale.h"
#include "ui/looks.h"
#include "ui/photobox.h"
#include "ui/picturebutton.h"
#include "ui/texts.h"
#include "ui/wordsbox.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

using looks::Face;
using looks::SystemColor;
using looks::systemColor;
using looks::twips;

QRect designed(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

// The duck's bill, at its top left, is the pointer's point.
constexpr QPoint duckHotSpot(4, 4);
constexpr QPoint iconPointerHotSpot(16, 16);

QCursor pictureCursor(const QString &path, QPoint hotSpot, Qt::CursorShape fallback)
{
    const QImage picture = readPicture(path);
    if (picture.isNull())
        return QCursor(fallback);
    return QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}

void setColors(QWidget *widget, QPalette::ColorRole backRole, const QColor &back,
               QPalette::ColorRole foreRole, const QColor &fore)
{
    QPalette p = widget->palette();
    p.setColor(backRole, back);
    p.setColor(foreRole, fore);
    widget->setPalette(p);
}

struct LabelLook
{
    QFont font;
    QColor back = systemColor(SystemColor::ButtonFace);
    QColor fore = systemColor(SystemColor::ButtonText);
    bool border = false;
    Qt::Alignment alignment = Qt::AlignLeft;
};

Label *addLabel(QWidget *surface, const char *name, const QRect &geometry, const QString &text,
                const LabelLook &look)
{
    auto *label = new Label(geometry, surface);
    label->setObjectName(QLatin1String(name));
    if (look.font != QFont())
        label->setFont(look.font);
    label->setBackColor(look.back);
    label->setForeColor(look.fore);
    if (look.border) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
    }
    label->setAlignment(look.alignment | Qt::AlignTop);
    label->setText(text);
    return label;
}

} // namespace

Tavola::Tavola(TavolaHandlers &handlers, QWidget *parent)
    : QMainWindow(parent), m_handlers(handlers)
{
    setObjectName(QStringLiteral("Tavola"));
    setWindowTitle(QStringLiteral("Contalesto"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/wizard.ico")));

    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("surface"));
    m_surface->setAutoFillBackground(true);
    m_surface->setFont(looks::font(Face::MsSansSerif, 8.25));
    setColors(m_surface, QPalette::Window, systemColor(SystemColor::ScrollBar),
              QPalette::WindowText, systemColor(SystemColor::InactiveCaptionText));
    m_surface->setCursor(
        pictureCursor(QStringLiteral(":/pictures/duck.ico"), duckHotSpot, Qt::ArrowCursor));
    m_surface->installEventFilter(this);
    setCentralWidget(m_surface);

    createControls();
    createMenus();
    m_layout = std::make_unique<LayoutScale>(m_surface);

    resize(twips(13905), twips(8310) + menuBar()->sizeHint().height());
    move(twips(2040), twips(1275));
}

Tavola::~Tavola() = default;

QColor Tavola::backColor() const
{
    return m_surface->palette().color(QPalette::Window);
}

void Tavola::setBackColor(const QColor &color)
{
    QPalette p = m_surface->palette();
    p.setColor(QPalette::Window, color);
    m_surface->setPalette(p);
}

void Tavola::createControls()
{
    const QColor windowBack = systemColor(SystemColor::Window);
    const QColor windowText = systemColor(SystemColor::WindowText);
    const QColor buttonFace = systemColor(SystemColor::ButtonFace);
    const QColor buttonText = systemColor(SystemColor::ButtonText);
    const QColor activeBorder = systemColor(SystemColor::ActiveBorder);

    // Windowed controls: each lies above the ones made before it.
    List1 = new QListWidget(m_surface);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(designed(5640, 2760, 1920, 1815));
    setColors(List1, QPalette::Base, windowBack, QPalette::Text, windowText);
    List1->addItems(animationNames());
    List1->hide();

    Picture1 = new QFrame(m_surface);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(designed(1080, -120, 2055, 1455));
    Picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    setColors(Picture1, QPalette::Window, activeBorder, QPalette::WindowText, activeBorder);
    Picture1->hide();

    Command3 = new QPushButton(QStringLiteral("verifica"), m_surface);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(designed(3120, -120, 2295, 435));
    setColors(Command3, QPalette::Button, buttonFace, QPalette::ButtonText, buttonText);
    // Enter typed in the answer box is the answer box's: this button takes no key.
    Command3->setFocusPolicy(Qt::NoFocus);
    Command3->setAutoDefault(false);
    Command3->setDefault(false);
    Command3->hide();
    connect(Command3, &QPushButton::clicked, this, [this] { m_handlers.Command3_Click(); });

    Text3 = new AnswerBox(QStringLiteral("Text3"), m_surface);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(designed(120, 5160, 9975, 1455));
    Text3->setFont(looks::font(Face::Arial, 36));
    setColors(Text3, QPalette::Base, QColor(0xC0, 0xFF, 0xC0), QPalette::Text,
              QColor(0x00, 0xC0, 0xC0));
    Text3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text3->setMaxLength(250);
    Text3->setToolTip(QStringLiteral("Scrivi il numero e poi premi  il tasto Return (Invio)"));
    Text3->installEventFilter(this);

    Text2 = new WordsBox(looks::font(Face::Arial, 48, true), m_surface);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(designed(120, 1440, 13575, 1335));
    setColors(Text2, QPalette::Base, windowBack, QPalette::Text, QColor(0x00, 0xFF, 0x00));
    Text2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Frameless rather than out of the Tab order; read-only, since only the
    // game writes the words.
    Text2->setFrame(false);
    Text2->setReadOnly(true);
    Text2->setCursor(Qt::IBeamCursor);
    // It paints its whole box anyway; filled, Qt knows it hides the clock label beneath and
    // leaves the label's change each second unpainted.
    Text2->setAutoFillBackground(true);
    Text2->setText(QStringLiteral("Testo"));

    Text1 = new QLineEdit(QStringLiteral("0"), m_surface);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(designed(120, 600, 1935, 405));
    Text1->setFont(looks::font(Face::MsSansSerif, 12, true));
    setColors(Text1, QPalette::Base, QColor(0xFF, 0x80, 0xFF), QPalette::Text, windowText);
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text1->hide();
    // It holds the expected answer: a screen reader walking hidden nodes must not read it out
    // before the child has answered. A line edit that echoes nothing offers no text to one.
    Text1->setEchoMode(QLineEdit::NoEcho);

    const QFont buttonFont = looks::font(Face::MsSansSerif, 8.25, true);
    // Caption colour pinned for the enabled states only, so that a disabled
    // caption still greys out.
    const auto pinCaption = [&buttonText](QWidget *button) {
        QPalette p = button->palette();
        p.setColor(QPalette::Active, QPalette::ButtonText, buttonText);
        p.setColor(QPalette::Inactive, QPalette::ButtonText, buttonText);
        button->setPalette(p);
    };
    const QCursor iconPointer = pictureCursor(QStringLiteral(":/pictures/iconpointer.png"),
                                              iconPointerHotSpot, Qt::PointingHandCursor);

    cmdNext = new PictureButton(m_surface);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setGeometry(designed(720, 6720, 1815, 1095));
    cmdNext->setText(QStringLiteral("&Nuovo calcolo"));
    cmdNext->setFont(buttonFont);
    cmdNext->setBackColor(QColor(0x00, 0xC0, 0xC0));
    pinCaption(cmdNext);
    cmdNext->setPictures(QStringLiteral(":/pictures/smile.ico"),
                         QStringLiteral(":/pictures/laugh.ico"),
                         QStringLiteral(":/pictures/straight.ico"));
    cmdNext->setCursor(iconPointer);
    cmdNext->setToolTip(QStringLiteral("Usa il tasto Return(invio) per l'esercizio successivo"));
    cmdNext->setEnabled(false);
    connect(cmdNext, &QToolButton::clicked, this, [this] { m_handlers.cmdNext_Click(); });

    cmdExit = new PictureButton(m_surface);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(designed(7800, 6720, 1815, 1095));
    cmdExit->setText(QStringLiteral("E&xit"));
    cmdExit->setFont(buttonFont);
    cmdExit->setBackColor(QColor(0xFF, 0x00, 0xFF));
    pinCaption(cmdExit);
    cmdExit->setPictures(QStringLiteral(":/pictures/noentry.ico"));
    cmdExit->setCursor(Qt::ArrowCursor);
    cmdExit->setToolTip(QStringLiteral("Ti prego resta ancora, forse riuscirai a farmi uscire "));
    connect(cmdExit, &QToolButton::clicked, this, [this] { m_handlers.cmdExit_Click(); });

    Picture2 = new PhotoBox(QStringLiteral(":/pictures/photo.jpg"), m_surface);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(designed(240, 3960, 13695, 4335));
    Picture2->hide();

    // Clicks on any windowed control stay with it; only bare surface is the window's.
    for (QWidget *control : std::initializer_list<QWidget *>{List1, Picture1, Command3, Text3,
                                                             Text2, Text1, Picture2}) {
        control->setAttribute(Qt::WA_NoMousePropagation);
    }
    for (QWidget *control : std::initializer_list<QWidget *>{List1, Picture1, Command3, Picture2})
        control->setCursor(Qt::ArrowCursor);

    const QFont heading = looks::font(Face::MsSansSerif, 18);
    const QFont count = looks::font(Face::TimesNewRoman, 36, true);

    Lblesatto = addLabel(m_surface, "Lblesatto", designed(480, 960, 585, 195), {},
                         {QFont(), windowBack, QColor(0x80, 0x80, 0x80)});
    Lblesatto->hide();
    Label3 = addLabel(m_surface, "Label3", designed(7680, 3600, 2340, 495),
                      QStringLiteral("Risposte totali"),
                      {heading, buttonFace, QColor(0x00, 0x00, 0xFF), true});
    Label1 = addLabel(m_surface, "Label1", designed(3840, 3360, 2520, 495),
                      QStringLiteral("Risposte errate"),
                      {heading, buttonFace, QColor(0xFF, 0x00, 0x00), true});
    lblScore2 =
        addLabel(m_surface, "lblScore2", designed(8400, 4080, 555, 885), QStringLiteral("0"),
                 {count, buttonFace, QColor(0x00, 0x00, 0xFF), true, Qt::AlignHCenter});
    lblScore1 =
        addLabel(m_surface, "lblScore1", designed(4830, 4080, 540, 885), QStringLiteral("0"),
                 {count, buttonFace, QColor(0xFF, 0x00, 0x00), true, Qt::AlignHCenter});
    lblTime = addLabel(m_surface, "lblTime", designed(8400, 1800, 90, 300), {},
                       {looks::font(Face::MsSansSerif, 12, true)});
    lblTime->setToolTip(QStringLiteral("Clicca sotto di me per attivare il Timer"));
    lblScore = addLabel(m_surface, "lblScore", designed(1080, 4080, 555, 885), QStringLiteral("0"),
                        {count, QColor(0xFF, 0xFF, 0x00), buttonText, true, Qt::AlignHCenter});
    lblScore->setToolTip(QStringLiteral("Questo è il tuo punteggio. Forza con il  record"));
    lblMessage =
        addLabel(m_surface, "lblMessage", designed(5880, 360, 705, 555), QStringLiteral("io"),
                 {looks::font(Face::MsSansSerif, 24, true, true), QColor(0x00, 0xFF, 0xFF),
                  QColor(0xFF, 0x00, 0x00), false, Qt::AlignHCenter});
    lblMessage->setCursor(iconPointer);
    Label6 = addLabel(
        m_surface, "Label6", designed(240, 3360, 2565, 495), QStringLiteral("Risposte esatte"),
        {heading, QColor(0xE0, 0xE0, 0xE0), QColor(0x00, 0xC0, 0x00), true, Qt::AlignHCenter});

    createAddedControls(buttonFont, iconPointer);

    // What a screen reader says: the number in words, the answer, the verdict
    // and the scores, as they change; the buttons in Italian, with what they do.
    Text2->setAccessibleName(QStringLiteral("Numero da scrivere"));
    Text3->setAccessibleName(QStringLiteral("Risposta in cifre"));
    Text3->setAccessibleDescription(QStringLiteral("Scrivi il numero in cifre e premi Invio"));
    lblMessage->setAccessibleDescription(QStringLiteral("Esito della risposta"));
    lblScore->setAccessiblePrefix(QStringLiteral("Risposte esatte"));
    lblScore1->setAccessiblePrefix(QStringLiteral("Risposte errate"));
    lblScore2->setAccessiblePrefix(QStringLiteral("Risposte totali"));
    cmdNext->setAccessibleName(QStringLiteral("Nuovo calcolo"));
    cmdNext->setAccessibleDescription(QStringLiteral("Passa al numero successivo"));
    cmdExit->setAccessibleName(QStringLiteral("Esci (Exit)"));
    cmdExit->setAccessibleDescription(QStringLiteral("Chiude il gioco"));

    // Labels are painted on the surface itself, beneath every windowed control,
    // keeping their own creation order among themselves.
    for (Label *label : {lblOptions, lblAudio, lblHint, Label6, lblMessage, lblScore, lblTime,
                         lblScore1, lblScore2, Label1, Label3, Lblesatto})
        label->lower();

    // Tab order by tab index; labels take no focus and are left out.
    const QList<QWidget *> tabOrder = {cmdExit,  Text1,    Text2, Text3,   cmdNext,
                                       Command3, Picture1, List1, Picture2};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QWidget *control : tabOrder) {
        if (!control->isHidden() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus)) {
            control->setFocus();
            break;
        }
    }
}

void Tavola::createAddedControls(const QFont &buttonFont, const QCursor &pointer)
{
    // Lines of text on the bare surface: no fill of their own, so that an empty line shows
    // nothing and a full one sits on the window's tint. The tint goes from mid green to bright
    // green, blue or white as the game goes on: black text stands out from all of them.
    const auto line = [this](const char *name, const QRect &place, const QFont &font,
                             const QColor &fore) {
        auto *label = new Label(place, m_surface);
        label->setObjectName(QLatin1String(name));
        label->setAutoFillBackground(false);
        label->setFont(font);
        label->setForeColor(fore);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    lblHint = line("lblHint", layout::Hint, looks::font(Face::MsSansSerif, 12, true),
                   QColor(0x00, 0x00, 0x00));
    lblHint->setAccessibleDescription(texts::HintName);
    lblAudio = line("lblAudio", layout::Audio, looks::font(Face::MsSansSerif, 12, true),
                    QColor(0x00, 0x00, 0x00));
    lblAudio->setText(texts::AudioUnavailable);
    lblAudio->hide();
    lblOptions = line("lblOptions", layout::Options, looks::font(Face::MsSansSerif, 9),
                      QColor(0x00, 0x00, 0x00));
    lblOptions->setAccessibleDescription(texts::OptionsName);

    keypad = new Keypad(m_surface);
    keypad->setGeometry(layout::Keypad);
    keypad->setTargets(Text3, cmdNext);
    keypad->hide();

    cmdRipeti = new PictureButton(m_surface);
    cmdRipeti->setObjectName(QStringLiteral("cmdRipeti"));
    cmdRipeti->setGeometry(layout::Ripeti);
    cmdRipeti->setText(texts::RipetiCaption);
    cmdRipeti->setFont(buttonFont);
    cmdRipeti->setBackColor(QColor(0xFF, 0xFF, 0x80));
    cmdRipeti->setPictures(QStringLiteral(":/pictures/speaker.ico"));
    // Asked for in the middle of typing: the answer box keeps the focus.
    cmdRipeti->setFocusPolicy(Qt::NoFocus);
    cmdRipeti->setCursor(pointer);
    cmdRipeti->setToolTip(texts::RipetiToolTip);
    cmdRipeti->setAccessibleName(texts::RipetiName);
    connect(cmdRipeti, &QToolButton::clicked, this, [this] { m_handlers.Ripeti_Click(); });
}

void Tavola::setOptionsLine(const QString &line)
{
    lblOptions->setText(line);
    // Shown only with a text: an empty line is no place the tutor must keep clear of.
    lblOptions->setVisible(!line.isEmpty());
    Impostazioni->setToolTip(line);
}

void Tavola::setKeypadShown(bool shown)
{
    keypad->setVisible(shown);
}

// Below the designed size every control shrinks by the same factor; at the designed size and
// above each is exactly as designed.
qreal Tavola::scale() const
{
    return m_layout->scale();
}

void Tavola::fitSurface()
{
    const QSize room = m_surface->size();
    const qreal before = m_layout->scale();
    m_layout->apply(std::min({1.0, qreal(room.width()) / layout::Surface.width(),
                              qreal(room.height()) / layout::Surface.height()}));
    if (m_layout->scale() != before)
        emit scaleChanged(m_layout->scale());
}

void Tavola::createMenus()
{
    QMenuBar *bar = menuBar();

    www = bar->addMenu(QStringLiteral("www.contalesto.example.org"));
    www->setObjectName(QStringLiteral("www"));
    pro = www->addAction(QStringLiteral(
        "Scuola primaria «Il Numero Magico» — Istituto comprensivo di Borgo Contalesto"));
    pro->setObjectName(QStringLiteral("pro"));

    Ciao = bar->addMenu(QStringLiteral("© 2026 Gli autori di Contalesto"));
    Ciao->setObjectName(QStringLiteral("Ciao"));
    gik = Ciao->addAction(QStringLiteral("autori@contalesto.example.org"));
    gik->setObjectName(QStringLiteral("gik"));
    hpppp = Ciao->addAction(
        QStringLiteral("Per contattare gli autori per qualsiasi problema o considerazione"));
    hpppp->setObjectName(QStringLiteral("hpppp"));

    Next = bar->addAction(QStringLiteral("Nuovo gioco"));
    Next->setObjectName(QStringLiteral("Next"));
    connect(Next, &QAction::triggered, this, [this] { m_handlers.Next_Click(); });

    Impostazioni = bar->addAction(QStringLiteral("&Impostazioni"));
    Impostazioni->setObjectName(QStringLiteral("Impostazioni"));
    connect(Impostazioni, &QAction::triggered, this, [this] { m_handlers.Impostazioni_Click(); });
    Riepilogo = bar->addAction(texts::ReviewMenu);
    Riepilogo->setObjectName(QStringLiteral("Riepilogo"));
    connect(Riepilogo, &QAction::triggered, this, [this] { m_handlers.Riepilogo_Click(); });

    // The window's own action, so F5 works wherever the focus is in it.
    Ripeti = new QAction(QStringLiteral("Ripeti il numero"), this);
    Ripeti->setObjectName(QStringLiteral("Ripeti"));
    Ripeti->setShortcut(Qt::Key_F5);
    Ripeti->setShortcutContext(Qt::WindowShortcut);
    addAction(Ripeti);
    connect(Ripeti, &QAction::triggered, this, [this] { m_handlers.Ripeti_Click(); });
}

bool Tavola::event(QEvent *event)
{
    if (event->type() == QEvent::Show && !m_exposeWatched && !m_activated && windowHandle()) {
        // A window manager that focuses the window as it maps it queues the activation right
        // behind the first expose. Letting the activation run first, the first frame already
        // shows the first exercise, instead of the designed texts painted over at once.
        m_exposeWatched = true;
        windowHandle()->installEventFilter(this);
    }
    if (event->type() != QEvent::WindowActivate || m_activated)
        return QMainWindow::event(event);
    // Only the first activation of this window starts the game; focus coming
    // back from another program or from a modal box does not.
    m_activated = true;
    const bool handled = QMainWindow::event(event);
    m_handlers.Form_Activate();
    return handled;
}

bool Tavola::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Paint)) {
        if (!windowHandle()->isExposed())
            return false; // hidden again: Qt's to handle
        // The first expose, and the paint Qt sends with it, are held for one turn of the
        // event loop; by then an activation that was queued behind them has run, and one that
        // was not comes later, to a window already painted.
        if (!m_exposeHeld) {
            if (m_activated) {
                watched->removeEventFilter(this);
                return false;
            }
            m_exposeHeld = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QWindow *window = windowHandle();
                    if (!window)
                        return;
                    window->removeEventFilter(this);
                    if (window->isExposed()) {
                        QExposeEvent expose(QRect(QPoint(), window->size()));
                        QCoreApplication::sendEvent(window, &expose);
                    }
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    if (watched == Text3 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab and Backtab move the focus, and Alt with a letter is an access
        // key: on Windows neither is typing.
        const bool navigation = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                                key->modifiers() & Qt::AltModifier;
        if (!key->text().isEmpty() && !navigation) {
            auto keyAscii = static_cast<qint16>(key->text().at(0).unicode());
            m_handlers.Text3_KeyPress(keyAscii);
            if (keyAscii == 0)
                return true;
        }
    } else if (watched == m_surface && event->type() == QEvent::Resize) {
        fitSurface();
    } else if (watched == m_surface) {
        // Controls keep their mouse events, so whatever reaches the surface
        // fell on bare window.
        if (event->type() == QEvent::MouseButtonPress) {
            m_surfacePressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool click = m_surfacePressed && mouse->button() == Qt::LeftButton &&
                               m_surface->rect().contains(mouse->position().toPoint());
            m_surfacePressed = false;
            if (click)
                m_handlers.Form_Click();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tavola::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_handlers.Form_Resize();
}

void Tavola::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_handlers.Form_Resize();
}

} // namespace ui
