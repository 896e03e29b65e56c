#pragma once
// A host whose static methods and fields are kept in a table keyed by class,
// name and signature; classes can be added at any time (the store, for one,
// is added by its own module).

#include <map>
#include <mutex>
#include <string>

#include "platform/host/Bridge.h"

namespace host {

class TableHost : public Host {
public:
    void Define(std::string_view cls, std::string_view name, std::string_view sig, StaticMethod body);
    void Undefine(std::string_view cls, std::string_view name, std::string_view sig);
    void DefineField(std::string_view cls, std::string_view name, std::string_view sig, Value value);

    StaticMethod Resolve(std::string_view cls, std::string_view name, std::string_view sig) override;
    std::optional<Value> Field(std::string_view cls, std::string_view name, std::string_view sig) override;

private:
    std::mutex m_lock;
    std::map<std::string, StaticMethod> m_methods;
    std::map<std::string, Value> m_fields;
};

}  // namespace host
