// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QToolButton>

namespace ui {

// A push button with a picture above its caption. It may show other pictures
// while held down and while disabled, and Enter or Return on it presses it,
// as Space does.
class PictureButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent);

    // Missing files leave the picture empty; a missing disabled picture falls
    // back to a greyed normal one, a missing down picture to the normal one.
    void setPictures(const QString &normal, const QString &down = {}, const QString &disabled = {});

    QColor backColor() const;
    void setBackColor(const QColor &color);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_down;
};

} // namespace ui
