#include "VariableRowsModel.h"

QVariant VariableRowsModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::AccessibleTextRole) {
        const QString row = QStringListModel::data(index, Qt::DisplayRole).toString();
        return row.isEmpty() ? QStringLiteral("空の行") : row;
    }
    return QStringListModel::data(index, role);
}
