// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/applicationstyle.h"

#include "ui/answerbox.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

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
        const bool leftToRight = (widget ? widget->layoutDirection()
                                         : QGuiApplication::layoutDirection()) == Qt::LeftToRight;
        const char *const horizontal[] = {"toolbar-ext-h-8", "toolbar-ext-h-16",
                                          "toolbar-ext-h-32"};
        const char *const vertical[] = {"toolbar-ext-v-5", "toolbar-ext-v-10", "toolbar-ext-v-20"};
        if (leftToRight && (icon == SP_ToolBarHorizontalExtensionButton ||
                            icon == SP_ToolBarVerticalExtensionButton)) {
            QIcon pngs;
            for (const char *name :
                 icon == SP_ToolBarHorizontalExtensionButton ? horizontal : vertical) {
                QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                                        QLatin1String(name) + QStringLiteral(".png"),
                                    "png");
                reader.setAutoDetectImageFormat(false);
                const QImage picture = reader.read();
                if (!picture.isNull())
                    pngs.addPixmap(QPixmap::fromImage(picture));
            }
            if (!pngs.isNull())
                return pngs;
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

QStyle *applicationStyle()
{
    // With no base style given, the proxy makes the one the application would have made.
    return new ApplicationStyle;
}

} // namespace ui
