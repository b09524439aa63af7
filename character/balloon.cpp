// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/balloon.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace character {

namespace {
// All in pixels: the margin between the body's edge and its text, the corner radius, and the
// longest a tail may reach.
constexpr qreal padding = 16;
constexpr qreal radius = 18;
constexpr qreal maxTail = 110;
const QColor outline(0x1c, 0x2a, 0x4a);
const QColor highlight(0xff, 0xe0, 0x66);

// Lays text out in width; marked (if any) in bold. Returns the height used.
qreal layOut(QTextLayout &layout, const QString &text, const QFont &font, qreal width,
             int markStart, int markLength, bool allBold)
{
    // Every line gets the full width and is stacked under the last with the font's leading
    // between. The height returned therefore includes one trailing leading after the last line.
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // allBold wins over any mark. A markStart of -1 leaves every character at normal weight.
    if (allBold)
        formats.append({0, int(text.size()), bold});
    else if (markStart >= 0)
        formats.append({markStart, markLength, bold});
    layout.setFormats(formats);
    layout.beginLayout();
    qreal y = 0;
    const qreal leading = QFontMetricsF(font).leading();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
    }
    layout.endLayout();
    return y;
}
} // namespace

Balloon::Balloon(const CharacterFile &file)
    : m_background(file.balloonBackground), m_textColour(file.balloonText),
      m_font(QStringLiteral("DejaVu Sans")), m_maxWidth(file.balloonMaxWidth)
{
    m_font.setPointSizeF(file.balloonFontPointSize);
}

QList<QSizeF> Balloon::shapes(const QString &text) const
{
    QList<QSizeF> out;
    // Tries three wrap widths: the maximum, 75% of it and 55% of it. Each body is the widest
    // laid-out line plus padding on both sides, rounded up. A text that fits on one line at every
    // width yields the same size three times, and it is kept once.
    for (const qreal wrap : {qreal(m_maxWidth), m_maxWidth * 0.75, m_maxWidth * 0.55}) {
        // Sized for the text all in bold, so marking a word never reflows it.
        QTextLayout probe;
        const qreal textHeight = layOut(probe, text, m_font, wrap - 2 * padding, -1, 0, true);
        qreal textWidth = 0;
        for (int i = 0; i < probe.lineCount(); ++i)
            textWidth = std::max(textWidth, probe.lineAt(i).naturalTextWidth());
        const QSizeF size(std::ceil(textWidth) + 2 * padding, std::ceil(textHeight) + 2 * padding);
        if (!out.contains(size))
            out << size;
    }
    return out;
}

void Balloon::say(const QString &text, const QRectF &body, QPointF tip)
{
    m_text = text;
    m_markStart = -1;
    m_markLength = 0;
    m_visible = true;
    place(body, tip);
}

void Balloon::place(const QRectF &body, QPointF tip)
{
    m_body = body;
    m_tip = tip;
}

void Balloon::hide()
{
    m_visible = false;
    m_shape = QPixmap(); // nothing kept of it while he says nothing
}

void Balloon::mark(int position, int length)
{
    // A negative, empty or overlong range is ignored and leaves any earlier mark standing.
    if (position < 0 || length <= 0 || position + length > m_text.size())
        return;
    m_markStart = position;
    m_markLength = length;
}

QString Balloon::markedWord() const
{
    return m_markStart < 0 ? QString() : m_text.mid(m_markStart, m_markLength);
}

QStringList Balloon::lines() const
{
    QTextLayout layout;
    // Laid out at the body's current width with the same font and bolding as paint(), so the
    // breaks match what is drawn.
    layOut(layout, m_text, m_font, m_body.width() - 2 * padding, m_markStart, m_markLength, false);
    QStringList out;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        out << m_text.mid(line.textStart(), line.textLength());
    }
    return out;
}

QRect Balloon::geometry() const
{
    if (!m_visible)
        return {};
    // The body united with a 4-pixel square round the tip, then grown 2 pixels each side so the
    // 2.5-pixel outline is not clipped. A hidden balloon returns an empty rectangle.
    QRectF r = m_body;
    r |= QRectF(m_tip - QPointF(2, 2), QSizeF(4, 4));
    return r.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void Balloon::paintShape(QPainter &p) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by a little more than half the pen's width, so the stroke lies inside m_body.
    const QRectF body = m_body.adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    // The tail: a curved wedge from the side that faces his mouth.
    QLineF toMouth;
    QPointF base1, base2, bend1, bend2;
    const QPointF tipAt = m_tip;
    // A tip left or right of the body grows the tail from that side. Its 22-pixel base is centred
    // at the tip's height but kept clear of the rounded corners. Otherwise a tip above or below
    // grows it from the top or bottom. A tip inside the body leaves toMouth null, and no tail is
    // drawn.
    if (tipAt.x() < body.left() || tipAt.x() > body.right()) {
        // 4 pixels inside the edge, so the wedge overlaps the body and the union below joins them.
        const qreal edge = tipAt.x() < body.left() ? body.left() + 4 : body.right() - 4;
        const qreal midY =
            std::clamp<qreal>(tipAt.y(), body.top() + radius + 8, body.bottom() - radius - 8);
        toMouth = QLineF(QPointF(edge, midY), tipAt);
        base1 = QPointF(edge, midY - 11);
        base2 = QPointF(edge, midY + 11);
    } else if (tipAt.y() < body.top() || tipAt.y() > body.bottom()) {
        const qreal edge = tipAt.y() < body.top() ? body.top() + 4 : body.bottom() - 4;
        const qreal midX =
            std::clamp<qreal>(tipAt.x(), body.left() + radius + 8, body.right() - radius - 8);
        toMouth = QLineF(QPointF(midX, edge), tipAt);
        base1 = QPointF(midX - 11, edge);
        base2 = QPointF(midX + 11, edge);
    }
    if (!toMouth.isNull()) {
        // A far tip still gets a tail aimed at it, but the tail stops 110 pixels from its base.
        if (toMouth.length() > maxTail)
            toMouth.setLength(maxTail);
        const QPointF tip = toMouth.p2();
        QPainterPath wedge;
        wedge.moveTo(base1);
        // Control points pushed off the straight sides bend the wedge. Uniting it with the body
        // makes one outline round both, with no seam at the base.
        wedge.quadTo((base1 + tip) / 2 + (base2 - base1) * 0.15, tip);
        wedge.quadTo((base2 + tip) / 2 - (base2 - base1) * 0.05, base2);
        wedge.closeSubpath();
        path = path.united(wedge);
    }

    p.setPen(QPen(outline, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(m_background);
    p.drawPath(path);
    p.restore();
}

void Balloon::paint(QPainter &p) const
{
    if (!m_visible)
        return;
    // The shape is drawn once where it stands and copied from then on, pixel for pixel: only
    // where the copy lands on whole device pixels, as on every screen at a whole scale.
    const QRect area = geometry();
    const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1;
    // The area's top-left corner in device pixels. The cached pixmap is used only under a pure
    // translation that puts this on whole pixels at a whole ratio. At a ratio of 1.5, or an offset
    // of 0.5, the shape is painted directly each time.
    const QPointF at = p.transform().map(QPointF(area.topLeft())) * dpr;
    const bool whole = p.transform().type() <= QTransform::TxTranslate &&
                       at.x() == std::round(at.x()) && at.y() == std::round(at.y()) &&
                       dpr == std::round(dpr);
    if (!whole) {
        paintShape(p);
    } else {
        // Redrawn only when the body, the tip or the device pixel ratio has changed since the
        // shape was cached. hide() empties the cache, so the next say() draws it again.
        if (m_shape.isNull() || m_shapeBody != m_body || m_shapeTip != m_tip ||
            m_shape.devicePixelRatio() != dpr) {
            m_shape = QPixmap(area.size() * dpr);
            m_shape.setDevicePixelRatio(dpr);
            m_shape.fill(Qt::transparent);
            QPainter q(&m_shape);
            // Shifts the area's top-left corner to the pixmap's origin, so paintShape() can keep
            // using window coordinates.
            q.translate(-area.topLeft());
            paintShape(q);
            m_shapeBody = m_body;
            m_shapeTip = m_tip;
        }
        p.drawPixmap(area.topLeft(), m_shape);
    }

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QTextLayout layout;
    const QRectF textArea = m_body.adjusted(padding, padding, -padding, -padding);
    const qreal height =
        layOut(layout, m_text, m_font, textArea.width(), m_markStart, m_markLength, false);
    // The text is centred vertically in the padded body. shapes() sized the body for the text in
    // bold, so the text always fits.
    const QPointF origin(textArea.left(), textArea.top() + (textArea.height() - height) / 2);
    if (m_markStart >= 0) {
        // A soft, rounded highlight behind the word being heard.
        p.setPen(Qt::NoPen);
        p.setBrush(highlight);
        const int end = m_markStart + m_markLength;
        // A mark may span lines, so each line highlights only its own share. Each highlight is
        // widened 4 pixels on each side and kept 1 pixel short of the line's top and bottom.
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const int from = std::max(m_markStart, line.textStart());
            const int to = std::min(end, line.textStart() + line.textLength());
            if (from >= to)
                continue;
            const qreal x1 = line.cursorToX(from);
            const qreal x2 = line.cursorToX(to);
            p.drawRoundedRect(QRectF(origin.x() + x1 - 4, origin.y() + line.y() + 1, x2 - x1 + 8,
                                     line.height() - 2),
                              6, 6);
        }
    }
    p.setPen(m_textColour);
    layout.draw(&p, origin);
    p.restore();
}

} // namespace character
