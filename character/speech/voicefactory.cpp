// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/speech/voicefactory.h"

#include "character/silentvoice.h"
#include "character/speech/espeakvoice.h"

namespace character {

std::unique_ptr<Voice> makeVoice(QObject *parent)
{
    // Passes an empty path, so both overloads build the voice through the same code.
    return makeVoice(QString(), parent);
}

std::unique_ptr<Voice> makeVoice(const QString &espeakDataPath, QObject *parent)
{
    auto voice = std::make_unique<EspeakVoice>(AudioOut::Device::Default, espeakDataPath, parent);
    // When espeak or its data cannot be used, the espeak voice is destroyed here and a silent
    // voice with the same parent is returned instead.
    if (voice->usable())
        return voice;
    return std::make_unique<SilentVoice>(parent);
}

} // namespace character
