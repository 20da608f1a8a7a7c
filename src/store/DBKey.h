#pragma once
// Keys of the values DBController owns; each one's text is its own name.
struct DBKey {
    static constexpr const char* FIRST_INSTALL = "FIRST_INSTALL";
    static constexpr const char* GAME_PLAY_NUM = "GAME_PLAY_NUM";
    static constexpr const char* LEVEL_COMPLETE = "LEVEL_COMPLETE";
    static constexpr const char* MUSIC_STATUS = "MUSIC_STATUS";
    static constexpr const char* SOUND_STATUS = "SOUND_STATUS";
    static constexpr const char* COIN = "COIN";
    static constexpr const char* SKIP_LEVEL_TRACK = "SKIP_LEVEL_TRACK";
    static constexpr const char* LEVEL_PASS_SINGULAR = "LEVEL_PASS_SINGULAR";
};
