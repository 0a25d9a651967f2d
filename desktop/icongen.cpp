// Writes the desktop's hicolor icons from the built-in pictures:
// icongen OUTDIR -> OUTDIR/hicolor/<n>x<n>/{apps,mimetypes}/<name>.png
// (desktop/CMakeLists.txt names each of these files as an output of the build).
#include "assets/builtin.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {
using mogu::assets::Builtin;

// The file-type icon: the mole on a sheet of paper with a folded corner.
QImage documentIcon() {
    QImage sheet(32, 32, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    const QPolygon page({QPoint(4, 0), QPoint(22, 0), QPoint(28, 6), QPoint(28, 31), QPoint(4, 31)});
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::white);
    painter.drawPolygon(page);
    painter.drawPolyline(QPolygon({QPoint(22, 0), QPoint(22, 6), QPoint(28, 6)}));
    const QImage mole = mogu::assets::image(Builtin::Mole).scaled(22, 22, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.drawImage(QPoint(5, 8), mole);
    return sheet;
}

bool writeIcon(const QString& root, const char* context, const char* name, const QImage& image) {
    for (int size : {32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/%3").arg(root).arg(size).arg(QLatin1String(context));
        if (!QDir().mkpath(dir))
            return false;
        // Whole multiples of the 32-pixel original stay sharp; 48 is the one in-between size.
        const QImage scaled = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!scaled.save(QStringLiteral("%1/%2.png").arg(dir, QLatin1String(name))))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const bool ok = writeIcon(root, "apps", "pyokora", mogu::assets::image(Builtin::Mole))
                    && writeIcon(root, "apps", "pokorin", mogu::assets::image(Builtin::MakerIcon))
                    && writeIcon(root, "mimetypes", "application-x-mogu-game", documentIcon());
    if (!ok) {
        std::fprintf(stderr, "icongen: cannot write icons below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
