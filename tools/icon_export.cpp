// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one picture of an icon as PNG for the desktop's icon theme:
//   icon_export INPUT.ico|INPUT.svg OUTPUT.png SIZE
// An ICO must hold a SIZE×SIZE picture, which is copied pixel for pixel: a scaled icon would
// blur the design. An SVG is drawn at SIZE×SIZE.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

QImage fromIco(const QString &path, int size, QString &fault)
{
    QImageReader reader(path);
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        if (image.width() == size && image.height() == size)
            return image;
    } while (reader.jumpToNextImage());
    fault = QStringLiteral("no %1×%1 picture in %2").arg(size).arg(path);
    return {};
}

QImage fromSvg(const QString &path, int size, QString &fault)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        fault = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // image-format plugins are looked up through it
    QTextStream err(stderr);
    bool sizeOk = false;
    const int size = argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt(&sizeOk) : 0;
    if (!sizeOk || size <= 0) {
        err << "usage: icon_export INPUT.ico|INPUT.svg OUTPUT.png SIZE\n";
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QString fault;
    const QImage image = input.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
                             ? fromSvg(input, size, fault)
                             : fromIco(input, size, fault);
    if (image.isNull()) {
        err << "icon_export: " << fault << '\n';
        return 1;
    }
    if (!image.save(output, "PNG")) {
        err << "icon_export: cannot write " << output << '\n';
        return 1;
    }
    return 0;
}
