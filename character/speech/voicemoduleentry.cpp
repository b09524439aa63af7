// SPDX-License-Identifier: GPL-3.0-or-later
// The voice module's side: the program loads this library at run time and reaches it only
// through contalesto_voice_module().
#include "character/speech/espeakvoice.h"
#include "character/speech/speechengine.h"
#include "character/speech/voicemodule.h"

#include <memory>

namespace character {

namespace {

// Held from prepare() to release(): espeak loads once, however many voices come and go.
std::shared_ptr<SpeechEngine> &engine()
{
    static std::shared_ptr<SpeechEngine> running;
    return running;
}

class Speaker final : public voicemodule::Speaker
{
public:
    explicit Speaker(voicemodule::Listener *listener) : m_voice(std::make_unique<EspeakVoice>())
    {
        Voice *v = m_voice.get();
        QObject::connect(v, &Voice::wordStarted, v, [listener](int position, int length) {
            listener->onWord(position, length);
        });
        QObject::connect(v, &Voice::level, v,
                         [listener](float loudness) { listener->onLevel(loudness); });
        QObject::connect(v, &Voice::finished, v, [listener] { listener->onFinished(); });
        QObject::connect(v, &Voice::failed, v,
                         [listener](const QString &why) { listener->onFailed(why); });
    }

    void say(const QString &text) override { m_voice->say(text); }
    void stop() override { m_voice->stop(); }
    bool audible() const override { return m_voice->audible(); }

private:
    std::unique_ptr<EspeakVoice> m_voice;
};

void prepare()
{
    if (!engine()) {
        engine() = SpeechEngine::shared();
        engine()->prepare();
    }
}

voicemodule::Speaker *create(voicemodule::Listener *listener)
{
    return new Speaker(listener);
}

void release()
{
    engine().reset();
}

const voicemodule::Module table{voicemodule::Version, &prepare, &create, &release};

} // namespace

} // namespace character

extern "C" Q_DECL_EXPORT const character::voicemodule::Module *contalesto_voice_module()
{
    return &character::table;
}
