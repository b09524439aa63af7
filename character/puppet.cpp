// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/puppet.h"

#include <QPainter>
#include <QSvgRenderer>

#include <bit>
#include <cmath>

namespace character {

namespace {
// Room around each part's bounds for the outline's half width and antialiasing.
constexpr qreal margin = 3;
} // namespace

namespace {
// One part, drawn at s device pixels a drawing unit, with the margin around it.
QImage drawPart(QSvgRenderer &svg, const QString &id, const QRectF &bounds, qreal s)
{
    const QRectF b = bounds.adjusted(-margin, -margin, margin, margin);
    QImage image(QSize(int(std::ceil(b.width() * s)), int(std::ceil(b.height() * s))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, id, QRectF(margin * s, margin * s, bounds.width() * s, bounds.height() * s));
    return image;
}

std::vector<QRectF> partBounds(QSvgRenderer &svg, const CharacterFile &file)
{
    std::vector<QRectF> bounds;
    for (const CharacterFile::Part &p : file.parts)
        bounds.push_back(svg.boundsOnElement(p.id));
    return bounds;
}
} // namespace

std::shared_ptr<const Puppet::Parts> Puppet::drawParts(const CharacterFile &file,
                                                       qreal devicePixelsPerUnit)
{
    auto parts = std::make_shared<Parts>();
    QSvgRenderer svg(file.drawing);
    parts->bounds = partBounds(svg, file);
    parts->devicePixelsPerUnit = devicePixelsPerUnit;
    for (qsizetype i = 0; i < file.parts.size(); ++i)
        parts->pictures.push_back(
            drawPart(svg, file.parts[i].id, parts->bounds[size_t(i)], devicePixelsPerUnit));
    return parts;
}

Puppet::Puppet(std::shared_ptr<const CharacterFile> file, std::shared_ptr<const Parts> parts)
    : m_file(std::move(file)), m_parts(std::move(parts))
{
    m_bounds = m_parts ? m_parts->bounds : partBounds(svg(), *m_file);
    m_cache.resize(m_bounds.size());
}

Puppet::~Puppet() = default;

QSvgRenderer &Puppet::svg() const
{
    if (!m_svg)
        m_svg = std::make_unique<QSvgRenderer>(m_file->drawing);
    return *m_svg;
}

void Puppet::setHeight(qreal height, qreal devicePixelRatio)
{
    const qreal scale = height / m_file->size.height();
    if (qFuzzyCompare(scale, m_scale) && qFuzzyCompare(devicePixelRatio, m_dpr))
        return;
    m_scale = scale;
    m_dpr = devicePixelRatio;
    // Drawn when first painted: at start-up that is after the window is on screen.
    m_cacheStale = true;
}

void Puppet::renderParts() const
{
    m_cacheStale = false;
    const qreal s = m_scale * m_dpr;
    const bool drawn =
        m_parts && m_parts->devicePixelsPerUnit == s && m_parts->pictures.size() == m_bounds.size();
    for (size_t i = 0; i < m_bounds.size(); ++i) {
        QPixmap pm = QPixmap::fromImage(
            drawn ? m_parts->pictures[i]
                  : drawPart(svg(), m_file->parts[qsizetype(i)].id, m_bounds[i], s));
        pm.setDevicePixelRatio(m_dpr);
        m_cache[i] = pm;
    }
}

QRectF Puppet::reach() const
{
    const QSizeF s = size();
    return QRectF(-0.5 * s.width(), -0.35 * s.height(), 2 * s.width(), 1.45 * s.height());
}

Puppet::Posture Puppet::rest() const
{
    Posture p;
    p.poses.resize(m_file->parts.size());
    for (const CharacterFile::Part &part : m_file->parts)
        p.visible.push_back(!part.hidden);
    return p;
}

bool operator==(const Puppet::Posture &a, const Puppet::Posture &b)
{
    if (a.visible != b.visible || a.poses.size() != b.poses.size())
        return false;
    for (size_t i = 0; i < a.poses.size(); ++i) {
        const CharacterFile::Pose &p = a.poses[i];
        const CharacterFile::Pose &q = b.poses[i];
        // Not QPointF's ==, which lets small differences pass.
        if (p.move.x() != q.move.x() || p.move.y() != q.move.y() || p.rotate != q.rotate ||
            p.scale.x() != q.scale.x() || p.scale.y() != q.scale.y())
            return false;
    }
    return true;
}

Puppet::Posture Puppet::outline(Posture posture) const
{
    // His eyes and mouths lie inside his face: a blink, a glance or a word changes no outline.
    // Not so for one that carries a part of another kind.
    QList<int> face(std::begin(m_file->mouths), std::end(m_file->mouths));
    face << m_file->blinkShow << m_file->blinkHide;
    for (qsizetype i = 0; i < m_file->parts.size(); ++i)
        if (!face.contains(int(i)))
            face.removeAll(m_file->parts[i].parent);
    for (int part : std::as_const(face)) {
        if (part < 0 || size_t(part) >= posture.poses.size())
            continue;
        posture.poses[size_t(part)] = {};
        posture.visible[size_t(part)] = false;
    }
    return posture;
}

Puppet::Posture Puppet::keyPose(int animation, int frame) const
{
    Posture p = rest();
    const CharacterFile::Frame &f = m_file->animations[animation].frames[frame];
    for (const auto &[part, pose] : f.poses)
        p.poses[part] = pose;
    for (int part : f.show)
        p.visible[part] = true;
    for (int part : f.hide)
        p.visible[part] = false;
    return p;
}

Puppet::Posture Puppet::blend(const Posture &from, const Posture &to, qreal t)
{
    Posture p;
    blend(from, to, t, p);
    return p;
}

void Puppet::blend(const Posture &from, const Posture &to, qreal t, Posture &into)
{
    into.poses = to.poses;
    into.visible = to.visible;
    for (size_t i = 0; i < into.poses.size() && i < from.poses.size(); ++i) {
        const CharacterFile::Pose &a = from.poses[i];
        const CharacterFile::Pose &b = to.poses[i];
        into.poses[i] = {a.move + (b.move - a.move) * t, a.rotate + (b.rotate - a.rotate) * t,
                         a.scale + (b.scale - a.scale) * t};
    }
}

namespace {
// Scale and turn about the pivot, then move.
QTransform localTransform(const CharacterFile::Part &p, const CharacterFile::Pose &pose)
{
    QTransform local;
    local.translate(p.pivot.x() + pose.move.x(), p.pivot.y() + pose.move.y());
    local.rotate(pose.rotate);
    local.scale(pose.scale.x(), pose.scale.y());
    local.translate(-p.pivot.x(), -p.pivot.y());
    return local;
}
} // namespace

QTransform Puppet::world(int part, const Posture &posture) const
{
    const CharacterFile::Part &p = m_file->parts[part];
    const QTransform local = localTransform(p, posture.poses[part]);
    return p.parent >= 0 ? local * world(p.parent, posture) : local;
}

std::vector<QTransform> Puppet::worlds(const Posture &posture) const
{
    const size_t n = m_file->parts.size();
    std::vector<QTransform> w(n);
    std::vector<char> done(n, 0);
    // Parents may come after their children; the file forbids rings.
    const auto solve = [&](auto &self, size_t i) -> const QTransform & {
        if (!done[i]) {
            const CharacterFile::Part &p = m_file->parts[i];
            const QTransform local = localTransform(p, posture.poses[i]);
            w[i] = p.parent >= 0 ? local * self(self, size_t(p.parent)) : local;
            done[i] = 1;
        }
        return w[i];
    };
    for (size_t i = 0; i < n; ++i)
        solve(solve, i);
    return w;
}

void Puppet::paint(QPainter &painter, QPointF topLeft, const Posture &posture) const
{
    if (m_cacheStale)
        renderParts();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform base = painter.transform();
    QTransform place;
    place.translate(topLeft.x(), topLeft.y());
    place.scale(m_scale, m_scale);
    const std::vector<QTransform> w = worlds(posture);
    const qreal dpr = m_dpr > 0 ? m_dpr : 1;
    // A repaint of a few of his parts (an arm in an idle fidget) hands the raster engine only
    // the parts that reach into it. The clip may be several small areas far apart (his arm, the
    // text cursor under the stage), so its rectangles are asked, not their bounding box.
    const bool clipped = painter.hasClipping();
    const QRegion clip = clipped ? painter.clipRegion() : QRegion();
    for (size_t i = 0; i < m_cache.size(); ++i) {
        if (!posture.visible[i] || m_cache[i].isNull())
            continue;
        const QRectF b = m_bounds[i].adjusted(-margin, -margin, margin, margin);
        const QTransform t = w[i] * place;
        if (clipped && !clip.intersects(t.mapRect(b).toAlignedRect().adjusted(-1, -1, 1, 1)))
            continue;
        if (w[i].type() <= QTransform::TxTranslate && base.type() <= QTransform::TxTranslate) {
            // Neither turned nor scaled: the cache holds the part pixel for pixel, so it is
            // copied, on whole device pixels, instead of being resampled.
            const QPointF at = t.map(b.topLeft());
            painter.setTransform(base);
            painter.drawPixmap(
                QPointF(std::round(at.x() * dpr) / dpr, std::round(at.y() * dpr) / dpr),
                m_cache[i]);
            continue;
        }
        painter.setTransform(t * base);
        // The cache holds the part at scale; draw it back in drawing units.
        painter.drawPixmap(b, m_cache[i], QRectF(QPointF(), m_cache[i].size()));
    }
    painter.restore();
}

QRectF Puppet::bounds(const Posture &posture) const
{
    QRectF r;
    const std::vector<QTransform> w = worlds(posture);
    for (size_t i = 0; i < m_bounds.size(); ++i)
        if (posture.visible[i] && !m_bounds[i].isEmpty())
            r |= w[i].mapRect(m_bounds[i].adjusted(-margin, -margin, margin, margin));
    return QRectF(r.topLeft() * m_scale, r.size() * m_scale);
}

namespace {
bool samePose(const CharacterFile::Pose &a, const CharacterFile::Pose &b)
{
    // Bit for bit: the transforms worked out from them must be the same to the last bit.
    const auto same = [](qreal x, qreal y) {
        return std::bit_cast<quint64>(x) == std::bit_cast<quint64>(y);
    };
    return same(a.move.x(), b.move.x()) && same(a.move.y(), b.move.y()) &&
           same(a.rotate, b.rotate) && same(a.scale.x(), b.scale.x()) &&
           same(a.scale.y(), b.scale.y());
}
} // namespace

QRectF Puppet::bounds(const Posture &posture, BoundsMemo &memo) const
{
    const size_t n = m_file->parts.size();
    const bool fresh = memo.poses.size() != n;
    if (fresh) {
        memo.poses.assign(n, {});
        memo.locals.assign(n, {});
        memo.worlds.assign(n, {});
        memo.rects.assign(n, {});
    }
    memo.state.assign(n, 0);
    // As worlds() does, each part's transform from its own and its carrier's; unchanged
    // inputs give the transform and rectangle already there.
    const auto solve = [&](auto &self, size_t i) -> bool {
        if (memo.state[i] == 0) {
            const CharacterFile::Part &p = m_file->parts[i];
            const bool parentMoved = p.parent >= 0 && self(self, size_t(p.parent));
            const bool posed = fresh || !samePose(memo.poses[i], posture.poses[i]);
            if (posed) {
                memo.poses[i] = posture.poses[i];
                memo.locals[i] = localTransform(p, posture.poses[i]);
            }
            if (posed || parentMoved) {
                const QTransform &local = memo.locals[i];
                memo.worlds[i] = p.parent >= 0 ? local * memo.worlds[size_t(p.parent)] : local;
                memo.rects[i] =
                    memo.worlds[i].mapRect(m_bounds[i].adjusted(-margin, -margin, margin, margin));
                memo.state[i] = 2;
            } else {
                memo.state[i] = 1;
            }
        }
        return memo.state[i] == 2;
    };
    bool moved = fresh;
    for (size_t i = 0; i < n; ++i)
        moved = solve(solve, i) || moved;
    // Nothing moved, shown or hidden: the same sum as last time.
    if (!moved && posture.visible == memo.visible && memo.scale == m_scale)
        return memo.last;
    QRectF r;
    for (size_t i = 0; i < n; ++i)
        if (posture.visible[i] && !m_bounds[i].isEmpty())
            r |= memo.rects[i];
    memo.visible = posture.visible;
    memo.scale = m_scale;
    memo.last = QRectF(r.topLeft() * m_scale, r.size() * m_scale);
    return memo.last;
}

QRectF Puppet::catchUp(Posture &drawn, const Posture &now) const
{
    const size_t n = m_bounds.size();
    if (drawn.poses.size() != n || drawn.visible.size() != n) {
        drawn = now;
        return reach();
    }
    const qreal toDevice = m_scale * (m_dpr > 0 ? m_dpr : 1);
    std::vector<char> changed(n, 0);
    const std::vector<QTransform> was = worlds(drawn);
    const std::vector<QTransform> is = worlds(now);
    for (size_t i = 0; i < n; ++i) {
        if (drawn.visible[i] != now.visible[i]) {
            changed[i] = 1;
            continue;
        }
        if (!now.visible[i])
            continue;
        const QRectF b = m_bounds[i];
        for (const QPointF corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
            const QPointF d = (is[i].map(corner) - was[i].map(corner)) * toDevice;
            if (std::abs(d.x()) >= 0.5 || std::abs(d.y()) >= 0.5) {
                changed[i] = 1;
                break;
            }
        }
    }
    // A part carried by a moved part moves with it.
    for (size_t i = 0; i < n; ++i) {
        for (int p = m_file->parts[i].parent; p >= 0 && !changed[i]; p = m_file->parts[p].parent)
            changed[i] = changed[size_t(p)];
    }
    QRectF area;
    for (size_t i = 0; i < n; ++i) {
        if (!changed[i])
            continue;
        const QRectF b = m_bounds[i].adjusted(-margin, -margin, margin, margin);
        if (drawn.visible[i])
            area |= was[i].mapRect(b);
        if (now.visible[i])
            area |= is[i].mapRect(b);
        drawn.poses[i] = now.poses[i];
        drawn.visible[i] = now.visible[i];
    }
    if (area.isEmpty())
        return {};
    // In figure pixels, with a pixel more for the antialiased edges.
    return QRectF(area.topLeft() * m_scale, area.size() * m_scale).adjusted(-1, -1, 1, 1);
}

QPointF Puppet::anchor(int part, const Posture &posture) const
{
    return world(part, posture).map(m_bounds[part].center()) * m_scale;
}

} // namespace character
