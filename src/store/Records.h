/*
 * Plain data holders for level completion, skipped levels and milestone flags; a type that only
 * holds a list wraps its elements so that the whole list is stored as one record.
 */
#pragma once
// Stored records: written as compact JSON with their field names as keys, in this order.
#include <vector>

#include "platform/store/JsonUtility.h"

struct LevelInfo {
    // std::vector<bool> packs its elements as bits, so indexing yields a proxy object and no bool&
    // can be bound to an element.
    std::vector<bool> levelCompleted;
    bool isPush100ToServer = false;
    bool isPush200ToServer = false;
    bool isPush300ToServer = false;
    bool isPush400ToServer = false;
    bool isPush500ToServer = false;
    bool isPush600ToServer = false;
    // Renaming a field also renames its JSON key, so text stored under the old name no longer
    // matches it.
    BV_RECORD(LevelInfo, levelCompleted, isPush100ToServer, isPush200ToServer, isPush300ToServer, isPush400ToServer,
              isPush500ToServer, isPush600ToServer)
};

struct LevelComplete {
    std::vector<LevelInfo> levelInfo;
    BV_RECORD(LevelComplete, levelInfo)
};

struct SkipLevel {
    int level = 0;  // 1-based
    bool skip = false;
    BV_RECORD(SkipLevel, level, skip)
};

struct SkipLevelTrack {
    std::vector<SkipLevel> skipLevels;
    BV_RECORD(SkipLevelTrack, skipLevels)
};

struct LevelPass {
    int levelPass = 0;  // a milestone level: 100, 200, ... 600
    bool isPushSingular = false;
    BV_RECORD(LevelPass, levelPass, isPushSingular)
};

struct LevelPassSingular {
    std::vector<LevelPass> levelPasses;
    BV_RECORD(LevelPassSingular, levelPasses)
};
