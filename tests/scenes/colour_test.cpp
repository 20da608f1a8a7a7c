// The brick colours and the texts read by every player: each band's number against its brick
// and the HUD texts against what they stand on have a WCAG contrast of at least 4.5:1, and two
// adjacent bands (numbers n and n+1, the last band next to the first) stay apart under simulated
// protanopia, deuteranopia and tritanopia.
//
// The simulation: the full-severity matrices of Machado, Oliveira and Fernandes (2009), applied
// to linear sRGB; the distance is CIE76 Delta E in CIELAB (D65). Adjacent bands must differ by
// at least kMinDeltaE = 20 under each (about the distance of two clearly named colours; 2.3 is
// the least a trained eye can tell).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "pieces/Item.h"
#include "scenes/SceneSettings.h"

namespace S = SceneSettings;
namespace TS = TemplateSettings;

namespace {
constexpr double kMinContrast = 4.5;
constexpr double kMinDeltaE = 20;

using Rgb3 = std::array<double, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
Rgb3 LinearOf(Color c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }
double Luminance(const Rgb3& v) { return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; }
double Contrast(Color a, Color b) {
    double la = Luminance(LinearOf(a)), lb = Luminance(LinearOf(b));
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

using Matrix = std::array<Rgb3, 3>;
struct Deficiency {
    const char* name;
    Matrix m;
};
const Deficiency kDeficiencies[] = {
    {"none", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

Rgb3 Simulate(const Matrix& m, const Rgb3& v) {
    Rgb3 out{};
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = std::clamp(m[size_t(i)][0] * v[0] + m[size_t(i)][1] * v[1] + m[size_t(i)][2] * v[2], 0.0, 1.0);
    return out;
}

Rgb3 Lab(const Rgb3& v) {
    const double x = (0.4124 * v[0] + 0.3576 * v[1] + 0.1805 * v[2]) / 0.95047;
    const double y = 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
    const double z = (0.0193 * v[0] + 0.1192 * v[1] + 0.9505 * v[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const Rgb3& a, const Rgb3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
}  // namespace

TEST(Colour, TheFormulasMeetKnownValues) {
    EXPECT_NEAR(Contrast(Color::white(), Color(0, 0, 0)), 21, 1e-6);
    EXPECT_NEAR(Contrast(Color::FromRGB(0x777777), Color::white()), 4.48, 0.01);
    const Rgb3 white = Lab(LinearOf(Color::white()));
    EXPECT_NEAR(white[0], 100, 0.01);
    EXPECT_NEAR(white[1], 0, 0.05);
    EXPECT_NEAR(white[2], 0, 0.05);
    // The former pink beside the cyan: far apart to most eyes, close to a deuteranope's.
    const Rgb3 pink = LinearOf(Color::FromRGB(0xFF6FD2)), cyan = LinearOf(Color::FromRGB(0x3FE3F0));
    EXPECT_GT(DeltaE(Lab(pink), Lab(cyan)), 80);
    EXPECT_LT(DeltaE(Lab(Simulate(kDeficiencies[2].m, pink)), Lab(Simulate(kDeficiencies[2].m, cyan))), kMinDeltaE);
}

TEST(Colour, EveryBandsNumberReadsOnItsBrick) {
    for (int value = 1; value <= 8; ++value) {
        const Color brick = TS::kBrickColors[Item::ColorIndex(value)];
        EXPECT_GE(Contrast(TS::kBrickNumberColor, brick), kMinContrast) << "band of " << value;
    }
    EXPECT_GE(Contrast(TS::kBombNumberColor, TS::kBombFace), kMinContrast) << "bomb";
}

TEST(Colour, HudTextsReadOnWhatTheyStandOn) {
    const std::pair<uint32_t, const char*> texts[] = {{S::kTextColor, "text"}, {S::kDimTextColor, "dim text"}};
    const std::pair<uint32_t, const char*> grounds[] = {{S::kBackdrop, "backdrop"},
                                                        {S::kBoardColor, "board"},
                                                        {S::kPanelColor, "panel"},
                                                        {S::kHomeTop, "home top"},
                                                        {S::kButtonAltColor, "a list's lit strip"}};
    for (auto [text, tn] : texts)
        for (auto [ground, gn] : grounds)
            EXPECT_GE(Contrast(Color::FromRGB(text), Color::FromRGB(ground)), kMinContrast) << tn << " on " << gn;
}

TEST(Colour, AdjacentBandsStayApartUnderEachDeficiency) {
    constexpr int bands = int(std::size(TS::kBrickColors));
    for (const Deficiency& d : kDeficiencies)
        for (int i = 0; i < bands; ++i) {
            const int next = (i + 1) % bands;
            const double e = DeltaE(Lab(Simulate(d.m, LinearOf(TS::kBrickColors[i]))),
                                    Lab(Simulate(d.m, LinearOf(TS::kBrickColors[next]))));
            EXPECT_GE(e, kMinDeltaE) << d.name << ": bands " << i << " and " << next;
        }
}
