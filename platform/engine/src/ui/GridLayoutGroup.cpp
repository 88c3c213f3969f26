/*
 * Arranges children in a grid of equal cells. columnsAndRows settles the grid's shape,
 * preferredSize measures it, and layoutChildren places each child; both use the same shape, so the
 * measured block fits the placed cells.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

TORVANE_DEFINE_TYPE(GridLayoutGroup)

void GridLayoutGroup::reflect(TypeBuilder<GridLayoutGroup>& t) {
  t.field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("constraint", &GridLayoutGroup::constraint)
      .field("constraintCount", &GridLayoutGroup::constraintCount)
      .field("startAxis", &GridLayoutGroup::startAxis);
}

std::pair<int, int> GridLayoutGroup::columnsAndRows(int children) const {
  // At least one child and one column are assumed, which keeps the divisions below away from 0.
  const int n = std::max(children, 1);
  const int count = std::max(constraintCount, 1);
  int columns = 1;
  switch (constraint) {
    case GridConstraint::FixedColumnCount: columns = count; break;
    // Rounds up, so that 7 children in 3 rows need 3 columns.
    case GridConstraint::FixedRowCount: columns = (n + count - 1) / count; break;
    case GridConstraint::Flexible: {
      const float step = cellSize.x + spacing.x;
      // The last column needs no spacing after it, so one spacing is added to the width: 320 with
      // cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
      const float fit = step > 0 ? std::floor((innerSize().x + spacing.x) / step) : 1.0f;
      columns = static_cast<int>(std::clamp(fit, 1.0f, static_cast<float>(n)));
      break;
    }
  }
  // No more columns than children: 2 children with a fixed count of 5 make 2 columns.
  columns = std::min(columns, n);
  return {columns, (n + columns - 1) / columns};
}

Vec2 GridLayoutGroup::preferredSize() const {
  const auto children = laidOutChildren();
  if (children.empty()) return LayoutGroup::preferredSize();
  const auto [columns, rows] = columnsAndRows(static_cast<int>(children.size()));
  const Vec2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  return block + LayoutGroup::preferredSize();
}

void GridLayoutGroup::layoutChildren() {
  const auto children = laidOutChildren();
  if (children.empty()) return;
  const auto [columns, rows] = columnsAndRows(static_cast<int>(children.size()));
  // The base class's part is taken off again, leaving only the block of cells to align.
  const Vec2 start = alignedStart(preferredSize() - LayoutGroup::preferredSize());
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    // In a 3 by 3 grid, index 5 lands in column 2, row 1 when filling along rows, and in column 1,
    // row 2 when filling down columns.
    const int column = startAxis == GridAxis::Horizontal ? index % columns : index / rows;
    const int row = startAxis == GridAxis::Horizontal ? index / columns : index % rows;
    const Vec2 at = start + Vec2(column, row) * (cellSize + spacing);
    place(*children[i], at, cellSize);
  }
}

}  // namespace engine
