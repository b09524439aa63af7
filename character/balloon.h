// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "character/characterfile.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;

namespace character {

// A comic speech balloon: the text being said, with the word being heard
// marked, and a tail pointing at the speaker's mouth. It lays itself out in
// window coordinates; the character's overlay paints it.
class Balloon
{
public:
    explicit Balloon(const CharacterFile &file);

    // Where the window's own controls end (the design is 927 pixels wide).
    static constexpr int FreeFromX = 935;

    // Shows text with the tail at speaker, inside a window of that size and
    // clear of avoid (the words box), all in window coordinates.
    void say(const QString &text, QPointF speaker, QSize window, QRect avoid);
    void mark(int position, int length);
    void hide() { m_visible = false; }

    bool isVisible() const { return m_visible; }
    QString text() const { return m_text; }
    QString markedWord() const;
    // The body and its tail, in window coordinates.
    QRect geometry() const;
    QRectF body() const { return m_body; }

    void paint(QPainter &painter) const;

private:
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
};

} // namespace character
