// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/characterfile.h"
#include "character/puppet.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

#include <future>
#include <memory>

namespace character {

// A character file read and checked, with what every window's character works out from it
// alike: the room his animations take. Reading and working it out cost the start-up several
// milliseconds, so the program starts them on a worker thread while it builds its window, and
// every later window of the process takes the same, unchanged, from memory.
struct PreparedCharacter
{
    std::shared_ptr<const CharacterFile> file;
    // Where every pose of every animation may draw, relative to the drawing's top-left, in
    // drawing units; prepare() may hand the character over while it is still being worked out.
    std::shared_future<QRectF> reachUnits;
    // The drawing's parts, drawn at his own size on a display of ordinary density: what the
    // game shows, so his first paint only copies them.
    std::shared_ptr<const Puppet::Parts> parts;

    // The JSON file and its drawing as they were when read: a changed file is read again.
    struct Stamp
    {
        qint64 jsonSize = -1;
        QDateTime jsonModified;
        qint64 drawingSize = -1;
        QDateTime drawingModified;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stamp;

    // Reads now, on the calling thread. Throws CharacterError as CharacterFile::read does.
    static PreparedCharacter read(const QString &loadKey);
    // Starts reading on a worker thread and returns at once; the application's end waits for it.
    static void prepare(const QString &loadKey);
    // What prepare() or an earlier take() made of the same file, waiting for a reading under
    // way, when the file and its drawing have not changed since; otherwise reads now. Throws
    // CharacterError as CharacterFile::read does; a failed reading is not kept.
    static PreparedCharacter take(const QString &loadKey);
};

// Where every pose of every animation of the puppet may draw, at its scale, relative to the
// top-left of its size(): each animation sampled at the display's rate from rest, so the
// flights' take-off and landing count too.
QRectF reachOf(const Puppet &puppet);

} // namespace character
