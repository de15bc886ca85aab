#pragma once

#include <cstddef>
#include <string>

namespace vesu {

// One row of a table that spells values by name, as files do ("inOut",
// "topLeft", "opacity"): a table is an array of these.
template <typename Value>
struct NamedValue {
    const char* name;
    Value value;
};

// Looks `name` up in `table`: true with `out` set when found, false (and
// `out` untouched) otherwise. Any thread.
template <typename Value, std::size_t N>
bool valueForName(const NamedValue<Value> (&table)[N], const std::string& name, Value& out) {
    for (const NamedValue<Value>& row : table) {
        if (name == row.name) {
            out = row.value;
            return true;
        }
    }
    return false;
}

}  // namespace vesu
