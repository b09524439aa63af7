// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tavola is the game's one window, built exactly as designed: every control
// carries its design name as objectName and as a public member, sits at its
// designed place (twips / 15 = pixels at 96 dpi) and never moves. The window
// knows nothing of the game: it reports the events the game binds (activation,
// a click on bare surface, resize, the buttons, the menu command, keys typed in
// the answer box) to a TavolaHandlers object, and the game drives the controls
// directly through the members. The character control Agent1 belongs to the
// game's side and is parented to the window so that it dies with it.

#include <QMainWindow>

#include <memory>

#include <QtGlobal>

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace ui {

class Keypad;
class Label;
class LayoutScale;
class PictureButton;
class WordsBox;

// The window's event handlers, implemented by the game. Form_Load is not here:
// the game runs it itself between creating the window and showing it.
class TavolaHandlers
{
public:
    virtual ~TavolaHandlers() = default;

    virtual void Form_Activate() = 0; // first activation after creation only
    virtual void Form_Click() = 0;    // click on bare window surface
    virtual void Form_Resize() = 0;   // size or window state changed
    virtual void Command3_Click() = 0;
    virtual void cmdNext_Click() = 0;
    virtual void cmdExit_Click() = 0;
    virtual void Text3_KeyPress(qint16 &KeyAscii) = 0; // before Text3 takes the key; 0 cancels it
    virtual void Next_Click() = 0;                     // menu command "Nuovo gioco"
    virtual void Impostazioni_Click() {}               // menu command "Impostazioni"
    virtual void Riepilogo_Click() {}                  // menu command "Riepilogo": the review
    virtual void Ripeti_Click() {}                     // F5: say the number again
};

class Tavola : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tavola(TavolaHandlers &handlers, QWidget *parent = nullptr);
    ~Tavola() override;

    // The window's own back colour (the client area around the controls).
    QColor backColor() const;
    void setBackColor(const QColor &color);

    // The teacher's options in force, in a few words, on the window and as the tool tip of
    // "Impostazioni"; empty when they are the defaults.
    void setOptionsLine(const QString &line);
    // Whether the keypad shows on the screen (hidden as designed).
    void setKeypadShown(bool shown);

    // How much smaller than designed the surface is drawn: 1 at the designed size and above;
    // below it, the whole surface (places, sizes, fonts, pictures, keypad) shrinks by one factor
    // so that nothing is cut off on a small screen.
    qreal scale() const;

    // Controls, in creation order, named as designed; a few words on what each is for.
    QListWidget *List1 = nullptr;    // hidden: the wizard's 76 animation names
    QFrame *Picture1 = nullptr;      // hidden, empty: Agent1's box (the wizard draws in an overlay)
    QPushButton *Command3 = nullptr; // hidden "verifica": its click is the scoreboard refresh
    QLineEdit *Text3 = nullptr;      // the answer box, where the child types the digits
    WordsBox *Text2 = nullptr;       // the number in words, in large letters
    QLineEdit *Text1 = nullptr;      // hidden: the drawn number's digits, the expected answer
    PictureButton *cmdNext = nullptr; // "Nuovo calcolo": the next exercise
    PictureButton *cmdExit = nullptr; // "Exit": ends the program at once
    QWidget *Picture2 = nullptr;      // hidden: holds the photograph
    Label *Lblesatto = nullptr;       // hidden, empty, unused
    Label *Label3 = nullptr;          // heading "Risposte totali"
    Label *Label1 = nullptr;          // heading "Risposte errate"
    Label *lblScore2 = nullptr;       // total answers
    Label *lblScore1 = nullptr;       // wrong answers
    Label *lblTime = nullptr;         // beneath Text2: the time the end-of-game clock keeps
    Label *lblScore = nullptr;        // right answers
    Label *lblMessage = nullptr;      // the verdict on the last answer
    Label *Label6 = nullptr;          // heading "Risposte esatte"

    // Added to the design, each at its place in ui/layout.h; at the teacher's defaults they
    // show nothing but "Ripeti".
    Label *lblHint = nullptr;           // under the verdict: what to look at after a mistake
    Label *lblAudio = nullptr;          // hidden: why the number cannot be heard
    Keypad *keypad = nullptr;           // hidden: digits, Cancella and Invio on the screen
    PictureButton *cmdRipeti = nullptr; // "Ripeti": says the number again, as F5 does
    Label *lblOptions = nullptr;        // the teacher's options in force, when not the defaults

    // Menu bar: two lists and one command.
    QMenu *www = nullptr;            // the makers' web address, opens its list
    QAction *pro = nullptr;          // the makers' school; does nothing
    QMenu *Ciao = nullptr;           // the rights notice, opens its list
    QAction *gik = nullptr;          // the authors' e-mail address; does nothing
    QAction *hpppp = nullptr;        // how to reach the authors; does nothing
    QAction *Next = nullptr;         // "Nuovo gioco": a new game, after asking
    QAction *Impostazioni = nullptr; // the teacher's options dialog
    QAction *Riepilogo = nullptr;    // the review of this game's mistakes
    QAction *Ripeti = nullptr;       // F5, on no menu: the tutor says the number again

signals:
    // scale() changed: the window has more or less room below its designed size.
    void scaleChanged(qreal scale);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createAddedControls(const QFont &buttonFont, const QCursor &pointer);
    void fitSurface();
    void createMenus();

    TavolaHandlers &m_handlers;
    QWidget *m_surface = nullptr; // the client area the design is measured from
    bool m_activated = false;
    bool m_exposeWatched = false;  // the window's first expose is watched
    bool m_exposeHeld = false;     // and held until the activation queued behind it has run
    bool m_surfacePressed = false; // a left press began on bare surface

    std::unique_ptr<LayoutScale> m_layout; // the surface as designed, drawn smaller
};

} // namespace ui
