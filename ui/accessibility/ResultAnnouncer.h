#pragma once
// Tells a screen reader the outcome of each evaluation, also when it equals the last one and no text of
// the window changes, and confirms commands that change nothing it would hear.

#include <QString>
#include <QtGlobal>

class QWidget;

class ResultAnnouncer {
public:
    // The announcements come from a 1×1 element placed in parent, which draws nothing.
    explicit ResultAnnouncer(QWidget* parent);

    // The result, then the error after an ideographic space. Nothing is done while no screen reader
    // listens, so Enter costs the same as without one.
    void Announce(const QString& result, const QString& error);

    // What a command did where the screen shows nothing of it, told politely.
    void Confirm(const QString& done);

private:
    void Say(const QString& text, bool interrupting);

    // Qt before 6.8 has no announcement event, but readers speak a notification element that appears:
    // so the element is hidden, renamed and shown again for each announcement. From 6.8 on it stays
    // hidden, and the window sends the event. Either way the element's name is the last announcement.
    QWidget* Notification;
};
