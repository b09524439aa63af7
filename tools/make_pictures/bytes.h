// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Little-endian numbers for the icon files, big-endian for the Exif block.

namespace pictures {

inline void put16le(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

inline void put32le(QByteArray &out, quint32 v)
{
    put16le(out, v & 0xffff);
    put16le(out, v >> 16);
}

inline void put16be(QByteArray &out, quint32 v)
{
    out.append(char((v >> 8) & 0xff));
    out.append(char(v & 0xff));
}

inline void put32be(QByteArray &out, quint32 v)
{
    put16be(out, v >> 16);
    put16be(out, v & 0xffff);
}

} // namespace pictures
