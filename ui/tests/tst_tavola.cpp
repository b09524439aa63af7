// SPDX-License-Identifier: GPL-3.0-or-later
// QPixmapCache::totalUsed(), how full Qt's pixmap cache is, is declared for tests only (every Qt
// library has it).
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include "tests/support/recordinghandlers.h"
#include "tests/support/taps.h"
#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/looks.h"
#include "ui/photobox.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using ui::looks::SystemColor;
using ui::looks::systemColor;

namespace {

// Converts a rectangle given in twips to pixels by dividing each of the four values by 15 with
// integer division, which truncates toward zero. For example, (5640, 2760, 1920, 1815) becomes
// (376, 184, 128, 121), and a top of -120 becomes -8. Every designed position in the tests below
// is written in twips and passes through here, so the expected pixel rectangles depend on this
// truncation.
QRect twipsRect(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

// Scans the image row by row and stops at the first pixel whose whole QRgb equals the colour's.
// That comparison includes alpha: QColor::rgb() always carries 0xFF, so a partly transparent pixel
// of the same hue does not count as a match. An empty image has no rows and yields false.
bool containsColor(const QImage &image, const QColor &color)
{
    const QRgb wanted = color.rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == wanted)
                return true;
        }
    }
    return false;
}

// Reads a widget's caption by trying a line edit, then a label, then a button. A widget of none of
// these kinds yields an empty string, so a row that expects an empty text also passes for a list
// or a frame.
QString visibleText(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return {};
}

// The label controls, in the bottom-to-top stacking order that labelsBeneathWindowedControls
// checks pair by pair. The same array supplies rows to controlKind and the exceptions in cursors,
// and addedPlacesClearOfTheDesign adds these names to its list of designed controls.
const char *const labelNames[] = {"Lblesatto", "Label3",   "Label1",     "lblScore2", "lblScore1",
                                  "lblTime",   "lblScore", "lblMessage", "Label6"};
// The remaining designed controls. Each of them must lie above every label in the surface's
// stacking order, and addedPlacesClearOfTheDesign checks them against the added places.
const char *const windowedNames[] = {"List1", "Picture1", "Command3", "Text3",   "Text2",
                                     "Text1", "cmdNext",  "cmdExit",  "Picture2"};

} // namespace

// Every test slot starts from a new window bound to a new set of recording handlers. init and
// cleanup create and destroy that pair, so no handler calls, focus or palette carry over from one
// test or data row to the next.
class TstTavola : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every test function and before each of its data rows. The handlers
    // are built first because the window is constructed with a reference to them.
    void init();
    // The window is destroyed before the handlers, so it never outlives the object whose reference
    // it holds.
    void cleanup();

    void controlKind_data();
    void controlKind();
    void geometry_data();
    void geometry();
    void initialState_data();
    void initialState();
    void colours_data();
    void colours();
    void coloursArePainted();
    void fonts_data();
    void fonts();
    void toolTips_data();
    void toolTips();
    void list1Items();
    void menus();
    void onlyTheCommandsAct_data();
    void onlyTheCommandsAct();
    void f5RepeatsWhereverTheFocusIs_data();
    void f5RepeatsWhereverTheFocusIs();
    void tabOrder();
    void focusFromActivationSticks();
    void labelsBeneathWindowedControls();
    void clockBeneathTheWordsPaintsNothing();
    void labelFitsText_data();
    void labelFitsText();
    void wordsBoxShowsWholeWord_data();
    void wordsBoxShowsWholeWord();
    void clickOnSurface_data();
    void clickOnSurface();
    void releaseAloneIsNoClick();
    void text3KeyPress_data();
    void text3KeyPress();
    void enterInText3DoesNotPressNext();
    void keysOnFocusedButton_data();
    void keysOnFocusedButton();
    void heldEnterPressesOnce();
    void accessKeys();
    void command3TakesNoKey();
    void activateOnlyOnce();
    void resizeAndStateChange();
    void backColourFillsClientArea();
    void cursors();
    void photoNotLoadedAtStart();
    void picturesAreShown();
    void focusedButtonShowsFocus();
    void pictureButtonStates();
    void newGamesLeaveNoButtonFaces();

    void addedControlsAtTheirPlaces_data();
    void addedControlsAtTheirPlaces();
    void addedPlacesClearOfTheDesign();
    void emptyLinesShowNothing();
    void optionsLineAndToolTip();
    void keypadKeys();
    void keypadTypesLikeAKeyboard_data();
    void keypadTypesLikeAKeyboard();
    void keypadOnMoveOn_data();
    void keypadOnMoveOn();
    void ripetiRepeatsAndLeavesTheFocus_data();
    void ripetiRepeatsAndLeavesTheFocus();
    void smallScreens_data();
    void smallScreens();

private:
    // Shows the window and waits until the window system makes it active. Focus, key delivery and
    // the Form_Activate count all depend on the window being active.
    void showActive();
    // Searches every descendant recursively by object name. It returns the first match, or nullptr
    // when no widget has that name.
    QWidget *control(const char *name) const;
    // The central widget is the surface: the designed controls are its direct children, and it
    // carries the window's back colour and pointer.
    QWidget *surface() const { return m_window->centralWidget(); }
    // QTest mouse and key helpers that act on windowHandle() expect coordinates in window space,
    // so points given inside a child widget are mapped up to the window first.
    QPoint inWindow(QWidget *widget, QPoint point) const
    {
        return widget->mapTo(m_window.get(), point);
    }

    // Records the name of each handler that runs (calls) and the key codes passed to the key-press
    // handler (keys). It also offers the onKeyPress and onActivate hooks that the tests use to act
    // inside a handler.
    std::unique_ptr<testsupport::RecordingHandlers> m_handlers;
    std::unique_ptr<ui::Tavola> m_window;
};

void TstTavola::init()
{
    m_handlers = std::make_unique<testsupport::RecordingHandlers>();
    m_window = std::make_unique<ui::Tavola>(*m_handlers);
}

void TstTavola::cleanup()
{
    m_window.reset();
    m_handlers.reset();
}

void TstTavola::showActive()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QWidget *TstTavola::control(const char *name) const
{
    return m_window->findChild<QWidget *>(QLatin1String(name));
}

void TstTavola::controlKind_data()
{
    // Each row's tag is the control's object name. kind is checked with inherits(), so a subclass
    // of the named class also passes. The label rows are appended by the loop over labelNames.
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("List1") << QByteArray("QListWidget");
    QTest::newRow("Picture1") << QByteArray("QFrame");
    QTest::newRow("Command3") << QByteArray("QPushButton");
    QTest::newRow("Text3") << QByteArray("QLineEdit");
    QTest::newRow("Text2") << QByteArray("ui::WordsBox");
    QTest::newRow("Text1") << QByteArray("QLineEdit");
    QTest::newRow("cmdNext") << QByteArray("ui::PictureButton");
    QTest::newRow("cmdExit") << QByteArray("ui::PictureButton");
    QTest::newRow("Picture2") << QByteArray("ui::PhotoBox");
    for (const char *name : labelNames)
        QTest::newRow(name) << QByteArray("ui::Label");
}

void TstTavola::controlKind()
{
    QFETCH(QByteArray, kind);
    // The search is recursive over the whole window, so a size of exactly 1 also rules out a
    // second widget with the same name anywhere in it.
    const auto found = m_window->findChildren<QWidget *>(QLatin1String(QTest::currentDataTag()));
    QCOMPARE(found.size(), 1);
    // On failure the message shows the class that was actually found.
    QVERIFY2(found.first()->inherits(kind.constData()), found.first()->metaObject()->className());
    // Each designed control must be a direct child of the surface, not nested in some other
    // container.
    QCOMPARE(found.first()->parentWidget(), surface());
}

void TstTavola::geometry_data()
{
    // isLabel selects the looser check in geometry, because labels may widen to fit their caption.
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("isLabel");
    QTest::newRow("List1") << twipsRect(5640, 2760, 1920, 1815) << false;
    QTest::newRow("Picture1") << twipsRect(1080, -120, 2055, 1455) << false;
    QTest::newRow("Command3") << twipsRect(3120, -120, 2295, 435) << false;
    QTest::newRow("Text3") << twipsRect(120, 5160, 9975, 1455) << false;
    QTest::newRow("Text2") << twipsRect(120, 1440, 13575, 1335) << false;
    QTest::newRow("Text1") << twipsRect(120, 600, 1935, 405) << false;
    QTest::newRow("cmdNext") << twipsRect(720, 6720, 1815, 1095) << false;
    QTest::newRow("cmdExit") << twipsRect(7800, 6720, 1815, 1095) << false;
    QTest::newRow("Picture2") << twipsRect(240, 3960, 13695, 4335) << false;
    QTest::newRow("Lblesatto") << twipsRect(480, 960, 585, 195) << true;
    QTest::newRow("Label3") << twipsRect(7680, 3600, 2340, 495) << true;
    QTest::newRow("Label1") << twipsRect(3840, 3360, 2520, 495) << true;
    QTest::newRow("lblScore2") << twipsRect(8400, 4080, 555, 885) << true;
    QTest::newRow("lblScore1") << twipsRect(4830, 4080, 540, 885) << true;
    QTest::newRow("lblTime") << twipsRect(8400, 1800, 90, 300) << true;
    QTest::newRow("lblScore") << twipsRect(1080, 4080, 555, 885) << true;
    QTest::newRow("lblMessage") << twipsRect(5880, 360, 705, 555) << true;
    QTest::newRow("Label6") << twipsRect(240, 3360, 2565, 495) << true;
}

void TstTavola::geometry()
{
    QFETCH(QRect, designed);
    QFETCH(bool, isLabel);
    // The window is shown first so that the check sees the geometry after showing, including any
    // growth of a label to fit its first caption.
    showActive();
    QWidget *widget = control(QTest::currentDataTag());
    QVERIFY(widget);
    // Labels may have grown to their first caption, from their top-left corner.
    if (isLabel) {
        QCOMPARE(widget->pos(), designed.topLeft());
        QVERIFY(widget->width() >= designed.width());
        QVERIFY(widget->height() >= designed.height());
    } else {
        // Controls that are not labels must match the design exactly. For example, Picture1 at
        // (1080, -120, 2055, 1455) twips must sit at (72, -8, 137, 97) pixels, partly above the
        // surface's top edge.
        QCOMPARE(widget->geometry(), designed);
    }
}

void TstTavola::initialState_data()
{
    // shown is compared with isVisible(), which is true only when the widget and all of its
    // ancestors are shown. That is why initialState shows the window before checking.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    QTest::newRow("List1") << false << true << QString();
    QTest::newRow("Picture1") << false << true << QString();
    QTest::newRow("Command3") << false << true << QStringLiteral("verifica");
    QTest::newRow("Text3") << true << true << QStringLiteral("Text3");
    QTest::newRow("Text2") << true << true << QStringLiteral("Testo");
    QTest::newRow("Text1") << false << true << QStringLiteral("0");
    // cmdNext starts disabled. tabOrder and accessKeys depend on this and enable it themselves
    // when they need it.
    QTest::newRow("cmdNext") << true << false << QStringLiteral("&Nuovo calcolo");
    QTest::newRow("cmdExit") << true << true << QStringLiteral("E&xit");
    QTest::newRow("Picture2") << false << true << QString();
    QTest::newRow("Lblesatto") << false << true << QString();
    QTest::newRow("Label3") << true << true << QStringLiteral("Risposte totali");
    QTest::newRow("Label1") << true << true << QStringLiteral("Risposte errate");
    QTest::newRow("lblScore2") << true << true << QStringLiteral("0");
    QTest::newRow("lblScore1") << true << true << QStringLiteral("0");
    QTest::newRow("lblTime") << true << true << QString();
    QTest::newRow("lblScore") << true << true << QStringLiteral("0");
    QTest::newRow("lblMessage") << true << true << QStringLiteral("io");
    QTest::newRow("Label6") << true << true << QStringLiteral("Risposte esatte");
}

void TstTavola::initialState()
{
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    showActive();
    QWidget *widget = control(QTest::currentDataTag());
    QCOMPARE(widget->isVisible(), shown);
    QCOMPARE(widget->isEnabled(), enabled);
    // The text is read through visibleText, so for the list, the frames and the photo box only an
    // empty string can match.
    QCOMPARE(visibleText(widget), text);
}

void TstTavola::colours_data()
{
    // Each row names the palette roles to read for background and foreground, because labels, edit
    // boxes and buttons paint from different roles. The three lambdas fill in the pairs
    // Window/WindowText, Base/Text and Button/ButtonText.
    QTest::addColumn<QPalette::ColorRole>("backRole");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QPalette::ColorRole>("foreRole");
    QTest::addColumn<QColor>("fore");

    // These come from the system colour table in looks, not from the application palette, so the
    // expected values do not follow a desktop theme.
    const QColor buttonFace = systemColor(SystemColor::ButtonFace);
    const QColor buttonText = systemColor(SystemColor::ButtonText);
    const QColor window = systemColor(SystemColor::Window);
    const QColor windowText = systemColor(SystemColor::WindowText);
    const auto label = [](const char *name, QColor back, QColor fore) {
        QTest::newRow(name) << QPalette::Window << back << QPalette::WindowText << fore;
    };
    const auto box = [](const char *name, QColor back, QColor fore) {
        QTest::newRow(name) << QPalette::Base << back << QPalette::Text << fore;
    };
    const auto button = [](const char *name, QColor back, QColor fore) {
        QTest::newRow(name) << QPalette::Button << back << QPalette::ButtonText << fore;
    };

    box("Text3", QColor(0xC0, 0xFF, 0xC0), QColor(0x00, 0xC0, 0xC0));
    box("Text2", window, QColor(0x00, 0xFF, 0x00));
    box("Text1", QColor(0xFF, 0x80, 0xFF), windowText);
    box("List1", window, windowText);
    button("cmdNext", QColor(0x00, 0xC0, 0xC0), buttonText);
    button("cmdExit", QColor(0xFF, 0x00, 0xFF), buttonText);
    button("Command3", buttonFace, buttonText);
    label("Label3", buttonFace, QColor(0x00, 0x00, 0xFF));
    label("Label1", buttonFace, QColor(0xFF, 0x00, 0x00));
    label("Label6", QColor(0xE0, 0xE0, 0xE0), QColor(0x00, 0xC0, 0x00));
    label("lblScore", QColor(0xFF, 0xFF, 0x00), buttonText);
    label("lblScore1", buttonFace, QColor(0xFF, 0x00, 0x00));
    label("lblScore2", buttonFace, QColor(0x00, 0x00, 0xFF));
    label("lblMessage", QColor(0x00, 0xFF, 0xFF), QColor(0xFF, 0x00, 0x00));
    label("lblTime", buttonFace, buttonText);
    label("Lblesatto", window, QColor(0x80, 0x80, 0x80));
    // Picture1 is expected to use the same colour for both its back and its fore role.
    label("Picture1", systemColor(SystemColor::ActiveBorder),
          systemColor(SystemColor::ActiveBorder));
    // The row tag "surface" is looked up with findChild, so the central widget must carry that
    // object name for this row to find it.
    label("surface", systemColor(SystemColor::ScrollBar),
          systemColor(SystemColor::InactiveCaptionText));
}

void TstTavola::colours()
{
    QFETCH(QPalette::ColorRole, backRole);
    QFETCH(QColor, back);
    QFETCH(QPalette::ColorRole, foreRole);
    QFETCH(QColor, fore);
    // A dark desktop theme must not show through.
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    // QPalette(button, window), with every text colour and the base colour dark as well. Any role
    // that the window fails to set explicitly then comes out as one of these values, and the
    // comparison below fails.
    QPalette dark(QColor(0x20, 0x20, 0x20), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    QApplication::setPalette(dark);
    // A window created after the dark palette is installed. m_window was built in init under the
    // desktop palette, so it could not show whether the dark colours leak through.
    testsupport::RecordingHandlers handlers;
    ui::Tavola window(handlers);
    window.show();

    auto *widget = window.findChild<QWidget *>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(widget);
    // Only the Active colour group is checked.
    QCOMPARE(widget->palette().color(QPalette::Active, backRole), back);
    QCOMPARE(widget->palette().color(QPalette::Active, foreRole), fore);
}

void TstTavola::coloursArePainted()
{
    // Unlike colours, this checks the rendered pixels, not just the palette values.
    showActive();
    // A corner just inside the border, away from the centred caption.
    for (ui::Label *label : {m_window->lblScore, m_window->Label6, m_window->lblMessage}) {
        // Pixel (3, height - 4) lies near the bottom-left corner, inside the frame and away from a
        // centred caption, so it shows the back colour.
        const QImage image = label->grab().toImage();
        QCOMPARE(QColor(image.pixel(3, image.height() - 4)), label->backColor());
    }
    const QImage answer = m_window->Text3->grab().toImage();
    // A pixel 6 pixels in from the answer box's bottom-right corner must show its background
    // colour from the colours table.
    QCOMPARE(QColor(answer.pixel(answer.width() - 6, answer.height() - 6)),
             QColor(0xC0, 0xFF, 0xC0));
    // The words box must paint its foreground colour somewhere in its image, which is only true if
    // its text is drawn in that colour.
    QVERIFY(containsColor(m_window->Text2->grab().toImage(), QColor(0x00, 0xFF, 0x00)));
}

void TstTavola::fonts_data()
{
    // The family is compared through QFontInfo, the face the font database actually resolved, so
    // these rows pass only where the named faces are installed. The sizes are points, with 8.25
    // for the smallest controls.
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    const QString sans = QStringLiteral("DejaVu Sans");
    const QString arial = QStringLiteral("Liberation Sans");
    const QString times = QStringLiteral("Liberation Serif");
    QTest::newRow("Text3") << arial << 36.0 << false << false;
    QTest::newRow("Text2") << arial << 48.0 << true << false;
    QTest::newRow("Text1") << sans << 12.0 << true << false;
    QTest::newRow("cmdNext") << sans << 8.25 << true << false;
    QTest::newRow("cmdExit") << sans << 8.25 << true << false;
    QTest::newRow("Command3") << sans << 8.25 << false << false;
    QTest::newRow("List1") << sans << 8.25 << false << false;
    QTest::newRow("Label3") << sans << 18.0 << false << false;
    QTest::newRow("Label1") << sans << 18.0 << false << false;
    QTest::newRow("Label6") << sans << 18.0 << false << false;
    QTest::newRow("lblScore") << times << 36.0 << true << false;
    QTest::newRow("lblScore1") << times << 36.0 << true << false;
    QTest::newRow("lblScore2") << times << 36.0 << true << false;
    QTest::newRow("lblMessage") << sans << 24.0 << true << true;
    QTest::newRow("lblTime") << sans << 12.0 << true << false;
    QTest::newRow("Lblesatto") << sans << 8.25 << false << false;
}

void TstTavola::fonts()
{
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const QFont font = control(QTest::currentDataTag())->font();
    // What the font database resolved: the face must really be installed.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(font.pointSizeF(), points);
    // The weight must be exactly Bold or Normal. Any other weight, such as DemiBold, fails the
    // row.
    QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
    QCOMPARE(font.italic(), italic);
}

void TstTavola::toolTips_data()
{
    // The tips are compared exactly, including double spaces and a trailing space. An empty string
    // means the control must have no tip.
    QTest::addColumn<QString>("tip");
    QTest::newRow("Text3") << QStringLiteral(
        "Scrivi il numero e poi premi  il tasto Return (Invio)");
    QTest::newRow("cmdNext") << QStringLiteral(
        "Usa il tasto Return(invio) per l'esercizio successivo");
    QTest::newRow("cmdExit") << QStringLiteral(
        "Ti prego resta ancora, forse riuscirai a farmi uscire ");
    QTest::newRow("lblScore") << QStringLiteral("Questo è il tuo punteggio. Forza con il  record");
    QTest::newRow("lblTime") << QStringLiteral("Clicca sotto di me per attivare il Timer");
    QTest::newRow("Text2") << QString();
    QTest::newRow("lblMessage") << QString();
}

void TstTavola::toolTips()
{
    QFETCH(QString, tip);
    QCOMPARE(control(QTest::currentDataTag())->toolTip(), tip);
}

void TstTavola::list1Items()
{
    // Expects exactly 76 entries. Spot checks fix the first, the last and several in between.
    QListWidget *list = m_window->List1;
    QCOMPARE(list->count(), 76);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Acknowledge"));
    QCOMPARE(list->item(6)->text(), QStringLiteral("Congratulate_2"));
    QCOMPARE(list->item(17)->text(), QStringLiteral("GetAttentionContinued"));
    QCOMPARE(list->item(25)->text(), QStringLiteral("Idle1_1"));
    QCOMPARE(list->item(63)->text(), QStringLiteral("Show"));
    QCOMPARE(list->item(75)->text(), QStringLiteral("Writing"));
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    // indexOf + 1 checks that two names sit next to each other in that order. If the first name
    // were missing, -1 + 1 = 0 would have to match the second name's index, and index 0 holds
    // "Acknowledge", so the check fails.
    QCOMPARE(names.indexOf(QStringLiteral("Greet")) + 1,
             names.indexOf(QStringLiteral("Hearing_1")));
    QCOMPARE(names.indexOf(QStringLiteral("LookUpReturn")) + 1,
             names.indexOf(QStringLiteral("MoveDown")));
    // removeDuplicates returns how many entries it dropped, so 0 proves every name is unique. It
    // runs on the local copy, not on the list widget.
    QCOMPARE(names.removeDuplicates(), 0);
}

void TstTavola::menus()
{
    // The bar holds exactly five top-level actions: two submenus (www and Ciao), then the three
    // plain commands Next, Impostazioni and Riepilogo, which have no menu of their own.
    const QList<QAction *> titles = m_window->menuBar()->actions();
    QCOMPARE(titles.size(), 5);
    QCOMPARE(titles[0], m_window->www->menuAction());
    QCOMPARE(titles[1], m_window->Ciao->menuAction());
    QCOMPARE(titles[2], m_window->Next);
    QVERIFY(!m_window->Next->menu());
    QCOMPARE(m_window->Next->text(), QStringLiteral("Nuovo gioco"));
    // The teacher's options come after the designed menu bar, Alt+I at hand.
    QCOMPARE(titles[3], m_window->Impostazioni);
    QVERIFY(!m_window->Impostazioni->menu());
    QCOMPARE(m_window->Impostazioni->text(), QStringLiteral("&Impostazioni"));
    // The review of the game's mistakes after them, Alt+R.
    QCOMPARE(titles[4], m_window->Riepilogo);
    QVERIFY(!m_window->Riepilogo->menu());
    QCOMPARE(m_window->Riepilogo->text(), QStringLiteral("&Riepilogo"));
    QCOMPARE(m_window->www->actions(), QList<QAction *>{m_window->pro});
    QCOMPARE(m_window->Ciao->actions(), (QList<QAction *>{m_window->gik, m_window->hpppp}));
    QCOMPARE(m_window->hpppp->text(),
             QStringLiteral("Per contattare gli autori per qualsiasi problema o considerazione"));
    // Only the shape of these captions is checked, not their full text.
    QVERIFY(m_window->www->title().startsWith(QLatin1String("www.")));
    QVERIFY(m_window->gik->text().contains(QLatin1Char('@')));
    QVERIFY(m_window->Ciao->title().contains(QStringLiteral("©")));
    QVERIFY(!m_window->pro->text().isEmpty());
    // Every listed entry, whether a submenu's title action or an item, must be visible and
    // enabled.
    for (QAction *item : {m_window->www->menuAction(), m_window->pro, m_window->Ciao->menuAction(),
                          m_window->gik, m_window->hpppp, m_window->Next, m_window->Impostazioni}) {
        QVERIFY(item->isVisible());
        QVERIFY(item->isEnabled());
    }
}

void TstTavola::onlyTheCommandsAct_data()
{
    // expected is the complete list of handler calls that triggering the item must record. It is
    // empty for the informational entries.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("www") << QStringLiteral("www") << QStringList();
    QTest::newRow("pro") << QStringLiteral("pro") << QStringList();
    QTest::newRow("Ciao") << QStringLiteral("Ciao") << QStringList();
    QTest::newRow("gik") << QStringLiteral("gik") << QStringList();
    QTest::newRow("hpppp") << QStringLiteral("hpppp") << QStringList();
    QTest::newRow("Next") << QStringLiteral("Next") << QStringList{QStringLiteral("Next_Click")};
    QTest::newRow("Impostazioni") << QStringLiteral("Impostazioni")
                                  << QStringList{QStringLiteral("Impostazioni_Click")};
}

void TstTavola::onlyTheCommandsAct()
{
    QFETCH(QString, item);
    QFETCH(QStringList, expected);
    // A name that belongs to a menu is triggered through the menu's title action. Any other name
    // is triggered through the plain action found by that name.
    QAction *action = m_window->findChild<QAction *>(item);
    if (auto *menu = m_window->findChild<QMenu *>(item))
        action = menu->menuAction();
    QVERIFY(action);
    action->trigger();
    // The whole calls list is compared, so one extra handler call fails the row.
    QCOMPARE(m_handlers->calls, expected);
}

void TstTavola::f5RepeatsWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("answer box") << QStringLiteral("Text3");
    QTest::newRow("words box") << QStringLiteral("Text2");
    QTest::newRow("Nuovo calcolo") << QStringLiteral("cmdNext");
    QTest::newRow("Exit") << QStringLiteral("cmdExit");
}

void TstTavola::f5RepeatsWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    showActive();
    // A disabled widget does not accept focus, so cmdNext is enabled for its row to mean anything.
    m_window->cmdNext->setEnabled(true);
    auto *focused = m_window->findChild<QWidget *>(focus);
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    m_handlers->calls.clear();
    // The key is sent to the window, so Qt delivers it to whichever widget has focus, as a real
    // key press would.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_F5);
    // The key is the window's: no typing, no button pressed, the focus stays.
    QCOMPARE(m_handlers->calls, QStringList{QStringLiteral("Ripeti_Click")});
    QCOMPARE(QApplication::focusWidget(), focused);
    // It is on no menu: the tool tips and the menu bar stay as designed.
    for (QAction *title : m_window->menuBar()->actions()) {
        QVERIFY(title != m_window->Ripeti);
        if (title->menu())
            QVERIFY(!title->menu()->actions().contains(m_window->Ripeti));
    }
}

void TstTavola::tabOrder()
{
    showActive();
    // Right after showing, the focus lands on cmdExit.
    QCOMPARE(QApplication::focusWidget(), m_window->cmdExit);

    // Sends one Tab per expected widget and checks the focus after each. The lists below therefore
    // fix the cycle as Text2, Text3, cmdNext, cmdExit, with the next Tab wrapping back to Text2.
    const auto tabs = [this](QList<QWidget *> expected) {
        for (QWidget *next : expected) {
            QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    };
    // cmdNext is disabled at first, so Tab passes it by.
    tabs({m_window->Text2, m_window->Text3, m_window->cmdExit});
    m_window->cmdNext->setEnabled(true);
    tabs({m_window->Text2, m_window->Text3, m_window->cmdNext, m_window->cmdExit});
    // Shift+Tab from cmdExit goes back one step, to cmdNext.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_window->cmdNext);
    // Tab passed through Text3 without reaching the game's key-press handler, so no key code was
    // recorded.
    QVERIFY(m_handlers->keys.isEmpty());
}

void TstTavola::focusFromActivationSticks()
{
    // The hook runs inside Form_Activate. The focus it sets there must still hold after the window
    // finishes its own activation.
    m_handlers->onActivate = [this] {
        m_window->Text3->setFocus();
    };
    showActive();
    QCOMPARE(QApplication::focusWidget(), m_window->Text3);
}

void TstTavola::labelsBeneathWindowedControls()
{
    // A parent lists its children from the bottom of the stack to the top, so a lower index means
    // painted beneath.
    const QObjectList stacking = surface()->children(); // bottom to top
    for (const char *label : labelNames) {
        for (const char *windowed : windowedNames) {
            QVERIFY2(stacking.indexOf(control(label)) < stacking.indexOf(control(windowed)),
                     qPrintable(QStringLiteral("%1 over %2").arg(label, windowed)));
        }
    }
    // Among themselves labels keep their creation order.
    for (size_t i = 1; i < std::size(labelNames); ++i)
        QVERIFY(stacking.indexOf(control(labelNames[i - 1])) <
                stacking.indexOf(control(labelNames[i])));

    showActive();
    QWidget *time = m_window->lblTime;
    // The clock label lies entirely inside the words box, and childAt at its centre returns the
    // words box, so the box covers it.
    QVERIFY(m_window->Text2->geometry().contains(time->geometry()));
    QCOMPARE(surface()->childAt(time->geometry().center()), m_window->Text2);
}

namespace {
// The widgets of a window that were painted, in order, while it was installed.
class PaintLog : public QObject
{
public:
    // Installs itself on the window and on every widget that already exists under it. Widgets
    // created after construction are not watched.
    explicit PaintLog(QWidget *window)
    {
        window->installEventFilter(this);
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    // Object names in paint order. Names can repeat, and an unnamed widget appears as an empty
    // string.
    QStringList painted;

protected:
    // Returns false so every paint still happens. The filter only takes a note.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted << watched->objectName();
        return false;
    }
};
} // namespace

void TstTavola::clockBeneathTheWordsPaintsNothing()
{
    // No blinking cursor in the answer box while counting.
    const int flash = QApplication::cursorFlashTime();
    // With a flash time of 0 the line edit's cursor does not blink, so it does not add repaints of
    // its own to the log.
    QApplication::setCursorFlashTime(0);
    const auto restore = qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });
    showActive();
    // The widest time text is set before the quiet spell, so the growth it causes is absorbed
    // there and not counted below.
    m_window->lblTime->setText(QStringLiteral("10:00:00")); // grown to fit its text
    {
        // Whatever showing and growing left to paint is painted before counting: a quiet
        // spell, not a fixed wait, so a slow machine does not leave a late paint in the log.
        PaintLog settling(m_window.get());
        // Up to 50 rounds of 100 ms, about 5 s at most. The loop ends at the first round in which
        // nothing was painted.
        for (int i = 0; i < 50; ++i) {
            settling.painted.clear();
            QTest::qWait(100);
            if (settling.painted.isEmpty())
                break;
        }
    }
    // The settling log is gone by now, and Qt removes an event filter when its object is
    // destroyed, so only this log records from here on.
    PaintLog log(m_window.get());
    // The clock label changes every second under the words, where nobody sees it.
    for (const char *time : {"10:00:01", "10:00:02", "10:00:03"}) {
        m_window->lblTime->setText(QLatin1String(time));
        QTest::qWait(40);
    }
    // On failure the message lists the widgets that were painted, in order.
    QVERIFY2(log.painted.isEmpty(), qPrintable(log.painted.join(u' ')));
    // The log does see a change that shows.
    m_window->Text2->setText(QStringLiteral("centoventitré"));
    // QTRY_VERIFY polls for up to its default timeout, because the repaint arrives asynchronously.
    QTRY_VERIFY(log.painted.contains(QStringLiteral("Text2")));
}

void TstTavola::labelFitsText_data()
{
    // Each text is wider than the label's designed width: two verdicts for lblMessage, and
    // saturated numbers for the counts.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("designed");
    QTest::newRow("right verdict")
        << QStringLiteral("lblMessage") << QStringLiteral("Esatto, è incredibile!!!")
        << twipsRect(5880, 360, 705, 555);
    QTest::newRow("wrong verdict") << QStringLiteral("lblMessage")
                                   << QStringLiteral("Sbagliato!! quattrocentocinquantaquattro")
                                   << twipsRect(5880, 360, 705, 555);
    QTest::newRow("two-digit score")
        << QStringLiteral("lblScore") << QStringLiteral("10") << twipsRect(1080, 4080, 555, 885);
    QTest::newRow("five-digit total") << QStringLiteral("lblScore2") << QStringLiteral("32767")
                                      << twipsRect(8400, 4080, 555, 885);
}

void TstTavola::labelFitsText()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, designed);
    showActive();
    auto *label = m_window->findChild<ui::Label *>(name);
    label->setText(text);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), designed.topLeft());
    // Strictly wider, so the label must have grown for the text.
    QVERIFY(label->width() > designed.width());
    // The full advance of the text must fit inside the contents rectangle, so no part of the
    // caption is cut.
    QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(),
             qPrintable(QString::number(label->width())));
    QVERIFY(label->fontMetrics().height() <= label->contentsRect().height());

    // Back to a short text: never below the designed size.
    label->setText(QString());
    // An empty caption must return the label to the exact design. For lblMessage that is (5880,
    // 360, 705, 555) twips, which is (392, 24, 47, 37) pixels.
    QCOMPARE(label->geometry(), designed);
}

void TstTavola::wordsBoxShowsWholeWord_data()
{
    // Only the longest number word needs a smaller font. The others, including an empty text, must
    // keep the designed 48 points.
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("longest") << QStringLiteral("quattrocentocinquantaquattro") << true;
    QTest::newRow("long but fitting") << QStringLiteral("novecentonovantanove") << false;
    QTest::newRow("short") << QStringLiteral("tre") << false;
    QTest::newRow("empty") << QString() << false;
}

void TstTavola::wordsBoxShowsWholeWord()
{
    QFETCH(QString, words);
    QFETCH(bool, shrinks);
    showActive();
    ui::WordsBox *box = m_window->Text2;
    // Start from a shrunk font, so that a short word must restore the designed one.
    box->setText(QStringLiteral("quattrocentosettantasettemila"));
    QVERIFY(box->font().pointSizeF() < 48.0);

    box->setText(words);
    const qreal points = box->font().pointSizeF();
    QCOMPARE(points < 48.0, shrinks);
    // Even when shrunk, the font stays above 40 points.
    QVERIFY(points > 40.0);
    QVERIFY(box->font().bold());

    // The box did not scroll: its left edge shows the first letter while the
    // cursor stands after the last.
    box->grab();
    QCOMPARE(box->cursorPosition(), words.size());
    // Position 0 at the left edge and the full length at the right edge show that the whole text
    // lies within the box, with nothing scrolled out of view. For the empty row both positions are
    // 0.
    QCOMPARE(box->cursorPositionAt(QPoint(1, box->height() / 2)), 0);
    QCOMPARE(box->cursorPositionAt(QPoint(box->width() - 1, box->height() / 2)), words.size());

    // Just enough: half a point more would not fit.
    if (shrinks) {
        QFont larger = box->font();
        larger.setPointSizeF(points + 0.5);
        QVERIFY(QFontMetricsF(larger, box).horizontalAdvance(words) > box->textRoom());
    }
}

void TstTavola::clickOnSurface_data()
{
    // Only a left click on the bare surface counts as one Form_Click. A right click on it, or a
    // left click on any control, counts none.
    QTest::addColumn<QString>("target"); // empty: bare surface
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("bare, right of the verdict") << QString() << Qt::LeftButton << 1;
    QTest::newRow("bare, right button") << QString() << Qt::RightButton << 0;
    QTest::newRow("heading") << QStringLiteral("Label6") << Qt::LeftButton << 0;
    QTest::newRow("count") << QStringLiteral("lblScore1") << Qt::LeftButton << 0;
    QTest::newRow("verdict") << QStringLiteral("lblMessage") << Qt::LeftButton << 0;
    QTest::newRow("answer box") << QStringLiteral("Text3") << Qt::LeftButton << 0;
    QTest::newRow("words box") << QStringLiteral("Text2") << Qt::LeftButton << 0;
}

void TstTavola::clickOnSurface()
{
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, clicks);
    showActive();
    QPoint point;
    if (target.isEmpty()) {
        const QRect verdict = m_window->lblMessage->geometry();
        // A point 40 pixels right of the verdict and level with its centre. The next line makes
        // sure no control lies there, so the row really hits the bare surface.
        point = QPoint(verdict.right() + 40, verdict.center().y());
        QCOMPARE(surface()->childAt(point), nullptr);
        // childAt used surface coordinates, and the click needs window coordinates.
        point = inWindow(surface(), point);
    } else {
        QWidget *widget = control(qPrintable(target));
        point = inWindow(widget, widget->rect().center());
    }
    m_handlers->calls.clear();
    QTest::mouseClick(m_window->windowHandle(), button, {}, point);
    // Only Form_Click is counted, so other handlers that a click may run do not affect the row.
    QCOMPARE(m_handlers->count("Form_Click"), clicks);
}

void TstTavola::releaseAloneIsNoClick()
{
    showActive();
    const QRect verdict = m_window->lblMessage->geometry();
    const QPoint bare(verdict.right() + 40, verdict.center().y());
    // A full press and release on the bare surface counts once.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, inWindow(surface(), bare));
    QCOMPARE(m_handlers->count("Form_Click"), 1);
    // As when a click outside an open menu closes it: the menu eats the press,
    // and the release alone reaches the surface. That is no click on the window.
    QMouseEvent release(QEvent::MouseButtonRelease, bare, surface()->mapToGlobal(bare),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // A release sent straight to the surface with no press before it. The count stays at 1.
    QApplication::sendEvent(surface(), &release);
    QCOMPARE(m_handlers->count("Form_Click"), 1);
}

// codes are the values the key-press handler receives: 55 for '7', 8 for Backspace, and 13 for
// both Return and keypad Enter. A key with no character reaches no handler. cancel has the hook
// set the code to 0, and the box must then ignore the key.
void TstTavola::text3KeyPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QList<qint16>>("codes");
    QTest::addColumn<QString>("boxAfter");
    QTest::newRow("digit") << int(Qt::Key_7) << QStringLiteral("7") << false << QList<qint16>{55}
                           << QStringLiteral("127");
    QTest::newRow("digit cancelled") << int(Qt::Key_7) << QStringLiteral("7") << true
                                     << QList<qint16>{55} << QStringLiteral("12");
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b") << false
                               << QList<qint16>{8} << QStringLiteral("1");
    QTest::newRow("backspace cancelled") << int(Qt::Key_Backspace) << QStringLiteral("\b") << true
                                         << QList<qint16>{8} << QStringLiteral("12");
    QTest::newRow("return") << int(Qt::Key_Return) << QStringLiteral("\r") << false
                            << QList<qint16>{13} << QStringLiteral("12");
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << QStringLiteral("\r") << false
                                  << QList<qint16>{13} << QStringLiteral("12");
    QTest::newRow("arrow has no character")
        << int(Qt::Key_Left) << QString() << false << QList<qint16>{} << QStringLiteral("12");
}

void TstTavola::text3KeyPress()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, cancel);
    QFETCH(QList<qint16>, codes);
    QFETCH(QString, boxAfter);
    showActive();
    QLineEdit *box = m_window->Text3;
    box->setText(QStringLiteral("12"));
    box->setFocus();
    // The hook runs synchronously inside the key delivery, so capturing box and cancel by
    // reference is enough.
    m_handlers->onKeyPress = [&](qint16 &code) {
        // The handler runs before the box takes the key.
        QCOMPARE(box->text(), QStringLiteral("12"));
        if (cancel)
            code = 0;
    };
    // The text is passed explicitly so the event carries the character the handler must see. Left
    // passes an empty string.
    QTest::sendKeyEvent(QTest::Click, m_window->windowHandle(), Qt::Key(key), text, Qt::NoModifier);
    QCOMPARE(m_handlers->keys, codes);
    // setText places the cursor at the end, so "7" appends to give "127" and Backspace removes the
    // 2 to leave "1".
    QCOMPARE(box->text(), boxAfter);
}

void TstTavola::enterInText3DoesNotPressNext()
{
    showActive();
    m_window->cmdNext->setEnabled(true);
    m_window->Text3->setFocus();
    m_handlers->calls.clear();
    // The handler moves the focus to cmdNext when it sees Enter.
    m_handlers->onKeyPress = [this](qint16 &code) {
        if (code == 13)
            m_window->cmdNext->setFocus();
    };
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Return);
    // Only the key-press handler ran: the Return that moved the focus did not also click the
    // button it moved to.
    QCOMPARE(m_handlers->calls, QStringList{QStringLiteral("Text3_KeyPress")});
    QCOMPARE(m_handlers->keys, QList<qint16>{13});
    QCOMPARE(QApplication::focusWidget(), m_window->cmdNext);

    // The next Enter, on the button now, is the button's.
    m_handlers->calls.clear();
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Return);
    QCOMPARE(m_handlers->calls, QStringList{QStringLiteral("cmdNext_Click")});
}

// Return, keypad Enter and Space each click a focused button once. A letter clicks nothing.
void TstTavola::keysOnFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("clicks");
    QTest::newRow("next, return") << QStringLiteral("cmdNext") << int(Qt::Key_Return)
                                  << QStringLiteral("cmdNext_Click") << 1;
    QTest::newRow("next, keypad enter")
        << QStringLiteral("cmdNext") << int(Qt::Key_Enter) << QStringLiteral("cmdNext_Click") << 1;
    QTest::newRow("next, space") << QStringLiteral("cmdNext") << int(Qt::Key_Space)
                                 << QStringLiteral("cmdNext_Click") << 1;
    QTest::newRow("next, letter") << QStringLiteral("cmdNext") << int(Qt::Key_A)
                                  << QStringLiteral("cmdNext_Click") << 0;
    QTest::newRow("exit, return") << QStringLiteral("cmdExit") << int(Qt::Key_Return)
                                  << QStringLiteral("cmdExit_Click") << 1;
    QTest::newRow("exit, space") << QStringLiteral("cmdExit") << int(Qt::Key_Space)
                                 << QStringLiteral("cmdExit_Click") << 1;
}

void TstTavola::keysOnFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, handler);
    QFETCH(int, clicks);
    showActive();
    m_window->cmdNext->setEnabled(true);
    control(qPrintable(button))->setFocus();
    m_handlers->calls.clear();
    QTest::keyClick(m_window->windowHandle(), Qt::Key(key));
    QCOMPARE(m_handlers->calls.count(handler), clicks);
    // Comparing the size as well proves that no handler other than the named one was recorded.
    QCOMPARE(m_handlers->calls.size(), clicks);
}

void TstTavola::heldEnterPressesOnce()
{
    showActive();
    m_window->cmdNext->setEnabled(true);
    m_window->cmdNext->setFocus();
    // One real press followed by two auto-repeat presses, as when Enter is held down. No release
    // is sent between them.
    for (bool repeated : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        repeated);
        QApplication::sendEvent(m_window->cmdNext, &press);
    }
    // Only the first, non-repeated press clicks.
    QCOMPARE(m_handlers->count("cmdNext_Click"), 1);
}

void TstTavola::accessKeys()
{
    showActive();
    m_window->Text3->setFocus();
    m_handlers->calls.clear();
    // Alt+N while cmdNext is disabled runs nothing.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(m_handlers->calls, QStringList());

    m_window->cmdNext->setEnabled(true);
    // Once enabled, Alt+N clicks cmdNext even though the focus is in Text3. The mnemonic comes
    // from the & in "&Nuovo calcolo".
    QTest::keyClick(m_window->windowHandle(), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(m_handlers->count("cmdNext_Click"), 1);

    m_window->Text3->setFocus();
    // Alt+X uses the & in "E&xit". The final comparison fixes both the set and the order of the
    // two clicks.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_X, Qt::AltModifier);
    QCOMPARE(m_handlers->count("cmdExit_Click"), 1);
    QCOMPARE(m_handlers->calls,
             (QStringList{QStringLiteral("cmdNext_Click"), QStringLiteral("cmdExit_Click")}));
}

void TstTavola::command3TakesNoKey()
{
    QPushButton *button = m_window->Command3;
    // Without focus, and neither default nor autoDefault, Command3 has no way to receive Return or
    // Enter from another widget.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());

    showActive();
    for (QWidget *focus : std::initializer_list<QWidget *>{m_window->Text3, m_window->cmdExit}) {
        focus->setFocus();
        // Each key is sent once with the focus in Text3 and once with it on cmdExit.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_V})
            QTest::keyClick(m_window->windowHandle(), key);
    }
    QCOMPARE(m_handlers->count("Command3_Click"), 0);

    // Its click routine stays bound all the same.
    button->click();
    QCOMPARE(m_handlers->count("Command3_Click"), 1);
}

void TstTavola::activateOnlyOnce()
{
    // Nothing is counted before the window has been shown.
    QCOMPARE(m_handlers->count("Form_Activate"), 0);
    showActive();
    QCOMPARE(m_handlers->count("Form_Activate"), 1);

    // A second top-level window takes activation away from the game window.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!m_window->isActiveWindow());

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Becoming active again does not count a second Form_Activate.
    QCOMPARE(m_handlers->count("Form_Activate"), 1);

    // A fresh window of the next game starts again.
    testsupport::RecordingHandlers second;
    ui::Tavola window(second);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(second.count("Form_Activate"), 1);
}

void TstTavola::resizeAndStateChange()
{
    // Only exposure is awaited here, not activation.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_handlers->count("Form_Resize") >= 1);

    // Snapshot of every control's place. After all the resizing and state changes, each control
    // must be back at exactly this place, because controls do not follow the window's size.
    QHash<QWidget *, QRect> places;
    for (QWidget *widget : surface()->findChildren<QWidget *>())
        places.insert(widget, widget->geometry());

    m_handlers->calls.clear();
    m_window->resize(m_window->width() + 120, m_window->height() + 90);
    // One explicit resize of 120 × 90 pixels records exactly one Form_Resize. QTRY waits for the
    // resize to arrive.
    QTRY_COMPARE(m_handlers->count("Form_Resize"), 1);

    m_handlers->calls.clear();
    // Minimizing and restoring each record at least one Form_Resize.
    m_window->setWindowState(Qt::WindowMinimized);
    QVERIFY(m_handlers->count("Form_Resize") >= 1);
    QVERIFY(m_window->windowState() & Qt::WindowMinimized);

    m_handlers->calls.clear();
    m_window->setWindowState(Qt::WindowNoState);
    QVERIFY(m_handlers->count("Form_Resize") >= 1);

    for (auto it = places.cbegin(); it != places.cend(); ++it)
        QCOMPARE(it.key()->geometry(), it.value());
}

void TstTavola::backColourFillsClientArea()
{
    // A window of 1200 × 800 leaves its bottom-right corner clear of every control.
    m_window->resize(1200, 800);
    showActive();
    const QPoint far(surface()->width() - 5, surface()->height() - 5);
    QCOMPARE(surface()->childAt(far), nullptr);
    // The bare corner is painted in the ScrollBar system colour, which is also what backColor()
    // reports.
    QCOMPARE(QColor(surface()->grab().toImage().pixel(far)), systemColor(SystemColor::ScrollBar));
    QCOMPARE(m_window->backColor(), systemColor(SystemColor::ScrollBar));

    const QColor tint(0x40, 0xC0, 0x80);
    m_window->setBackColor(tint);
    QCOMPARE(m_window->backColor(), tint);
    // A new back colour is painted at the same corner pixel.
    QCOMPARE(QColor(surface()->grab().toImage().pixel(far)), tint);
    // Labels keep their own back colour.
    QCOMPARE(m_window->Label1->backColor(), systemColor(SystemColor::ButtonFace));
}

// The edit boxes show the I-beam and cmdExit shows the arrow.
void TstTavola::cursors()
{
    QCOMPARE(m_window->Text3->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(m_window->Text2->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(m_window->cmdExit->cursor().shape(), Qt::ArrowCursor);

    // Labels are surface: they show the window's pointer, except the verdict.
    const QCursor duck = surface()->cursor();
    // The surface uses a 48 × 48 bitmap pointer with its hot spot at (4, 4).
    QCOMPARE(duck.shape(), Qt::BitmapCursor);
    QCOMPARE(duck.hotSpot(), QPoint(4, 4));
    QCOMPARE(duck.pixmap().size(), QSize(48, 48));
    for (const char *name : labelNames) {
        // Labels other than the verdict set no pointer of their own (WA_SetCursor is unset), so
        // they show the surface's pointer.
        if (qstrcmp(name, "lblMessage") != 0)
            QVERIFY2(!control(name)->testAttribute(Qt::WA_SetCursor), name);
    }
    // cmdNext and the verdict share one bitmap pointer, with its hot spot at (16, 16).
    const QCursor iconPointer = m_window->cmdNext->cursor();
    QCOMPARE(iconPointer.shape(), Qt::BitmapCursor);
    QCOMPARE(iconPointer.hotSpot(), QPoint(16, 16));
    QCOMPARE(m_window->lblMessage->cursor().pixmap().toImage(), iconPointer.pixmap().toImage());
}

void TstTavola::photoNotLoadedAtStart()
{
    showActive();
    auto *photo = qobject_cast<ui::PhotoBox *>(m_window->Picture2);
    QVERIFY(photo);
    // Showing the window does not load the photo while Picture2 itself is hidden.
    QVERIFY(!photo->isLoaded());
    // Making Picture2 visible is what loads the photo.
    photo->show();
    QVERIFY(photo->isLoaded());
}

void TstTavola::picturesAreShown()
{
    QVERIFY(!m_window->windowIcon().isNull());
    QVERIFY(!m_window->cmdExit->icon().isNull());
    // While disabled, cmdNext shows the straight face, not a greyed smile.
    const QIcon straight(QStringLiteral(":/pictures/straight.ico"));
    // The Disabled mode of cmdNext's icon must render the same pixels as straight.ico does
    // normally. The Normal mode must render something different.
    QCOMPARE(m_window->cmdNext->icon().pixmap(32, QIcon::Disabled).toImage(),
             straight.pixmap(32).toImage());
    QVERIFY(m_window->cmdNext->icon().pixmap(32).toImage() != straight.pixmap(32).toImage());
}

void TstTavola::focusedButtonShowsFocus()
{
    showActive();
    m_window->cmdExit->setFocus();
    // The same button grabbed with focus and then without focus must differ in at least one pixel.
    const QImage focused = m_window->cmdExit->grab().toImage();
    m_window->Text3->setFocus();
    QVERIFY(m_window->cmdExit->grab().toImage() != focused);
}

void TstTavola::pictureButtonStates()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Writes a solid 32 × 32 image of one colour into the temporary directory and returns its
    // path. The directory and its files are removed when dir goes out of scope at the end of the
    // test.
    const auto picture = [&dir](const char *name, QColor color) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(QLatin1String(name));
        image.save(path);
        return path;
    };
    const QColor normal(0xFF, 0x00, 0x00), down(0x00, 0x80, 0x00), disabled(0x00, 0x00, 0xFF);
    QWidget parent;
    ui::PictureButton button(&parent);
    button.resize(121, 73);
    button.setText(QStringLiteral("&Nuovo calcolo"));
    // Three files, one per state. The red, green and blue pictures never share a pixel value, so
    // containsColor tells which picture was drawn.
    button.setPictures(picture("normal.png", normal), picture("down.png", down),
                       picture("disabled.png", disabled));

    QImage shot = button.grab().toImage();
    QVERIFY(containsColor(shot, normal));
    QVERIFY(!containsColor(shot, down));

    // While pressed, the button shows the down picture and none of the normal one.
    button.setDown(true);
    shot = button.grab().toImage();
    QVERIFY(containsColor(shot, down));
    QVERIFY(!containsColor(shot, normal));

    button.setDown(false);
    // When disabled, the disabled picture replaces the normal one.
    button.setEnabled(false);
    shot = button.grab().toImage();
    QVERIFY(containsColor(shot, disabled));
    QVERIFY(!containsColor(shot, normal));

    // Missing files leave no picture and no crash.
    ui::PictureButton bare(&parent);
    // Two missing paths, with no disabled picture given. Drawing the pressed state must still
    // produce an image.
    bare.setPictures(dir.filePath(QStringLiteral("missing.ico")),
                     dir.filePath(QStringLiteral("missing-too.ico")));
    bare.setDown(true);
    QVERIFY(!bare.grab().isNull());
}

void TstTavola::newGamesLeaveNoButtonFaces()
{
    // Qt's style keeps each button face it draws in the pixmap cache. A school day opens a new
    // window at every new game: its buttons must find the faces the last one's left, or the cache
    // fills with faces that nothing draws again (some 70 KiB a window, about 3 MiB here).
    QPixmapCache::clear();
    // Clearing the cache at the start and again on exit keeps other tests' cached pixmaps out of
    // the count, and this test's pixmaps out of theirs.
    const auto restore = qScopeGuard([] { QPixmapCache::clear(); });
    const auto faces = [](ui::Tavola &window) {
        return QList<QImage>{window.cmdNext->grab().toImage(), window.cmdExit->grab().toImage()};
    };
    const QList<QImage> first = faces(*m_window);
    // The cache use after drawing both buttons of the first window is the baseline.
    const int used = QPixmapCache::totalUsed();
    QVERIFY(used > 0);
    // Thirty-nine more windows, games 2 to 40. Each has its own handlers and is destroyed at the
    // end of its iteration. The windows are never shown, since grab() renders without showing.
    for (int game = 2; game <= 40; ++game) {
        testsupport::RecordingHandlers handlers;
        ui::Tavola window(handlers);
        // Each button as the first window drew it: a face of the other's colour would show.
        QCOMPARE(faces(window), first);
    }
    // After all the windows, the cache holds exactly as much as after the first.
    QCOMPARE(QPixmapCache::totalUsed(), used);
}

void TstTavola::addedControlsAtTheirPlaces_data()
{
    // Here the class name is compared exactly, not with inherits(). shown is the visibility
    // expected at the default settings.
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("shown"); // at the teacher's defaults
    QTest::newRow("lblHint") << QByteArray("ui::Label") << true;
    QTest::newRow("lblAudio") << QByteArray("ui::Label") << false;
    QTest::newRow("keypad") << QByteArray("ui::Keypad") << false;
    QTest::newRow("cmdRipeti") << QByteArray("ui::PictureButton") << true;
    QTest::newRow("lblOptions") << QByteArray("ui::Label") << true;
}

void TstTavola::addedControlsAtTheirPlaces()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, shown);
    showActive();
    // Finds the layout entry whose name equals the row tag. If none matches, the QVERIFY below
    // stops the row.
    const auto *place = std::find_if(
        std::begin(ui::layout::Places), std::end(ui::layout::Places),
        [](const ui::layout::Place &p) { return qstrcmp(p.name, QTest::currentDataTag()) == 0; });
    QVERIFY(place != std::end(ui::layout::Places));
    QWidget *widget = control(QTest::currentDataTag());
    QVERIFY(widget);
    QCOMPARE(QByteArray(widget->metaObject()->className()), kind);
    QCOMPARE(widget->parentWidget(), surface());
    QCOMPARE(widget->geometry(), place->rect);
    QCOMPARE(widget->isVisible(), shown);
    // Each added place lies within the designed surface size.
    QVERIFY(QRect(QPoint(), ui::layout::Surface).contains(place->rect));
    // Nothing of the design's window moved to make room.
    QCOMPARE(surface()->size(), ui::layout::Surface);
}

// With every designed caption at its longest (a seven-digit number in the verdict, saturated
// counts), no added place covers a control the child reads or presses, nor another place.
void TstTavola::addedPlacesClearOfTheDesign()
{
    showActive();
    // The two verdict texts may need different widths. The wider one is kept, so the check covers
    // the worst case.
    m_window->lblMessage->setText(QStringLiteral("Esatto, è incredibile!!!"));
    const int rightWidth = m_window->lblMessage->width();
    m_window->lblMessage->setText(QStringLiteral("Sbagliato!! 9.999.999"));
    // Setting the second text may leave the label narrower than the first did, so it is resized to
    // the larger of the two widths.
    m_window->lblMessage->resize(qMax(rightWidth, m_window->lblMessage->width()),
                                 m_window->lblMessage->height());
    for (ui::Label *count : {m_window->lblScore, m_window->lblScore1, m_window->lblScore2})
        count->setText(QStringLiteral("32767"));

    QList<QWidget *> designed;
    for (const char *name : windowedNames)
        designed << control(name);
    for (const char *name : labelNames)
        designed << control(name);
    // Each visible designed control, except the clock, must not intersect any added place.
    for (QWidget *widget : std::as_const(designed)) {
        // Hidden ones show nothing, and the clock lies beneath the words box by design.
        if (widget->isHidden() || widget == m_window->lblTime)
            continue;
        for (const ui::layout::Place &place : ui::layout::Places) {
            QVERIFY2(!widget->geometry().intersects(place.rect),
                     qPrintable(QStringLiteral("%1 covers %2")
                                    .arg(QLatin1String(place.name), widget->objectName())));
        }
    }
    // The added places must not overlap each other. A place is skipped only against itself, which
    // is identified by address.
    for (const ui::layout::Place &a : ui::layout::Places) {
        for (const ui::layout::Place &b : ui::layout::Places) {
            QVERIFY2(
                &a == &b || !a.rect.intersects(b.rect),
                qPrintable(
                    QStringLiteral("%1 and %2").arg(QLatin1String(a.name), QLatin1String(b.name))));
        }
    }
}

// An empty hint or options line leaves the window's tint as it is, and the hint's line is
// tall enough to read once it holds a hint.
void TstTavola::emptyLinesShowNothing()
{
    showActive();
    const QColor tint(0x12, 0x34, 0x56);
    m_window->setBackColor(tint);
    // Grabs the part of the surface under the line and checks that every pixel equals the tint
    // exactly. An empty line must therefore paint no background, border or text.
    const auto onlyTint = [&](QWidget *line) {
        const QImage image = surface()->grab(line->geometry()).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != tint.rgb())
                    return false;
        return true;
    };
    QCOMPARE(m_window->lblHint->text(), QString());
    QVERIFY(onlyTint(m_window->lblHint));
    QVERIFY(onlyTint(m_window->lblOptions));

    // With a hint set, the line paints something other than the tint, stays at least 18 pixels
    // tall with its font fitting, and keeps its exact layout place.
    m_window->lblHint->setText(QStringLiteral("Controlla gli zeri: si scrive 9.999.999."));
    QVERIFY(!onlyTint(m_window->lblHint));
    QVERIFY(m_window->lblHint->height() >= 18);
    QVERIFY(m_window->lblHint->fontMetrics().height() <= m_window->lblHint->height());
    QCOMPARE(m_window->lblHint->geometry(), ui::layout::Hint);
}

void TstTavola::optionsLineAndToolTip()
{
    // The tool tip before any options line is set is kept, because clearing the line must bring it
    // back.
    const QString designedTip = m_window->Impostazioni->toolTip();
    const QString line = QStringLiteral("Numeri fino a 100 · dettato ad ascolto");
    // One call sets both the options label and the Impostazioni tool tip.
    m_window->setOptionsLine(line);
    QCOMPARE(m_window->lblOptions->text(), line);
    QCOMPARE(m_window->Impostazioni->toolTip(), line);
    m_window->setOptionsLine(QString());
    QCOMPARE(m_window->lblOptions->text(), QString());
    QCOMPARE(m_window->Impostazioni->toolTip(), designedTip);
}

namespace {

using testsupport::press;

// Finds a keypad key by the object name "tasto" followed by its caption. It returns nullptr when
// no key has that name.
QWidget *keypadKey(ui::Tavola &window, const QString &name)
{
    return window.keypad->findChild<QWidget *>(QStringLiteral("tasto") + name);
}

} // namespace

// Big enough for a finger, none of them ever taking the focus.
void TstTavola::keypadKeys()
{
    // The keypad is hidden until setKeypadShown(true) shows it.
    QVERIFY(m_window->keypad->isHidden()); // as designed, until the game shows it
    m_window->setKeypadShown(true);
    showActive();
    const QStringList names = {"1", "2", "3", "4", "5",        "6",
                               "7", "8", "9", "0", "Cancella", "Invio"};
    // Geometries of the keys checked so far. Each new key must overlap none of them, so all twelve
    // keys are pairwise disjoint.
    QList<QRect> taken;
    for (const QString &name : names) {
        auto *key = qobject_cast<QAbstractButton *>(keypadKey(*m_window, name));
        QVERIFY2(key, qPrintable(name));
        QVERIFY(key->isVisible());
        // Each key is at least 64 × 64 pixels, and none can take the focus, so pressing one leaves
        // the focus where it was.
        QVERIFY(key->width() >= 64 && key->height() >= 64);
        QCOMPARE(key->focusPolicy(), Qt::NoFocus);
        QVERIFY(m_window->keypad->rect().contains(key->geometry()));
        for (const QRect &other : std::as_const(taken))
            QVERIFY(!other.intersects(key->geometry()));
        taken << key->geometry();
        QCOMPARE(key->text(), name);
    }
    // The keypad exposes a name through accessibility.
    QCOMPARE(QAccessible::queryAccessibleInterface(m_window->keypad)->text(QAccessible::Name),
             QStringLiteral("Tastierino numerico"));
}

void TstTavola::keypadTypesLikeAKeyboard_data()
{
    // The flag is passed to press, which uses a mouse click for the "clicks" row and a touch tap
    // for the "taps" row.
    QTest::addColumn<bool>("tap");
    QTest::newRow("clicks") << false;
    QTest::newRow("taps") << true;
}

// Digits and Cancella reach the answer box through its key handling, as from a keyboard;
// Invio is Enter there; the box keeps the focus throughout.
void TstTavola::keypadTypesLikeAKeyboard()
{
    QFETCH(bool, tap);
    m_window->setKeypadShown(true);
    showActive();
    QLineEdit *box = m_window->Text3;
    box->clear();
    box->setFocus();
    // The game's handler may refuse a key, as it may one typed.
    m_handlers->onKeyPress = [](qint16 &code) {
        if (code == '7')
            code = 0;
    };
    // A digit twice in quick succession too: the second tap is no double click that is lost.
    for (const char *key : {"4", "7", "0", "5", "5", "Cancella", "2"}) {
        press(keypadKey(*m_window, QLatin1String(key)), tap);
        QVERIFY(box->hasFocus());
    }
    QCOMPARE(box->text(), QStringLiteral("4052"));
    QCOMPARE(m_handlers->keys, (QList<qint16>{'4', '7', '0', '5', '5', 8, '2'}));
    // Invio reaches the handler as 13 and does not click cmdNext, even though the focus never left
    // the box.
    press(keypadKey(*m_window, QStringLiteral("Invio")), tap);
    QCOMPARE(m_handlers->keys.last(), qint16(13));
    QCOMPARE(m_handlers->count("cmdNext_Click"), 0);
    QVERIFY(box->hasFocus());
    // Typing still works beside it.
    QTest::keyClicks(box, QStringLiteral("9"));
    QCOMPARE(box->text(), QStringLiteral("40529"));
}

void TstTavola::keypadOnMoveOn_data()
{
    QTest::addColumn<bool>("tap");
    QTest::newRow("clicks") << false;
    QTest::newRow("taps") << true;
}

// After the verdict the focus is on "Nuovo calcolo": digits do nothing there, Invio goes on.
void TstTavola::keypadOnMoveOn()
{
    QFETCH(bool, tap);
    m_window->setKeypadShown(true);
    showActive();
    m_window->Text3->setText(QStringLiteral("42"));
    m_window->cmdNext->setEnabled(true);
    // With the focus on cmdNext, digit keys and Cancella change nothing and run no handler.
    m_window->cmdNext->setFocus();
    m_handlers->calls.clear();
    for (const char *key : {"1", "Cancella", "0"})
        press(keypadKey(*m_window, QLatin1String(key)), tap);
    QCOMPARE(m_window->Text3->text(), QStringLiteral("42"));
    QCOMPARE(m_handlers->calls, QStringList());
    QVERIFY(m_window->cmdNext->hasFocus());
    // Invio presses the focused button, so the only call is cmdNext_Click.
    press(keypadKey(*m_window, QStringLiteral("Invio")), tap);
    QCOMPARE(m_handlers->calls, QStringList{QStringLiteral("cmdNext_Click")});
}

void TstTavola::ripetiRepeatsAndLeavesTheFocus_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("tap") << "tap";
    QTest::newRow("access key") << "Alt+P";
}

// "Ripeti" runs what F5 runs, and the child goes on typing where he was.
void TstTavola::ripetiRepeatsAndLeavesTheFocus()
{
    QFETCH(QString, how);
    showActive();
    // The & in the caption gives Alt+P.
    QCOMPARE(m_window->cmdRipeti->text(), QStringLiteral("Ri&peti"));
    QCOMPARE(m_window->cmdRipeti->toolTip(), QStringLiteral("Ripeti il numero (F5)"));
    QVERIFY(m_window->cmdRipeti->isVisible());
    QVERIFY(!m_window->cmdRipeti->icon().isNull());
    // The button is at least 64 × 64 pixels, like the keypad keys.
    QVERIFY(m_window->cmdRipeti->width() >= 64 && m_window->cmdRipeti->height() >= 64);
    m_window->Text3->setFocus();
    m_handlers->calls.clear();
    if (how == QLatin1String("Alt+P"))
        QTest::keyClick(m_window->windowHandle(), Qt::Key_P, Qt::AltModifier);
    else
        press(m_window->cmdRipeti, how == QLatin1String("tap"));
    // Every way of pressing the button runs only Ripeti_Click. The focus stays in Text3 and no key
    // code is recorded.
    QCOMPARE(m_handlers->calls, QStringList{QStringLiteral("Ripeti_Click")});
    QVERIFY(m_window->Text3->hasFocus());
    QCOMPARE(m_handlers->keys, QList<qint16>());
}

void TstTavola::smallScreens_data()
{
    // smaller is true when the surface must be drawn below its designed size on that screen.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("smaller"); // drawn below the designed size
    QTest::newRow("800×600") << QSize(800, 600) << true;
    QTest::newRow("1024×600") << QSize(1024, 600) << true;
    QTest::newRow("1024×768") << QSize(1024, 768) << false;
    QTest::newRow("1280×1024") << QSize(1280, 1024) << false;
}

// On a small screen (an old projector) the whole surface is drawn smaller by one factor, so
// that nothing is cut off; at the designed size and above nothing changes.
void TstTavola::smallScreens()
{
    QFETCH(QSize, screen);
    QFETCH(bool, smaller);
    // A title bar and a panel take about 80 px of the screen's height; the menu bar is the
    // window's own.
    const QSize window(screen.width(), screen.height() - 80);
    m_window->setKeypadShown(true);
    m_window->resize(window);
    showActive();
    // QTRY because the window system applies the size asynchronously.
    QTRY_COMPARE(m_window->size(), window);
    const QSize room = surface()->size();
    // The factor is the smaller of the width and height ratios to 927 × 554, capped at 1. If an
    // 800-wide surface were 490 tall, the ratios would be 0.863 and 0.884, so the width sets the
    // factor at 0.863.
    const qreal factor = std::min({1.0, room.width() / 927.0, room.height() / 554.0});
    QCOMPARE(factor < 1.0, smaller);
    // QCOMPARE on qreal is a fuzzy comparison, so tiny rounding differences still pass.
    QCOMPARE(m_window->scale(), factor);
    // Captions at their longest.
    m_window->lblMessage->setText(QStringLiteral("Sbagliato!! 9.999.999"));
    m_window->lblHint->setText(
        QStringLiteral("Le cifre sono giuste, ma in un altro ordine: si scrive 9.999.999."));
    m_window->Text2->setText(QStringLiteral("quattrocentocinquantaquattro"));
    for (ui::Label *count : {m_window->lblScore, m_window->lblScore1, m_window->lblScore2})
        count->setText(QStringLiteral("32767"));
    m_window->lblAudio->show();

    // Scales each of x, y, width and height separately and rounds each, halves rounding away from
    // zero. Text3's (8, 344, 665, 97) at 0.5 becomes (4, 172, 333, 49).
    const auto scaled = [factor](const QRect &r) {
        return QRect(qRound(r.x() * factor), qRound(r.y() * factor), qRound(r.width() * factor),
                     qRound(r.height() * factor));
    };
    QList<QWidget *> shown;
    // Only the surface's direct children that are visible, and there must be at least 17 of them.
    for (QWidget *child : surface()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            shown << child;
    QVERIFY(shown.size() >= 17);
    // Each shown control must lie entirely within the surface.
    for (QWidget *control : std::as_const(shown)) {
        // Nothing cut off.
        QVERIFY2(surface()->rect().contains(control->geometry()),
                 qPrintable(control->objectName()));
    }
    // Windowed controls keep the design's proportions, and the added ones their places.
    const QList<QPair<QWidget *, QRect>> designed = {
        {m_window->Text3, twipsRect(120, 5160, 9975, 1455)},
        {m_window->Text2, twipsRect(120, 1440, 13575, 1335)},
        {m_window->cmdNext, twipsRect(720, 6720, 1815, 1095)},
        {m_window->cmdExit, twipsRect(7800, 6720, 1815, 1095)},
        {m_window->keypad, ui::layout::Keypad},
        {m_window->cmdRipeti, ui::layout::Ripeti},
    };
    for (const auto &[control, place] : designed)
        QCOMPARE(control->geometry(), scaled(place));
    QCOMPARE(m_window->lblHint->pos(), scaled(ui::layout::Hint).topLeft());
    QCOMPARE(m_window->lblScore1->pos(), scaled(twipsRect(4830, 4080, 540, 885)).topLeft());
    // Fonts shrink with the rest: the answer box, a heading, a keypad key.
    QCOMPARE(m_window->Text3->font().pointSizeF(), 36.0 * factor);
    QCOMPARE(m_window->Label3->font().pointSizeF(), 18.0 * factor);
    // Key height 64 at factor 0.863 gives qRound(55.2), which is 55.
    QCOMPARE(keypadKey(*m_window, QStringLiteral("5"))->height(), qRound(64 * factor));
    // QSize times qreal rounds each side, so the icon size follows the same factor.
    QCOMPARE(m_window->cmdNext->iconSize(), QSize(32, 32) * factor);
    // The longest words whole, and tall enough to read.
    QVERIFY(m_window->Text2->fontMetrics().horizontalAdvance(m_window->Text2->text()) <=
            m_window->Text2->textRoom());
    QVERIFY(m_window->Text2->fontMetrics().height() <= m_window->Text2->height());
    // The verdict and the hint stay clear of each other and of the words box.
    QVERIFY(!m_window->lblMessage->geometry().intersects(m_window->lblHint->geometry()));
    QVERIFY(!m_window->lblHint->geometry().intersects(m_window->Text2->geometry()));

    // Back on a large screen, everything is as designed again.
    m_window->resize(1280, 944);
    QTRY_COMPARE(m_window->scale(), 1.0);
    for (const auto &[control, place] : designed)
        QCOMPARE(control->geometry(), place);
    QCOMPARE(m_window->Text3->font().pointSizeF(), 36.0);
    QCOMPARE(m_window->lblScore1->pos(), twipsRect(4830, 4080, 540, 885).topLeft());
}

// Creates the QApplication and runs every private slot in declaration order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstTavola)
#include "tst_tavola.moc"
