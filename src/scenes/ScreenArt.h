#pragma once
// Pictures of the screens, painted in code once per run: the settings gear, the backdrop
// gradient, the win pictures of the end screen and the pages of the how-to-play slide show.
#include <vector>

struct Sprite;

namespace ScreenArt {
Sprite* Gear();
// Four tiles in a square: the level list.
Sprite* LevelGrid();
// White at the top fading to clear at the bottom; tint it and lay it over a plain colour.
Sprite* VerticalFade();
// Trophy, crown, medal, rocket: the end screen draws from all but the last.
std::vector<Sprite*> WinPictures();
// The face of a lost level: a broken brick.
Sprite* FailPicture();
// The how-to-play pages in order: aim and fire, bombs, lasers, rotator, extra balls, the
// bottom line.
std::vector<Sprite*> HowToPlayPages();
// Where the bombs page has its bomb, as shares of the page (x from the left, y from the bottom):
// the slide show writes the bomb's number there.
struct PagePoint {
    float x, y;
};
inline constexpr PagePoint kHowToBomb{0.5f, 0.5f};
}  // namespace ScreenArt
