// Qt's own texts, which Korvane does not write itself, in Japanese once the translations are installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "QtJapanese.h"

namespace {

// Checks that Qt's own menus and dialogs show Japanese text once the catalogue is installed. The
// fixture installs the translator before a test builds any widget, since the texts are looked up
// as the widgets are made, and takes it out again afterwards. HasJapanese judges each text: a
// single kana or kanji is enough, so Latin shortcut letters beside the words do no harm.
bool HasJapanese(const QString& text) {
    for (const QChar c : text)
        if (c.script() == QChar::Script_Katakana || c.script() == QChar::Script_Hiragana ||
            c.script() == QChar::Script_Han)
            return true;
    return false;
}

class QtJapaneseTest : public testing::Test {
protected:
    void SetUp() override {
        translator = InstallQtJapanese(*qApp);
        // A fatal failure here skips the test body, but TearDown still runs and copes with the
        // null pointer.
        ASSERT_NE(translator, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is missing";
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QTranslator* translator = nullptr;
};

TEST_F(QtJapaneseTest, ConsoleContextMenuIsJapanese) {
    QPlainTextEdit console;
    console.setPlainText(QStringLiteral("1+2"));
    console.selectAll();
    // createStandardContextMenu hands the menu over to the caller, who has to delete it.
    const std::unique_ptr<QMenu> menu(console.createStandardContextMenu());
    // Counted so that an empty menu cannot pass just because the loop found nothing to object to.
    int items = 0;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        ++items;
        EXPECT_TRUE(HasJapanese(action->text())) << action->text().toStdString();
    }
    EXPECT_GE(items, 6);  // undo, redo, cut, copy, paste, delete, select all
}

TEST_F(QtJapaneseTest, ColourDialogAndMessageBoxAreJapanese) {
    QColorDialog picker;
    EXPECT_TRUE(HasJapanese(picker.windowTitle())) << picker.windowTitle().toStdString();
    const auto* buttons = picker.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    const QString cancel = buttons->button(QDialogButtonBox::Cancel)->text();  // "OK" is OK in Japanese too
    EXPECT_TRUE(HasJapanese(cancel)) << cancel.toStdString();

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    const QString boxCancel = box.button(QMessageBox::Cancel)->text();
    EXPECT_TRUE(HasJapanese(boxCancel)) << boxCancel.toStdString();
}

}  // namespace
