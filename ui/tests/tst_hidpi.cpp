// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a 2× screen (run with QT_SCALE_FACTOR=2): the same layout in device-independent
// pixels as at 1×, drawn at twice the pixels, with the picture buttons' pixel-drawn icons
// doubled pixel for pixel rather than smoothed.
//
// The 1× layout comes from this same program started again at QT_SCALE_FACTOR=1 with
// --print-layout, so the comparison holds whatever fonts the machine has.
#include "tests/support/recordinghandlers.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"

#include <QApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <cstring>

namespace {

const char printLayout[] = "--print-layout";

// One line a named control: name, geometry in the window, visibility. Unnamed
// widgets are Qt's own internals.
QStringList layoutOf(const ui::Tavola &window)
{
    QStringList lines;
    const auto line = [&window](const QWidget *widget) {
        const QRect r(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        return QStringLiteral("%1 %2,%3 %4x%5 %6")
            .arg(widget->objectName())
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(widget->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    };
    lines << line(&window);
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(QLatin1String("qt_")))
            lines << line(widget);
    }
    return lines;
}

// The file's picture of the given size, as drawn.
QImage picture(const QString &file, QSize size)
{
    QImageReader reader(file);
    do {
        const QImage image = reader.read();
        if (image.size() == size)
            return image.convertToFormat(QImage::Format_ARGB32);
    } while (reader.jumpToNextImage());
    return {};
}

// Where in `shot` the picture appears with each of its pixels as a factor×factor block,
// comparing its opaque pixels only (the transparent ones show the button).
bool showsDoubled(const QImage &shot, const QImage &design, int factor)
{
    const int w = design.width() * factor;
    const int h = design.height() * factor;
    for (int top = 0; top + h <= shot.height(); ++top) {
        for (int left = 0; left + w <= shot.width(); ++left) {
            bool match = true;
            for (int y = 0; y < h && match; ++y) {
                for (int x = 0; x < w && match; ++x) {
                    const QRgb want = design.pixel(x / factor, y / factor);
                    match = qAlpha(want) < 255 || shot.pixel(left + x, top + y) == want;
                }
            }
            if (match)
                return true;
        }
    }
    return false;
}

} // namespace

class TstHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void screenIsTwice();
    void layoutAsAtOnce();
    void drawnAtTwiceThePixels();
    void iconsDoubledPixelForPixel_data();
    void iconsDoubledPixelForPixel();

private:
    testsupport::RecordingHandlers m_handlers;
    std::unique_ptr<ui::Tavola> m_window;
};

void TstHiDpi::init()
{
    m_window = std::make_unique<ui::Tavola>(m_handlers);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TstHiDpi::cleanup()
{
    m_window.reset();
}

void TstHiDpi::screenIsTwice()
{
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    QCOMPARE(m_window->devicePixelRatio(), 2.0);
}

void TstHiDpi::layoutAsAtOnce()
{
    QProcess once;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    once.setProcessEnvironment(env);
    once.start(QCoreApplication::applicationFilePath(), {QLatin1String(printLayout)});
    QVERIFY(once.waitForFinished(-1));
    QCOMPARE(once.exitCode(), 0);
    const QStringList atOnce = QString::fromUtf8(once.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(atOnce.size() > 10);

    const QStringList atTwice = layoutOf(*m_window);
    QCOMPARE(atTwice, atOnce);
}

void TstHiDpi::drawnAtTwiceThePixels()
{
    const QPixmap shot = m_window->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), m_window->size() * 2);
}

void TstHiDpi::iconsDoubledPixelForPixel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("file");

    QTest::newRow("next, disabled: straight face")
        << "cmdNext" << false << ":/pictures/straight.ico";
    QTest::newRow("next, enabled: smile") << "cmdNext" << true << ":/pictures/smile.ico";
    QTest::newRow("exit: no entry") << "cmdExit" << true << ":/pictures/noentry.ico";
}

void TstHiDpi::iconsDoubledPixelForPixel()
{
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    QFETCH(QString, file);

    auto *control = m_window->findChild<ui::PictureButton *>(button);
    QVERIFY(control);
    control->setEnabled(enabled);
    const QImage design = picture(file, QSize(32, 32));
    QVERIFY(!design.isNull());

    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    const QImage pixmap = control->icon()
                              .pixmap(QSize(32, 32), 2.0, mode)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(pixmap.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (pixmap.pixel(x, y) != design.pixel(x / 2, y / 2))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not the design's %3,%4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(x / 2)
                                     .arg(y / 2)));
        }
    }
    // And the button paints that picture, not a smoothed one (away from the
    // focus mark, which tints the whole button).
    m_window->Text3->setFocus();
    const QImage shot = control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(showsDoubled(shot, design, 2));
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], printLayout) == 0) {
        QApplication app(argc, argv);
        testsupport::RecordingHandlers handlers;
        ui::Tavola window(handlers);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        QTextStream out(stdout);
        for (const QString &line : layoutOf(window))
            out << line << '\n';
        return 0;
    }
    QApplication app(argc, argv);
    TstHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
