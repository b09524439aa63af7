// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the window's pictures (icons, pointers and the hidden photograph) and writes them into
// the directory given on the command line. Run by hand; its output is committed in ui/pictures.
//
// The output must be byte-for-byte reproducible, because a test regenerates it and compares:
// no clocks, no fonts, no hash-ordered containers, fixed pseudo-random sequences.

#include "tools/make_pictures/duck.h"
#include "tools/make_pictures/faces.h"
#include "tools/make_pictures/iconpointer.h"
#include "tools/make_pictures/photo.h"
#include "tools/make_pictures/speaker.h"
#include "tools/make_pictures/wizard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <utility>
#include <vector>

using namespace pictures;

namespace {

bool save(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // image-format plugins are looked up through it
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: make_pictures OUTPUT_DIRECTORY\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << '\n';
        return 1;
    }

    const std::vector<std::pair<QString, QByteArray>> files = {
        {"wizard.ico", wizardIcon()},         {"duck.ico", duckIcon()},
        {"smile.ico", faceIcon(Face::Smile)}, {"straight.ico", faceIcon(Face::Straight)},
        {"laugh.ico", faceIcon(Face::Laugh)}, {"noentry.ico", faceIcon(Face::NoEntry)},
        {"iconpointer.png", iconPointer()},   {"photo.jpg", photo()},
        {"speaker.ico", speakerIcon()},
    };
    for (const auto &[name, bytes] : files) {
        if (!save(dir, name, bytes)) {
            err << "cannot write " << dir.filePath(name) << '\n';
            return 1;
        }
    }
    err << "duck hot spot: " << duckHotSpot.x() << ',' << duckHotSpot.y() << '\n';
    return 0;
}
