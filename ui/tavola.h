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

#include <QtGlobal>

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace ui {

class Label;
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

    // Controls, in creation order, named as designed.
    QListWidget *List1 = nullptr;
    QFrame *Picture1 = nullptr;
    QPushButton *Command3 = nullptr;
    QLineEdit *Text3 = nullptr;
    WordsBox *Text2 = nullptr;
    QLineEdit *Text1 = nullptr;
    PictureButton *cmdNext = nullptr;
    PictureButton *cmdExit = nullptr;
    QWidget *Picture2 = nullptr;
    Label *Lblesatto = nullptr;
    Label *Label3 = nullptr;
    Label *Label1 = nullptr;
    Label *lblScore2 = nullptr;
    Label *lblScore1 = nullptr;
    Label *lblTime = nullptr;
    Label *lblScore = nullptr;
    Label *lblMessage = nullptr;
    Label *Label6 = nullptr;

    // Menu bar: two lists and one command.
    QMenu *www = nullptr;
    QAction *pro = nullptr;
    QMenu *Ciao = nullptr;
    QAction *gik = nullptr;
    QAction *hpppp = nullptr;
    QAction *Next = nullptr;
    QAction *Impostazioni = nullptr; // the teacher's options
    QAction *Ripeti = nullptr;       // F5, on no menu

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createMenus();

    TavolaHandlers &m_handlers;
    QWidget *m_surface = nullptr; // the client area the design is measured from
    bool m_activated = false;
    bool m_surfacePressed = false; // a left press began on bare surface
};

} // namespace ui
