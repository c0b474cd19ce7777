#include "ProgramIcon.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QXmlStreamReader>
#include <vector>

namespace {
struct Shape {
    QRectF rect;
    double radius;
    QColor fill;
};

struct Drawing {
    QRectF viewBox;
    std::vector<Shape> shapes;
};

// The mark is flat rectangles only, so it is read here rather than through an SVG plugin that a
// machine may lack.
Drawing ReadMark() {
    Drawing drawing;
    QFile file(QStringLiteral(":/icons/korvane.svg"));
    if (!file.open(QIODevice::ReadOnly)) return drawing;
    QXmlStreamReader svg(&file);
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = svg.attributes();
        if (svg.name() == QLatin1String("svg")) {
            const QStringList box = a.value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
            if (box.size() == 4)
                drawing.viewBox = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        } else if (svg.name() == QLatin1String("rect")) {
            const auto number = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
            drawing.shapes.push_back({QRectF(number("x"), number("y"), number("width"), number("height")),
                                      number("rx"), QColor(a.value(QLatin1String("fill")).toString())});
        }
    }
    return drawing;
}

QPixmap Draw(const Drawing& drawing, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(size / drawing.viewBox.width(), size / drawing.viewBox.height());
    painter.translate(-drawing.viewBox.topLeft());
    for (const Shape& shape : drawing.shapes) {
        painter.setBrush(shape.fill);
        painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
    }
    return pixmap;
}
}  // namespace

QIcon ProgramIcon() {
    Q_INIT_RESOURCE(resources);  // the resources live in a static library
    const Drawing drawing = ReadMark();
    QIcon icon;
    if (drawing.viewBox.isEmpty()) return icon;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) icon.addPixmap(Draw(drawing, size));
    return icon;
}
