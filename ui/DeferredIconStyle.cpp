#include "DeferredIconStyle.h"

#include <QPointer>
#include <QWidget>

#include "DeferredIcon.h"

DeferredIconStyle::DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // Only a request without an option can be answered later: an option lives no longer than the call.
    if (icon != SP_ToolBarHorizontalExtensionButton || option) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    const QPointer<QStyle> base = baseStyle();
    const QPointer<QWidget> asker = const_cast<QWidget*>(widget);  // QPointer holds no pointer to const
    return DeferredIcon([base, asker, icon] { return base ? base->standardIcon(icon, nullptr, asker) : QIcon(); });
}
