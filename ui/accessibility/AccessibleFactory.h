#pragma once
// Accessible interfaces that Qt's own do not give: a widget shown to screen readers in another role, a
// status field that says what it is while it is empty, a checkable menu item that says it can be
// checked also while it is not, the splitter bar as a splitter with its place as a value, the colour
// swatches as buttons, and the size boxes as spin boxes.

#include <QAccessible>

class QWidget;

// Idempotent, so that each window can install it before it names its controls; the two setters below
// install it too, since a role or a name must be in place before the widget is first asked for.
void InstallAccessibleFactory();

// The role under which a screen reader sees the widget.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// A label read by its text, or by emptyName while it shows none (a screen reader skips a nameless field).
void SetEmptyFieldName(QWidget* label, const QString& emptyName);
