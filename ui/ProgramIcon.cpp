#include "ProgramIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <optional>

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

// The drawn icon, made when something first asks for its pixels or sizes: a window shown where the window
// system takes no icon from the program never draws it, and start-up does not wait for it.
class DeferredIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);  // the rect is already aligned to its size
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Drawn().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Drawn().availableSizes(mode, state);
    }
    bool isNull() override { return Icon && Icon->isNull(); }  // asked of every window icon set: not drawn for it
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Drawn() {
        if (!Icon) Icon = DrawIcon();
        return *Icon;
    }
    std::optional<QIcon> Icon;
};

}  // namespace

QIcon ProgramIcon() {
    Q_INIT_RESOURCE(resources);  // the resources live in a static library
    if (!QFile::exists(MarkFile)) return QIcon();
    return QIcon(new DeferredIconEngine);
}
