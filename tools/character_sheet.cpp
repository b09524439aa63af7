// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the shipped wizard for people to look at: a contact sheet of every
// animation's key poses, one of the five the game plays, short previews of
// "Announce" and "Greet", and a picture of him speaking.
//
//   character_sheet <output folder>
#include "character/animationplayer.h"
#include "character/balloon.h"
#include "character/characterfile.h"
#include "character/placement.h"
#include "character/puppet.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

using namespace character;

namespace {

// Background for the even rows of the sheet and for every preview frame.
const QColor paper(0xE7, 0xF5, 0xFF);
const QColor ink(0x1c, 0x2a, 0x4a);

// Lays out one row per animation name: a 190-pixel label column, then one cell per key pose, each
// cell the size of the puppet's reach at the given height. The column count is the largest frame
// count among the named animations, and at least 1. For example, rows of 3 and 7 frames with
// 120-pixel cells give an image 190 + 7 × 120 = 1030 wide.
QImage sheet(Puppet &puppet, const QStringList &names, qreal height)
{
    const CharacterFile &file = puppet.file();
    // The height is set before the reach is read, so the cell size follows the height passed in.
    puppet.setHeight(height, 1);
    const QRectF reach = puppet.reach();
    const QSize cell = reach.size().toSize();
    constexpr int label = 190;
    int columns = 1;
    for (const QString &n : names)
        columns = std::max<int>(columns, int(file.animations[file.animation(n)].frames.size()));
    QImage img(label + columns * cell.width(), int(names.size()) * cell.height(),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Label size scales with the figure. A height of 100 gives 14 px and a height of 150 gives 21
    // px, kept within 12 to 22.
    font.setPixelSize(std::clamp(int(height / 7), 12, 22));
    font.setBold(true);
    QFont small = font;
    small.setBold(false);
    // Three quarters of the bold size, so 14 becomes 10 and 21 becomes 15.
    small.setPixelSize(font.pixelSize() * 3 / 4);
    for (qsizetype row = 0; row < names.size(); ++row) {
        const int a = file.animation(names[row]);
        const CharacterFile::Animation &anim = file.animations[a];
        const int top = int(row) * cell.height();
        // Rows alternate so long sheets stay readable: odd rows are light grey and even rows are
        // paper.
        p.fillRect(0, top, img.width(), cell.height(), row % 2 ? QColor(0xF1, 0xF3, 0xF5) : paper);
        p.setPen(ink);
        p.setFont(font);
        p.drawText(QRect(10, top, label - 20, cell.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                   anim.name);
        p.setFont(small);
        int total = 0;
        for (const auto &f : anim.frames)
            total += f.ms;
        // The second line of the label gives the pose count and the summed frame times. Looping
        // animations get a third line with their loop range.
        p.drawText(
            QRect(10, top + cell.height() / 2 + 4, label - 20, cell.height() / 2),
            Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("%1 pose, %2 ms%3")
                .arg(anim.frames.size())
                .arg(total)
                .arg(anim.loops()
                         ? QStringLiteral("\nin giro %1–%2").arg(anim.loopFrom).arg(anim.loopTo)
                         : QString()));
        for (qsizetype f = 0; f < anim.frames.size(); ++f) {
            // Subtracting the reach's top-left puts the reach box exactly at the cell's corner.
            // Pose f goes into the column that starts at label + f × cell width.
            const QPointF origin(label + f * cell.width() - reach.left(), top - reach.top());
            puppet.paint(p, origin, puppet.keyPose(a, int(f)));
        }
    }
    return img;
}

// Frames at 25 a second, as the stage draws them, from rest and back.
bool preview(Puppet &puppet, const QString &name, const QString &dir)
{
    const CharacterFile &file = puppet.file();
    puppet.setHeight(205, 1);
    const QRectF reach = puppet.reach();
    const QString frames = QDir(dir).filePath(name.toLower() + QStringLiteral("-frames"));
    // Clears frames from an earlier run so the folder holds only this run's numbered files.
    QDir(frames).removeRecursively();
    QDir().mkpath(frames);
    AnimationPlayer player(puppet);
    player.start(file.animation(name), puppet.rest());
    QList<Puppet::Posture> poses{puppet.rest()};
    // Steps of 40 ms make 25 frames a second. Frames are collected until advance returns false.
    while (player.advance(40))
        poses << player.posture();
    // Eases back from wherever the animation ended over 160 ms. The eight rest frames after it add
    // a 320 ms pause before the GIF repeats.
    player.settle(player.posture(), 160);
    while (player.advance(40))
        poses << player.posture();
    for (int i = 0; i < 8; ++i)
        poses << puppet.rest();
    QStringList files;
    for (qsizetype i = 0; i < poses.size(); ++i) {
        QImage img(reach.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        img.fill(paper);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        puppet.paint(p, -reach.topLeft(), poses[i]);
        p.end();
        // Zero-padding (000.png, 001.png, …) keeps the frame files in play order when sorted by
        // name.
        files << QDir(frames).filePath(QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')));
        img.save(files.last());
    }
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // Without ImageMagick's convert, the PNG frames stay on disk and only the GIF is skipped.
    if (convert.isEmpty())
        return false;
    // The delay of 4 hundredths of a second matches the 40 ms step, and a loop value of 0 repeats
    // forever.
    QStringList args{QStringLiteral("-delay"), QStringLiteral("4"), QStringLiteral("-loop"),
                     QStringLiteral("0")};
    args << files << QDir(dir).filePath(QStringLiteral("merlin-%1.gif").arg(name.toLower()));
    return QProcess::execute(convert, args) == 0;
}

QImage speaking(Puppet &puppet)
{
    const CharacterFile &file = puppet.file();
    puppet.setHeight(205, 1);
    const QSize canvas(760, 330);
    QImage img(canvas, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xC0, 0xE0, 0xFF));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A glimpse of the words box he dictates into, at its designed font.
    const QRect words(16, 12, 728, 70);
    p.setPen(QPen(QColor(0x86, 0x8E, 0x96), 1));
    p.setBrush(Qt::white);
    p.drawRect(words);
    QFont big(QStringLiteral("Liberation Sans"));
    big.setPixelSize(48);
    p.setFont(big);
    p.setPen(Qt::black);
    p.drawText(words.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("trecentoquarantadue"));

    const QPointF place(40, 108);
    Puppet::Posture pose = puppet.rest();
    // Every mouth is hidden first, so the Wide mouth is the only one drawn.
    for (int m : file.mouths)
        pose.visible[m] = false;
    pose.visible[file.mouths[CharacterFile::Wide]] = true;
    pose.poses[file.part(QStringLiteral("armR"))].rotate = -35;
    pose.poses[file.part(QStringLiteral("head"))].rotate = 3;
    puppet.paint(p, place, pose);

    Balloon balloon(file);
    const QString text = QStringLiteral("Scrivi in cifre: trecentoquarantadue");
    // The mouth's anchor and the figure's bounds are moved into canvas coordinates by the same
    // place offset used for painting.
    const QPointF mouth = place + puppet.anchor(file.mouths[CharacterFile::Wide], pose);
    const QRectF figure = puppet.bounds(pose).translated(place);
    // The balloon is kept within the canvas inset by 3 px on each side and must stay clear of the
    // words box.
    const QRectF body = placement::besideFigure(
        balloon.shapes(text), mouth, figure, QRectF(QPointF(3, 3), QSizeF(canvas) - QSizeF(6, 6)),
        {QRectF(words)});
    balloon.say(text, body, mouth + QPointF(28, 0));
    // The mark starts where "trecento" begins and spans 19 characters, which is exactly
    // "trecentoquarantadue".
    balloon.mark(int(text.indexOf(u"trecento")), 19);
    balloon.paint(p);
    return img;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Exit code 2 means wrong usage. Exit code 1 means a picture failed to save or the character
    // could not be loaded.
    if (argc != 2) {
        err << "usage: character_sheet <output folder>\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    try {
        auto file = std::make_shared<CharacterFile>(CharacterFile::read(QStringLiteral("merlin")));
        Puppet puppet(file);
        QStringList all;
        for (const auto &a : file->animations)
            all << a.name;
        // Case-insensitive sorting puts the full sheet's rows in alphabetical order.
        all.sort(Qt::CaseInsensitive);
        const QStringList game{QStringLiteral("Announce"), QStringLiteral("Greet"),
                               QStringLiteral("Congratulate"), QStringLiteral("Congratulate_2"),
                               QStringLiteral("Wave")};
        // Each save is evaluated before the && ok, so every picture is still attempted after an
        // earlier one fails.
        bool ok =
            sheet(puppet, all, 100).save(QDir(dir).filePath(QStringLiteral("merlin-all.png")));
        ok =
            sheet(puppet, game, 150).save(QDir(dir).filePath(QStringLiteral("merlin-sheet.png"))) &&
            ok;
        ok = speaking(puppet).save(QDir(dir).filePath(QStringLiteral("merlin-speaking.png"))) && ok;
        // A missing GIF only prints a notice and never changes the exit code.
        for (const QString &name : {QStringLiteral("Announce"), QStringLiteral("Greet")})
            if (!preview(puppet, name, dir))
                err << "no GIF for " << name
                    << " (ImageMagick's convert missing?); PNG frames only\n";
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
}
