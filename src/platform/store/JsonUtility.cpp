#include "platform/store/JsonUtility.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"

namespace json_detail {

double FloatForJson(float value) {
    if (!std::isfinite(value)) return double(value);
    char text[32];
    auto printed = std::to_chars(text, text + sizeof text, value);  // shortest text for a float
    double shortest = 0;
    std::from_chars(text, printed.ptr, shortest);
    // Reading back goes text -> double -> float; keep the exact value if that would not land
    // on the same float.
    return float(shortest) == value ? shortest : double(value);
}

std::string KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number " + j.dump();
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

std::string Dump(const Json& j, std::string_view type) {
    try {
        return j.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception& e) {
        // Only a text field that is not UTF-8 gets here: keep the rest, mark the bad bytes.
        Log::Error("JsonUtility: " + std::string(type) + " holds text that is not UTF-8 (" + e.what() +
                   "); bad bytes written as U+FFFD");
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

bool Parse(std::string_view text, std::string_view type, Json& out) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        Log::Error("JsonUtility: cannot read " + std::string(type) + ": not valid JSON (" + e.what() + ")");
        return false;
    }
}

void LogReadError(std::string_view type, const ReadError& e) {
    Log::Error("JsonUtility: cannot read " + std::string(type) + ": " +
               (e.path.empty() ? std::string("the top level") : e.path) + ": " + e.what);
}

}  // namespace json_detail
