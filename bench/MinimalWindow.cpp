// The yardstick for korvane's start-up: a bare Qt Widgets window with an editor, a list and a status bar.
#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStringListModel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* splitter = new QSplitter(Qt::Vertical, &window);
    splitter->addWidget(new QPlainTextEdit(splitter));
    auto* list = new QListView(splitter);
    list->setModel(new QStringListModel({QStringLiteral("pi = 3.1415926535"), QStringLiteral("e = 2.718281828")}, list));
    splitter->addWidget(list);
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.show();
    return QApplication::exec();
}
