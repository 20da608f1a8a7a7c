#pragma once
// The ad package's constants. Its single-instance base is the engine's Singleton.

namespace Vorn::Utils {

struct DataHelper {
    static inline const char* const SDK_VERSION = "1.0.0";
    // The build symbol that switches on the package's analytics integration.
    static inline const char* const ANALYTICS_SYMBOL = "VORN_FIREBASE_ANALYTICS";
};

}  // namespace Vorn::Utils
