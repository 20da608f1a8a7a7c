// The browser host: the page's animation frames drive the frames, and the data directory is
// an IndexedDB file system, loaded before the game boots and written back after each commit.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/core/Application.h"
#include "platform/host/Host.h"

namespace {

bool away = false;  // the page is hidden or held sideways on a phone

struct Loop {
    std::function<bool()> boot, frame;
    std::function<int()> finish;
    bool started = false;
    bool drawn = false;
};

void End(Loop& loop) {
    emscripten_cancel_main_loop();
    int status = loop.finish();
    EM_ASM(
        {
            if (Module.bvExited) Module.bvExited($0);
        },
        status);
}

void Step(void* arg) {
    auto& loop = *static_cast<Loop*>(arg);
    if (!loop.started) {
        // The store opens only once IndexedDB has handed back the saved files.
        if (!EM_ASM_INT({ return Module.bvDataReady ? 1 : 0; })) return;
        loop.started = true;
        EM_ASM({
            if (Module.bvStarted) Module.bvStarted();
        });
        if (!loop.boot()) return End(loop);
    }
    double start = emscripten_get_now();
    bool more = loop.frame();
    // Frames and the time spent in them, for the page and its tests; a test that sets
    // bvFrameLog to a list gets each frame's start and game time (ms) in it, one after the other.
    EM_ASM(
        {
            Module.bvFrames = (Module.bvFrames | 0) + 1;
            Module.bvFrameMs = (Module.bvFrameMs || 0) + $0;
            if (Module.bvFrameLog) Module.bvFrameLog.push($1, $0);
        },
        emscripten_get_now() - start, start);
    if (!more) return End(loop);
    if (!loop.drawn) {
        loop.drawn = true;  // the page's loading bar reaches 100% only now
        EM_ASM({
            if (Module.bvFirstFrame) Module.bvFirstFrame();
        });
    }
}

}  // namespace

namespace Host {

int Run(const std::string& dataDir, std::function<bool()> boot, std::function<bool()> frame,
        std::function<int()> finish) {
    static Loop loop;  // the page outlives main()
    loop = Loop{std::move(boot), std::move(frame), std::move(finish)};
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            FS.mkdirTree(dir);
            FS.mount(IDBFS, {}, dir);
            FS.syncfs(
                true, function(err) {
                    if (err) console.warn("brickvolley: the saved data could not be read: " + err);
                    Module.bvDataReady = true;
                });
            // Writes the data directory back to IndexedDB: after each commit, and from the
            // page when it is hidden or closed. One write at a time; a call during one queues
            // exactly one more.
            Module.bvSync = function() {
                if (!Module.bvDataReady) return;
                if (Module.bvSyncing) {
                    Module.bvSyncAgain = true;
                    return;
                }
                Module.bvSyncing = true;
                var write = function() {
                    FS.syncfs(
                        false, function(err) {
                            if (err) console.warn("brickvolley: the saved data could not be kept: " + err);
                            if (Module.bvSyncAgain) {
                                Module.bvSyncAgain = false;
                                write();
                            } else {
                                Module.bvSyncing = false;
                                Module.bvSyncs = (Module.bvSyncs | 0) + 1;
                            }
                        });
                };
                write();
            };
        },
        dataDir.c_str());
    emscripten_set_main_loop_arg(Step, &loop, 0, 0);
    return 0;
}

void DataCommitted() {
    EM_ASM({ Module.bvSync(); });
}

bool InBrowser() { return true; }

bool Away() { return away; }

}  // namespace Host

// The page is hidden, or a phone is held sideways (1), or it is back (0): what a phone app
// gets when it goes to the background and returns.
extern "C" EMSCRIPTEN_KEEPALIVE void bv_page_away(int isAway) {
    away = isAway != 0;
    Application::SetFocus(!away);
}
#endif
