#pragma once
// Plain records to compact JSON and back.
//
// A record lists its fields once, inside the struct, in declaration order:
//
//     struct SkipLevel {
//         int level = 0;
//         bool skip = false;
//         BV_RECORD(SkipLevel, level, skip)
//     };
//
//     JsonUtility::ToJson(SkipLevel{3, true})  ->  {"level":3,"skip":true}
//
// Keys come out in the listed order with no whitespace. Fields may be bool, integers, float,
// double, std::string, other records and std::vector of any of these. Reading fills a record:
// keys that are missing keep the field's default, unknown keys are ignored. Text that is not
// JSON, or a value of the wrong kind for its field, leaves the record as it was and logs one
// error line naming what is wrong; no exception leaves these functions.
//
// A float prints with the fewest digits that read back as the same float (-5.445f -> -5.445);
// NaN and infinities print as null and read back as NaN.
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Inside a record's struct: its name, then its fields in declaration order.
#define BV_RECORD(Type, ...)                                           \
    using RecordType = Type;                                           \
    static constexpr std::string_view recordName = #Type;              \
    static constexpr std::string_view recordFieldNames = #__VA_ARGS__; \
    auto RecordFields() { return std::tie(__VA_ARGS__); }              \
    auto RecordFields() const { return std::tie(__VA_ARGS__); }

namespace json_detail {

using Json = nlohmann::ordered_json;

template <class T>
concept Record = requires(const T& r) {
    {r.RecordFields()};
    {T::recordFieldNames};
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr size_t FieldCount = std::tuple_size_v<decltype(std::declval<const T&>().RecordFields())>;

// "level, skip" -> {"level", "skip"}
template <size_t N>
constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    size_t start = 0;
    for (size_t n = 0; n < N; ++n) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        names[n] = name;
        start = end + 1;
    }
    return names;
}

template <class T>
constexpr auto FieldNames() {
    static_assert(std::is_same_v<typename T::RecordType, T>,
                  "BV_RECORD names another type: each record lists its own fields");
    return SplitNames<FieldCount<T>>(T::recordFieldNames);
}

// The double whose shortest text is the float's shortest text, so the JSON stays short.
double FloatForJson(float value);

// A value that does not fit its field; path says where ("skipLevels[3].level").
struct ReadError {
    std::string path;
    std::string what;
};

template <class T>
void Write(Json& j, const T& value) {
    if constexpr (Record<T>) {
        constexpr auto names = FieldNames<T>();
        j = Json::object();
        auto fields = value.RecordFields();
        [&]<size_t... I>(std::index_sequence<I...>) { (Write(j[std::string(names[I])], std::get<I>(fields)), ...); }
        (std::make_index_sequence<names.size()>{});
    } else if constexpr (IsVector<T>::value) {
        j = Json::array();
        for (const auto& item : value) {
            const typename T::value_type& v = item;  // a vector<bool>'s items may be proxies
            Write(j.emplace_back(), v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        j = FloatForJson(value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        j = value;
    } else {
        static_assert(sizeof(T) == 0, "JsonUtility: field type not supported");
    }
}

std::string KindOf(const Json& j);

template <class T>
void Read(const Json& j, T& value, const std::string& path);

// A missing key keeps the field as it is.
template <class F>
void ReadField(const Json& object, std::string_view name, F& field, const std::string& path) {
    auto it = object.find(std::string(name));
    if (it == object.end()) return;
    Read(*it, field, path.empty() ? std::string(name) : path + "." + std::string(name));
}

template <class T>
void Read(const Json& j, T& value, const std::string& path) {
    auto wrong = [&](const char* expected) {
        throw ReadError{path, std::string("expected ") + expected + ", found " + KindOf(j)};
    };
    if constexpr (Record<T>) {
        if (!j.is_object()) wrong("an object");
        constexpr auto names = FieldNames<T>();
        auto fields = value.RecordFields();
        [&]<size_t... I>(std::index_sequence<I...>) { (ReadField(j, names[I], std::get<I>(fields), path), ...); }
        (std::make_index_sequence<names.size()>{});
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) wrong("an array");
        T items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            Read(j[i], item, path + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) wrong("true or false");
        value = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) wrong("an integer");
        bool fits =
            j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>()) : std::in_range<T>(j.get<std::int64_t>());
        if (!fits) throw ReadError{path, "integer " + j.dump() + " out of range"};
        value = j.is_number_unsigned() ? T(j.get<std::uint64_t>()) : T(j.get<std::int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_null())
            value = std::numeric_limits<T>::quiet_NaN();
        else if (!j.is_number())
            wrong("a number");
        else
            value = T(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) wrong("a string");
        value = j.get<std::string>();
    } else {
        static_assert(sizeof(T) == 0, "JsonUtility: field type not supported");
    }
}

std::string Dump(const Json& j, std::string_view type);
// Parses text; false (and one error line naming the type) when it is not JSON.
bool Parse(std::string_view text, std::string_view type, Json& out);
void LogReadError(std::string_view type, const ReadError& e);

}  // namespace json_detail

class JsonUtility {
public:
    template <class T>
    static std::string ToJson(const T& record) {
        static_assert(json_detail::Record<T>, "JsonUtility::ToJson takes a record (see BV_RECORD)");
        json_detail::Json j;
        json_detail::Write(j, record);
        return json_detail::Dump(j, T::recordName);
    }

    // A new record filled from the text; a default one when the text cannot be read.
    template <class T>
    static T FromJson(std::string_view json) {
        T record{};
        FromJsonOverwrite(json, record);
        return record;
    }

    // Fills the fields the text names; leaves the record untouched and returns false when the
    // text cannot be read.
    template <class T>
    static bool FromJsonOverwrite(std::string_view json, T& record) {
        static_assert(json_detail::Record<T>, "JsonUtility::FromJson takes a record (see BV_RECORD)");
        json_detail::Json j;
        if (!json_detail::Parse(json, T::recordName, j)) return false;
        T filled = record;
        try {
            json_detail::Read(j, filled, "");
        } catch (const json_detail::ReadError& e) {
            json_detail::LogReadError(T::recordName, e);
            return false;
        }
        record = std::move(filled);
        return true;
    }
};
