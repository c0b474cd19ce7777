#pragma once
// The variable list's rows, as QStringListModel keeps them; a screen reader hears a name for the empty
// last row instead of silence.

#include <QStringListModel>

class VariableRowsModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex& index, int role) const override;
};
