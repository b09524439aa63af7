// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace character {

// A character file of ours: JSON naming the character, its drawing (an SVG
// beside it whose parts are picked by element id) and its animations.
//
//   { "format": "contalesto-character", "version": 2, "name": "Merlin",
//     "width": 170, "height": 205, "drawing": "merlin.svg",
//     "balloon": { "background": "#FFFDF5", "text": "#212529",
//                  "fontPointSize": 18, "maxWidth": 380 },
//     "mouths": { "closed": "mouthClosed", "small": "…", "wide": "…", "round": "…" },
//     "blink": { "show": ["eyesClosed"], "hide": ["eyes", "pupils"] },
//     "parts": [ { "id": "robe", "pivot": [85, 198] },
//                { "id": "head", "parent": "robe", "pivot": [85, 118] },
//                { "id": "eyesClosed", "parent": "head", "hidden": true }, … ],
//     "animations": {
//       "Wave": { "frames": [ { "ms": 120, "ease": "out",
//                               "pose": { "armR": { "rotate": -60, "move": [0, -4],
//                                                   "scale": [1, 1.05] } },
//                               "show": ["eyesHappy"], "hide": ["eyes"] }, … ] },
//       "Processing": { "loop": [1, 4], "frames": [ …, { "ms": 90, "exit": 5 }, … ] } } }
//
// Parts are drawn in the order listed; a part follows its parent's pose. A frame is a key pose
// reached at the frame's end; parts it does not pose are at rest, parts it does not show or hide
// have their listed visibility. A looping animation repeats frames [from, to] until asked to stop,
// then carries on after `to`, or jumps to a frame's "exit" frame when that frame ends.
struct CharacterFile
{
    static constexpr qint64 MaxBytes = 1024 * 1024; // the JSON, and each drawing
    static constexpr int MaxAnimations = 200;
    static constexpr int MaxFrames = 200;
    static constexpr int MaxParts = 100;
    static constexpr int MinFrameMs = 10;
    static constexpr int MaxFrameMs = 5000;

    enum class Easing { Linear, In, Out, InOut };

    struct Pose
    {
        QPointF move;
        qreal rotate = 0; // degrees, clockwise, about the part's pivot
        QPointF scale{1, 1};
    };

    struct Part
    {
        QString id; // the drawing's element id
        int parent = -1;
        QPointF pivot;
        bool hidden = false;
    };

    struct Frame
    {
        int ms = 100;
        Easing easing = Easing::InOut;
        QList<QPair<int, Pose>> poses; // part index, pose
        QList<int> show;
        QList<int> hide;
        int exit = -1;
    };

    struct Animation
    {
        QString name;
        QList<Frame> frames;
        int loopFrom = -1;
        int loopTo = -1;

        bool loops() const { return loopFrom >= 0; }
    };

    enum Mouth { Closed, Small, Wide, Round, MouthCount };

    QString path;        // where it was read from
    QString drawingPath; // where its drawing was read from
    QString name;
    QSizeF size;
    QByteArray drawing; // the SVG, already checked
    QColor balloonBackground;
    QColor balloonText;
    qreal balloonFontPointSize = 0;
    int balloonMaxWidth = 0;
    QList<Part> parts;
    int mouths[MouthCount] = {-1, -1, -1, -1};
    QList<int> blinkShow;
    QList<int> blinkHide;
    QList<Animation> animations;

    // The animation of that name, letter case ignored; -1 when there is none.
    int animation(const QString &name) const;
    int part(const QString &id) const;

    // The file a load key names. A Windows path such as
    // "C:\WINDOWS\msagent\chars\Merlin.acs" selects the character we ship under
    // that file name (letter case ignored); a real path to one of our own files
    // is taken as it is. Returns an empty string when neither exists.
    static QString resolve(const QString &loadKey);

    // Reads and fully validates a character file and its drawing; throws
    // CharacterError naming the file and the fault, and never returns a
    // half-read character.
    static CharacterFile read(const QString &loadKey);

private:
    QHash<QString, int> m_animationIndex; // by lower-case name
};

} // namespace character
