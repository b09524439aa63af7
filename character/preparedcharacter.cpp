// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/preparedcharacter.h"

#include "character/agent.h"
#include "character/animationplayer.h"
#include "character/puppet.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace character {

namespace {

PreparedCharacter::Stamp stampOf(const QString &path, const QString &drawingPath)
{
    PreparedCharacter::Stamp s;
    const QFileInfo json(path);
    if (json.exists()) {
        s.jsonSize = json.size();
        s.jsonModified = json.lastModified();
    }
    const QFileInfo drawing(drawingPath);
    if (!drawingPath.isEmpty() && drawing.exists()) {
        s.drawingSize = drawing.size();
        s.drawingModified = drawing.lastModified();
    }
    return s;
}

// The characters of this process by resolved path: a handful at most.
struct Entry
{
    QString path;
    std::shared_future<PreparedCharacter> prepared;
};
std::mutex entriesMutex;
std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

class Workers;
Workers &workers();

// The reading threads, joined when the application ends, before Qt's own teardown, or at the
// latest when the process exits.
class Workers
{
public:
    ~Workers() { joinAll(); }

    template <typename Work> void start(Work &&work)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_joinAtAppEnd) {
            qAddPostRoutine([] { workers().joinAll(); });
            m_joinAtAppEnd = true;
        }
        m_threads.emplace_back(std::forward<Work>(work));
    }

    void joinAll()
    {
        std::vector<std::thread> threads;
        {
            const std::lock_guard lock(m_mutex);
            threads.swap(m_threads);
        }
        for (std::thread &t : threads)
            t.join();
    }

private:
    std::mutex m_mutex;
    std::vector<std::thread> m_threads;
    bool m_joinAtAppEnd = false;
};

Workers &workers()
{
    static Workers all;
    return all;
}

void forget(const QString &path)
{
    const std::lock_guard lock(entriesMutex);
    std::erase_if(entries(), [&](const Entry &e) { return e.path == path; });
}

} // namespace

QRectF reachOf(const Puppet &puppet)
{
    AnimationPlayer probe(puppet);
    // Most parts keep still from one sample to the next: the memo keeps their work.
    Puppet::BoundsMemo memo;
    QRectF r = puppet.bounds(puppet.rest(), memo);
    for (int a = 0; a < int(puppet.file().animations.size()); ++a) {
        probe.start(a, puppet.keyPose(a, 0));
        r |= puppet.bounds(probe.posture(), memo);
        for (int step = 0; step < 2000 && probe.advance(frameIntervalMs); ++step)
            r |= puppet.bounds(probe.posture(), memo);
    }
    return r;
}

namespace {
// Everything but the reach, which comes through `reach`.
PreparedCharacter readAllButReach(const QString &loadKey, std::shared_future<QRectF> reach)
{
    PreparedCharacter p;
    auto file = std::make_shared<CharacterFile>(CharacterFile::read(loadKey));
    p.stamp = stampOf(file->path, file->drawingPath);
    p.parts = Puppet::drawParts(*file, 1);
    p.file = std::move(file);
    p.reachUnits = std::move(reach);
    return p;
}

QRectF reachUnitsOf(const PreparedCharacter &p)
{
    return reachOf(Puppet(p.file, p.parts)); // a new puppet is at scale 1: drawing units
}
} // namespace

PreparedCharacter PreparedCharacter::read(const QString &loadKey)
{
    std::promise<QRectF> reach;
    PreparedCharacter p = readAllButReach(loadKey, reach.get_future().share());
    reach.set_value(reachUnitsOf(p));
    return p;
}

void PreparedCharacter::prepare(const QString &loadKey)
{
    const QString path = CharacterFile::resolve(loadKey);
    if (path.isEmpty())
        return; // take() reads it and says what is wrong
    const std::lock_guard lock(entriesMutex);
    for (const Entry &e : entries())
        if (e.path == path)
            return;
    std::promise<PreparedCharacter> promise;
    entries().push_back({path, promise.get_future().share()});
    workers().start([path, promise = std::move(promise)]() mutable {
        // The character is handed over before his reach is worked out: the window needs him
        // when it is built, his reach only when he is first placed, once it is shown.
        std::promise<QRectF> reach;
        PreparedCharacter p;
        try {
            p = readAllButReach(path, reach.get_future().share());
        } catch (...) {
            promise.set_exception(std::current_exception());
            return;
        }
        promise.set_value(p);
        reach.set_value(reachUnitsOf(p));
    });
}

PreparedCharacter PreparedCharacter::take(const QString &loadKey)
{
    const QString path = CharacterFile::resolve(loadKey);
    std::shared_future<PreparedCharacter> earlier;
    {
        const std::lock_guard lock(entriesMutex);
        for (const Entry &e : entries())
            if (!path.isEmpty() && e.path == path)
                earlier = e.prepared;
    }
    if (earlier.valid()) {
        try {
            PreparedCharacter p = earlier.get();
            if (p.stamp == stampOf(p.file->path, p.file->drawingPath))
                return p;
        } catch (const CharacterError &) {
            // Read again below: the file may have been mended since, and the fault, if it is
            // still there, is reported now.
        }
        forget(path);
    }
    PreparedCharacter p = read(path.isEmpty() ? loadKey : path);
    const std::lock_guard lock(entriesMutex);
    std::promise<PreparedCharacter> kept;
    kept.set_value(p);
    entries().push_back({p.file->path, kept.get_future().share()});
    return p;
}

} // namespace character
