#include "DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Shared by an engine and its clones, so the icon is made once.
struct Maker {
    std::function<QIcon()> Make;
    std::optional<QIcon> Made;

    const QIcon& Icon() {
        if (!Made) Made = Make();
        return *Made;
    }
};

class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<Maker> maker) : Source(std::move(maker)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Source->Icon().paint(painter, rect, Qt::AlignCenter, mode, state);  // the rect is already aligned to its size
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Source->Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Source->Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Source->Icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Source->Icon().availableSizes(mode, state);
    }
    // Asked of every icon that is set (a window's, a button's): answered without making it.
    bool isNull() override { return Source->Made && Source->Made->isNull(); }
    QIconEngine* clone() const override { return new DeferredIconEngine(Source); }

private:
    std::shared_ptr<Maker> Source;
};

}  // namespace

QIcon DeferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::make_shared<Maker>(Maker{std::move(make), std::nullopt})));
}
