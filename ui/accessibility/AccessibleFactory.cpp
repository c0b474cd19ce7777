/*
 * Chooses the accessible interface that Qt hands a screen reader for an action, a menu or a
 * widget. Qt calls Factory with the object, and Factory picks a class by the object's type or by a
 * dynamic property left on it, or returns nullptr so that Qt goes on to its own interfaces. Qt
 * keeps the interface it gets for an object, so properties and checkable items must be in place
 * before the first query. The two menu classes work as a pair, each finding the other through
 * QAccessible's lookup.
 */
#include "AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "ColourSwatch.h"
#include "SizeBoxAccessible.h"
#include "SplitterBar.h"

namespace {

// Kept as dynamic properties on the widget itself, so they go away with it and no table has to be
// cleaned up. An unset property reads as an invalid QVariant, which is how Factory tells a marked
// widget from others.
constexpr char RoleProperty[] = "korvaneAccessibleRole";
constexpr char EmptyNameProperty[] = "korvaneEmptyName";

class StatusFieldAccessible : public QAccessibleWidget {
public:
    explicit StatusFieldAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        // Only the name is replaced. Label text and property are read afresh at each query, so the
        // answer follows the field as it fills and empties.
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString shown = static_cast<const QLabel*>(widget())->text();
        return shown.isEmpty() ? widget()->property(EmptyNameProperty).toString() : shown;
    }
};

// Qt's menu items pass no checkable state on to the screen reader, so an unchecked item reads as a plain
// command, and Qt's menu counts only plain items as its children. A menu that holds a checkable item is
// therefore read through these two: that item as a check box, checked or not, the others as Qt reads them.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Both are held as QPointer: a reader may keep this interface after the menu or the action is
    // destroyed, and isValid() then turns false.
    MenuItemAccessible(QMenu* menu, QAction* action) : Menu(menu), Action(action) {}

    bool isValid() const override { return Menu && Action; }
    QObject* object() const override { return Action; }
    QWindow* window() const override { return Menu->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Menu); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override {
        // actionGeometry is relative to the menu, while readers expect screen coordinates, so only
        // the corner is mapped and the size stays.
        const QRect inMenu = Menu->actionGeometry(Action);
        return QRect(Menu->mapToGlobal(inMenu.topLeft()), inMenu.size());
    }
    QAccessible::Role role() const override {
        if (Action->isSeparator()) return QAccessible::Separator;
        return Action->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !Menu->isVisible() || !Action->isVisible();
        // A separator reports nothing beyond its visibility: it can be neither checked nor
        // focused.
        if (Action->isSeparator()) return s;
        s.checkable = Action->isCheckable();
        s.checked = Action->isChecked();
        s.focusable = true;
        // Keyboard focus belongs to the menu as a whole, so the highlighted item stands for the
        // focused one.
        s.focused = Menu->activeAction() == Action;
        s.disabled = !Action->isEnabled();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString(Action->text()).remove(u'&') : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The result is a void pointer, so the cast to the exact base matters: with two bases the
        // action interface lies at another address than the object itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        if (Action->isSeparator()) return {};
        return {Action->isCheckable() ? toggleAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        // The name is checked against what the item offers, so a separator or an unknown action
        // name triggers nothing.
        if (actionNames().contains(name)) Action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override {
        return {QKeySequence::mnemonic(Action->text()).toString(QKeySequence::NativeText)};
    }

private:
    QPointer<QMenu> Menu;
    QPointer<QAction> Action;
};

class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    // Separators and hidden actions count too, so that a child's index is its position in
    // actions(). child() and indexOfChild() use the same list and must stay in step with this
    // count.
    int childCount() const override { return menu()->actions().size(); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = menu()->actions();
        return index >= 0 && index < actions.size() ? QAccessible::queryAccessibleInterface(actions[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The child's object is its QAction. A child that stands for something else casts to
        // nullptr, which is not in the list, and gives -1.
        return menu()->actions().indexOf(qobject_cast<QAction*>(child->object()));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    // The menu bar's item that opens the menu, as in Qt's own menus.
    QAccessibleInterface* parent() const override {
        if (QAccessibleInterface* opener = QAccessible::queryAccessibleInterface(menu()->menuAction())) return opener;
        return QAccessibleWidget::parent();
    }

private:
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

// The splitter bar, which the keyboard moves, with its place as its value.
class SplitterAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SplitterAccessible(SplitterBar* bar) : QAccessibleWidget(bar, QAccessible::Splitter) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // This class adds the value interface alone; requests for others go on to the base class.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return place().Value; }
    void setCurrentValue(const QVariant&) override {}  // moved by its keys, as the mouse moves it
    QVariant maximumValue() const override { return place().Maximum; }
    QVariant minimumValue() const override { return place().Minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    SplitterBar::Position place() const {
        const auto* bar = static_cast<const SplitterBar*>(widget());
        // The place is asked of the bar at each query and never stored, so the three values follow
        // its movement. While no position function is set, a default Position is used.
        return bar->position ? bar->position() : SplitterBar::Position{};
    }
};

// A colour swatch, which the keyboard and a reader's command press as a button.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(ColourSwatch* swatch) : QAccessibleWidget(swatch, QAccessible::Button) {
        // Lets Qt report the objects connected to clicked() as controlled by this swatch.
        addControllingSignal(QStringLiteral("clicked()"));
    }
    // Pressing comes first, ahead of what the base class offers; doAction() passes those other
    // names back to it.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name == pressAction())
            static_cast<ColourSwatch*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

bool HoldsCheckableItem(const QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    return std::any_of(actions.begin(), actions.end(), [](const QAction* action) { return action->isCheckable(); });
}

// An action can be in several places at once, such as a menu bar and a menu. Owners that are not
// menus are passed over, and the first menu found stands for the item's parent.
QMenu* MenuOf(const QAction* action) {
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) return menu;
    }
    return nullptr;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        QMenu* menu = MenuOf(action);
        // Must agree with the choice for the menu below: both ask HoldsCheckableItem, so a menu
        // and its items are either all read through these classes or all left to Qt.
        return menu && HoldsCheckableItem(menu) ? new MenuItemAccessible(menu, action) : nullptr;
    }
    if (auto* menu = qobject_cast<QMenu*>(object)) return HoldsCheckableItem(menu) ? new MenuAccessible(menu) : nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // The particular types come before the role property, so a role set on a splitter bar, a
    // swatch, a size box or a status field has no effect here.
    if (auto* bar = qobject_cast<SplitterBar*>(widget)) return new SplitterAccessible(bar);
    if (auto* swatch = qobject_cast<ColourSwatch*>(widget)) return new SwatchAccessible(swatch);
    if (QAccessibleInterface* box = SizeBoxInterface(widget)) return box;
    // Being set is what counts, not the text: a label given an empty replacement name is still a
    // status field.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->property(EmptyNameProperty).isValid())
        return new StatusFieldAccessible(label);
    const QVariant role = widget->property(RoleProperty);
    if (role.isValid()) return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
    // Removing first keeps a single entry however often this is called, and puts it last in Qt's
    // list. Qt asks the factory installed last first, so this one is heard before others.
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
