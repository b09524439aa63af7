// SPDX-License-Identifier: GPL-3.0-or-later
#include "character/characterfile.h"

#include "character/agent.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace character {

namespace {

const QString shippedDir = QStringLiteral(":/characters/");

[[noreturn]] void fail(const QString &file, const QString &fault)
{
    throw CharacterError(
        QStringLiteral("Impossibile caricare il personaggio dal file «%1»: %2.").arg(file, fault));
}

QJsonObject object(const QJsonObject &parent, const QString &key, const QString &file)
{
    const QJsonValue v = parent.value(key);
    if (!v.isObject())
        fail(file, QStringLiteral("il campo «%1» manca o non è un oggetto").arg(key));
    return v.toObject();
}

QString text(const QJsonObject &parent, const QString &key, const QString &file)
{
    const QJsonValue v = parent.value(key);
    if (!v.isString() || v.toString().trimmed().isEmpty())
        fail(file, QStringLiteral("il campo «%1» manca o non è un testo").arg(key));
    return v.toString();
}

double number(const QJsonObject &parent, const QString &key, double min, double max,
              const QString &file)
{
    const QJsonValue v = parent.value(key);
    if (!v.isDouble())
        fail(file, QStringLiteral("il campo «%1» manca o non è un numero").arg(key));
    const double d = v.toDouble();
    if (!(d >= min && d <= max))
        fail(file, QStringLiteral("il campo «%1» vale %2, fuori dall'intervallo %3–%4")
                       .arg(key)
                       .arg(d)
                       .arg(min)
                       .arg(max));
    return d;
}

QColor colour(const QJsonObject &parent, const QString &key, const QString &file)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString s = text(parent, key, file);
    if (!hex.match(s).hasMatch())
        fail(file, QStringLiteral("il campo «%1» non è un colore #RRGGBB").arg(key));
    return QColor(s);
}

} // namespace

QString CharacterFile::resolve(const QString &loadKey)
{
    if (loadKey.isEmpty())
        return {};
    const QFileInfo real(loadKey);
    if (!loadKey.startsWith(u':') && real.isFile())
        return real.absoluteFilePath();

    // Only the last path element counts, whichever separator the key uses.
    QString fileName = loadKey.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = (dot > 0 ? fileName.left(dot) : fileName).toLower();
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9_-]+$"));
    if (!plainName.match(stem).hasMatch())
        return {};
    const QString shipped = shippedDir + stem + QStringLiteral(".json");
    return QFileInfo::exists(shipped) ? shipped : QString();
}

CharacterFile CharacterFile::read(const QString &loadKey)
{
    const QString path = resolve(loadKey);
    if (path.isEmpty())
        fail(loadKey, QStringLiteral("il file non esiste"));

    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("il file non si può leggere (%1)").arg(f.errorString()));
    if (f.size() > MaxBytes)
        fail(path, QStringLiteral("il file è troppo grande (%1 byte, al massimo %2)")
                       .arg(f.size())
                       .arg(MaxBytes));
    const QByteArray bytes = f.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes)
        fail(path, QStringLiteral("il file è troppo grande (più di %1 byte)").arg(MaxBytes));
    if (bytes.trimmed().isEmpty())
        fail(path, QStringLiteral("il file è vuoto"));

    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError)
        fail(path, QStringLiteral("il JSON non è valido alla posizione %1 (%2)")
                       .arg(err.offset)
                       .arg(err.errorString()));
    if (!doc.isObject())
        fail(path, QStringLiteral("il contenuto non è un oggetto JSON"));
    const QJsonObject root = doc.object();

    if (root.value(QStringLiteral("format")).toString() != QStringLiteral("contalesto-character"))
        fail(path, QStringLiteral("non è un file di personaggio di Contalesto"));
    if (root.value(QStringLiteral("version")).toInt(-1) != 1)
        fail(path, QStringLiteral("versione del formato non supportata"));

    CharacterFile c;
    c.path = path;
    c.name = text(root, QStringLiteral("name"), path);
    c.height = int(number(root, QStringLiteral("height"), 16, 2048, path));
    const QJsonObject balloon = object(root, QStringLiteral("balloon"), path);
    c.balloonBackground = colour(balloon, QStringLiteral("background"), path);
    c.balloonText = colour(balloon, QStringLiteral("text"), path);
    c.balloonFontPointSize = number(balloon, QStringLiteral("fontPointSize"), 6, 72, path);
    c.balloonMaxWidth = int(number(balloon, QStringLiteral("maxWidth"), 80, 2000, path));
    return c;
}

} // namespace character
