// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QRect>

namespace ui {

// The answer box: a line edit whose text cursor blinks without drawing the whole frame again,
// under applicationStyle() (ui/applicationstyle.h). The style's frame (antialiased rounded strokes
// over the whole box) costs far more than the cursor's few pixels, and the cursor repaints twice a
// second for as long as the window is open.
class AnswerBox : public QLineEdit
{
    Q_OBJECT

public:
    AnswerBox(const QString &text, QWidget *parent);

    // The rectangle the repaint under way covers, or an empty one outside paintEvent.
    QRect repainting() const { return m_repainting; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_repainting;
};

} // namespace ui
