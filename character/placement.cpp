// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/placement.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace character::placement {

namespace {

// Touching counts as clear: only a shared area is an overlap.
bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

// The range of top-left corners that keep a figure of this reach inside the area; none where
// it is larger than the area.
struct Corners
{
    qreal minX, maxX, minY, maxY;
};

std::optional<Corners> cornersInside(const QRectF &reach, const QRectF &area)
{
    const Corners c{area.left() - reach.left(), area.right() - reach.right(),
                    area.top() - reach.top(), area.bottom() - reach.bottom()};
    if (c.minX > c.maxX || c.minY > c.maxY)
        return std::nullopt;
    return c;
}

QList<QRectF> grown(const QList<QRectF> &rects)
{
    QList<QRectF> out;
    for (const QRectF &r : rects)
        if (r.isValid())
            out << r.adjusted(-Gap, -Gap, Gap, Gap);
    return out;
}

// The distance from p to the nearest point of r.
qreal distance(QPointF p, const QRectF &r)
{
    const qreal dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const qreal dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

qreal coverage(const QRectF &r, const QList<QRectF> &rects)
{
    qreal sum = 0;
    for (const QRectF &k : rects) {
        const QRectF i = r.intersected(k);
        if (!i.isEmpty())
            sum += i.width() * i.height();
    }
    return sum;
}

namespace {
// Whether a balloon of one of sizes finds a clear place beside figure.
bool balloonRoom(const QList<QSizeF> &sizes, const QRectF &figure, const QRectF &area,
                 const QList<QRectF> &keepClear, const QList<QRectF> &avoid)
{
    const QPointF mouth(figure.center().x(), figure.top() + figure.height() * 0.3);
    const QRectF body = besideFigure(sizes, mouth, figure, area, keepClear);
    return !overlaps(body, figure.adjusted(-Gap, -Gap, Gap, Gap)) &&
           std::none_of(avoid.begin(), avoid.end(),
                        [&](const QRectF &k) { return overlaps(body, k); });
}

// nearestClear(), or nothing where no place is clear; with balloon sizes, only a place that
// leaves room for a balloon beside the figure counts as clear.
std::optional<QPointF> clearPlace(QPointF wanted, const QRectF &reach, const QRectF &area,
                                  const QList<QRectF> &keepClear, const QList<QSizeF> &balloon = {})
{
    const QList<QRectF> avoid = grown(keepClear);
    const auto clearAt = [&](QPointF p) {
        const QRectF figure = reach.translated(p);
        return std::none_of(avoid.begin(), avoid.end(),
                            [&](const QRectF &k) { return overlaps(figure, k); }) &&
               (balloon.isEmpty() || balloonRoom(balloon, figure, area, keepClear, avoid));
    };
    if (clearAt(wanted))
        return wanted;

    const std::optional<Corners> inside = cornersInside(reach, area);
    if (!inside)
        return std::nullopt;
    const auto [minX, maxX, minY, maxY] = *inside;
    // The nearest clear corner lies at the wanted coordinate or where the
    // figure just touches an area's edge, on each axis.
    QList<qreal> xs{std::clamp(wanted.x(), minX, maxX), minX, maxX};
    QList<qreal> ys{std::clamp(wanted.y(), minY, maxY), minY, maxY};
    for (const QRectF &k : avoid) {
        xs << k.left() - reach.right() << k.right() - reach.left();
        ys << k.top() - reach.bottom() << k.bottom() - reach.top();
    }
    // With a balloon: also where the balloon beside the figure just touches an edge.
    for (const QSizeF &s : balloon) {
        const qreal w = s.width() + Gap;
        const qreal h = s.height() + Gap;
        xs << area.right() - w - reach.right() << area.left() + w - reach.left();
        ys << area.bottom() - h - reach.bottom() << area.top() + h - reach.top();
        for (const QRectF &k : avoid) {
            xs << k.left() - w - reach.right() << k.right() + w - reach.left();
            ys << k.top() - h - reach.bottom() << k.bottom() + h - reach.top();
        }
    }
    QPointF best = wanted;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    for (qreal x : std::as_const(xs)) {
        if (x < minX || x > maxX)
            continue;
        for (qreal y : std::as_const(ys)) {
            if (y < minY || y > maxY)
                continue;
            const QPointF p(x, y);
            const qreal d = QLineF(wanted, p).length();
            if (d < bestDistance && clearAt(p)) {
                best = p;
                bestDistance = d;
            }
        }
    }
    if (bestDistance == std::numeric_limits<qreal>::max())
        return std::nullopt;
    return best;
}
} // namespace

QPointF nearestClear(QPointF wanted, const QRectF &reach, const QRectF &area,
                     const QList<QRectF> &keepClear)
{
    return clearPlace(wanted, reach, area, keepClear).value_or(wanted);
}

namespace {
// How much of a balloon's tail, from the body's edge to his mouth, lies on rects: a body set far
// from him draws a long one across whatever is between.
int tailOn(const QRectF &body, QPointF mouth, const QList<QRectF> &rects)
{
    const QPointF from(std::clamp(mouth.x(), body.left(), body.right()),
                       std::clamp(mouth.y(), body.top(), body.bottom()));
    constexpr int steps = 32;
    int on = 0;
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = from + (mouth - from) * (qreal(i) / steps);
        on += int(std::count_if(rects.begin(), rects.end(),
                                [&p](const QRectF &k) { return k.contains(p); }));
    }
    return on;
}

// With no place clear of everything at the figure's size: the nearest of the places that lie on
// none of neverCover and cover the least of the rest, with a balloon beside the figure on none
// of neverCover, its tail too, and clear of the figure; nothing where no place is off neverCover.
std::optional<QPointF> leastCovering(QPointF wanted, const QRectF &reach, const QRectF &area,
                                     const QList<QRectF> &keepClear,
                                     const QList<QRectF> &neverCover, const QList<QSizeF> &balloon)
{
    const QList<QRectF> never = grown(neverCover);
    const QList<QRectF> avoid = grown(keepClear);
    const std::optional<Corners> inside = cornersInside(reach, area);
    if (!inside)
        return std::nullopt;
    const auto [minX, maxX, minY, maxY] = *inside;
    // Coverage changes linearly between the edges of what the figure covers: its least lies
    // where the figure's edges meet those of an area, on each axis.
    QList<qreal> xs{std::clamp(wanted.x(), minX, maxX), minX, maxX};
    QList<qreal> ys{std::clamp(wanted.y(), minY, maxY), minY, maxY};
    for (const QRectF &k : avoid) {
        xs << k.left() - reach.right() << k.right() - reach.left() << k.left() - reach.left()
           << k.right() - reach.right();
        ys << k.top() - reach.bottom() << k.bottom() - reach.top() << k.top() - reach.top()
           << k.bottom() - reach.bottom();
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    struct Candidate
    {
        qreal cover;
        qreal distance;
        QPointF place;
    };
    QList<Candidate> candidates;
    for (qreal x : std::as_const(xs)) {
        if (x < minX || x > maxX)
            continue;
        for (qreal y : std::as_const(ys)) {
            if (y < minY || y > maxY)
                continue;
            const QPointF p(x, y);
            const QRectF figure = reach.translated(p);
            if (std::any_of(never.begin(), never.end(),
                            [&](const QRectF &k) { return overlaps(figure, k); }))
                continue;
            candidates.append({coverage(figure, avoid), QLineF(wanted, p).length(), p});
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return std::tie(a.cover, a.distance) < std::tie(b.cover, b.distance);
    });
    for (const Candidate &c : std::as_const(candidates)) {
        if (balloon.isEmpty())
            return c.place;
        const QRectF figure = reach.translated(c.place);
        const QPointF mouth(figure.center().x(), figure.top() + figure.height() * 0.3);
        const QRectF body = besideFigure(balloon, mouth, figure, area, keepClear, neverCover);
        if (!overlaps(body, figure.adjusted(-Gap, -Gap, Gap, Gap)) &&
            std::none_of(never.begin(), never.end(),
                         [&](const QRectF &k) { return overlaps(body, k); }) &&
            tailOn(body, mouth, never) == 0)
            return c.place;
    }
    return std::nullopt;
}
} // namespace

Standing standing(QPointF wanted, const QRectF &reach, const QRectF &area,
                  const QList<QRectF> &keepClear, const std::function<QList<QSizeF>()> &balloon,
                  const QList<QRectF> &neverCover)
{
    if (const auto at = clearPlace(wanted, reach, area, keepClear))
        return {*at, 1};
    const QList<QSizeF> sizes = balloon ? balloon() : QList<QSizeF>{};
    for (const qreal scale : Scales) {
        if (scale == 1)
            continue;
        const QRectF scaled(reach.topLeft() * scale, reach.size() * scale);
        if (const auto at = clearPlace(wanted, scaled, area, keepClear, sizes))
            return {*at, scale};
    }
    if (!neverCover.isEmpty()) {
        // Over some of what he should keep clear of, at his smallest, rather than over what
        // must never be hidden.
        const qreal scale = std::end(Scales)[-1];
        const QRectF scaled(reach.topLeft() * scale, reach.size() * scale);
        if (const auto at = leastCovering(wanted, scaled, area, keepClear, neverCover, sizes))
            return {*at, scale};
    }
    return {wanted, 1};
}

QRectF besideFigure(const QList<QSizeF> &sizes, QPointF mouth, const QRectF &figure,
                    const QRectF &area, const QList<QRectF> &keepClear,
                    const QList<QRectF> &neverCover)
{
    QList<QRectF> avoid = grown(keepClear);
    avoid << figure.adjusted(-Gap, -Gap, Gap, Gap);
    const QList<QRectF> covered = keepClear + QList<QRectF>{figure};
    const QList<QRectF> never = grown(neverCover);
    // Where some areas must never be covered, the balloon keeps off him too, if it can: its body
    // over him hides him without showing more.
    const QList<QRectF> him{figure.adjusted(-Gap, -Gap, Gap, Gap)};

    QRectF best;
    qreal bestNever = std::numeric_limits<qreal>::max();
    int bestTail = std::numeric_limits<int>::max();
    qreal bestHim = std::numeric_limits<qreal>::max();
    qreal bestCover = std::numeric_limits<qreal>::max();
    qreal bestScore = std::numeric_limits<qreal>::max();
    // The least of neverCover first (the body, then its tail), then the least of him, then the
    // least of all, then the nearest.
    const auto better = [&](const QRectF &body, qreal cover, qreal score) {
        const bool ranked = !never.isEmpty();
        const qreal onNever = ranked && cover > 0 ? coverage(body, never) : 0;
        if (onNever > bestNever)
            return; // the tail is worth tracing only for a body as good so far
        const int tail = ranked ? tailOn(body, mouth, never) : 0;
        const qreal onHim = ranked && cover > 0 ? coverage(body, him) : 0;
        if (std::tie(onNever, tail, onHim, cover, score) >=
            std::tie(bestNever, bestTail, bestHim, bestCover, bestScore))
            return;
        best = body;
        bestNever = onNever;
        bestTail = tail;
        bestHim = onHim;
        bestCover = cover;
        bestScore = score;
    };
    for (qsizetype s = 0; s < sizes.size(); ++s) {
        const QSizeF size = sizes[s];
        if (size.width() > area.width() || size.height() > area.height())
            continue;
        // Beside him first, then under and over him; along each side, level
        // with his mouth or just clear of something in the way.
        QList<qreal> ys{mouth.y() - size.height() / 2, area.top(), area.bottom() - size.height()};
        QList<qreal> xs{mouth.x() - size.width() / 2, area.left(), area.right() - size.width()};
        for (const QRectF &k : std::as_const(avoid)) {
            ys << k.bottom() << k.top() - size.height();
            xs << k.right() << k.left() - size.width();
        }
        QList<QPointF> corners;
        for (qreal y : std::as_const(ys)) {
            corners << QPointF(figure.right() + Gap, y);
            corners << QPointF(figure.left() - Gap - size.width(), y);
        }
        for (qreal x : std::as_const(xs)) {
            corners << QPointF(x, figure.bottom() + Gap);
            corners << QPointF(x, figure.top() - Gap - size.height());
        }
        for (QPointF c : std::as_const(corners)) {
            c.setX(std::clamp(c.x(), area.left(), area.right() - size.width()));
            c.setY(std::clamp(c.y(), area.top(), area.bottom() - size.height()));
            const QRectF body(c, size);
            const bool clear = std::none_of(avoid.begin(), avoid.end(),
                                            [&](const QRectF &k) { return overlaps(body, k); });
            const qreal cover = clear ? 0 : coverage(body, covered) + 1;
            // A narrower shape only where it stands much nearer.
            better(body, cover, distance(mouth, body) + 40 * s);
        }
    }
    if (bestCover > 0) {
        // Nowhere beside him is clear: anywhere in the area, the place that
        // covers the least. Coverage changes linearly between the edges of
        // what it covers, so the least lies where edges meet.
        for (const QSizeF size : sizes) {
            if (size.width() > area.width() || size.height() > area.height())
                continue;
            QList<qreal> xs{area.left(), area.right() - size.width()};
            QList<qreal> ys{area.top(), area.bottom() - size.height()};
            for (const QRectF &k : covered + never) {
                xs << k.left() << k.right() << k.left() - size.width() << k.right() - size.width();
                ys << k.top() << k.bottom() << k.top() - size.height()
                   << k.bottom() - size.height();
            }
            for (qreal x : std::as_const(xs)) {
                if (x < area.left() || x > area.right() - size.width())
                    continue;
                for (qreal y : std::as_const(ys)) {
                    if (y < area.top() || y > area.bottom() - size.height())
                        continue;
                    const QRectF body(QPointF(x, y), size);
                    better(body, coverage(body, covered) + 1, distance(mouth, body));
                }
            }
        }
    }
    if (best.isNull() && !sizes.isEmpty())
        best = QRectF(area.topLeft(), sizes.first()); // larger than the whole area
    return best;
}

} // namespace character::placement
