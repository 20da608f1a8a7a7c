#pragma once
// Text assets by plain name: LoadText("mapdata12") reads <assets dir>/mapdata12.txt.
// Texts are kept in memory once read; level maps are read at every level start.
#include <stdexcept>
#include <string>
#include <string_view>

// A missing or unreadable asset, or a name that is not a plain asset name.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    // A text asset larger than this is refused: the map of a level in play is copied into
    // every save, and the biggest shipped map is a few kilobytes.
    static constexpr size_t kMaxTextBytes = 256 * 1024;

    // Where assets are looked up; forgets every text read so far.
    static void SetAssetsDir(std::string dir);
    static const std::string& AssetsDir();

    // The asset's text (a leading UTF-8 byte-order mark dropped). Throws AssetError naming the
    // asset and the path looked at when it is missing, not a plain file, larger than
    // kMaxTextBytes or cannot be read.
    static std::string LoadText(std::string_view name);
    // Whether the asset exists (read or readable).
    static bool HasText(std::string_view name);
    // Both throw AssetError for a name that is empty or holds '/', '\\', ".." or a NUL byte:
    // assets are named, never reached by path.
};
