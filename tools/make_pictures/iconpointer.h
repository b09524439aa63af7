// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pictures {

// iconpointer.png: a small filled square within an outlined square, black with a white halo
// so it shows on any background; centred on pixel (16, 16), its hot spot.
QByteArray iconPointer();

} // namespace pictures
