// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace character::placement {

// Room kept between him, his balloon and what they keep clear of.
constexpr qreal Gap = 6;

// Where a figure stands when sent to `wanted` (its top-left), given `reach`,
// all that any of its frames covers relative to that corner: at `wanted`
// when it overlaps none of `keepClear` there; else at the place nearest to
// `wanted` inside `area` where it overlaps none; else, with no such place,
// at `wanted` after all.
QPointF nearestClear(QPointF wanted, const QRectF &reach, const QRectF &area,
                     const QList<QRectF> &keepClear);

// The sizes a figure may be drawn at, as fractions of its own: its own first, then smaller in
// fixed steps down to half.
inline constexpr qreal Scales[] = {1, 0.875, 0.75, 0.625, 0.5};

struct Standing
{
    QPointF place; // top-left, as for nearestClear()
    qreal scale = 1;
};
// Where and at what size a figure stands when sent to `wanted`: as nearestClear() at its own
// size where some place in `area` is clear for it; else at the largest of Scales with a clear
// place (reach scaled about the top-left corner) that also leaves a balloon of one of
// `balloon`'s sizes clear beside it, the nearest such place to `wanted`; else, with no such
// size, at the smallest of Scales where it and its balloon lie on none of `neverCover` (some of
// `keepClear`) and cover the least of the rest, the nearest such place to `wanted`; else, with
// no such place either (or no `neverCover`), at `wanted` at its own size.
// `balloon` is asked for the sizes only when the figure must be smaller.
Standing standing(QPointF wanted, const QRectF &reach, const QRectF &area,
                  const QList<QRectF> &keepClear, const std::function<QList<QSizeF>()> &balloon,
                  const QList<QRectF> &neverCover = {});

// Where a balloon body stands beside `figure` so that its tail reaches
// `mouth`: fully inside `area`, clear of `keepClear` and of the figure,
// nearest the mouth; `sizes` are the shapes it can take, the preferred first.
// Where no place is clear, the one that covers the least of them, and first of all the least of
// `neverCover` (some of `keepClear`, kept a gap away), its tail to the mouth too.
QRectF besideFigure(const QList<QSizeF> &sizes, QPointF mouth, const QRectF &figure,
                    const QRectF &area, const QList<QRectF> &keepClear,
                    const QList<QRectF> &neverCover = {});

// How much of the rectangles r covers (overlaps counted once per rectangle).
qreal coverage(const QRectF &r, const QList<QRectF> &rects);

} // namespace character::placement
