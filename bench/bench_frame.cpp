// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the wizard at the game's height of 205 px (the animation moved on by one
// display frame and his puppet drawn), against rendering his whole SVG once at that height.
// Both alternate in one run; prints the median milliseconds of each.
#include "character/animationplayer.h"
#include "character/characterfile.h"
#include "character/puppet.h"
#include "game/game.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    auto file = std::make_shared<const character::CharacterFile>(
        character::CharacterFile::read(game::Game::CharacterPath));
    constexpr int height = 205;
    character::Puppet puppet(file);
    puppet.setHeight(height, 1);
    character::AnimationPlayer player(puppet);
    const int greet = file->animation(QStringLiteral("Greet"));
    player.start(greet, puppet.rest());

    QSvgRenderer svg(file->drawing);
    const QSizeF size = puppet.size();
    // The stage's region around him, as the game repaints it.
    const QRectF reach = puppet.reach();
    QImage stage(reach.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QImage whole(size.toSize(), QImage::Format_ARGB32_Premultiplied);

    constexpr int batch = 50;
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < 21; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            if (!player.advance(16))
                player.start(greet, player.posture());
            stage.fill(Qt::transparent);
            QPainter p(&stage);
            p.setRenderHint(QPainter::Antialiasing);
            puppet.paint(p, -reach.topLeft(), player.posture());
        }
        ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                       batch);
        start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            whole.fill(Qt::transparent);
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p, QRectF(QPointF(), size));
        }
        reference.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() / batch);
    }
    std::printf("frame_ms %.4f\nsvg_ms %.4f\n", median(ours), median(reference));
    return 0;
}
