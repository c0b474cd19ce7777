/*
 * Serves the engine's variable listing as a one-column list model. ShowVariables refreshes the row
 * texts, then tells the views which rows came, went or changed; data() answers from the texts as
 * UTF-8.
 */
#include "VariableRowsModel.h"

void VariableRowsModel::ShowVariables(const Calc& engine) {
    const ListingRows::Change change = Rows.Refresh(engine);
    const int oldCount = static_cast<int>(change.OldCount);
    const int newCount = static_cast<int>(change.NewCount);
    if (newCount > oldCount) {
        // Qt takes the last row inclusively: growing from 3 rows to 5 inserts 3 to 4.
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        ShownRows = newCount;
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        // Changed between begin and end, so that rowCount() matches what views are told at each
        // stage.
        ShownRows = newCount;
        endRemoveRows();
    }
    // Last is exclusive: First 2 and Last 5 report rows 2 to 4.
    if (change.First < change.Last)
        emit dataChanged(index(static_cast<int>(change.First)), index(static_cast<int>(change.Last) - 1));
}

QModelIndex VariableRowsModel::index(int row, int column, const QModelIndex& parent) const {
    return row >= 0 && row < ShownRows && column == 0 && !parent.isValid() ? createIndex(row, column) : QModelIndex();
}

int VariableRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ShownRows; }

QVariant VariableRowsModel::data(const QModelIndex& index, int role) const {
    // A view told of removed rows may still ask for them while it is being told.
    if (!index.isValid() || index.row() >= ShownRows || static_cast<size_t>(index.row()) >= Rows.Count()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole) return {};
    const std::string_view row = Rows.Row(static_cast<size_t>(index.row()));
    if (role == Qt::AccessibleTextRole && row.empty()) return QStringLiteral("空の行");
    return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
}
