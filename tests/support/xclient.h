// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWindow>

struct xcb_connection_t;

namespace testsupport {

// A second client of the X display, apart from Qt's own connection: it reads a window's
// properties as the window manager and task bars read them, and asks the window manager to close
// a window as the close button of its title bar does.
class XClient
{
public:
    XClient();
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // A text property such as _NET_WM_NAME or WM_NAME; a null string when the window has none.
    QString textProperty(WId window, const char *name) const;
    // The window that has the keyboard focus, as the X server has it now.
    WId inputFocus() const;
    // _NET_CLOSE_WINDOW to the window manager, which then asks the window to close itself.
    void requestClose(WId window) const;

private:
    quint32 atom(const char *name) const;

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
};

} // namespace testsupport
