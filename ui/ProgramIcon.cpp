#include "ProgramIcon.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "DeferredIcon.h"

namespace {

const QString MarkFile = QStringLiteral(":/icons/korvane.svg");

QIcon DrawIcon() {
    QSvgRenderer mark(MarkFile);
    QIcon icon;
    if (!mark.isValid()) return icon;
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        mark.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon ProgramIcon() {
    Q_INIT_RESOURCE(resources);  // the resources live in a static library
    if (!QFile::exists(MarkFile)) return QIcon();
    // A window shown where the window system takes no icon from the program never draws it.
    return DeferredIcon(DrawIcon);
}
