// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/characterfile.h"

#include "character/agent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace character {

namespace {

// Plain character tests instead of regular expressions: the file is read while
// the game starts, and these few names and colours need no regex engine.
bool isAsciiLowerOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool isAsciiHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Shipped characters sit under this resource prefix; resolve() appends a lower-case stem and
// ".json", so the key "Merlin.acs" ends as ":/characters/merlin.json".
const QString shippedDir = QStringLiteral(":/characters/");

// Every load fault ends here as a CharacterError whose text names the file; it never returns, so
// no caller ever holds a half-built result.
[[noreturn]] void fail(const QString &file, const QString &fault)
{
    throw CharacterError(
        QStringLiteral("Impossibile caricare il personaggio dal file «%1»: %2.").arg(file, fault));
}

// Reads a whole file of at most MaxBytes; what it is serves the messages.
QByteArray readLimited(const QString &path, const QString &toRead, const QString &what)
{
    // path names the character in every message while toRead may be its drawing, so a bad drawing
    // is still reported under the character it belongs to.
    QFile f(toRead);
    if (!f.exists())
        fail(path, QStringLiteral("%1 non esiste").arg(what));
    if (!f.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("%1 non si può leggere (%2)").arg(what, f.errorString()));
    // Reading one byte past the limit lets the second test catch content longer than the reported
    // size; with MaxBytes 1048576 a file of 1048577 bytes fails either way.
    const QByteArray bytes = f.read(CharacterFile::MaxBytes + 1);
    if (f.size() > CharacterFile::MaxBytes || bytes.size() > CharacterFile::MaxBytes)
        fail(path, QStringLiteral("%1 è troppo grande (più di %2 byte)")
                       .arg(what)
                       .arg(CharacterFile::MaxBytes));
    // A file of only whitespace counts as empty and fails here with its own message instead of
    // reaching the JSON parser or the SVG check.
    if (bytes.trimmed().isEmpty())
        fail(path, QStringLiteral("%1 è vuoto").arg(what));
    return bytes;
}

// Walks the JSON keeping the place being read, so that every fault names it.
class Reader
{
public:
    // Each check returns the value in the asked type or throws with the dotted place it was
    // reading, such as «animations.Wave.frames[2].ms», prefixed to the fault.
    explicit Reader(QString file) : m_file(std::move(file)) {}

    [[noreturn]] void fail(const QString &where, const QString &fault) const
    {
        character::fail(m_file, QStringLiteral("«%1» %2").arg(where, fault));
    }

    QJsonObject object(const QJsonValue &v, const QString &where) const
    {
        if (!v.isObject())
            fail(where, QStringLiteral("manca o non è un oggetto"));
        return v.toObject();
    }

    QJsonArray array(const QJsonValue &v, const QString &where, int min, int max) const
    {
        if (!v.isArray())
            fail(where, QStringLiteral("manca o non è un elenco"));
        const QJsonArray a = v.toArray();
        // Both bounds are inclusive; pair() passes 2 and 2 to demand exactly two elements.
        if (a.size() < min || a.size() > max)
            fail(where, QStringLiteral("ha %1 elementi, ne servono da %2 a %3")
                            .arg(a.size())
                            .arg(min)
                            .arg(max));
        return a;
    }

    QString text(const QJsonValue &v, const QString &where) const
    {
        // A blank or whitespace-only string is refused like a missing one, yet the text is
        // returned untrimmed.
        if (!v.isString() || v.toString().trimmed().isEmpty())
            fail(where, QStringLiteral("manca o non è un testo"));
        return v.toString();
    }

    double number(const QJsonValue &v, const QString &where, double min, double max) const
    {
        if (!v.isDouble())
            fail(where, QStringLiteral("manca o non è un numero"));
        const double d = v.toDouble();
        // The negated form also refuses any value that compares false with both bounds, such as
        // NaN.
        if (!(d >= min && d <= max))
            fail(where,
                 QStringLiteral("vale %1, fuori dall'intervallo %2–%3").arg(d).arg(min).arg(max));
        return d;
    }

    int integer(const QJsonValue &v, const QString &where, int min, int max) const
    {
        // The range is tested before wholeness, so with range 1–10 the value 3.5 fails as not
        // whole and 20 fails as out of range; the range test also keeps int(d) within int.
        const double d = number(v, where, min, max);
        if (d != std::floor(d))
            fail(where, QStringLiteral("non è un numero intero"));
        return int(d);
    }

    QPointF pair(const QJsonValue &v, const QString &where, double min, double max) const
    {
        // Both coordinates share one range and one place name, so a fault in either reports the
        // pair as a whole.
        const QJsonArray a = array(v, where, 2, 2);
        return {number(a[0], where, min, max), number(a[1], where, min, max)};
    }

    QColor colour(const QJsonValue &v, const QString &where) const
    {
        const QString s = text(v, where);
        // Only the seven-character #RRGGBB form passes; colour names and the #RGB or #AARRGGBB
        // forms that QColor would also take are refused.
        if (s.size() != 7 || s[0] != u'#' ||
            !std::all_of(s.begin() + 1, s.end(), [](QChar c) { return isAsciiHexDigit(c); }))
            fail(where, QStringLiteral("non è un colore #RRGGBB"));
        return QColor(s);
    }

    bool flag(const QJsonValue &v, const QString &where) const
    {
        // An absent flag is false; a present value that is not a JSON boolean, such as 1 or
        // "true", is a fault.
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            fail(where, QStringLiteral("non è vero o falso"));
        return v.toBool();
    }

    int part(const CharacterFile &c, const QJsonValue &v, const QString &where) const
    {
        // Ids match exactly, letter case included, and only against parts already added to c,
        // which is why parents are resolved in a second pass.
        const QString id = text(v, where);
        const int i = c.part(id);
        if (i < 0)
            fail(where, QStringLiteral("nomina la parte «%1», che non esiste").arg(id));
        return i;
    }

    QList<int> parts(const CharacterFile &c, const QJsonValue &v, const QString &where) const
    {
        QList<int> out;
        // An absent list is empty; entries are not deduplicated, so the same part may appear more
        // than once.
        if (v.isUndefined())
            return out;
        for (const QJsonValue &p : array(v, where, 0, CharacterFile::MaxParts))
            out << part(c, p, where);
        return out;
    }

    void keys(const QJsonObject &o, const QString &where, const QStringList &known) const
    {
        // Only unknown keys are refused here; required keys are checked by the reader of each
        // field, and optional ones are read only when present.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!known.contains(it.key()))
                fail(where, QStringLiteral("ha il campo sconosciuto «%1»").arg(it.key()));
    }

private:
    QString m_file;
};

CharacterFile::Easing easing(const Reader &r, const QJsonValue &v, const QString &where)
{
    // A frame without "ease" gets InOut, as Frame's default does; names match with case, so
    // "InOut" is refused.
    if (v.isUndefined())
        return CharacterFile::Easing::InOut;
    const QString s = r.text(v, where);
    if (s == u"linear")
        return CharacterFile::Easing::Linear;
    if (s == u"in")
        return CharacterFile::Easing::In;
    if (s == u"out")
        return CharacterFile::Easing::Out;
    if (s == u"inOut")
        return CharacterFile::Easing::InOut;
    // r.fail never returns, so no final return is needed.
    r.fail(where, QStringLiteral("non è un andamento noto (linear, in, out, inOut)"));
}

CharacterFile::Pose pose(const Reader &r, const QJsonObject &o, const QString &where)
{
    // Each absent field keeps Pose's rest value: no move, no rotation, scale 1 by 1.
    r.keys(o, where, {QStringLiteral("move"), QStringLiteral("rotate"), QStringLiteral("scale")});
    CharacterFile::Pose p;
    if (o.contains(u"move"))
        p.move = r.pair(o[u"move"], where + QStringLiteral(".move"), -1000, 1000);
    if (o.contains(u"rotate"))
        p.rotate = r.number(o[u"rotate"], where + QStringLiteral(".rotate"), -720, 720);
    if (o.contains(u"scale")) {
        const QString w = where + QStringLiteral(".scale");
        // A single number scales both axes alike: "scale": 2 gives {2, 2}, while [1, 1.05]
        // stretches only y.
        if (o[u"scale"].isDouble()) {
            const double s = r.number(o[u"scale"], w, -10, 10);
            p.scale = {s, s};
        } else {
            p.scale = r.pair(o[u"scale"], w, -10, 10); // negative mirrors
        }
    }
    return p;
}

void readAnimations(const Reader &r, const QJsonObject &root, CharacterFile &c)
{
    const QJsonObject all = r.object(root[u"animations"], QStringLiteral("animations"));
    // Between 1 and MaxAnimations (200) named animations are required.
    if (all.isEmpty() || all.size() > CharacterFile::MaxAnimations)
        r.fail(QStringLiteral("animations"),
               QStringLiteral("ha %1 animazioni, ne servono da 1 a %2")
                   .arg(all.size())
                   .arg(CharacterFile::MaxAnimations));
    QStringList seen;
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QString where = QStringLiteral("animations.") + it.key();
        if (it.key().trimmed().isEmpty())
            r.fail(where, QStringLiteral("ha un nome vuoto"));
        // Names that differ only in case would share one index key, so "wave" after "Wave" is
        // refused; the stored name keeps its own case.
        if (seen.contains(it.key().toLower()))
            r.fail(where, QStringLiteral("è ripetuta (maiuscole e minuscole non contano)"));
        seen << it.key().toLower();
        const QJsonObject a = r.object(it.value(), where);
        r.keys(a, where, {QStringLiteral("frames"), QStringLiteral("loop")});
        CharacterFile::Animation anim;
        anim.name = it.key();
        const QJsonArray frames =
            r.array(a[u"frames"], where + QStringLiteral(".frames"), 1, CharacterFile::MaxFrames);
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const QString fw = QStringLiteral("%1.frames[%2]").arg(where).arg(i);
            const QJsonObject f = r.object(frames[i], fw);
            r.keys(f, fw,
                   {QStringLiteral("ms"), QStringLiteral("ease"), QStringLiteral("pose"),
                    QStringLiteral("show"), QStringLiteral("hide"), QStringLiteral("exit")});
            CharacterFile::Frame frame;
            frame.ms = r.integer(f[u"ms"], fw + QStringLiteral(".ms"), CharacterFile::MinFrameMs,
                                 CharacterFile::MaxFrameMs);
            frame.easing = easing(r, f[u"ease"], fw + QStringLiteral(".ease"));
            if (f.contains(u"pose")) {
                const QJsonObject poses = r.object(f[u"pose"], fw + QStringLiteral(".pose"));
                for (auto p = poses.begin(); p != poses.end(); ++p) {
                    const QString pw = fw + QStringLiteral(".pose.") + p.key();
                    // A posed part is resolved like any other reference, so every key under "pose"
                    // must be an existing part id.
                    const int part = r.part(c, p.key(), pw);
                    frame.poses.append({part, pose(r, r.object(p.value(), pw), pw)});
                }
            }
            frame.show = r.parts(c, f[u"show"], fw + QStringLiteral(".show"));
            frame.hide = r.parts(c, f[u"hide"], fw + QStringLiteral(".hide"));
            // exit may name any frame of this animation, the frame itself included: with 6 frames,
            // 0 to 5.
            if (f.contains(u"exit"))
                frame.exit =
                    r.integer(f[u"exit"], fw + QStringLiteral(".exit"), 0, int(frames.size()) - 1);
            anim.frames << frame;
        }
        if (a.contains(u"loop")) {
            // The pair is ranged to 0..frames-1 as doubles, then the test below demands whole
            // numbers with from ≤ to: with 6 frames [1, 4] passes, [4, 1] and [1.5, 4] fail.
            const QPointF loop =
                r.pair(a[u"loop"], where + QStringLiteral(".loop"), 0, double(frames.size() - 1));
            if (loop.x() > loop.y() || loop.x() != std::floor(loop.x()) ||
                loop.y() != std::floor(loop.y()))
                r.fail(where + QStringLiteral(".loop"),
                       QStringLiteral("deve indicare il primo e l'ultimo fotogramma ripetuti"));
            anim.loopFrom = int(loop.x());
            anim.loopTo = int(loop.y());
        }
        // The animation's index is its position here; read() builds the name index from these
        // positions afterwards.
        c.animations << anim;
    }
}

} // namespace

int CharacterFile::animation(const QString &name) const
{
    // Looks up the lower-case key built at the end of read(); on a default-built CharacterFile the
    // index is empty and every name gives -1.
    return m_animationIndex.value(name.toLower(), -1);
}

int CharacterFile::part(const QString &id) const
{
    // Linear search by exact id, returning the first match; at most MaxParts (100) parts keeps it
    // short.
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (parts[i].id == id)
            return int(i);
    return -1;
}

QString CharacterFile::resolve(const QString &loadKey)
{
    if (loadKey.isEmpty())
        return {};
    const QFileInfo real(loadKey);
    // A real file is taken as given unless the key starts with ':', so a resource path always goes
    // through the stem check below.
    if (!loadKey.startsWith(u':') && real.isFile())
        return real.absoluteFilePath();

    // Only the last path element counts, whichever separator the key uses.
    const QString fileName =
        loadKey.mid(std::max(loadKey.lastIndexOf(u'/'), loadKey.lastIndexOf(u'\\')) + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // dot > 0 keeps a name like ".acs" whole; its dot then fails the character test below and
    // nothing is returned.
    const QString stem = (dot > 0 ? fileName.left(dot) : fileName).toLower();
    // Only a–z, 0–9, '_' and '-' survive after lowering, so the stem carries no separator or dot
    // into the resource path.
    if (stem.isEmpty() || !std::all_of(stem.begin(), stem.end(), [](QChar c) {
            return isAsciiLowerOrDigit(c) || c == u'_' || c == u'-';
        }))
        return {};
    const QString shipped = shippedDir + stem + QStringLiteral(".json");
    // Empty when no such character is shipped; read() then reports the key itself as missing.
    return QFileInfo::exists(shipped) ? shipped : QString();
}

CharacterFile CharacterFile::read(const QString &loadKey)
{
    const QString path = resolve(loadKey);
    if (path.isEmpty())
        fail(loadKey, QStringLiteral("il file non esiste"));
    const QByteArray bytes = readLimited(path, path, QStringLiteral("il file"));

    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // err.offset counts bytes from the start of the file.
    if (err.error != QJsonParseError::NoError)
        fail(path, QStringLiteral("il JSON non è valido alla posizione %1 (%2)")
                       .arg(err.offset)
                       .arg(err.errorString()));
    if (!doc.isObject())
        fail(path, QStringLiteral("il contenuto non è un oggetto JSON"));
    const QJsonObject root = doc.object();

    // Format and version are checked before any other field; a missing or wrong-typed value simply
    // fails the comparison.
    if (root.value(QStringLiteral("format")).toString() != QStringLiteral("contalesto-character"))
        fail(path, QStringLiteral("non è un file di personaggio di Contalesto"));
    if (root.value(QStringLiteral("version")).toInt(-1) != 2)
        fail(path, QStringLiteral("versione del formato non supportata (serve la 2)"));

    const Reader r(path);
    CharacterFile c;
    c.path = path;
    c.name = r.text(root[u"name"], QStringLiteral("name"));
    // Width and height must each lie in 16–2048 and need not be whole.
    c.size = {r.number(root[u"width"], QStringLiteral("width"), 16, 2048),
              r.number(root[u"height"], QStringLiteral("height"), 16, 2048)};

    const QJsonObject balloon = r.object(root[u"balloon"], QStringLiteral("balloon"));
    c.balloonBackground = r.colour(balloon[u"background"], QStringLiteral("balloon.background"));
    c.balloonText = r.colour(balloon[u"text"], QStringLiteral("balloon.text"));
    c.balloonFontPointSize =
        r.number(balloon[u"fontPointSize"], QStringLiteral("balloon.fontPointSize"), 6, 72);
    c.balloonMaxWidth =
        r.integer(balloon[u"maxWidth"], QStringLiteral("balloon.maxWidth"), 80, 2000);

    // The drawing lies beside the file; a bare file name keeps it there.
    const QString drawingName = r.text(root[u"drawing"], QStringLiteral("drawing"));
    const auto bareNameChar = [](QChar c) {
        return isAsciiLowerOrDigit(c) || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'.' ||
               c == u'-';
    };
    // The name needs something before ".svg", only letters, digits, '_', '.' or '-', and no
    // leading dot, so it has no separator: "merlin.svg" passes, "../x.svg" and ".svg" fail.
    if (drawingName.size() <= 4 || !drawingName.endsWith(QStringLiteral(".svg")) ||
        !std::all_of(drawingName.begin(), drawingName.end(), bareNameChar) ||
        drawingName.startsWith(u'.'))
        r.fail(QStringLiteral("drawing"),
               QStringLiteral("deve essere il nome di un file .svg accanto al personaggio"));
    // Built from the character file's folder, so the drawing is looked up beside the JSON that
    // names it.
    const QString drawingPath = QFileInfo(path).dir().filePath(drawingName);
    c.drawing = readLimited(path, drawingPath, QStringLiteral("il disegno «%1»").arg(drawingPath));
    c.drawingPath = drawingPath;
    // The renderer is kept for the parts pass, which checks every part id against the drawing's
    // element ids.
    const QSvgRenderer svg(c.drawing);
    if (!svg.isValid())
        fail(path, QStringLiteral("il disegno «%1» non è un SVG valido").arg(drawingPath));

    const QJsonArray parts = r.array(root[u"parts"], QStringLiteral("parts"), 1, MaxParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString where = QStringLiteral("parts[%1]").arg(i);
        const QJsonObject o = r.object(parts[i], where);
        r.keys(o, where,
               {QStringLiteral("id"), QStringLiteral("parent"), QStringLiteral("pivot"),
                QStringLiteral("hidden")});
        Part part;
        part.id = r.text(o[u"id"], where + QStringLiteral(".id"));
        // c.part sees only the parts added so far, so a second entry with the same id is refused.
        if (c.part(part.id) >= 0)
            r.fail(where, QStringLiteral("ripete la parte «%1»").arg(part.id));
        if (!svg.elementExists(part.id))
            r.fail(where, QStringLiteral("nomina l'elemento «%1», che il disegno «%2» non ha")
                              .arg(part.id, drawingName));
        // Without "pivot" the part keeps QPointF's default of (0, 0).
        if (o.contains(u"pivot"))
            part.pivot = r.pair(o[u"pivot"], where + QStringLiteral(".pivot"), -4096, 4096);
        part.hidden = r.flag(o[u"hidden"], where + QStringLiteral(".hidden"));
        c.parts << part;
    }
    // Parents once every part is known: the drawing order need not follow them.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each entry was already checked as an object in the first pass, so toObject() here reads
        // the same fields.
        const QJsonObject o = parts[i].toObject();
        if (o.contains(u"parent"))
            c.parts[i].parent = r.part(c, o[u"parent"], QStringLiteral("parts[%1].parent").arg(i));
    }
    for (qsizetype i = 0; i < c.parts.size(); ++i) {
        // Walks up from each part; a chain without a loop reaches -1 within parts.size() steps, so
        // going past that count means the parents loop, as in A→B→A.
        int up = c.parts[i].parent;
        for (qsizetype steps = 0; up >= 0; ++steps, up = c.parts[up].parent)
            if (steps > c.parts.size())
                r.fail(QStringLiteral("parts[%1].parent").arg(i),
                       QStringLiteral("forma un giro: una parte non può reggere se stessa"));
    }

    const QJsonObject mouths = r.object(root[u"mouths"], QStringLiteral("mouths"));
    // The names follow the Mouth enum's order, so mouths[Closed] comes from "closed"; all four
    // must name existing parts.
    const char *mouthNames[MouthCount] = {"closed", "small", "wide", "round"};
    for (int m = 0; m < MouthCount; ++m) {
        const QString key = QString::fromLatin1(mouthNames[m]);
        c.mouths[m] = r.part(c, mouths[key], QStringLiteral("mouths.") + key);
    }
    const QJsonObject blink = r.object(root[u"blink"], QStringLiteral("blink"));
    // The blink object is required, but its show and hide lists may each be absent.
    c.blinkShow = r.parts(c, blink[u"show"], QStringLiteral("blink.show"));
    c.blinkHide = r.parts(c, blink[u"hide"], QStringLiteral("blink.hide"));

    // Animations come last because their frames refer to parts by id.
    readAnimations(r, root, c);
    for (qsizetype i = 0; i < c.animations.size(); ++i)
        c.m_animationIndex.insert(c.animations[i].name.toLower(), int(i));
    return c;
}

} // namespace character
