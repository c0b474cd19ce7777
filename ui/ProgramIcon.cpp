#include "ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon ProgramIcon() {
    Q_INIT_RESOURCE(resources);  // the resources live in a static library
    QSvgRenderer mark(QStringLiteral(":/icons/korvane.svg"));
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
