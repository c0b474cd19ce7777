#include "AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

constexpr char RoleProperty[] = "korvaneAccessibleRole";
constexpr char EmptyNameProperty[] = "korvaneEmptyName";

class RoleAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
};

class StatusFieldAccessible : public QAccessibleWidget {
public:
    explicit StatusFieldAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString shown = static_cast<const QLabel*>(widget())->text();
        return shown.isEmpty() ? widget()->property(EmptyNameProperty).toString() : shown;
    }
};

// Qt's own menu item sets no checkable state that reaches the screen reader, so an unchecked item reads as
// a plain command. This one is read as a check box, checked or not, and otherwise behaves as Qt's.
class CheckableMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CheckableMenuItem(QMenu* menu, QAction* action) : Menu(menu), Action(action) {}

    bool isValid() const override { return Menu && Action; }
    QObject* object() const override { return Action; }
    QWindow* window() const override { return Menu->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Menu); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override {
        const QRect inMenu = Menu->actionGeometry(Action);
        return QRect(Menu->mapToGlobal(inMenu.topLeft()), inMenu.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.checkable = true;
        s.checked = Action->isChecked();
        s.focusable = true;
        s.focused = Menu->activeAction() == Action;
        s.disabled = !Action->isEnabled();
        s.invisible = !Menu->isVisible() || !Action->isVisible();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString(Action->text()).remove(u'&') : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override {
        if (name == toggleAction() || name == pressAction()) Action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override {
        return {QKeySequence::mnemonic(Action->text()).toString(QKeySequence::NativeText)};
    }

private:
    QPointer<QMenu> Menu;
    QPointer<QAction> Action;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (!action->isCheckable()) return nullptr;
        const auto widgets = action->associatedObjects();
        for (QObject* owner : widgets) {
            if (auto* menu = qobject_cast<QMenu*>(owner)) return new CheckableMenuItem(menu, action);
        }
        return nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->property(EmptyNameProperty).isValid())
        return new StatusFieldAccessible(label);
    const QVariant role = widget->property(RoleProperty);
    if (role.isValid()) return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
    QAccessible::removeFactory(Factory);
    QAccessible::installFactory(Factory);
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    InstallAccessibleFactory();
    widget->setProperty(RoleProperty, int(role));
}

void SetEmptyFieldName(QWidget* label, const QString& emptyName) {
    InstallAccessibleFactory();
    label->setProperty(EmptyNameProperty, emptyName);
}
