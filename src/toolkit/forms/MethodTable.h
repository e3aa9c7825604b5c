#pragma once

#include "toolkit/core/Exception.h"

#include <any>
#include <map>
#include <string>

// A form's event handlers by name, so a stored description can bind them. Each is stored as the
// exact event type it serves (TNotifyEvent, TMouseEvent, TDrawCellEvent...).
class TMethodTable
{
public:
    template <class F> void Add(const std::string& name, F handler)
    {
        m_methods[name] = std::any(std::move(handler));
    }

    // Throws Exception when there is no such method or it is of another event type.
    template <class F> F Get(const std::string& name) const
    {
        const auto it = m_methods.find(name);
        if (it == m_methods.end())
            throw Exception("Method " + name + " not found");
        const F* handler = std::any_cast<F>(&it->second);
        if (handler == nullptr)
            throw Exception("Method " + name + " does not fit the event");
        return *handler;
    }

private:
    std::map<std::string, std::any> m_methods;
};
