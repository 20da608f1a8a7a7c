// The browser host: the page's animation frames drive the frames, and the data directory is
// an IndexedDB file system, loaded before the game boots and written back after each commit.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/host/Host.h"

namespace {

struct Loop {
    std::function<bool()> boot, frame;
    std::function<int()> finish;
    bool started = false;
};

void End(Loop& loop) {
    emscripten_cancel_main_loop();
    int status = loop.finish();
    EM_ASM({ if (Module.bvExited) Module.bvExited($0); }, status);
}

void Step(void* arg) {
    auto& loop = *static_cast<Loop*>(arg);
    if (!loop.started) {
        // The store opens only once IndexedDB has handed back the saved files.
        if (!EM_ASM_INT({ return Module.bvDataReady ? 1 : 0; })) return;
        loop.started = true;
        EM_ASM({ if (Module.bvStarted) Module.bvStarted(); });
        if (!loop.boot()) return End(loop);
    }
    double start = emscripten_get_now();
    bool more = loop.frame();
    // Frames and the time spent in them, for the page and its tests.
    EM_ASM({
        Module.bvFrames = (Module.bvFrames | 0) + 1;
        Module.bvFrameMs = (Module.bvFrameMs || 0) + $0;
    }, emscripten_get_now() - start);
    if (!more) End(loop);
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
            FS.syncfs(true, function(err) {
                if (err) console.warn("brickvolley: the saved data could not be read: " + err);
                Module.bvDataReady = true;
            });
        },
        dataDir.c_str());
    emscripten_set_main_loop_arg(Step, &loop, 0, 0);
    return 0;
}

void DataCommitted() {
    // One write-back at a time; a commit during one queues exactly one more.
    EM_ASM({
        if (!Module.bvDataReady) return;
        if (Module.bvSyncing) {
            Module.bvSyncAgain = true;
            return;
        }
        Module.bvSyncing = true;
        var write = function() {
            FS.syncfs(false, function(err) {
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
    });
}

bool InBrowser() { return true; }

}  // namespace Host
#endif
