#pragma once
// The piece codes of the level maps and of the saved board, one a cell (0: empty), and the
// grid they fill. They are the stored numbers, so they never change; a code not listed is an
// empty cell.

enum class PieceCode : int {
    Empty = 0,
    Square = 1,
    SquareDouble = 2,  // a square that takes twice its number of hits
    TriangleBottomLeft = 3,
    TriangleBottomRight = 4,
    TriangleTopRight = 5,
    TriangleTopLeft = 6,
    BombHorizontal = 7,
    BombVertical = 8,
    BombCross = 9,
    BombSquare = 10,
    LaserHorizontal = 18,
    LaserVertical = 19,
    LaserCross = 20,
    PlusBall = 21,
    Rotator = 24,
};

// The grid the maps fill: rows of kRowCells cells, and a map's lists are read with kAppendedRows
// empty rows after the last map row.
namespace MapGrid {
constexpr int kRowCells = 9;
constexpr int kAppendedRows = 8;
}  // namespace MapGrid

// A brick: a piece with a number of hits, 1 to 10. The level is cleared when none is left.
constexpr bool IsBrick(int code) { return code >= int(PieceCode::Square) && code <= int(PieceCode::BombSquare); }
// A laser, 18 to 20.
constexpr bool IsLaser(int code) {
    return code >= int(PieceCode::LaserHorizontal) && code <= int(PieceCode::LaserCross);
}
// Any piece: a brick, a laser, a plus-ball or a rotator.
constexpr bool IsPiece(int code) {
    return IsBrick(code) || IsLaser(code) || PieceCode(code) == PieceCode::PlusBall ||
           PieceCode(code) == PieceCode::Rotator;
}
