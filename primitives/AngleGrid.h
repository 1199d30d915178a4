#pragma once
// The grid of two running angles that the sphere and the torus walk: rows at the first angle,
// cells across each row at the second. A cell's far angles are the very sums that advance the
// walk, so its far corners are bit for bit the next cell's near ones, and a row's far part the
// next row's near part: each is computed once and handed on. Only the last edges lie at the
// accumulated sums, off where they would end: the sphere's seam and top latitude, the torus's
// two closing seams.

// One angle of the grid: where it starts, how far each step turns it, and how many steps.
struct AngleSteps {
    float start;
    float step;
    int count;
};

// One cell's four corners, each as the caller prepared it.
template <typename Corner>
struct GridCell {
    Corner a;  // near row angle, near cell angle
    Corner b;  // near row angle, far cell angle
    Corner c;  // far row angle, near cell angle
    Corner d;  // far row angle, far cell angle
};

// rowAt(angle) and cellAt(angle) prepare what each angle contributes to a point; cornerOf(row
// part, cell part) prepares a corner from them; emitCell receives each cell's four corners.
template <typename RowAt, typename CellAt, typename CornerOf, typename EmitCell>
void walkAngleGrid(AngleSteps rows, AngleSteps cells, RowAt rowAt, CellAt cellAt, CornerOf cornerOf,
                   EmitCell emitCell) {
    float rowAngle = rows.start;
    auto nearRow = rowAt(rowAngle);
    for (int i = 0; i < rows.count; ++i) {
        const float rowAngleFar = rowAngle + rows.step;
        const auto farRow = rowAt(rowAngleFar);
        float cellAngle = cells.start;
        const auto cellStart = cellAt(cellAngle);
        GridCell<decltype(cornerOf(nearRow, cellStart))> cell;
        cell.a = cornerOf(nearRow, cellStart);
        cell.c = cornerOf(farRow, cellStart);
        for (int j = 0; j < cells.count; ++j) {
            const float cellAngleFar = cellAngle + cells.step;
            const auto cellFar = cellAt(cellAngleFar);
            cell.b = cornerOf(nearRow, cellFar);
            cell.d = cornerOf(farRow, cellFar);
            emitCell(cell);
            cell.a = cell.b;
            cell.c = cell.d;
            cellAngle = cellAngleFar;
        }
        rowAngle = rowAngleFar;
        nearRow = farRow;
    }
}
