// Minimal reader of XML property lists (dict, array, string, integer, real, true, false, data as
// text, date as text), enough for sprite-sheet descriptions.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type {
        None,
        Dict,
        Array,
        String,
        Integer,
        Real,
        Bool
    };

    Type type() const { return m_type; }
    bool isDict() const { return m_type == Type::Dict; }
    // Dictionary entries keyed by name (std::map keeps them in byte-wise name order).
    const std::map<std::string, PlistValue>& dict() const { return m_dict; }
    const std::vector<PlistValue>& array() const { return m_array; }
    // Member of a dictionary; a None value when absent.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return m_dict.count(key) != 0; }
    std::string asString() const;
    double asReal() const;
    // Reals are cut toward zero; NaN gives 0, and values beyond the range its ends.
    long long asInteger() const;
    bool asBool() const;

    // Parses a plist file; false when it is missing or malformed, or holds a value more than 64
    // levels deep (out is then None).
    static bool loadFile(const std::string& path, PlistValue& out);
    static bool loadString(const std::string& xml, PlistValue& out);

    Type m_type = Type::None;
    std::string m_text;
    bool m_bool = false;
    std::map<std::string, PlistValue> m_dict;
    std::vector<PlistValue> m_array;
};

}  // namespace eng
