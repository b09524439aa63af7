// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace character {

// One text as speech: its sound and where in the sound each of its words starts.
struct Utterance
{
    struct Word
    {
        int position = 0; // in the text's QString
        int length = 0;
        qint64 sample = 0; // first sample of the word in pcm
    };

    bool spoken = false; // false: not said, for the reason in fault
    QString fault;
    QByteArray pcm; // mono, signed 16-bit, native byte order
    int sampleRate = 0;
    QList<Word> words; // in text order, audio positions never decreasing
    float peakRms = 0; // loudest stretch of the sound, so levels can be scaled to it

    qint64 samples() const { return pcm.size() / qsizetype(sizeof(qint16)); }
};

} // namespace character
