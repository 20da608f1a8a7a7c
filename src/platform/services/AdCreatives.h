#pragma once
// What the stand-in ad network shows: made-up apps and their ads, drawn as a phone's test ads
// look (an "Ad" badge, the app's icon, name, rating and an install button). Sizes are in
// screen pixels; `dp` is one density-independent point. No-ops without a window.
#include "platform/render/Draw.h"

namespace AdCreatives {

constexpr int kCount = 3;

// A 320 x 50 point strip (or wider, adaptive).
void DrawBanner(const ScreenRect& r, float dp, int creative);
// Where a banner in `r` has its install button.
ScreenRect BannerInstall(const ScreenRect& r, float dp);
// A 300 x 250 point medium rectangle; `seconds` animates its picture.
void DrawMrec(const ScreenRect& r, float dp, int creative, float seconds);
// The whole screen of an interstitial or rewarded ad, without its countdown and close button.
void DrawFullscreen(const ScreenRect& screen, float dp, int creative, float seconds, bool rewarded);

}  // namespace AdCreatives
