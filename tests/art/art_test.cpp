// Generated pictures and sounds: shape, orientation, edges, levels and the music loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "art/ClipSynth.h"
#include "art/SpriteArt.h"

namespace {

// Pixel under a point given in picture units: -1..1, x to the right, y upwards.
uint32_t PixelAt(const Pixmap& p, float ux, float uy) {
    // Maps -1..1 onto the pixels and flips y, since rows count downwards. In a 128-pixel picture
    // the point (-0.8, -0.8) gives x = 0.2 * 0.5 * 128 = 12.8, so 12, and y = 1.8 * 0.5 * 128 =
    // 115.2, so 115, near the bottom left. The clamp is for the far edge: ux = 1 gives 128, one
    // past the last column, and becomes 127.
    int x = std::clamp(int((ux + 1.0f) * 0.5f * p.width), 0, p.width - 1);
    int y = std::clamp(int((1.0f - uy) * 0.5f * p.height), 0, p.height - 1);
    return p.at(x, y);
}
// Alpha is the lowest byte of a pixel.
uint8_t AlphaAtUnit(const Pixmap& p, float ux, float uy) { return PixelAt(p, ux, uy) & 0xFFu; }
// Takes the top byte, a single colour channel, as the brightness, which is enough for telling a
// bright beam from a dark ground.
uint8_t GrayAtUnit(const Pixmap& p, float ux, float uy) { return PixelAt(p, ux, uy) >> 24; }

// Digits may stand anywhere, even first, and doubled underscores inside a name pass; only an empty
// name or an underscore at either end is refused.
bool IsLowerSnake(const std::string& s) {
    if (s.empty() || s.front() == '_' || s.back() == '_') return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

TEST(SpriteArt, EveryPictureHasTheSizeAskedAndSoftEdges) {
    // 61 is odd and no power of two, so the middle of the picture falls inside a pixel and not
    // between two, as it does at 128.
    for (int size : {128, 61}) {
        for (int i = 0; i < SpriteArt::Count; ++i) {
            ArtId id = ArtId(i);
            SCOPED_TRACE(std::string(SpriteArt::Name(id)) + " at " + std::to_string(size));
            Pixmap p = SpriteArt::Make(id, size);
            ASSERT_EQ(p.width, size);
            ASSERT_EQ(p.height, size);
            ASSERT_EQ(p.pixels.size(), size_t(size) * size);
            int clear = 0, solid = 0, partial = 0;
            for (uint32_t px : p.pixels) {
                // The nested conditional picks one of the three counters, and the increment
                // applies to the one picked: alpha 0, alpha 255 or anything between.
                uint32_t a = px & 0xFFu;
                (a == 0 ? clear : a == 255 ? solid : partial)++;
            }
            // This picture fills its whole square, so it has no clear or half-covered pixels and
            // would fail the checks below.
            if (id == ArtId::Solid) {
                EXPECT_EQ(solid, size * size);
                continue;
            }
            EXPECT_GT(clear, 0);
            EXPECT_GT(solid, 0);
            EXPECT_GT(partial, 0) << "edges are not anti-aliased";
        }
    }
}

TEST(SpriteArt, TransparentPixelsAreWhiteSoFilteringLeavesNoDarkFringe) {
    for (int i = 0; i < SpriteArt::Count; ++i) {
        Pixmap p = SpriteArt::Make(ArtId(i), 64);
        for (uint32_t px : p.pixels) {
            // Linear filtering blends the colour of neighbouring pixels even where they are
            // invisible, so a black colour under alpha 0 would darken the edges. ASSERT stops at
            // the first bad pixel, where EXPECT could report up to 4096 for one picture.
            if ((px & 0xFFu) == 0) {
                ASSERT_EQ(px, 0xFFFFFF00u) << SpriteArt::Name(ArtId(i));
            }
        }
    }
}

TEST(SpriteArt, TinyPicturesStillComeOutWhole) {
    // At these sizes lines and gaps are thinner than a pixel, so only the pixel count is checked,
    // not the look.
    for (int size : {1, 2, 3, 5}) {
        for (int i = 0; i < SpriteArt::Count; ++i) {
            Pixmap p = SpriteArt::Make(ArtId(i), size);
            EXPECT_EQ(p.pixels.size(), size_t(size) * size) << SpriteArt::Name(ArtId(i));
        }
    }
}

// Each picture must cover the first point and leave the second clear; this pins down which
// way every directional picture faces.
TEST(SpriteArt, DirectionalPicturesFaceTheWayTheirNamesSay) {
    // Both points use the -1..1 units of PixelAt, with y upwards.
    struct Case {
        ArtId id;
        float fx, fy;  // covered
        float ex, ey;  // clear
    };
    // For the bottom-left triangle at 128 pixels the covered point lands on column 12, row 115,
    // and the clear one on column 115, row 12, so a picture flipped either way fails. The
    // horizontal, vertical and square bombs are listed twice to test opposite sides of their
    // markings.
    const Case cases[] = {
        {ArtId::TriangleBottomLeft, -0.8f, -0.8f, 0.8f, 0.8f},
        {ArtId::TriangleBottomRight, 0.8f, -0.8f, -0.8f, 0.8f},
        {ArtId::TriangleTopLeft, -0.8f, 0.8f, 0.8f, -0.8f},
        {ArtId::TriangleTopRight, 0.8f, 0.8f, -0.8f, -0.8f},
        {ArtId::BombHorizontal, 0.75f, 0.0f, 0.0f, 0.75f},
        {ArtId::BombHorizontal, -0.75f, 0.0f, 0.0f, -0.75f},
        {ArtId::BombVertical, 0.0f, 0.75f, 0.75f, 0.0f},
        {ArtId::BombVertical, 0.0f, -0.75f, -0.75f, 0.0f},
        {ArtId::BombCross, 0.0f, -0.75f, 0.75f, 0.75f},
        {ArtId::BombCross, -0.75f, 0.0f, -0.75f, -0.75f},
        {ArtId::BombSquare, 0.6f, 0.6f, 0.75f, 0.0f},
        {ArtId::BombSquare, -0.6f, -0.6f, 0.0f, -0.75f},
        {ArtId::IconNext, 0.3f, 0.3f, -0.3f, 0.3f},
        {ArtId::IconPlay, 0.5f, 0.0f, 0.0f, 0.6f},
        {ArtId::IconRecall, 0.4f, -0.5f, 0.4f, 0.5f},
    };
    for (const Case& c : cases) {
        Pixmap p = SpriteArt::Make(c.id, 128);
        SCOPED_TRACE(SpriteArt::Name(c.id));
        // Exactly 255 and exactly 0 are required, so points added to the table must keep clear of
        // the soft edges.
        EXPECT_EQ(AlphaAtUnit(p, c.fx, c.fy), 255);
        EXPECT_EQ(AlphaAtUnit(p, c.ex, c.ey), 0);
    }
}

TEST(SpriteArt, BombMarkingsLeaveTheCentreForTheNumber) {
    for (ArtId id : {ArtId::BombHorizontal, ArtId::BombVertical, ArtId::BombCross, ArtId::BombSquare}) {
        Pixmap p = SpriteArt::Make(id, 128);
        // A grid of nine points. At 128 pixels they fall on columns and rows 48, 64 and 80, so the
        // markings must stay out of the middle quarter of the picture's width.
        for (float u : {-0.25f, 0.0f, 0.25f})
            for (float v : {-0.25f, 0.0f, 0.25f}) EXPECT_EQ(AlphaAtUnit(p, u, v), 0) << SpriteArt::Name(id);
    }
}

// `alongX` and `alongY` say on which axes a bright beam is expected; the point (0.7, 0.7) lies off
// both and shows the ground behind it.
TEST(SpriteArt, LaserBeamsAreBrightAlongTheirAxisOnly) {
    struct Case {
        ArtId id;
        bool alongX, alongY;
    };
    for (Case c : {Case{ArtId::LaserHorizontal, true, false}, Case{ArtId::LaserVertical, false, true},
                   Case{ArtId::LaserCross, true, true}}) {
        Pixmap p = SpriteArt::Make(c.id, 128);
        SCOPED_TRACE(SpriteArt::Name(c.id));
        EXPECT_EQ(AlphaAtUnit(p, 0.7f, 0.7f), 255) << "the square behind the beam is solid";
        EXPECT_LT(GrayAtUnit(p, 0.7f, 0.7f), 140);
        // Comparing the test with the flag checks both directions: a beam along x must be brighter
        // than 200 here, and the vertical laser must be at most 200.
        EXPECT_EQ(GrayAtUnit(p, 0.7f, 0.0f) > 200, c.alongX);
        EXPECT_EQ(GrayAtUnit(p, 0.0f, 0.7f) > 200, c.alongY);
    }
}

TEST(SpriteArt, CornerRadiusShapesTheCorners) {
    // The radius is a share of the side. At 0.5 the square becomes a disc with a radius of at most
    // 50 pixels, and (10, 10) is about 57 from the centre, so it is clear. With no rounding even
    // (4, 4) is covered.
    Pixmap sharp = Shapes::RoundedSquare(100, 0.0f);
    Pixmap round = Shapes::RoundedSquare(100, 0.5f);
    EXPECT_EQ(sharp.AlphaAt(4, 4), 255);
    EXPECT_EQ(round.AlphaAt(10, 10), 0);
    EXPECT_EQ(round.AlphaAt(50, 50), 255);
    // The point (50, 30) is 20 pixels from the centre. The thin band stays outside it, while the
    // thick one reaches past it without filling the centre.
    Pixmap thin = Shapes::Ring(100, 0.05f), thick = Shapes::Ring(100, 0.4f);
    EXPECT_EQ(thin.AlphaAt(50, 30), 0);
    EXPECT_EQ(thick.AlphaAt(50, 30), 255);
    EXPECT_EQ(thick.AlphaAt(50, 50), 0) << "a ring keeps its hole";
}

TEST(SpriteArt, NamesAreUniqueLowerSnake) {
    std::set<std::string> seen;
    for (int i = 0; i < SpriteArt::Count; ++i) {
        std::string name = SpriteArt::Name(ArtId(i));
        EXPECT_TRUE(IsLowerSnake(name)) << name;
        // insert() reports false in `second` when the name is already in the set, which is how a
        // repeat is found.
        EXPECT_TRUE(seen.insert(name).second) << "repeated: " << name;
    }
    // Count is one past the last picture. Asking for its name gives a placeholder, whereas Make
    // throws for the same id.
    EXPECT_STREQ(SpriteArt::Name(ArtId::Count), "unknown");
    EXPECT_STREQ(SpriteArt::Name(ArtId::TriangleBottomLeft), "triangle_bottom_left");
}

TEST(SpriteArt, BadRequestsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*call)();
        const char* mentions;
    };
    // The first two messages must quote the refused size; the others need only name the argument
    // at fault.
    const Case cases[] = {
        {"zero size", [] { SpriteArt::Make(ArtId::Circle, 0); }, "got 0"},
        {"negative size", [] { SpriteArt::Make(ArtId::Circle, -4); }, "got -4"},
        {"huge size", [] { SpriteArt::Make(ArtId::Circle, SpriteArt::MaxSize + 1); }, "size"},
        {"bad id", [] { SpriteArt::Make(ArtId::Count, 64); }, "id"},
        {"corner radius", [] { Shapes::RoundedSquare(64, 0.7f); }, "cornerRadius"},
        {"ring thickness", [] { Shapes::Ring(64, 0.0f); }, "thickness"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw, so a request that is wrongly accepted
            // counts as a failure. An exception of another type is not caught here and fails the
            // test too.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

namespace {

// Root mean square, the average loudness of a stretch. The sum is kept in double, as the squares
// of a long clip would overflow an int. `count` must not be 0, and from + count must stay within
// the samples.
double Rms(const PcmClip& c, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += double(c.samples[i]) * c.samples[i];
    return std::sqrt(sum / double(count));
}

}  // namespace

TEST(ClipSynth, EveryClipIsAudibleMonoAndNeverClips) {
    for (int i = 0; i < ClipSynth::Count; ++i) {
        ClipId id = ClipId(i);
        SCOPED_TRACE(ClipSynth::Name(id));
        PcmClip c = ClipSynth::Make(id);
        ASSERT_FALSE(c.samples.empty());
        EXPECT_EQ(c.sampleRate, 44100);
        EXPECT_EQ(c.channels, 1);
        int peak = 0;
        // Widened to int first, so -32768 gives 32768, which a 16-bit sample cannot hold.
        for (int16_t s : c.samples) peak = std::max(peak, std::abs(int(s)));
        // Full scale is 32767, so the peak has to lie between about 9% and 85% of it, with room
        // left above.
        EXPECT_LT(peak, 28000);
        EXPECT_GT(peak, 3000) << "too quiet to hear";
    }
}

TEST(ClipSynth, EffectsStartAndEndInSilenceSoTheyDoNotClick) {
    for (int i = 0; i < ClipSynth::Count; ++i) {
        ClipId id = ClipId(i);
        // The music is meant to loop, so its ends have to meet each other and not silence.
        if (id == ClipId::Music) continue;
        PcmClip c = ClipSynth::Make(id);
        // 200 is about 0.6% of full scale, too small a jump from silence to be heard as a click.
        EXPECT_LT(std::abs(int(c.samples.front())), 200) << ClipSynth::Name(id);
        EXPECT_LT(std::abs(int(c.samples.back())), 200) << ClipSynth::Name(id);
    }
}

TEST(ClipSynth, BrickTouchIsShortAndQuiet) {
    PcmClip touch = ClipSynth::Make(ClipId::BrickTouch);
    EXPECT_LT(touch.Seconds(), 0.1f);
    EXPECT_GT(touch.Seconds(), 0.02f);
    int peak = 0;
    for (int16_t s : touch.samples) peak = std::max(peak, std::abs(int(s)));
    // Three tenths of full scale, 9830. The multiplication comes first, because 3 / 10 in integers
    // would be 0.
    EXPECT_LT(peak, 32767 * 3 / 10);
}

TEST(ClipSynth, MusicLoopsWithoutASeam) {
    PcmClip m = ClipSynth::Make(ClipId::Music);
    ASSERT_GE(m.Seconds(), 30.0f);
    const size_t n = m.samples.size();
    // When the clip repeats, the first sample follows directly on the last, so a large step
    // between them would be heard as a click.
    EXPECT_LT(std::abs(int(m.samples[n - 1]) - int(m.samples[0])), 1000);
    // The end keeps sounding into the start: no fade-out over the last few milliseconds,
    // and no drop to silence before the top comes round again.
    const size_t ms2 = 44100 / 500, ms50 = 44100 / 20;
    // 2 ms is 88 samples here and 50 ms is 2205. The last 88 are measured against the 88 before
    // them: a steady tone faded evenly to zero across those 176 would give a ratio of about 0.38
    // and fail the 0.75.
    EXPECT_GT(Rms(m, n - ms2, ms2), 0.75 * Rms(m, n - 2 * ms2, ms2));
    // A slower fade could pass the check above, so the last 50 ms must also keep a quarter of the
    // whole clip's loudness.
    EXPECT_GT(Rms(m, n - ms50, ms50), 0.25 * Rms(m, 0, n));
}

TEST(ClipSynth, SameClipEveryTime) {
    for (ClipId id : {ClipId::Boom, ClipId::ExtraBall, ClipId::Music}) {
        // Makes each clip twice and compares every sample, so a sound that depended on the clock
        // or on leftover random state would fail.
        EXPECT_EQ(ClipSynth::Make(id).samples, ClipSynth::Make(id).samples) << ClipSynth::Name(id);
    }
}

TEST(ClipSynth, NamesAreUniqueAndBadIdsRefused) {
    std::set<std::string> seen;
    for (int i = 0; i < ClipSynth::Count; ++i) {
        std::string name = ClipSynth::Name(ClipId(i));
        EXPECT_TRUE(IsLowerSnake(name)) << name;
        EXPECT_TRUE(seen.insert(name).second) << "repeated: " << name;
    }
    EXPECT_STREQ(ClipSynth::Name(ClipId::Count), "unknown");
    // The name lookup tolerates the id one past the end, but making a clip for it must throw.
    EXPECT_THROW(ClipSynth::Make(ClipId::Count), std::invalid_argument);
}
