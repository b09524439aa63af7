// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

namespace character {

// A character file of ours: JSON naming the character and how it looks.
//
//   { "format": "contalesto-character", "version": 1, "name": "Merlin",
//     "height": 205,
//     "balloon": { "background": "#FFFDF5", "text": "#212529",
//                  "fontPointSize": 18, "maxWidth": 380 } }
struct CharacterFile
{
    static constexpr qint64 MaxBytes = 1024 * 1024;

    QString path; // where it was read from
    QString name;
    int height = 0;
    QColor balloonBackground;
    QColor balloonText;
    qreal balloonFontPointSize = 0;
    int balloonMaxWidth = 0;

    // The file a load key names. A Windows path such as
    // "C:\WINDOWS\msagent\chars\Merlin.acs" selects the character we ship under
    // that file name (letter case ignored); a real path to one of our own files
    // is taken as it is. Returns an empty string when neither exists.
    static QString resolve(const QString &loadKey);

    // Reads and fully validates a character file; throws CharacterError naming
    // the file and the fault, and never returns a half-read character.
    static CharacterFile read(const QString &loadKey);
};

} // namespace character
