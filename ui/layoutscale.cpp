// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layoutscale.h"

#include "ui/keypad.h"
#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/wordsbox.h"

namespace ui {

// Only direct children are recorded, so controls inside another control (such as the keypad's
// keys) are left to that control's own scaling; ownFont marks a font set on the control itself,
// while the others follow the surface font scaled below.
LayoutScale::LayoutScale(QWidget *surface) : m_surface(surface), m_surfaceFont(surface->font())
{
    for (QWidget *control : surface->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        auto *button = qobject_cast<PictureButton *>(control);
        m_design.append({control, control->geometry(), control->font(),
                         control->testAttribute(Qt::WA_SetFont),
                         button ? button->iconSize() : QSize()});
    }
}

void LayoutScale::apply(qreal scale)
{
    // The same factor again changes nothing, so repeated resizes at one factor do no work.
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    const auto scaled = [scale](const QFont &designed) {
        QFont font = designed;
        // Example: a 36 pt design font at scale 0.5 becomes 18 pt.
        font.setPointSizeF(designed.pointSizeF() * scale);
        return font;
    };
    m_surface->setFont(scaled(m_surfaceFont));
    for (const Designed &d : std::as_const(m_design)) {
        // QPointer turns null when a control is deleted, so a control gone since construction is
        // skipped.
        if (!d.control)
            continue;
        // The words box picks its own font to fit its words.
        if (d.ownFont && !qobject_cast<WordsBox *>(d.control))
            d.control->setFont(scaled(d.font));
        if (auto *label = qobject_cast<Label *>(d.control)) {
            label->setScale(scale);
            // Labels place and size themselves from their scaled design, so the geometry below
            // would undo their fitting.
            continue;
        }
        // Scaled about the top-left corner: a place of (600, 320, 120, 40) at 0.5 becomes (300,
        // 160, 60, 20).
        d.control->setGeometry(qRound(d.place.x() * scale), qRound(d.place.y() * scale),
                               qRound(d.place.width() * scale), qRound(d.place.height() * scale));
        if (auto *button = qobject_cast<PictureButton *>(d.control))
            button->setIconSize(d.pictureSize * scale);
        else if (auto *keys = qobject_cast<Keypad *>(d.control))
            keys->setScale(scale);
    }
}

} // namespace ui
