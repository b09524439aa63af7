// SPDX-License-Identifier: GPL-3.0-or-later
// say_to_wav "testo" out.wav: writes what the tutor's voice would say as a WAV file and prints
// where each word starts, so the speech can be checked by ear or with sox.
#include "character/speech/speechengine.h"
#include "character/speech/synthesiser.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cstdio>

namespace {

// Builds the 44-byte header of a mono 16-bit PCM WAV. The RIFF size is 36 + dataBytes, which is
// everything after its own first 8 bytes. The fmt chunk is 16 bytes long. The byte rate is
// sampleRate × 2 and the block align is 2, because each sample is two bytes. At 22050 Hz the byte
// rate is 44100.
QByteArray wavHeader(qint64 dataBytes, int sampleRate)
{
    QByteArray header;
    // Both helpers convert to little-endian before appending, so the header is the same on any
    // host byte order.
    auto u32 = [&](quint32 v) {
        v = qToLittleEndian(v);
        header.append(reinterpret_cast<const char *>(&v), 4);
    };
    auto u16 = [&](quint16 v) {
        v = qToLittleEndian(v);
        header.append(reinterpret_cast<const char *>(&v), 2);
    };
    header.append("RIFF");
    u32(quint32(36 + dataBytes));
    header.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    u32(quint32(sampleRate * 2));
    u16(2);
    u16(16);
    header.append("data");
    u32(quint32(dataBytes));
    return header;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly two arguments after the program name. A usage error exits with 2, while synthesis or
    // write failures leave the exit status at 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: say_to_wav \"testo\" out.wav\n");
        return 2;
    }
    const QString text = args.at(1);

    // Stays 1 unless the callback writes the header and all the PCM bytes.
    int status = 1;
    {
        // The engine lives only in this block, so it is destroyed before main returns the status.
        character::SpeechEngine engine{QString()};
        QObject::connect(
            engine.synthesiser(), &character::Synthesiser::synthesised, &app,
            [&](quint64, const character::Utterance &utterance) {
                if (utterance.spoken) {
                    QFile out(args.at(2));
                    // 44 is the header's length. A short write of either the header or the samples
                    // reports the error and leaves status at 1.
                    if (out.open(QIODevice::WriteOnly) &&
                        out.write(wavHeader(utterance.pcm.size(), utterance.sampleRate)) == 44 &&
                        out.write(utterance.pcm) == utterance.pcm.size()) {
                        status = 0;
                    } else {
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
                    }
                    // Each word's position and length index into the input text. Start times are
                    // sample × 1000 / sampleRate; for example, sample 11025 at 22050 Hz prints 500
                    // ms.
                    for (const auto &word : utterance.words) {
                        std::printf("%3d %-28s %6lld ms\n", word.position,
                                    qPrintable(text.mid(word.position, word.length)),
                                    word.sample * 1000 / utterance.sampleRate);
                    }
                    std::printf("%lld samples at %d Hz: %lld ms\n", utterance.samples(),
                                utterance.sampleRate,
                                utterance.samples() * 1000 / utterance.sampleRate);
                }
                // Quits whether or not anything was spoken, so exec returns after the first
                // synthesised signal.
                app.quit();
            });
        // Passes a freshly made flag set to false that nothing in this program changes.
        engine.request(text, std::make_shared<std::atomic_bool>(false));
        app.exec();
    }
    return status;
}
