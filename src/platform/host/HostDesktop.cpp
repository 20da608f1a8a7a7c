// The desktop host: a plain loop; files are on disk as soon as they are written.
#ifndef __EMSCRIPTEN__
#include "platform/host/Host.h"

namespace Host {

int Run(const std::string&, std::function<bool()> boot, std::function<bool()> frame, std::function<int()> finish) {
    if (boot())
        while (frame()) {}
    return finish();
}

void DataCommitted() {}

bool InBrowser() { return false; }

bool Away() { return false; }

}  // namespace Host
#endif
