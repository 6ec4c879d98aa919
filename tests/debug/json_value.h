// A small strict JSON reader for the diagnostics tests: parses a whole text into a
// tree or reports where it is not JSON (UTF-8 is checked too).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace debug_test {

struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool b = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::string> keys;  // an object's member names and values, in order
    std::vector<Json> values;

    const Json& operator[](const std::string& key) const;
    const Json& operator[](size_t i) const;
    bool has(const std::string& key) const;
    size_t size() const;
};

// Parses text; false with the reason in *error when it is not one whole JSON value.
bool parse_json(const std::string& text, Json* out, std::string* error);

}  // namespace debug_test
