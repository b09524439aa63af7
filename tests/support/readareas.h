// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/label.h"
#include "ui/picturebutton.h"
#include "ui/tavola.h"
#include "ui/wordsbox.h"

#include <QLineEdit>
#include <QList>
#include <QRect>

namespace testsupport {

// What the child reads or uses in the window, in window coordinates: the places the tutor and
// his balloon must never lie on.
inline QList<QRect> readAreas(ui::Tavola &w)
{
    QList<QRect> areas;
    for (QWidget *a : std::initializer_list<QWidget *>{w.Text2, w.Text3, w.lblMessage, w.lblScore,
                                                       w.lblScore1, w.lblScore2, w.Label6, w.Label1,
                                                       w.Label3, w.cmdNext, w.cmdExit})
        areas << QRect(a->mapTo(&w, QPoint(0, 0)), a->size());
    return areas;
}

} // namespace testsupport
