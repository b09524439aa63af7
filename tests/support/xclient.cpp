// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/xclient.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

XClient::XClient()
{
    // A null name takes the display from DISPLAY; on failure the connection is freed and
    // m_connection stays null, so every query returns empty or 0.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    // The root window of the first screen, where requestClose sends its message.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

XClient::~XClient()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 XClient::atom(const char *name) const
{
    // Callers check m_connection first. An only_if_exists of 0 creates the atom if the server
    // lacks it, and a failed request gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr);
    const quint32 atom = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QString XClient::textProperty(WId window, const char *name) const
{
    if (!m_connection)
        return {};
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        m_connection, 0, xcb_window_t(window), atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    QString text;
    // Type NONE means the window has no such property, which leaves text null; values not made of
    // 8-bit units also give a null string.
    if (reply && reply->type != XCB_ATOM_NONE && reply->format == 8) {
        const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply));
        const int size = xcb_get_property_value_length(reply);
        // UTF8_STRING for the _NET_ names; STRING (Latin-1) for WM_NAME when it fits.
        text = reply->type == XCB_ATOM_STRING ? QString::fromLatin1(bytes, size)
                                              : QString::fromUtf8(bytes, size);
    }
    std::free(reply);
    return text;
}

WId XClient::inputFocus() const
{
    if (!m_connection)
        return 0;
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    // 0 when the request failed.
    const WId focus = reply ? WId(reply->focus) : 0;
    std::free(reply);
    return focus;
}

void XClient::requestClose(WId window) const
{
    if (!m_connection)
        return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    // Client messages to the window manager carry 32-bit data: a timestamp in data32[0] and the
    // source kind in data32[1].
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = atom("_NET_CLOSE_WINDOW");
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // from a pager or task bar, as the user's own request
    // Sent to the root with both substructure masks so the window manager, which selects redirect
    // there, receives it.
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    // Flushes at once, since this connection reads no events and would otherwise leave the request
    // buffered.
    xcb_flush(m_connection);
}

} // namespace testsupport
