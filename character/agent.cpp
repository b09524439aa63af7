// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/agent.h"

namespace character {

// Keeps the QString alongside the UTF-8 std::string that what() returns.
CharacterError::CharacterError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{}

} // namespace character
