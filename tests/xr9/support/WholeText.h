#pragma once
// Whether a control shows its text whole, measured as the control draws it: its own style's room
// for the text and its own font's advance, so that the verdict holds with any font.
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>

namespace xr9test {

// The combo's current text fits its edit field (the label leaves a pixel a side).
inline bool ComboShowsWhole(const QComboBox& combo) {
  QStyleOptionComboBox opt;
  opt.initFrom(&combo);
  opt.rect = combo.rect();
  const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
  return combo.fontMetrics().horizontalAdvance(combo.currentText()) <= field.width() - 2;
}

// The header's section `logical` is as wide as its text needs with the style's margins.
inline bool SectionShowsWhole(const QHeaderView& header, int logical) {
  QStyleOptionHeader opt;
  opt.initFrom(&header);
  opt.rect = QRect(0, 0, header.sectionSize(logical), header.height());
  opt.text = header.model()->headerData(logical, header.orientation(), Qt::DisplayRole).toString();
  const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &opt, &header);
  return header.fontMetrics().horizontalAdvance(opt.text) <= label.width();
}

}  // namespace xr9test
