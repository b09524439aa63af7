// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointingDevice>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The one touch screen of the test process. Qt lists it among the input devices from the first
// call on, for good: a test that needs none must run before.
inline QPointingDevice *touchScreen()
{
    static QPointingDevice *const device = QTest::createTouchDevice();
    return device;
}

// A press of an on-screen control as a child makes it: a mouse click, or a tap of a finger
// (which Qt turns into a click for a control that takes no touch events itself).
inline void press(QWidget *control, bool tap)
{
    QVERIFY(control);
    QVERIFY(control->isVisible());
    if (!tap) {
        QTest::mouseClick(control, Qt::LeftButton);
        return;
    }
    const QPoint centre = control->rect().center();
    // A new finger each time, as a child's taps are.
    static int finger = 0;
    ++finger;
    QTest::touchEvent(control->window(), touchScreen()).press(finger, centre, control);
    QTest::touchEvent(control->window(), touchScreen()).release(finger, centre, control);
}

} // namespace testsupport
