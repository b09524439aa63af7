// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/balloon.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace character {

namespace {
constexpr int padding = 14;
constexpr int tail = 28;  // room kept for the tail on the speaker's side
constexpr int radius = 16;
} // namespace

Balloon::Balloon(const QColor &background, const QColor &text, qreal pointSize, int maxWidth,
                 QWidget *window)
    : QWidget(window), m_background(background), m_textColour(text),
      m_font(QStringLiteral("DejaVu Sans")), m_maxWidth(maxWidth)
{
    setObjectName(QStringLiteral("balloon"));
    m_font.setPointSizeF(pointSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Balloon::say(const QString &text, QPoint speaker)
{
    m_text = text;
    // The body goes right of the speaker, past the window's designed controls
    // when there is room for a readable balloon there, so that it never hides
    // the words to write; it always stays inside the window.
    const QWidget *w = parentWidget();
    int wrapWidth = m_maxWidth;
    int left = speaker.x() + tail;
    constexpr int narrowest = 220;
    if (w && w->width() - FreeFromX - 2 * tail >= narrowest) {
        wrapWidth = std::min(m_maxWidth, w->width() - FreeFromX - 2 * tail);
        left = std::max(left, FreeFromX + tail);
    }
    const QFontMetrics fm(m_font);
    const QRect bounds = fm.boundingRect(QRect(0, 0, wrapWidth - 2 * padding, 10000),
                                         Qt::TextWordWrap, text);
    const QSize body(bounds.width() + 2 * padding, bounds.height() + 2 * padding);
    int top = speaker.y() - body.height() / 2;
    if (w) {
        left = std::clamp(left, 0, std::max(0, w->width() - body.width() - tail));
        top = std::clamp(top, 0, std::max(0, w->height() - body.height()));
    }
    setGeometry(left - tail, top, body.width() + tail, body.height());
    m_tailTip = speaker - pos();
    raise();
    show();
    update();
}

QRect Balloon::textRect() const
{
    return QRect(tail + padding, padding, width() - tail - 2 * padding, height() - 2 * padding);
}

void Balloon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(tail + 1.5, 1.5, width() - tail - 3, height() - 3);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    // The tail: a wedge from the body's left edge toward the speaker.
    const qreal midY = std::clamp<qreal>(m_tailTip.y(), body.top() + radius,
                                          body.bottom() - radius);
    QPainterPath wedge;
    wedge.moveTo(body.left() + 2, midY - 10);
    wedge.lineTo(QPointF(std::clamp(m_tailTip.x(), 0, tail), std::clamp(m_tailTip.y(), 0, height())));
    wedge.lineTo(body.left() + 2, midY + 10);
    wedge.closeSubpath();
    path = path.united(wedge);

    p.setPen(QPen(QColor(0x1c, 0x2a, 0x4a), 2.5));
    p.setBrush(m_background);
    p.drawPath(path);
    p.setFont(m_font);
    p.setPen(m_textColour);
    p.drawText(textRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace character
