/*
 * Speaks text through a screen reader by way of one hidden child widget and, from Qt 6.8, an
 * announcement event. Announce and Confirm return early while accessibility is inactive; otherwise
 * both go through Say, which differs by Qt version.
 */
#include "ResultAnnouncer.h"

#include <QAccessible>
#include <QWidget>

#include "AccessibleFactory.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

ResultAnnouncer::ResultAnnouncer(QWidget* parent) : Notification(new QWidget(parent)) {
    Notification->setObjectName(QStringLiteral("ResultNotification"));
    SetAccessibleRole(Notification, QAccessible::Notification);
    Notification->setAccessibleName(QStringLiteral("計算結果"));
    // The element can be visible on older Qt, so it must take neither clicks nor focus and lies
    // beneath its siblings.
    Notification->setAttribute(Qt::WA_TransparentForMouseEvents);
    Notification->setFocusPolicy(Qt::NoFocus);
    Notification->setGeometry(0, 0, 1, 1);
    Notification->lower();
    Notification->hide();
}

void ResultAnnouncer::Announce(const QString& result, const QString& error) {
    if (!QAccessible::isActive()) return;
    // A failed statement interrupts whatever the reader is saying.
    Say(error.isEmpty() ? result : result + u'\u3000' + error, !error.isEmpty());
}

void ResultAnnouncer::Confirm(const QString& done) {
    if (QAccessible::isActive()) Say(done, false);
}

void ResultAnnouncer::Say(const QString& text, bool interrupting) {
    // Hidden first, since showing a visible widget does nothing and a repeated result would go
    // unheard.
    Notification->hide();
    Notification->setAccessibleName(text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Sent from the window because the element itself stays hidden here.
    QAccessibleAnnouncementEvent event(Notification->window(), text);  // from what the reader sees
    event.setPoliteness(interrupting ? QAccessible::AnnouncementPoliteness::Assertive
                                     : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(interrupting)
    Notification->show();
#endif
}
