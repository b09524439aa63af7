// SPDX-License-Identifier: GPL-3.0-or-later
// The library is only its resources; CMake wants at least one source for a static library.
