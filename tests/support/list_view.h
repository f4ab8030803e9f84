// A list view control as a test sees it: its rows and column titles through the view's
// model, and where a row is shown, for real mouse clicks.
#pragma once

#include <QAbstractItemModel>
#include <QPoint>
#include <QString>
#include <QTreeView>

namespace mozhou::testing {

inline QString List_Title(const QTreeView* list, int column) {
  return list->model()->headerData(column, Qt::Horizontal).toString();
}

inline QString List_Text(const QTreeView* list, int row, int column) {
  return list->model()->index(row, column).data().toString();
}

inline int List_Rows(const QTreeView* list) { return list->model()->rowCount(); }

// The centre of row `row` in the view's viewport; the empty part below the rows for -1.
inline QPoint List_RowCentre(const QTreeView* list, int row) {
  if (row < 0) return {20, list->viewport()->height() - 4};
  return list->visualRect(list->model()->index(row, 0)).center();
}

}  // namespace mozhou::testing
