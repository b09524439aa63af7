// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pictures {

// wizard.ico: the window's own icon, one 32 × 32 image in 24-bit colour.
QByteArray wizardIcon();

} // namespace pictures
