#pragma once
// A host for tests: it provides only the methods a test answers, records every
// call made to them with its arguments, and records native registrations.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/Bridge.h"

namespace host {

struct RecordedCall {
    std::string cls, name, sig;
    Args args;
};

struct RecordedRegistration {
    std::string cls;
    std::vector<std::string> names;
};

class FakeHost : public Host {
public:
    // Provides the method; every call answers `result` (no result for a V method).
    void Answer(std::string_view cls, std::string_view name, std::string_view sig, Value result = {});
    // Takes the method away again: it resolves to nothing.
    void Forget(std::string_view cls, std::string_view name, std::string_view sig);
    void SetField(std::string_view cls, std::string_view name, std::string_view sig, Value value);

    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsTo(std::string_view name) const;
    size_t CountOf(std::string_view name) const;
    std::vector<RecordedRegistration> Registrations() const;
    void ClearRecords();

    StaticMethod Resolve(std::string_view cls, std::string_view name, std::string_view sig) override;
    std::optional<Value> Field(std::string_view cls, std::string_view name, std::string_view sig) override;
    void NativesRegistered(std::string_view cls, const std::vector<std::string>& names) override;

private:
    mutable std::mutex m_lock;
    std::map<std::string, Value> m_answers;
    std::map<std::string, Value> m_fields;
    std::vector<RecordedCall> m_calls;
    std::vector<RecordedRegistration> m_registrations;
};

}  // namespace host
