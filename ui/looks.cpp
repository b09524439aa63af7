// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/looks.h"

namespace ui::looks {

QColor systemColor(SystemColor color)
{
    // The Windows 7 standard scheme, the one the design's scroll-bar and
    // active-border colours come from; mixing in the classic grey button face
    // would make labels blend into the window.
    switch (color) {
    case SystemColor::ScrollBar:
        return QColor(0xC8, 0xC8, 0xC8);
    case SystemColor::ButtonFace:
        return QColor(0xF0, 0xF0, 0xF0);
    case SystemColor::ButtonText:
        return QColor(0x00, 0x00, 0x00);
    case SystemColor::Window:
        return QColor(0xFF, 0xFF, 0xFF);
    case SystemColor::WindowText:
        return QColor(0x00, 0x00, 0x00);
    case SystemColor::ActiveBorder:
        return QColor(0xB4, 0xB4, 0xB4);
    case SystemColor::InactiveCaptionText:
        return QColor(0x43, 0x4E, 0x54);
    }
    return {};
}

QFont font(Face face, qreal points, bool bold, bool italic)
{
    QFont result;
    switch (face) {
    case Face::MsSansSerif:
        result.setFamilies({QStringLiteral("DejaVu Sans")});
        result.setStyleHint(QFont::SansSerif);
        break;
    case Face::Arial:
        result.setFamilies({QStringLiteral("Liberation Sans")});
        result.setStyleHint(QFont::SansSerif);
        break;
    case Face::TimesNewRoman:
        result.setFamilies({QStringLiteral("Liberation Serif")});
        result.setStyleHint(QFont::Serif);
        break;
    }
    result.setPointSizeF(points);
    result.setWeight(bold ? QFont::Bold : QFont::Normal);
    result.setItalic(italic);
    return result;
}

} // namespace ui::looks
