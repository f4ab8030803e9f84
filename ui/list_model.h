// The rows of a list view control: report rows of UTF-8 cells, kept as they came and
// turned into Qt text only when the view draws or asks for a cell. Replacing all rows is
// one step for the view however many there are, so a page of a hundred thousand rows
// does not hold up the window.
//
// Internal to the window layer; GUI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <string>
#include <vector>

namespace mozhou::ui::controls {

using ListRows = std::vector<std::vector<std::string>>;

class ListModel final : public QAbstractTableModel {
 public:
  ListModel(QStringList titles, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // All rows at once; a row shorter than the columns leaves the rest empty, cells beyond
  // the columns are dropped.
  void ReplaceRows(ListRows rows);
  int AppendRow();  // an empty row; its index
  void SetCell(int row, int column, const std::string& text);
  std::string Cell(int row, int column) const;  // empty outside the rows and columns

 private:
  QStringList titles_;
  ListRows rows_;
};

}  // namespace mozhou::ui::controls
