// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/photobox.h"

#include <QPainter>

namespace ui {

PhotoBox::PhotoBox(const QString &path, QWidget *parent) : QFrame(parent), m_path(path)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAttribute(Qt::WA_NoMousePropagation);
}

void PhotoBox::showEvent(QShowEvent *event)
{
    // Marked loaded even when the file cannot be read, so a failed load is not retried on every
    // show, and only the frame is painted.
    if (!m_loaded) {
        m_photo.load(m_path);
        m_loaded = true;
    }
    QFrame::showEvent(event);
}

void PhotoBox::paintEvent(QPaintEvent *event)
{
    if (!m_photo.isNull()) {
        QPainter painter(this);
        // Drawn at the photograph's own size from the contents corner; whatever lies past the box
        // is clipped.
        painter.drawPixmap(contentsRect().topLeft(), m_photo);
    }
    QFrame::paintEvent(event);
}

} // namespace ui
