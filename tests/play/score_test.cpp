// Score and stars: the maximum of a level, the points of a volley and the three stars.
#include "play/PlayFixture.h"

// One row of the maximum test: the inputs set on the controller and the maximum expected from
// them.
struct MaxCase {
    int level, totalBricks, maxScore;
};
// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it a row would print as raw bytes.
void PrintTo(const MaxCase& c, std::ostream* os) { *os << "level " << c.level << ", " << c.totalBricks << " bricks"; }

class MaxScore : public ::testing::TestWithParam<MaxCase> {};

TEST_P(MaxScore, OfLevel) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    GameConfig::levelPlaying = GetParam().level;
    gc->totalBricks = GetParam().totalBricks;
    gc->CalculateMaxScore();
    EXPECT_EQ(gc->maxScore, GetParam().maxScore);
}

// With the same 99 bricks levels 1 to 5 expect five different maxima, so there the level decides.
// From level 6 on the count matters: 40 bricks expect 2530, which is 10 + 20 + ... + 220, and 41
// expect 2760, one step of 230 more. No bricks still give 30, while level 0 or below gives 0.
INSTANTIATE_TEST_SUITE_P(Levels, MaxScore,
                         ::testing::Values(MaxCase{1, 99, 30}, MaxCase{2, 99, 60}, MaxCase{3, 99, 270},
                                           MaxCase{4, 99, 550}, MaxCase{5, 99, 780}, MaxCase{6, 40, 2530},
                                           MaxCase{9, 41, 2760}, MaxCase{7, 0, 30}, MaxCase{0, 40, 0},
                                           MaxCase{-2, 40, 0}));

struct StarCase {
    const char* name;
    int level, totalBricks;
    std::vector<int> volleys;  // bricks broken in each volley
    int score, stars;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class Stars : public ::testing::TestWithParam<StarCase> {};

TEST_P(Stars, AfterVolleys) {
    const StarCase& c = GetParam();
    PlayWorld w(1);
    GameControll* gc = w.gc();
    GameConfig::levelPlaying = c.level;
    gc->totalBricks = c.totalBricks;
    gc->score = 0;
    gc->star = 0;
    // The maximum has to be set before the stars, which are judged by the score's share of it.
    gc->CalculateMaxScore();
    gc->SetStar();
    for (int bricks : c.volleys) {
        // Each further brick of a volley is worth 10 more than the last, so this reset separates
        // the volleys: {2} scores 10 + 20 = 30, but {1, 1} only 10 + 10 = 20.
        gc->baseScore = 10;  // every aim press
        for (int i = 0; i < bricks; ++i) gc->CalculateScore();
    }
    EXPECT_EQ(gc->score, c.score);
    EXPECT_EQ(gc->star, c.stars);
    EXPECT_EQ(gc->txtScore->text(), std::to_string(c.score));
}

// The second star needs 0.7 of the maximum: with 2760 that is 1932, so 1900 stays at one star and
// 1900 + 10 + 20 + 30 = 1960 gets two.
INSTANTIATE_TEST_SUITE_P(Plays, Stars,
                         ::testing::Values(StarCase{"Level1OneBrick", 1, 3, {1}, 10, 1},
                                           StarCase{"Level1TwoInOneVolley", 1, 3, {2}, 30, 3},
                                           StarCase{"Level1TwoVolleys", 1, 3, {1, 1}, 20, 1},
                                           StarCase{"Level4TwoVolleysOfFive", 4, 20, {5, 5}, 300, 1},
                                           StarCase{"Level6FortyOneBricksJustBelowTwo", 6, 41, {19}, 1900, 1},
                                           StarCase{"Level6FortyOneBricksTwo", 6, 41, {19, 3}, 1960, 2},
                                           StarCase{"Nothing", 5, 0, {}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stars, ScoreBarEasesTowardTheRatio) {
    PlayWorld w(1);
    GameControll* gc = w.gc();
    EXPECT_FLOAT_EQ(gc->imgRunStar->fillAmount(), 0);
    gc->baseScore = 10;
    gc->CalculateScore();  // 10 of 30: first star, bar at 0.05
    EXPECT_FLOAT_EQ(gc->setFillAmountOneStar, 0.05f);
    w.Seconds(4);
    EXPECT_GT(gc->imgRunStar->fillAmount(), 0.3f);
    // The bar may come close to a third but not overshoot it; the small margin only absorbs float
    // rounding.
    EXPECT_LE(gc->imgRunStar->fillAmount(), 1.0f / 3.0f + 1e-4f);
}

TEST(Stars, RestoredScoreAwardsItsStarsAgain) {
    PlayWorld w(5);
    GameControll* gc = w.gc();
    gc->score = 400;
    gc->star = 0;
    // No points are added here: the star comes from the score alone, 400 of 780 being about 0.51.
    gc->SetStar();
    EXPECT_EQ(gc->star, 1);
    // One brick at 10 lands exactly on 0.7 of 780, so the limit itself counts as reached.
    gc->score = 536;
    gc->baseScore = 10;
    gc->CalculateScore();  // 546: the second star of 780
    EXPECT_EQ(gc->star, 2);
}

TEST(LevelFinish, EventsOfTheMilestoneLevels) {
    PlayWorld w(1);
    for (int level : {3, 5, 10, 15, 20}) {
        std::string event = "\"FINISH_" + std::to_string(level) + "_LEVEL\"";
        w.gc()->TrackingLevelFinish(level);
        w.gc()->TrackingLevelFinish(level);  // every win sends it again
        EXPECT_EQ(w.Sent(event), 2) << level;
        EXPECT_EQ(w.Sent("[[" + event + ",\"1\"]]"), 2) << level;
    }
    // The milestone events are already counted, so the check is for no increase rather than for
    // zero.
    int before = w.Sent("FINISH_");
    for (int level : {1, 4, 11, 25}) w.gc()->TrackingLevelFinish(level);
    EXPECT_EQ(w.Sent("FINISH_"), before);
}
