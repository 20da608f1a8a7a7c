// The wiring check over every live object of the world.
#include "platform/core/Wiring.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {
std::string ClassName(const Component& c) {
    int status = 0;
    // typeid gives the component's actual derived class. The demangled text is allocated with
    // malloc, hence the free below; if demangling fails, the raw name is used.
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(c).name();
    std::free(name);
    return out;
}
}  // namespace

std::string Wiring::CheckAll(const std::string& sceneName) {
    std::string out;
    for (const auto& go : W().objects) {
        if (!go || go->IsDestroyed()) continue;
        for (const auto& c : go->components()) {
            // A fresh collector for each component keeps its missing fields apart from the
            // others'.
            Wiring w;
            c->CheckWiring(w);
            if (w.missing_.empty()) continue;
            // The scene name goes in once, before the first entry; later entries are joined with
            // semicolons.
            out += out.empty() ? sceneName + ": " : "; ";
            out += ClassName(*c) + " on '" + go->name + "' misses ";
            for (size_t i = 0; i < w.missing_.size(); ++i) out += (i ? ", " : "") + std::string(w.missing_[i]);
        }
    }
    return out;
}
