// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/applicationstyle.h"

#include "ui/answerbox.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <array>

namespace ui {

namespace {

// The paint system clips the pixels of a partial repaint anyway, but only the painter's own clip
// lets the raster engine skip the strokes and fills outside it.
class ApplicationStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const auto *box = qobject_cast<const AnswerBox *>(widget);
        const QRect part = box ? box->repainting() : QRect();
        if (element != PE_PanelLineEdit || part.isEmpty() || part.contains(option->rect)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(part, Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }

    // The menu bar asks for its extension arrows when it is built. Qt's own icon would read
    // its PNG files guessing their format from the content, which loads every image plugin
    // (SVG, GIF, JPEG...) into the start-up; the same files, read as the PNGs they are.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        const bool horizontal = icon == SP_ToolBarHorizontalExtensionButton;
        const bool leftToRight = (widget ? widget->layoutDirection()
                                         : QGuiApplication::layoutDirection()) == Qt::LeftToRight;
        if ((!horizontal && icon != SP_ToolBarVerticalExtensionButton) || !leftToRight)
            return QProxyStyle::standardIcon(icon, option, widget);
        QIcon pngs;
        using Sizes = std::array<const char *, 3>;
        const Sizes sizes =
            horizontal ? Sizes{"h-8", "h-16", "h-32"} : Sizes{"v-5", "v-10", "v-20"};
        for (const char *size : sizes) {
            const QImage picture = readPicture(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-") +
                QLatin1String(size) + QStringLiteral(".png"));
            if (!picture.isNull())
                pngs.addPixmap(QPixmap::fromImage(picture));
        }
        return pngs.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : pngs;
    }
};

} // namespace

QImage readPicture(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QStyle *applicationStyle()
{
    // With no base style given, the proxy makes the one the application would have made.
    return new ApplicationStyle;
}

} // namespace ui
