// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up time and memory: the least a Qt Widgets program does to put a
// maximised window on screen. It exits on its first paint and prints the same figures as
// probe_game (t0: wall-clock seconds taken just before exec).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

class FirstPaint : public QWidget
{
public:
    explicit FirstPaint(double t0) : m_t0(t0) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        {
            QPainter p(this);
            p.fillRect(rect(), palette().window());
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("centoventitré"));
        }
        if (m_done)
            return;
        m_done = true;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const double s = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
        std::printf("startup_ms %.3f\n", (s - m_t0) * 1000);
        QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
    }

private:
    double m_t0;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const double t0 = argc > 1 ? std::atof(argv[1]) : 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("main_ms %.3f\n", (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - t0) * 1000);
    int appArgc = 1;
    QApplication app(appArgc, argv);
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("app_ms %.3f\n", (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - t0) * 1000);
    FirstPaint window(t0);
    window.showMaximized();
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("shown_ms %.3f\n", (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - t0) * 1000);
    const int status = QApplication::exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
    return status;
}
