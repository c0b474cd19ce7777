#pragma once
// A list whose rows all take the size of its last row, as a list of uniform rows measures them: a new text
// in any other row moves no row, so it is only repainted, where the list would lay out every row again.

#include <QListView>

class SteadyListView : public QListView {
public:
    explicit SteadyListView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
};
