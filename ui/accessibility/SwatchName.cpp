/*
 * Builds a swatch's spoken name from its purpose and the window colour in its palette. NameSwatch
 * sets it once, then leaves a watcher that rebuilds it on each palette change.
 */
#include "SwatchName.h"

#include <QEvent>
#include <QFrame>

#include "AccessibleFactory.h"

namespace {

QString SwatchText(const QFrame* swatch, const QString& what) {
    return what + QStringLiteral("：") + ColourText(swatch->palette().color(QPalette::Window));
}

// The swatch's colour lives in its palette, so the name follows each palette change.
class SwatchColourWatcher : public QObject {
public:
    SwatchColourWatcher(QFrame* swatch, const QString& what) : QObject(swatch), What(what) {
        swatch->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            auto* swatch = static_cast<QFrame*>(watched);
            swatch->setAccessibleName(SwatchText(swatch, What));
        }
        // The event is only observed; returning true would keep the swatch from handling its own
        // palette change.
        return false;
    }

private:
    QString What;
};

}  // namespace

QString ColourText(const QColor& colour) {
    return QStringLiteral("赤 %1、緑 %2、青 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// Call once for each swatch: an earlier watcher would stay and write its own wording after the
// newer one.
void NameSwatch(QFrame* swatch, const QString& what) {
    InstallAccessibleFactory();
    swatch->setAccessibleName(SwatchText(swatch, what));
    swatch->setAccessibleDescription(QStringLiteral("クリックするか Space か Enter で色を選べます"));
    // Owned by the swatch through QObject's parent link, so it is deleted with it.
    new SwatchColourWatcher(swatch, what);
}
