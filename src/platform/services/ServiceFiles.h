#pragma once
// The stand-ins' settings files in the data directory (DATA/ads.json, ...): read as JSON
// objects, a missing file is no error (defaults stand), a broken one is logged by name.
#include <nlohmann/json.hpp>
#include <string>

namespace ServiceFiles {

// Where the stand-ins keep their files (the app's data directory); empty: no files.
void SetDataDir(const std::string& dir);
const std::string& DataDir();
std::string PathOf(const std::string& fileName);

// The object in DATA/fileName, or an empty object when the file is missing. A file that is
// not a JSON object is logged ("ads.json: ...") and read as empty.
nlohmann::json ReadObject(const std::string& fileName);

// Typed reads of one member with a default; a member of the wrong type is logged with the
// file and key and the default is used.
double Number(const nlohmann::json& obj, const char* key, double def, const std::string& file);
bool Flag(const nlohmann::json& obj, const char* key, bool def, const std::string& file);
std::string Text(const nlohmann::json& obj, const char* key, const std::string& def, const std::string& file);

// A text of a settings file read on its own (the game's ad settings): DATA/file -> key,
// or `def` when missing.
std::string SettingText(const std::string& fileName, const char* key, const std::string& def);

}  // namespace ServiceFiles
