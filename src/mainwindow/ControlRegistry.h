#pragma once

#include "mainwindow/MainControlIds.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

// The main window's controls of one kind (menu items, tool buttons or timers) by id. The window
// registers each object as it makes it and calls Verify at the end of its construction: an id
// left without an object, or given two, stops the start with an error naming it, instead of a
// null pointer found later by a click. The objects belong to the window; the registry only
// points at them.
template <typename Id, typename T> class ControlRegistry {
public:
    void Register(Id id, T *object)
    {
        T *&slot = m_objects[Index(id)];
        if (object == nullptr || slot != nullptr)
            throw std::logic_error("control " + std::string(ControlName(id)) +
                                   (object == nullptr ? " registered without an object" : " registered twice"));
        slot = object;
    }

    // The object of id; asking before it was registered is the same fault as Verify finds.
    T *at(Id id) const
    {
        T *object = m_objects[Index(id)];
        if (object == nullptr)
            throw std::logic_error("control " + std::string(ControlName(id)) + " has no object");
        return object;
    }

    // Throws std::logic_error naming every id without an object.
    void Verify() const
    {
        std::string missing;
        for (std::size_t i = 0; i < m_objects.size(); ++i)
            if (m_objects[i] == nullptr)
                missing += (missing.empty() ? "" : ", ") + std::string(ControlName(static_cast<Id>(i)));
        if (!missing.empty())
            throw std::logic_error("main window controls without an object: " + missing);
    }

    // Calls f(id, object) for every registered object, in id order.
    template <typename F> void ForEach(F &&f) const
    {
        for (std::size_t i = 0; i < m_objects.size(); ++i)
            if (m_objects[i] != nullptr)
                f(static_cast<Id>(i), m_objects[i]);
    }

private:
    static std::size_t Index(Id id)
    {
        const auto index = static_cast<std::size_t>(id);
        if (index >= main_controls::CountOf<Id>())
            throw std::logic_error("unknown control id " + std::to_string(index));
        return index;
    }

    std::array<T *, main_controls::CountOf<Id>()> m_objects{};
};
