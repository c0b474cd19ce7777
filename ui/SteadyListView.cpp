/*
 * Sends each data change either through QListView's own handling or past it to the plain repaint
 * of its base class.
 */
#include "SteadyListView.h"

SteadyListView::SteadyListView(QWidget* parent) : QListView(parent) { setUniformItemSizes(true); }

void SteadyListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles) {
    // Of ten rows, a change ending at row 9 passes.
    if (bottomRight.row() == model()->rowCount(rootIndex()) - 1) {
        QListView::dataChanged(topLeft, bottomRight, roles);  // the row that gives every row its size
    } else {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    }
}
