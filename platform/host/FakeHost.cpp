/*
 * Keeps a test's canned answers and fields in maps keyed by class, name and signature, and a
 * journal of calls and registrations, all under one mutex. Resolve hands out a function that
 * records its call and then looks the answer up again, so Answer and Forget also change functions
 * resolved earlier. Those functions hold a pointer to the host, so the host must outlive them. The
 * journals are read as copies taken under the lock.
 */
#include "platform/host/FakeHost.h"

namespace host {

void FakeHost::Answer(std::string_view cls, std::string_view name, std::string_view sig, Value result) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers[MemberKey(cls, name, sig)] = std::move(result);
}

void FakeHost::Forget(std::string_view cls, std::string_view name, std::string_view sig) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.erase(MemberKey(cls, name, sig));
}

void FakeHost::SetField(std::string_view cls, std::string_view name, std::string_view sig, Value value) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_fields[MemberKey(cls, name, sig)] = std::move(value);
}

std::vector<RecordedCall> FakeHost::Calls() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

std::vector<RecordedCall> FakeHost::CallsTo(std::string_view name) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : m_calls)
        if (c.name == name) out.push_back(c);
    return out;
}

size_t FakeHost::CountOf(std::string_view name) const {
    // CallsTo takes m_lock itself, so this must not hold it: one thread cannot lock a std::mutex
    // twice.
    return CallsTo(name).size();
}

std::vector<RecordedRegistration> FakeHost::Registrations() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_registrations;
}

void FakeHost::ClearRecords() {
    // Answers and fields stay, so a test can clear between steps without setting them up again.
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
    m_registrations.clear();
}

StaticMethod FakeHost::Resolve(std::string_view cls, std::string_view name, std::string_view sig) {
    std::string key = MemberKey(cls, name, sig);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_answers.find(key) == m_answers.end()) return {};
    }
    return [this, key, c = std::string(cls), n = std::string(name), s = std::string(sig)](const Args& args) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(RecordedCall{c, n, s, args});
        auto it = m_answers.find(key);
        // After Forget the call is still recorded but gives an empty Value.
        return it == m_answers.end() ? Value{} : it->second;
    };
}

std::optional<Value> FakeHost::Field(std::string_view cls, std::string_view name, std::string_view sig) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_fields.find(MemberKey(cls, name, sig));
    if (it == m_fields.end()) return std::nullopt;
    return it->second;
}

void FakeHost::NativesRegistered(std::string_view cls, const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_registrations.push_back(RecordedRegistration{std::string(cls), names});
}

}  // namespace host
