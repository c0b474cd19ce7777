#pragma once
#include <QProxyStyle>

// The program's style: the style Qt chose, except that the menu bar's overflow arrow is loaded only when the
// menus do not fit and the arrow is drawn. Qt loads it whenever a menu bar is made, and loading it reads
// every image format plugin, which start-up would otherwise wait for.
class DeferredIconStyle : public QProxyStyle {
public:
    explicit DeferredIconStyle(QStyle* base);  // takes ownership of base

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};
