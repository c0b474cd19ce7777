#include "DeferredIconStyle.h"

#include <QPointer>
#include <QWidget>

#include "DeferredIcon.h"

DeferredIconStyle::DeferredIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // Only a request without an option can be answered later: an option lives no longer than the call.
    if (icon != SP_ToolBarHorizontalExtensionButton || option) return QProxyStyle::standardIcon(icon, option, widget);
    return DeferredIcon([base = QPointer<QStyle>(baseStyle()), widget = QPointer<QWidget>(const_cast<QWidget*>(widget)), icon] {
        return base ? base->standardIcon(icon, nullptr, widget) : QIcon();
    });
}
