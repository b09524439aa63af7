// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/characterfile.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace character {

// A comic speech balloon: the text being said, with the word being heard
// marked, and a tail pointing at the speaker's mouth. The character decides
// where it stands, in window coordinates, and his overlay paints it.
class Balloon
{
public:
    explicit Balloon(const CharacterFile &file);

    // The shapes the body can take for text, the widest first: the same text
    // wrapped into narrower and taller bodies.
    QList<QSizeF> shapes(const QString &text) const;
    // Shows text in body (one of its shapes), the tail pointing at tip.
    void say(const QString &text, const QRectF &body, QPointF tip);
    // The same text somewhere else.
    void place(const QRectF &body, QPointF tip);
    void mark(int position, int length);
    void hide();

    bool isVisible() const { return m_visible; }
    QString text() const { return m_text; }
    QString markedWord() const;
    // The text as its body breaks it into lines: between words, and between the groups of a
    // large amount's words (at their group marks), never inside either.
    QStringList lines() const;
    // The body and its tail, in window coordinates.
    QRect geometry() const;
    QRectF body() const { return m_body; }
    QPointF tip() const { return m_tip; }

    void paint(QPainter &painter) const;

private:
    // The body and its tail, drawn: outline and background.
    void paintShape(QPainter &p) const;

    QColor m_background;
    QColor m_textColour;
    QFont m_font;
    int m_maxWidth;
    QString m_text;
    int m_markStart = -1;
    int m_markLength = 0;
    QRectF m_body;
    QPointF m_tip;
    bool m_visible = false;
    // paintShape() as last drawn, for m_body and m_tip at that device pixel ratio: his mouth
    // moves under the balloon's corner many times a word, and each time the balloon is drawn.
    mutable QPixmap m_shape;
    mutable QRectF m_shapeBody;
    mutable QPointF m_shapeTip;
};

} // namespace character
