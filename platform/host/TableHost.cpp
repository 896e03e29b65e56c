/*
 * Holds methods and fields in two maps under one mutex, each entry found by the key MemberKey
 * makes from class, name and signature. Defining the same key again replaces the entry, so the
 * last definition wins.
 */
#include "platform/host/TableHost.h"

namespace host {

void TableHost::Define(std::string_view cls, std::string_view name, std::string_view sig, StaticMethod body) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_methods[MemberKey(cls, name, sig)] = std::move(body);
}

void TableHost::Undefine(std::string_view cls, std::string_view name, std::string_view sig) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_methods.erase(MemberKey(cls, name, sig));
}

void TableHost::DefineField(std::string_view cls, std::string_view name, std::string_view sig, Value value) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_fields[MemberKey(cls, name, sig)] = std::move(value);
}

StaticMethod TableHost::Resolve(std::string_view cls, std::string_view name, std::string_view sig) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_methods.find(MemberKey(cls, name, sig));
    // Returned by value, so the lock is free by the time the method runs and the method may itself
    // use the table; an unknown key gives an empty StaticMethod.
    return it == m_methods.end() ? StaticMethod{} : it->second;
}

std::optional<Value> TableHost::Field(std::string_view cls, std::string_view name, std::string_view sig) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_fields.find(MemberKey(cls, name, sig));
    if (it == m_fields.end()) return std::nullopt;
    return it->second;
}

}  // namespace host
