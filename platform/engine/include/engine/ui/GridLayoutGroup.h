#pragma once
// Places its children in cells of cellSize, `spacing` apart: row by row from the top-left (or column
// by column with startAxis Vertical). The number of columns is fixed (FixedColumnCount), follows
// from a fixed number of rows (FixedRowCount), or is as many as fit the inner width (Flexible, at
// least one). Every child is given the cell's size.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis { Horizontal, Vertical };

class GridLayoutGroup : public LayoutGroup {
  TORVANE_COMPONENT(GridLayoutGroup, LayoutGroup)
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  GridAxis startAxis = GridAxis::Horizontal;

  static void reflect(TypeBuilder<GridLayoutGroup>& t);

  void layoutChildren() override;
  Vec2 preferredSize() const override;
  // Columns and rows for `children` cells.
  std::pair<int, int> columnsAndRows(int children) const;
};

}  // namespace engine

TORVANE_ENUM(engine::GridConstraint, {engine::GridConstraint::Flexible, "Flexible"},
             {engine::GridConstraint::FixedColumnCount, "FixedColumnCount"},
             {engine::GridConstraint::FixedRowCount, "FixedRowCount"})
TORVANE_ENUM(engine::GridAxis, {engine::GridAxis::Horizontal, "Horizontal"}, {engine::GridAxis::Vertical, "Vertical"})
