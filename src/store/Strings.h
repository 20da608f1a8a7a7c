#pragma once
// Every text a player reads, in every language the game ships: one key a text, looked up in
// the language chosen now, English where a translation is missing. Stored values and analytics
// events never pass through here: they keep their fixed English form.
//
// A text may hold {0}, {1}... for values, and `<size=N>` tags as any text does. A text that
// counts something holds its plural forms split by '|' (English "{0} day|{0} days"), as many
// as its language has (Plurals), picked by Count.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

class Text;

enum class Lang : uint8_t { En, Es, PtBr, Fr, De, Ru, Vi, Id, Tr, Count };

// clang-format off
enum class Str : uint16_t {
    // Home screen and loading.
    GameTitle, TitleBrick, TitleVolley, Play, Loading, Boss, Version,
    Endless, EndlessContinue, EndlessBest, DailyEntry, RecordsEntry,
    // Settings panel.
    Settings, SoundOn, SoundOff, MusicOn, MusicOff, EffectsOn, EffectsOff, ColourBlindOn, ColourBlindOff,
    LargeTextOn, LargeTextOff, LeftHandedOn, LeftHandedOff, ReduceMotionOn, ReduceMotionOff,
    UndoOn, UndoOff, SpeedFaster, SpeedNormal, AimThrough, AimWalls, HowToPlay, MoreGames, RateUs,
    LanguageIs, SectionSound, SectionPlayAids, SectionAccessibility,
    // Confirmations.
    Quit, LeaveGame, Yes, No, Replay, ReplayQuestion, Retry, RetryQuestion, Levels, LeaveLevelQuestion,
    // Play screen.
    Level, LevelN, BossLevel, DragToAim,
    // End of a level and the continue offer.
    LevelDash, LevelComplete, AllLevelsComplete, LevelFailed, BrickAtBottom, ScoreN, Next, Skip, NoVideo,
    ContinueQuestion, WatchToPushBack, Continue, NoThanks,
    // How to play.
    HowAim, HowBombs, HowLasers, HowSpinner, HowRings, HowBottom, GotIt,
    // Pause.
    Paused, Undo, Menu, BoardWaits,
    // A level that cannot be loaded.
    Oops, LevelNotLoaded, LevelNNotLoaded, Back, PlayLevelN,
    // Daily challenge.
    DailyChallenge, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday,
    Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec, DayMonth, WeekdayDate,
    StreakDays, BestN, WonTodayStars, DailyAbout, ClockBehind, PlayToday, DailyTitle, DailyComplete,
    DailyFailed, PracticeNotKept,
    // Endless.
    TurnN, NewBest, RunOver, EndlessDetail,
    // Records.
    Records, LevelsWon, Stars, BestVolley, BricksBroken, BallsFired, TimePlayed, EndlessBestRecord,
    DailyStreak, StarsWithThree, ScoreAtTurn, StreakBest, Seconds, Minutes, HoursMinutes,
    // Cross-promotion panel.
    Get, AboutTileDrop, AboutOrbitGolf, AboutWordGarden,
    // Notices over any screen (posted in English by the store and the saved game).
    NoticeDiskFull, NoticeReadOnly, NoticeCannotWrite, NoticeLastRunUnread, NoticeKeptSaved, NoticeStoreUnread,
    NoticeKeptNextStart, NoticeLevelNotResumed, NoticeGameNotResumed, NoticeFilesDamaged,
    Count
};
// clang-format on

namespace Strings {

// The language's code as the settings store and --language write it ("en", "pt-BR", ...).
const char* Code(Lang lang);
// The language's own name for itself ("Deutsch"), shown on the language setting.
const char* NativeName(Lang lang);
// The language a code names (case and '-'/'_' aside); Lang::Count when none does.
Lang FromCode(std::string_view code);
// The shipped language that best serves a system locale ("de_AT.UTF-8" -> de, "pt_PT" ->
// pt-BR, "zh_CN" -> none): Lang::Count when none does.
Lang ForLocale(std::string_view locale);
// The first of the system's preferred locales (most preferred first) a shipped language
// serves, else English.
Lang ForLocales(const std::vector<std::string>& locales);
// "en, es, pt-BR, ..." for an error message.
std::string CodeList();

// How many plural forms a text of the language holds, and which one counts `n`.
int Plurals(Lang lang);
int PluralForm(Lang lang, int64_t n);

// The language texts are drawn in now (English at start); setting it redraws every text made
// through Localize.
Lang Current();
void SetCurrent(Lang lang);
// Grows by one at every change of language.
int Generation();

// The entry as written in the table: English where the language has none.
const char* Raw(Str key, Lang lang);

}  // namespace Strings

// The text of `key` in the current language, {0}, {1}... replaced by `args` in order.
std::string Tr(Str key, std::initializer_list<std::string_view> args = {});
std::string Tr(Str key, Lang lang, std::initializer_list<std::string_view> args = {});
// The form of `key` that counts `n`, with {0} = n and {1}... = `args`.
// A text posted in English (a notice from a layer below the table): its translation in the
// current language, or the text itself when the table does not hold it.
std::string TrPosted(const std::string& english);
std::string TrCount(Str key, int64_t n, std::initializer_list<std::string_view> args = {});

// Keeps a shown text in the current language: `make` builds it now and again at every change
// of language (a text on a panel that stays open while the setting changes, included).
class LocalizedText final : public Component {
public:
    std::function<std::string()> make;
    void Apply();
    void OnEnable() override {
        if (generation_ != Strings::Generation()) Apply();
    }
    void LateUpdate() override {
        if (generation_ != Strings::Generation()) Apply();
    }

private:
    int generation_ = -1;
};

// Sets `text` from `make` now and at every change of language.
void Localize(Text* text, std::function<std::string()> make);
inline void Localize(Text* text, Str key) {
    Localize(text, [key] { return Tr(key); });
}
