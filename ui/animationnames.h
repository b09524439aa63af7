// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace ui {

// The wizard's animations, in the order the window's hidden list was filled.
const QStringList &animationNames();

} // namespace ui
