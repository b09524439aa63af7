// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesis speed of the game's Synthesiser against espeak-ng called directly for the same
// texts and voice settings. espeak is one engine per process and cannot be initialised twice,
// so each side runs in its own process: bench_speech ours | bench_speech espeak.
// Prints the real-time factor: synthesis time over the length of the speech.
#include "character/speech/synthesiser.h"
#include "numbers/numlett.h"

#include <QCoreApplication>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// What the tutor says in a game: his introduction, numbers and his praise.
QStringList texts()
{
    QStringList t{
        QStringLiteral("Allora attenzione, vi detto dei numeri e voi li scrivete qua sotto")};
    for (int n : {7, 18, 23, 101, 117, 280, 343, 454, 599, 777, 808, 999}) {
        numbers::Amount amount = numbers::Amount::fromWhole(n);
        t << QString::fromStdString(numbers::numlett(amount).str());
    }
    t << QStringLiteral("Sei grande") << QStringLiteral("Sei veramente ok");
    return t;
}

using Clock = std::chrono::steady_clock;

std::vector<short> rawPcm;

int rawCollect(short *wav, int numsamples, espeak_EVENT *)
{
    if (wav != nullptr && numsamples > 0)
        rawPcm.insert(rawPcm.end(), wav, wav + numsamples);
    return 0;
}

// Seconds of synthesis and seconds of speech for one pass over the texts.
struct Pass
{
    double synthesis = 0;
    double speech = 0;
};

Pass espeakPass(const QStringList &all)
{
    Pass pass;
    for (const QString &text : all) {
        const QByteArray utf8 = text.toUtf8();
        rawPcm.clear();
        const auto start = Clock::now();
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, nullptr);
        pass.synthesis += std::chrono::duration<double>(Clock::now() - start).count();
        pass.speech += double(rawPcm.size()) / espeak_ng_GetSampleRate();
    }
    return pass;
}

Pass oursPass(character::Synthesiser &synthesiser, const QStringList &all)
{
    Pass pass;
    const auto never = std::make_shared<const std::atomic_bool>(false);
    QObject receiver;
    double seconds = 0;
    QObject::connect(&synthesiser, &character::Synthesiser::synthesised, &receiver,
                     [&](quint64, const character::Utterance &u) {
                         seconds = double(u.samples()) / u.sampleRate;
                     });
    quint64 id = 0;
    for (const QString &text : all) {
        const auto start = Clock::now();
        synthesiser.synthesise(++id, text, never);
        pass.synthesis += std::chrono::duration<double>(Clock::now() - start).count();
        pass.speech += seconds;
    }
    return pass;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool ours = argc > 1 && std::strcmp(argv[1], "ours") == 0;
    const QStringList all = texts();
    character::Synthesiser synthesiser{QString()};
    if (ours) {
        if (!synthesiser.initialise())
            return 1;
    } else {
        // The game's settings: synchronous output with 100 ms buffers, Italian, 135 words a minute.
        espeak_ng_InitializePath(nullptr);
        if (espeak_ng_Initialize(nullptr) != ENS_OK ||
            espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 100, nullptr) != ENS_OK ||
            espeak_SetVoiceByName("it") != EE_OK)
            return 1;
        espeak_SetSynthCallback(rawCollect);
        espeak_SetParameter(espeakRATE, character::Synthesiser::wordsPerMinute, 0);
    }
    // A warm-up pass, then the best of three: the figure is the engine's, not the machine's
    // other load.
    std::vector<double> factors;
    for (int pass = 0; pass < 4; ++pass) {
        const Pass p = ours ? oursPass(synthesiser, all) : espeakPass(all);
        if (pass > 0)
            factors.push_back(p.synthesis / p.speech);
    }
    std::printf("rtf %.6f\n", *std::min_element(factors.begin(), factors.end()));
    return 0;
}
