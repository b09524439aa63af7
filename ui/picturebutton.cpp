// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picturebutton.h"

#include <QCoreApplication>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QPalette>
#include <QShortcutEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace ui {

namespace {

constexpr QSize pictureSize(32, 32);

// Every picture in the file, plus whole multiples of each that the file lacks:
// on a 2× or 3× screen Qt would otherwise stretch the 32-pixel picture smoothly
// and blur a design drawn pixel by pixel.
void addPictures(QIcon &icon, const QString &file, QIcon::Mode mode)
{
    QList<QImage> pictures;
    QImageReader reader(file);
    do {
        const QImage picture = reader.read();
        if (picture.isNull())
            break;
        pictures.append(picture);
    } while (reader.jumpToNextImage());

    QList<QSize> sizes;
    for (const QImage &picture : pictures)
        sizes.append(picture.size());
    for (const QImage &picture : pictures) {
        icon.addPixmap(QPixmap::fromImage(picture), mode);
        for (const int factor : {2, 3}) {
            const QSize size = picture.size() * factor;
            if (sizes.contains(size))
                continue;
            sizes.append(size);
            icon.addPixmap(QPixmap::fromImage(
                               picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)),
                           mode);
        }
    }
}

// Built once a process for each pair of files: a new game's window takes the same icons
// instead of decoding and scaling the files again (and leaving Qt's pixmap cache a new set of
// entries each time). Emptied with the application, before Qt's graphics go.
QHash<QString, QIcon> *builtIcons = nullptr;

void forgetIcons()
{
    delete builtIcons;
    builtIcons = nullptr;
}

QIcon crispIcon(const QString &file, const QString &disabled = {})
{
    const QString key = file + QLatin1Char('\n') + disabled;
    if (builtIcons) {
        if (const auto found = builtIcons->constFind(key); found != builtIcons->cend())
            return *found;
    }
    QIcon icon;
    addPictures(icon, file, QIcon::Normal);
    if (!disabled.isEmpty())
        addPictures(icon, disabled, QIcon::Disabled);
    if (!builtIcons) {
        builtIcons = new QHash<QString, QIcon>;
        qAddPostRoutine(forgetIcons);
    }
    builtIcons->insert(key, icon);
    return icon;
}

// Qt's styles keep a button's drawn face in the pixmap cache under its palette's cache key, and
// every widget's palette has a key of its own: each new game's buttons would add faces that
// nothing draws again, kept until the cache is full. Buttons coloured alike draw with one palette
// for the whole process, so a new game's buttons find the faces the last game's left. A handful
// is enough (the window has two colours of button); the oldest goes first.
QList<QPalette> *drawingPalettes = nullptr;
constexpr qsizetype maxDrawingPalettes = 8;

void forgetPalettes()
{
    delete drawingPalettes;
    drawingPalettes = nullptr;
}

QPalette drawingPalette(const QPalette &palette)
{
    if (!drawingPalettes) {
        drawingPalettes = new QList<QPalette>;
        qAddPostRoutine(forgetPalettes);
    }
    for (const QPalette &known : std::as_const(*drawingPalettes)) {
        if (known == palette) {
            QPalette same = known;
            same.setCurrentColorGroup(palette.currentColorGroup());
            return same;
        }
    }
    if (drawingPalettes->size() == maxDrawingPalettes)
        drawingPalettes->removeFirst();
    drawingPalettes->append(palette);
    return palette;
}

} // namespace

PictureButton::PictureButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(pictureSize);
    // Buttons take the focus on a click too, as on Windows.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    setAutoFillBackground(true);
}

void PictureButton::setPictures(const QString &normal, const QString &down, const QString &disabled)
{
    setIcon(crispIcon(normal, disabled));
    m_down = down.isEmpty() ? QIcon() : crispIcon(down);
}

QColor PictureButton::backColor() const
{
    return palette().color(QPalette::Button);
}

void PictureButton::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, color);
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

bool PictureButton::event(QEvent *event)
{
    // The access key clicks at once, like Enter, rather than after Qt's
    // animated press: the handler has run when the key event is done.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        if (isEnabled())
            click();
        return true;
    }
    return QToolButton::event(event);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QToolButton::keyPressEvent(event);
        return;
    }
    // Pressed on the key going down: the release may belong to a key that went
    // down in another control which handed the focus over to this button. A
    // held key does not repeat the press, so a child holding Enter does not
    // skip the verdict.
    if (!event->isAutoRepeat())
        click();
    event->accept();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.palette = drawingPalette(option.palette);
    if (isDown() && !m_down.isNull())
        option.icon = m_down;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // The child presses the focused button with Enter, so the focus must show
    // even when it came from the game rather than from the keyboard.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = backColor();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace ui
