// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/probe_measures.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <unordered_set>

// Qt's hooks for introspection tools (GammaRay uses them): called for every QObject made and
// destroyed, on the thread that does it.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace probe {

std::atomic<std::int64_t> speakStartedNs{0};
std::atomic<std::int64_t> firstWriteNs{0};
std::atomic<std::int64_t> longestPulseWaitNs{0};

namespace {
// Every live QObject, counted through Qt's hooks.
enum { AddQObjectHook = 3, RemoveQObjectHook = 4 };
std::mutex liveMutex;
std::unordered_set<QObject *> *liveObjects = nullptr;

void objectAdded(QObject *o)
{
    const std::lock_guard lock(liveMutex);
    liveObjects->insert(o);
}

void objectRemoved(QObject *o)
{
    const std::lock_guard lock(liveMutex);
    liveObjects->erase(o);
}

} // namespace

std::int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::int64_t cpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void watchObjects()
{
    liveObjects = new std::unordered_set<QObject *>;
    qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&objectRemoved);
}

// Live objects and the timers running for those of the UI thread.
// On standard error, which objects the timers run for.
std::pair<size_t, size_t> objectsAndTimers()
{
    const std::lock_guard lock(liveMutex);
    size_t timers = 0;
    QThread *ui = QCoreApplication::instance()->thread();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(ui);
    for (QObject *o : *liveObjects) {
        if (o->thread() != ui)
            continue;
        for (const QAbstractEventDispatcher::TimerInfo &t : dispatcher->registeredTimers(o)) {
            ++timers;
            std::fprintf(stderr, "probe_game: timer of %s \"%s\" every %d ms\n",
                         o->metaObject()->className(), qPrintable(o->objectName()), t.interval);
        }
    }
    return {liveObjects->size(), timers};
}

size_t openFiles()
{
    size_t n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (const dirent *e = readdir(d)) {
            if (e->d_name[0] != '.')
                ++n;
        }
        closedir(d);
        --n; // the directory being read
    }
    return n;
}

long residentKiB()
{
    long kib = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "VmRSS: %ld", &kib) == 1)
                break;
        }
        std::fclose(f);
    }
    return kib;
}

double percentile(std::vector<double> values, int p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * size_t(p) / 100)];
}

// Qt's pixmap cache has its housekeeping timer running.
bool pixmapCacheBusy()
{
    const std::lock_guard lock(liveMutex);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (QObject *o : *liveObjects) {
        if (qstrcmp(o->metaObject()->className(), "QPMCache") == 0 &&
            !dispatcher->registeredTimers(o).isEmpty())
            return true;
    }
    return false;
}

} // namespace probe

// libpulse's own function of that name. The voice module loads libpulse privately, so it is not
// the next definition after the executable's.
static void *realPulse(const char *name)
{
    void *pulse = dlopen("libpulse.so.0", RTLD_NOW | RTLD_NOLOAD);
    void *real = pulse ? dlsym(pulse, name) : nullptr;
    if (!real) {
        std::fprintf(stderr, "probe_game: no %s in the loaded libpulse\n", name);
        std::abort();
    }
    return real;
}

// The voice's audio thread hands every piece of sound to PulseAudio here; the probe's definition
// sits in front of libpulse's (the executable exports it) and only notes the time.
extern "C" int pa_stream_write(void *stream, const void *data, size_t bytes, void (*freeCb)(void *),
                               std::int64_t offset, int seek)
{
    using Write = int (*)(void *, const void *, size_t, void (*)(void *), std::int64_t, int);
    static const auto real = reinterpret_cast<Write>(realPulse("pa_stream_write"));
    if (probe::speakStartedNs.load() != 0 && probe::firstWriteNs.load() == 0)
        probe::firstWriteNs.store(probe::monotonicNs());
    return real(stream, data, bytes, freeCb, offset, seek);
}

// A threaded libpulse main loop waits here for the sound server; the voice runs a main loop of
// its own on its audio thread and never waits on the UI thread, so any wait seen there comes
// from something else and explains a stall.
extern "C" void pa_threaded_mainloop_wait(void *mainloop)
{
    using Wait = void (*)(void *);
    static const auto real = reinterpret_cast<Wait>(realPulse("pa_threaded_mainloop_wait"));
    const std::int64_t start = probe::monotonicNs();
    real(mainloop);
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        probe::longestPulseWaitNs.store(
            std::max(probe::longestPulseWaitNs.load(), probe::monotonicNs() - start));
}
