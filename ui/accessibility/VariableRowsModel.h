#pragma once
// The variable list's rows: one per piece of the engine's listing, each made into a Qt text only when a
// view asks for it. A refill tells the views of the rows that changed and of those added or removed at the
// end, so that among a hundred thousand variables only the change is redrawn.
// A screen reader hears a name for the empty last row instead of silence.

#include <QAbstractListModel>

#include "ListingRows.h"

class VariableRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The engine's variables as getHensuu lists them: every piece between the "@" a row, the empty piece
    // after the last one included.
    void ShowVariables(const Calc& engine);

    // Made without asking for the counts of rows and columns: a list laying out its rows asks for the
    // index of every one.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    ListingRows Rows;
    // The rows the views know of: the listing's count once they have been told of rows added or removed.
    int ShownRows = 0;
};
