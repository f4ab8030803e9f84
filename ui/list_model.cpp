/*
 * A table model over rows of UTF-8 strings with fixed column titles; cells become QString only in
 * data(). A row may be shorter than the column count: Cell gives empty text for a missing cell,
 * and SetCell grows the row when needed. Replacing all rows is one model reset and an append is
 * one row insertion, so attached views stay in step either way.
 */
#include "ui/list_model.h"

#include <utility>

namespace mozhou::ui::controls {

ListModel::ListModel(QStringList titles, QObject* parent) : QAbstractTableModel(parent), titles_(std::move(titles)) {}

int ListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, and any valid parent has none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(Cell(index.row(), index.column()));
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= titles_.size()) return {};
  return titles_[section];
}

void ListModel::ReplaceRows(ListRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int ListModel::AppendRow() {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.emplace_back();
  endInsertRows();
  return row;
}

void ListModel::SetCell(int row, int column, const std::string& text) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= titles_.size()) return;
  std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)];
  // Pads a short row out to the column. For example, writing column 3 of a two-cell row makes it
  // four cells long, with cell 2 empty.
  if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = text;
  emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

std::string ListModel::Cell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= titles_.size()) return {};
  const std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : std::string();
}

}  // namespace mozhou::ui::controls
