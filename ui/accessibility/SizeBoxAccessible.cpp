/*
 * Presents a marked line edit to readers as a spin box with editable text and a number.
 * ReadAsSpinBox sets the mark and connects the change report; SizeBoxInterface later checks the
 * mark and builds the interface. The interface holds no text or number of its own: it reads from
 * the line edit and writes back to it, so a reader's edits pass through textChanged like the
 * others and are reported the same way.
 */
#include "SizeBoxAccessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include "AccessibleFactory.h"
#include "LocaleNumber.h"

namespace {

// The number the box shows, or nothing while its text is none.
QVariant ShownNumber(const QLineEdit* box) {
    // An invalid QVariant tells the reader there is no value, for instance while the box is empty
    // or half typed.
    const auto number = ParseLocaleNumber(box->text().toStdString());
    return number ? QVariant(*number) : QVariant();
}

class SizeBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface,
                          public QAccessibleValueInterface {
public:
    explicit SizeBoxAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Each case casts to its own base, because the caller gets a bare void pointer and the
        // bases lie at different addresses in the object.
        switch (type) {
            case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
            case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
            default: return QAccessibleWidget::interface_cast(type);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // The raw text, so that what cannot be read as a number is still spoken, while
        // currentValue() has nothing to give.
        return t == QAccessible::Value ? box()->text() : QAccessibleWidget::text(t);
    }

    // The number.
    QVariant currentValue() const override { return ShownNumber(box()); }
    void setCurrentValue(const QVariant& value) override { box()->setText(QString::number(value.toInt())); }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 1; }

    // The text, one line.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // A line edit has one selection at most, so only index 0 exists; any other index reports
        // the empty range 0 to 0.
        if (index != 0 || !box()->hasSelectedText()) return;
        *start = box()->selectionStart();
        *end = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    // Replaces the present selection, as there is room for just one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        // Readers give an end position, QLineEdit takes a length: 1 to 3 selects two characters
        // from position 1.
        if (index == 0) box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    // The end is exclusive: 1 to 3 of "120" gives "20".
    QString text(int start, int end) const override { return box()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    // Measured from the caret, which the box places.
    QRect characterRect(int offset) const override {
        const QString shown = box()->text();
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int cursor = box()->cursorPosition();
        // Steps from the caret by the width of the text between it and the character. In "120"
        // with the caret at 2, offset 0 lies the width of "12" to the left; with the caret at 1,
        // offset 2 lies the width of "2" to the right. At the end of the text the rectangle has no
        // width.
        const int left = caret.center().x() + (offset <= cursor ? -metrics.horizontalAdvance(shown.mid(offset, cursor - offset))
                                                                : metrics.horizontalAdvance(shown.mid(cursor, offset - cursor)));
        const QRect local(left, caret.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return box()->cursorPositionAt(box()->mapFromGlobal(point)); }
    void scrollToSubstring(int, int) override {}  // the box shows its whole text
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        // No attributes are given, and the range covers the whole text, so a reader need not ask
        // again for later characters.
        return {};
    }

    // Edits by a reader go in as typing would, without the key filter's beep: a number box takes any text,
    // which apply checks.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Deleting and inserting both end here, as a replacement by nothing and a replacement of an
    // empty range. Replacing 1 to 2 of "120" by "5" gives "150". setText also moves the caret to
    // the end and clears the undo history.
    void replaceText(int start, int end, const QString& text) override {
        QString edited = box()->text();
        edited.replace(start, end - start, text);
        box()->setText(edited);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

constexpr char SizeBoxProperty[] = "korvaneSizeBox";

}  // namespace

QAccessibleInterface* SizeBoxInterface(QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    // A line edit without the mark has an invalid property, which reads as false, and so keeps
    // Qt's own interface.
    return box && box->property(SizeBoxProperty).toBool() ? new SizeBoxAccessible(box) : nullptr;
}

// Call once for each box: every call adds a connection, and a second would report each change
// twice.
void ReadAsSpinBox(QLineEdit* box) {
    InstallAccessibleFactory();
    box->setProperty(SizeBoxProperty, true);
    // textChanged, unlike textEdited, also fires for setText, so changes made by code are reported
    // too. The box as context ends the connection with it.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (!QAccessible::isActive()) return;
        QAccessibleValueChangeEvent event(box, ShownNumber(box));
        QAccessible::updateAccessibility(&event);
    });
}
