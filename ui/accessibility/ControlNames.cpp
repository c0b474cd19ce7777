/*
 * Finds the controls of each window by object name and gives them the names and descriptions a
 * reader speaks. Each function first installs the accessible factory, then looks its controls up
 * with Named and passes them to Name, which skips those not found. The object names are therefore
 * a contract with the code that builds the windows: a control renamed there silently loses its
 * spoken name here.
 */
#include "ControlNames.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>

#include "AccessibleFactory.h"
#include "SizeBoxAccessible.h"
#include "SwatchName.h"

namespace {

// Searches all descendants, not just direct children, and gives nullptr when none has both the
// name and the type T. The same object name can serve in different windows, since the search stays
// below parent.
template <typename T = QWidget>
T* Named(const QObject* parent, const char* objectName) {
    return parent->findChild<T*>(QLatin1String(objectName));
}

// Accepts nullptr so that a lookup can be passed straight in. An empty description leaves the
// present one untouched.
void Name(QWidget* widget, const QString& name, const QString& description = {}) {
    if (!widget) return;
    widget->setAccessibleName(name);
    if (!description.isEmpty()) widget->setAccessibleDescription(description);
}

// The parts Qt adds to a scrolling box (the area its text is shown in, the bars and their holders) are
// read as parts of that box.
void NameScrollParts(QAbstractScrollArea* area, const QString& owner) {
    Name(area->viewport(), owner + QStringLiteral("の表示領域"));
    const auto nameBar = [&](QScrollBar* bar, const QString& which) {
        Name(bar, owner + which);
        // Qt puts each bar in a container widget of its own, which would otherwise be met as a
        // nameless element.
        Name(bar->parentWidget(), owner + which);
    };
    nameBar(area->verticalScrollBar(), QStringLiteral("の縦スクロールバー"));
    nameBar(area->horizontalScrollBar(), QStringLiteral("の横スクロールバー"));
}

}  // namespace

void NameCalculatorControls(QMainWindow* window) {
    InstallAccessibleFactory();
    Name(window->centralWidget(), QStringLiteral("計算領域"));

    auto* console = Named<QAbstractScrollArea>(window, "Text1");
    Name(console, QStringLiteral("数式画面"), QStringLiteral("1 行に 1 つの式を書き、Enter で計算します。Ctrl+Tab で次へ移ります"));
    NameScrollParts(console, QStringLiteral("数式画面"));

    Name(Named(window, "Image1"), QStringLiteral("分割バー"),
         QStringLiteral("ドラッグするか上下の矢印キー、Page Up、Page Down、Home、End で変数画面の高さが変わります"));

    Name(Named(window, "List1"), QStringLiteral("変数画面"),
         QStringLiteral("変数とその値。Menu キーか Shift+F10 でコピーのメニューを開きます"));

    QStatusBar* status = window->statusBar();
    Name(status, QStringLiteral("ステータスバー"));
    Name(status->findChild<QSizeGrip*>(), QStringLiteral("ウィンドウの大きさを変えるつまみ"));
    const auto nameField = [&](const char* objectName, const QString& what, const QString& whenEmpty) {
        auto* field = Named<QLabel>(window, objectName);
        if (!field) return;
        // The name stays the field's text, and what the field is for goes into the description. An
        // empty ErrorField is thus read as エラーなし, described as エラー.
        SetEmptyFieldName(field, whenEmpty);
        field->setAccessibleDescription(what);
    };
    nameField("StatusText", QStringLiteral("直前の計算"), QStringLiteral("直前の計算なし"));
    nameField("ErrorField", QStringLiteral("エラー"), QStringLiteral("エラーなし"));

    Name(window->menuBar(), QStringLiteral("メニューバー"));
    // A menu's pop-up is read by its caption, as the menu bar shows it.
    for (QMenu* menu : window->findChildren<QMenu*>()) Name(menu, QString(menu->title()).remove(u'&'));
}

void NameOptionsControls(QDialog* dialog) {
    InstallAccessibleFactory();
    struct Group {
        const char* caption;
        const char* background;
        const char* text;
        const char* size;
        const char* spinner;
    };
    // Each row lists the object names for one screen. With the first row, Picture1 becomes
    // 数式画面の画面色 and Text1 数式画面の文字サイズ.
    for (const Group& group : {Group{"数式画面", "Picture1", "Picture2", "Text1", "UpDown1"},
                               Group{"変数画面", "Picture3", "Picture4", "Text2", "UpDown2"}}) {
        const QString caption = QString::fromUtf8(group.caption);
        if (auto* swatch = Named<QFrame>(dialog, group.background)) NameSwatch(swatch, caption + QStringLiteral("の画面色"));
        if (auto* swatch = Named<QFrame>(dialog, group.text)) NameSwatch(swatch, caption + QStringLiteral("の文字色"));
        if (auto* size = Named<QLineEdit>(dialog, group.size)) {
            // Comes before naming: Qt reports a name change to readers, which may then ask for the
            // interface, and the one built first is kept.
            ReadAsSpinBox(size);
            Name(size, caption + QStringLiteral("の文字サイズ"), QStringLiteral("1 ～ 100"));
        }
        QWidget* spinner = Named(dialog, group.spinner);
        // The buttons are searched for inside their own spinner, because both spinners call them
        // Up and Down; without a spinner there is nothing to search.
        if (!spinner) continue;
        Name(spinner, caption + QStringLiteral("の文字サイズの増減"));
        Name(Named(spinner, "Up"), caption + QStringLiteral("の文字サイズを 1 増やす"));
        Name(Named(spinner, "Down"), caption + QStringLiteral("の文字サイズを 1 減らす"));
    }
}

void NameAboutControls(QDialog* dialog) {
    InstallAccessibleFactory();
    Name(Named(dialog, "Picture1"), QStringLiteral("Korvane のアイコン"));
    // Read with the title when the box opens: the reader passes over short labels that belong to no control.
    const auto* name = Named<QLabel>(dialog, "Label1");
    const auto* notice = Named<QLabel>(dialog, "Label2");
    // Set only when both labels exist, as the description joins their texts.
    if (name && notice) dialog->setAccessibleDescription(name->text() + u'\u3000' + notice->text());
}
