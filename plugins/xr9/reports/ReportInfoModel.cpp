/*
 * Implements the Qt model calls for the information rows. Rows and columns are counted only under
 * the invisible root, so the table is flat. Reads convert the stored Windows-1252 text to Qt
 * strings, and edits convert back; only the text column accepts edits.
 */
#include "ReportInfoModel.h"

#include "Messages.h"
#include "MsgIds.h"
#include "Text1252.h"

namespace cv::xr9 {

namespace m = cv::msg::xr9info;

// A valid parent means a child of a cell, which has none; this keeps the model a flat table.
int ReportInfoModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.Count(); }

int ReportInfoModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

std::string ReportInfoModel::ShownName(const std::string& key) const {
  const auto at = shownNames_.find(key);
  // A key that has no shown name is displayed as the key itself.
  return at == shownNames_.end() ? key : at->second;
}

QVariant ReportInfoModel::data(const QModelIndex& index, int role) const {
  // A row past the row count gives an empty variant rather than an out-of-range read.
  if (!index.isValid() || index.row() >= rows_.Count()) return {};
  const InfoRow& r = rows_.Rows()[size_t(index.row())];
  // A name the column is too narrow for reads whole on hover.
  if (role == Qt::ToolTipRole && index.column() == FieldColumn) return From1252(ShownName(r.key));
  // Roles other than display and edit, and tooltips in the text column, give an empty variant.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return From1252(index.column() == FieldColumn ? ShownName(r.key) : r.text);
}

bool ReportInfoModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the edit role in the text column is stored; anything else returns false and leaves the
  // rows as they were.
  if (!index.isValid() || index.column() != TextColumn || role != Qt::EditRole || index.row() >= rows_.Count())
    return false;
  rows_.SetText(index.row(), To1252(value.toString()));
  // The signal covers only the changed cell and both roles, so views repaint that cell.
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

Qt::ItemFlags ReportInfoModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == TextColumn) f |= Qt::ItemIsEditable;
  return f;
}

QVariant ReportInfoModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and other roles are left to the base class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  return MsgQ(section == FieldColumn ? m::FieldTitle : m::TextTitle);
}

}  // namespace cv::xr9
