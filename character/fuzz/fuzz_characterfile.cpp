// SPDX-License-Identifier: GPL-3.0-or-later
// Mutated character files: each one is read as a character of ours with two
// drawings beside it (our wizard and a tiny one). Reading must end in a valid
// character or a CharacterError, never a crash or another exception; libFuzzer's
// memory limit catches unbounded growth.
#include "character/agent.h"
#include "character/characterfile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir *g_dir = nullptr;

const char tinySvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="60">
  <g id="body"><rect x="5" y="20" width="30" height="40" fill="#3B5BDB"/></g>
  <g id="head"><circle cx="20" cy="12" r="10" fill="#F5C9A8"/></g>
  <g id="mouth"><rect x="15" y="15" width="10" height="2"/></g>
</svg>)";

void copyOut(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    g_dir = new QTemporaryDir;
    copyOut(QStringLiteral(":/characters/merlin.svg"),
            g_dir->filePath(QStringLiteral("merlin.svg")));
    QFile tiny(g_dir->filePath(QStringLiteral("tiny.svg")));
    if (!tiny.open(QIODevice::WriteOnly) || tiny.write(tinySvg) < 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!g_dir) {
        int argc = 1;
        char name[] = "fuzz_characterfile";
        char *args[] = {name, nullptr};
        char **argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    const QString path = g_dir->filePath(QStringLiteral("input.json"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        const character::CharacterFile c = character::CharacterFile::read(path);
        // Accepted: everything the character refers to is there.
        if (c.name.isEmpty() || c.parts.isEmpty() || c.drawing.isEmpty())
            std::abort();
        for (const auto &a : c.animations)
            if (a.frames.isEmpty() || c.animation(a.name) < 0)
                std::abort();
    } catch (const character::CharacterError &e) {
        if (e.message().isEmpty())
            std::abort();
    }
    return 0;
}
