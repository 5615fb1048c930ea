#include "mainwindow/MainControlIds.h"

#include <stdexcept>
#include <string>

ActionId ActionNamed(std::string_view name)
{
    for (const auto &[id, itemName] : main_controls::kActionNames)
        if (itemName == name)
            return id;
    throw std::logic_error("no menu item named " + std::string(name));
}
