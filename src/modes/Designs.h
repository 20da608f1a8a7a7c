#pragma once
// The shapes boards are built from. A shape is a list of rows, highest row first, each 9
// characters: '#' a brick, 'D' a double square, 'T' a brick whose free corner becomes a
// triangle on the shape's edge, '.' an empty cell, 'o' an empty cell inside the shape (a spot
// for a laser, a rotator or a pickup).
#include <string>
#include <vector>

class BoardRng;

namespace Designs {
using Shape = std::vector<std::string>;

// Every shape name a board may pick, in a fixed order.
const std::vector<std::string>& ShapeNames();
// Two-letter words a level may spell, one letter a block.
const std::vector<std::string>& Words();
// The pixel picture of that name, or nullptr when the name is no picture.
const Shape* Picture(const std::string& name);
// A 5 x 7 letter or digit centred on the row.
Shape Letter(char ch);
// A level number on one board, in 4-wide (two digits) or 3 x 5 (three digits) digits.
Shape TwoDigits(int number);
Shape ThreeDigits(int number);
// A shape by name, at most h rows high (some shapes have their own height); draws from rng.
Shape BlockOf(const std::string& name, int h, BoardRng& rng, double density);
}  // namespace Designs
