// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/characterfile.h"

#include <QImage>
#include <QPixmap>
#include <QTransform>

#include <memory>
#include <vector>

class QPainter;
class QSvgRenderer;

namespace character {

// A character's drawing cut into its parts. Each part is rendered from the
// SVG once per scale into a pixmap, when first drawn at that scale, so drawing
// a pose is a handful of transformed pixmap blits.
class Puppet
{
public:
    // Every part's pose and whether it shows.
    struct Posture
    {
        std::vector<CharacterFile::Pose> poses;
        std::vector<bool> visible;

        // To the bit: a pose that moved by a hair is another pose.
        friend bool operator==(const Posture &a, const Posture &b);
    };

    // What a puppet works out from the drawing: each part's bounds, and each part drawn at one
    // scale. Costly (the SVG parsed and drawn), so it may be done once, on any thread, and
    // shared by every puppet of the file.
    struct Parts
    {
        std::vector<QRectF> bounds; // in drawing units
        qreal devicePixelsPerUnit = 0;
        std::vector<QImage> pictures; // with room around each part for its outline
    };
    static std::shared_ptr<const Parts> drawParts(const CharacterFile &file,
                                                  qreal devicePixelsPerUnit);

    // Without parts, the puppet works its own out: bounds now, pictures when first painted.
    // With them, it draws from their pictures while its scale is theirs.
    explicit Puppet(std::shared_ptr<const CharacterFile> file,
                    std::shared_ptr<const Parts> parts = {});
    ~Puppet();

    const CharacterFile &file() const { return *m_file; }

    // Drawn height in device-independent pixels; the width follows.
    void setHeight(qreal height, qreal devicePixelRatio);
    qreal scale() const { return m_scale; }
    QSizeF size() const { return m_file->size * m_scale; }
    // Where poses may draw, relative to the top-left of size(): arms, wand and
    // sparkles reach beyond the standing figure.
    QRectF reach() const;

    Posture rest() const;
    // posture without the parts inside his face (eyes, mouths), which change no outline.
    Posture outline(Posture posture) const;
    Posture keyPose(int animation, int frame) const;
    // The pose t of the way from `from` to `to`; visibility is `to`'s.
    static Posture blend(const Posture &from, const Posture &to, qreal t);
    // The same into `into` (neither `from` nor `to`), reusing its storage.
    static void blend(const Posture &from, const Posture &to, qreal t, Posture &into);

    void paint(QPainter &painter, QPointF topLeft, const Posture &posture) const;
    // Brings `drawn`, the posture on screen, up to `now` for the parts that show, hide or move
    // by half a device pixel or more (and the parts they carry); smaller moves wait until they
    // add up. Returns where those parts were and are now, relative to the top-left of size(),
    // to be repainted: empty when nothing visible changed.
    QRectF catchUp(Posture &drawn, const Posture &now) const;
    // What the posture covers, relative to the top-left of size(): every
    // visible part's bounds, posed.
    QRectF bounds(const Posture &posture) const;
    // What bounds() worked out for the last posture it was given: a part whose pose and
    // carriers' poses are unchanged keeps its transform and rectangle.
    struct BoundsMemo
    {
        std::vector<CharacterFile::Pose> poses;
        std::vector<QTransform> locals; // each part's own, from its pose
        std::vector<QTransform> worlds;
        std::vector<QRectF> rects;
        std::vector<char> state; // while solving: 0 not yet, 1 unchanged, 2 moved
        std::vector<bool> visible;
        qreal scale = 0;
        QRectF last; // what it returned
    };
    // The same as bounds(posture), to the last bit, for less work along a run of postures.
    QRectF bounds(const Posture &posture, BoundsMemo &memo) const;
    // Where the centre of part lies in the drawn figure (top-left at 0, 0).
    QPointF anchor(int part, const Posture &posture) const;

private:
    QTransform world(int part, const Posture &posture) const; // in drawing units
    // Every part's world(), each parent's worked out once for all its children.
    std::vector<QTransform> worlds(const Posture &posture) const;
    void renderParts() const;
    QSvgRenderer &svg() const;

    std::shared_ptr<const CharacterFile> m_file;
    std::shared_ptr<const Parts> m_parts;
    mutable std::unique_ptr<QSvgRenderer> m_svg; // parsed when first needed
    std::vector<QRectF> m_bounds;                // each part's bounds in the drawing
    mutable std::vector<QPixmap> m_cache;
    mutable bool m_cacheStale = false;
    qreal m_scale = 1;
    qreal m_dpr = 0;
};

} // namespace character
