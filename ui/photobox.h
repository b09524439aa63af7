// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QPixmap>

namespace ui {

// A picture box holding a photograph at its own size, clipped by the box. The
// photograph is read only when the box is first shown: it is large, and the
// window keeps its box hidden, so start-up neither decodes nor holds it.
class PhotoBox : public QFrame
{
    Q_OBJECT

public:
    PhotoBox(const QString &path, QWidget *parent);

    bool isLoaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QPixmap m_photo;
    bool m_loaded = false;
};

} // namespace ui
