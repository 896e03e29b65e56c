/*
 * Reads an XML property list with pugixml into a tree of PlistValue. loadFile() fetches the text
 * and passes it to loadString(), which parses the document and walks it recursively from the first
 * element inside the plist root. Numbers stay as text in the tree and are converted each time an
 * as...() accessor is called. One bad element fails the whole load, and the caller then gets a
 * None value, not a partial tree.
 */
#include "platform/engine/Plist.h"

#include "platform/engine/FileUtils.h"

#include <pugixml.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// Sprite sheets nest a few levels; the reader recurses once a level, so a corrupt or hostile file
// nested deeper than this is refused before it can run the stack out.
constexpr int kMaxDepth = 64;

// Fills out from one element and its descendants. On failure out may be half filled; loadString()
// clears it. The root value has depth 1, so 64 levels pass and the 65th is refused.
bool parseNode(const pugi::xml_node& n, PlistValue& out, int depth) {
    out = PlistValue();
    if (depth > kMaxDepth) return false;
    const char* name = n.name();
    if (std::strcmp(name, "dict") == 0) {
        out.m_type = PlistValue::Type::Dict;
        for (pugi::xml_node k = n.first_child(); k; k = k.next_sibling()) {
            if (k.type() != pugi::node_element) continue;
            if (std::strcmp(k.name(), "key") != 0) return false;
            // Children come as key, value, key, value, with comments and other non-elements
            // skipped. A key with no value after it fails.
            pugi::xml_node v = k.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) return false;
            PlistValue child;
            if (!parseNode(v, child, depth + 1)) return false;
            // A repeated key keeps its last value.
            out.m_dict[k.child_value()] = std::move(child);
            // Continue from the value, so that the loop's step lands on what follows it.
            k = v;
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out.m_type = PlistValue::Type::Array;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            PlistValue child;
            if (!parseNode(c, child, depth + 1)) return false;
            out.m_array.push_back(std::move(child));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "data") == 0 ||
        std::strcmp(name, "date") == 0) {
        out.m_type = PlistValue::Type::String;
        out.m_text = n.child_value();
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        out.m_type = PlistValue::Type::Integer;
        out.m_text = n.child_value();
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        out.m_type = PlistValue::Type::Real;
        out.m_text = n.child_value();
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.m_type = PlistValue::Type::Bool;
        out.m_bool = name[0] == 't';
        return true;
    }
    // An unknown tag is an error, which also catches a key element standing where a value should
    // be.
    return false;
}

bool parseDocument(const pugi::xml_document& doc, PlistValue& out) {
    pugi::xml_node root = doc.child("plist");
    if (!root) return false;
    pugi::xml_node first = root.first_child();
    while (first && first.type() != pugi::node_element) first = first.next_sibling();
    if (!first) return false;
    return parseNode(first, out, 1);
}

// A real as an integer, toward zero: NaN is 0 and reals beyond the range take its ends (the plain
// conversion is undefined for them).
long long integerOf(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(LLONG_MAX)) return LLONG_MAX;  // 2^63, one past the end
    if (v <= static_cast<double>(LLONG_MIN)) return LLONG_MIN;
    return static_cast<long long>(v);
}

}  // namespace

const PlistValue& PlistValue::operator[](const std::string& key) const {
    // One shared empty value lets lookups be chained through absent keys or non-dictionaries
    // without a check at each step.
    static const PlistValue none;
    auto it = m_dict.find(key);
    return it == m_dict.end() ? none : it->second;
}

std::string PlistValue::asString() const {
    if (m_type == Type::Bool) return m_bool ? "true" : "false";
    return m_text;
}

double PlistValue::asReal() const {
    if (m_type == Type::Bool) return m_bool ? 1.0 : 0.0;
    return std::strtod(m_text.c_str(), nullptr);
}

long long PlistValue::asInteger() const {
    if (m_type == Type::Bool) return m_bool ? 1 : 0;
    // Reals go through double so that exponents count: "1e3" gives 1000, where strtoll would stop
    // at 1.
    if (m_type == Type::Real) return integerOf(asReal());
    // Text without leading digits gives 0, as do containers, whose text is empty; "12px" gives 12.
    return std::strtoll(m_text.c_str(), nullptr, 10);
}

bool PlistValue::asBool() const {
    if (m_type == Type::Bool) return m_bool;
    // The words match in this exact case only. Other strings go by their integer part, so "0.5" is
    // false.
    if (m_type == Type::String) return m_text == "true" || m_text == "YES" || asInteger() != 0;
    return asInteger() != 0;
}

bool PlistValue::loadString(const std::string& xml, PlistValue& out) {
    out = PlistValue();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    if (!parseDocument(doc, out)) {
        out = PlistValue();
        return false;
    }
    return true;
}

bool PlistValue::loadFile(const std::string& path, PlistValue& out) {
    std::string text;
    if (!FileUtils::instance().getContents(path, text)) {
        out = PlistValue();
        return false;
    }
    return loadString(text, out);
}

}  // namespace eng
