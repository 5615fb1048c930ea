#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <variant>

// The main window's menu items, tool buttons and timers by id. Each id has the object name
// the language binding table, the icon table and the window tests know it by; the window
// registers one object per id while it builds itself and refuses to start when one is left
// without (ControlRegistry::Verify).

enum class ActionId {
    NovyMenu,
    OtevritMenu,
    UlozitMenu,
    UlozitJakoMenu,
    ImportMenu,
    ExportMenu,
    ImportCSVMenu,
    ExportCSVMenu,
    CLOVERSepMenu,
    CLOVERMenu,
    MMCReaderMenu,
    Import538904Menu,
    Import904906Menu,
    Import538906Menu,
    Import511512Menu,
    Import511514Menu,
    Import512514Menu,
    Import841841FMenu,
    TiskMenu,
    KonecMenu,
    NacistMenu,
    OdeslatMenu,
    NacistVseMenu,
    OdeslatVseMenu,
    ProgrNacistMenu,
    ProgrOdeslatMenu,
    RepNacistMenu,
    SystemNacistMenu,
    SystemOdeslatMenu,
    CopyMenu,
    CutMenu,
    PasteMenu,
    VlozitMenu,
    PridatPLUMenu,
    VymazatMenu,
    OdebratMenu,
    NahoruMenu,
    DoluMenu,
    SetriditMenu,
    HledatMenu,
    HledatDalsiMenu,
    TucneMenu,
    GenPLUMenu,
    NastaveniMenu,
    UsersMenu,
    HesloMenu,
    UzaverkyMenu,
    FinOLMenu,
    ZurnalOLMenu,
    PluOLMenu,
    StolyOLMenu,
    ModemSepMenu,
    VolatMenu,
    ZavesitMenu,
    PopisMenu,
    AboutMenu,
    ExportZpravaMenu1,
    ExportZpravaMenu2,
    TiskPLU1Menu,
    TiskPLU2Menu,
    Count
};

enum class ButtonId {
    // The main tool bar.
    NovyButton,
    OtevritButton,
    UlozitButton,
    ImportButton,
    ExportButton,
    NacistRAMButton,
    NacistVseButton,
    OdeslatVseButton,
    Zurnal5Button,
    MMCReaderButton,
    OdeslatBinDataButton,
    NastaveniButton,
    UsersButton,
    TiskButton,
    VolatButton,
    ZavesitButton,
    ModemStornoButton,
    // The table's own tool row.
    NacistButton,
    OdeslatButton,
    VlozitButton,
    OdebratButton,
    NahoruButton,
    DoluButton,
    CutButton,
    CopyButton,
    PasteButton,
    VymazatButton,
    HledatButton,
    SetriditButton,
    TucneButton,
    VychoziButton,
    CenterButton,
    OdeslatPLUButton,
    ImportCSVButton,
    ExportCSVButton,
    Count
};

enum class TimerId { StartDelayTimer, ZacatekTimer, OnlineTimer, BCRTimer, AutoUzavTimer, SpustUzavTimer, Count };

// A menu item or a tool button: the two that one command state (enabled, shown) may name.
using CommandControl = std::variant<ActionId, ButtonId>;

namespace main_controls {

template <typename Id> constexpr std::size_t CountOf() { return static_cast<std::size_t>(Id::Count); }

template <typename Id> using NameTable = std::array<std::pair<Id, std::string_view>, CountOf<Id>()>;

inline constexpr NameTable<ActionId> kActionNames{{
    {ActionId::NovyMenu, "NovyMenu"},
    {ActionId::OtevritMenu, "OtevritMenu"},
    {ActionId::UlozitMenu, "UlozitMenu"},
    {ActionId::UlozitJakoMenu, "UlozitJakoMenu"},
    {ActionId::ImportMenu, "ImportMenu"},
    {ActionId::ExportMenu, "ExportMenu"},
    {ActionId::ImportCSVMenu, "ImportCSVMenu"},
    {ActionId::ExportCSVMenu, "ExportCSVMenu"},
    {ActionId::CLOVERSepMenu, "CLOVERSepMenu"},
    {ActionId::CLOVERMenu, "CLOVERMenu"},
    {ActionId::MMCReaderMenu, "MMCReaderMenu"},
    {ActionId::Import538904Menu, "Import538904Menu"},
    {ActionId::Import904906Menu, "Import904906Menu"},
    {ActionId::Import538906Menu, "Import538906Menu"},
    {ActionId::Import511512Menu, "Import511512Menu"},
    {ActionId::Import511514Menu, "Import511514Menu"},
    {ActionId::Import512514Menu, "Import512514Menu"},
    {ActionId::Import841841FMenu, "Import841841FMenu"},
    {ActionId::TiskMenu, "TiskMenu"},
    {ActionId::KonecMenu, "KonecMenu"},
    {ActionId::NacistMenu, "NacistMenu"},
    {ActionId::OdeslatMenu, "OdeslatMenu"},
    {ActionId::NacistVseMenu, "NacistVseMenu"},
    {ActionId::OdeslatVseMenu, "OdeslatVseMenu"},
    {ActionId::ProgrNacistMenu, "ProgrNacistMenu"},
    {ActionId::ProgrOdeslatMenu, "ProgrOdeslatMenu"},
    {ActionId::RepNacistMenu, "RepNacistMenu"},
    {ActionId::SystemNacistMenu, "SystemNacistMenu"},
    {ActionId::SystemOdeslatMenu, "SystemOdeslatMenu"},
    {ActionId::CopyMenu, "CopyMenu"},
    {ActionId::CutMenu, "CutMenu"},
    {ActionId::PasteMenu, "PasteMenu"},
    {ActionId::VlozitMenu, "VlozitMenu"},
    {ActionId::PridatPLUMenu, "PridatPLUMenu"},
    {ActionId::VymazatMenu, "VymazatMenu"},
    {ActionId::OdebratMenu, "OdebratMenu"},
    {ActionId::NahoruMenu, "NahoruMenu"},
    {ActionId::DoluMenu, "DoluMenu"},
    {ActionId::SetriditMenu, "SetriditMenu"},
    {ActionId::HledatMenu, "HledatMenu"},
    {ActionId::HledatDalsiMenu, "HledatDalsiMenu"},
    {ActionId::TucneMenu, "TucneMenu"},
    {ActionId::GenPLUMenu, "GenPLUMenu"},
    {ActionId::NastaveniMenu, "NastaveniMenu"},
    {ActionId::UsersMenu, "UsersMenu"},
    {ActionId::HesloMenu, "HesloMenu"},
    {ActionId::UzaverkyMenu, "UzaverkyMenu"},
    {ActionId::FinOLMenu, "FinOLMenu"},
    {ActionId::ZurnalOLMenu, "ZurnalOLMenu"},
    {ActionId::PluOLMenu, "PluOLMenu"},
    {ActionId::StolyOLMenu, "StolyOLMenu"},
    {ActionId::ModemSepMenu, "ModemSepMenu"},
    {ActionId::VolatMenu, "VolatMenu"},
    {ActionId::ZavesitMenu, "ZavesitMenu"},
    {ActionId::PopisMenu, "PopisMenu"},
    {ActionId::AboutMenu, "AboutMenu"},
    {ActionId::ExportZpravaMenu1, "ExportZpravaMenu1"},
    {ActionId::ExportZpravaMenu2, "ExportZpravaMenu2"},
    {ActionId::TiskPLU1Menu, "TiskPLU1Menu"},
    {ActionId::TiskPLU2Menu, "TiskPLU2Menu"},
}};

inline constexpr NameTable<ButtonId> kButtonNames{{
    {ButtonId::NovyButton, "NovyButton"},
    {ButtonId::OtevritButton, "OtevritButton"},
    {ButtonId::UlozitButton, "UlozitButton"},
    {ButtonId::ImportButton, "ImportButton"},
    {ButtonId::ExportButton, "ExportButton"},
    {ButtonId::NacistRAMButton, "NacistRAMButton"},
    {ButtonId::NacistVseButton, "NacistVseButton"},
    {ButtonId::OdeslatVseButton, "OdeslatVseButton"},
    {ButtonId::Zurnal5Button, "Zurnal5Button"},
    {ButtonId::MMCReaderButton, "MMCReaderButton"},
    {ButtonId::OdeslatBinDataButton, "OdeslatBinDataButton"},
    {ButtonId::NastaveniButton, "NastaveniButton"},
    {ButtonId::UsersButton, "UsersButton"},
    {ButtonId::TiskButton, "TiskButton"},
    {ButtonId::VolatButton, "VolatButton"},
    {ButtonId::ZavesitButton, "ZavesitButton"},
    {ButtonId::ModemStornoButton, "ModemStornoButton"},
    {ButtonId::NacistButton, "NacistButton"},
    {ButtonId::OdeslatButton, "OdeslatButton"},
    {ButtonId::VlozitButton, "VlozitButton"},
    {ButtonId::OdebratButton, "OdebratButton"},
    {ButtonId::NahoruButton, "NahoruButton"},
    {ButtonId::DoluButton, "DoluButton"},
    {ButtonId::CutButton, "CutButton"},
    {ButtonId::CopyButton, "CopyButton"},
    {ButtonId::PasteButton, "PasteButton"},
    {ButtonId::VymazatButton, "VymazatButton"},
    {ButtonId::HledatButton, "HledatButton"},
    {ButtonId::SetriditButton, "SetriditButton"},
    {ButtonId::TucneButton, "TucneButton"},
    {ButtonId::VychoziButton, "VychoziButton"},
    {ButtonId::CenterButton, "CenterButton"},
    {ButtonId::OdeslatPLUButton, "OdeslatPLUButton"},
    {ButtonId::ImportCSVButton, "ImportCSVButton"},
    {ButtonId::ExportCSVButton, "ExportCSVButton"},
}};

inline constexpr NameTable<TimerId> kTimerNames{{
    {TimerId::StartDelayTimer, "StartDelayTimer"},
    {TimerId::ZacatekTimer, "ZacatekTimer"},
    {TimerId::OnlineTimer, "OnlineTimer"},
    {TimerId::BCRTimer, "BCRTimer"},
    {TimerId::AutoUzavTimer, "AutoUzavTimer"},
    {TimerId::SpustUzavTimer, "SpustUzavTimer"},
}};

// Each table lists its ids once, in the order of the enumeration, so that an id indexes it.
template <typename Id> constexpr bool InIdOrder(const NameTable<Id> &table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].first) != i || table[i].second.empty())
            return false;
    return true;
}
static_assert(InIdOrder(kActionNames));
static_assert(InIdOrder(kButtonNames));
static_assert(InIdOrder(kTimerNames));

} // namespace main_controls

// The object name of a control.
constexpr std::string_view ControlName(ActionId id) { return main_controls::kActionNames[static_cast<std::size_t>(id)].second; }
constexpr std::string_view ControlName(ButtonId id) { return main_controls::kButtonNames[static_cast<std::size_t>(id)].second; }
constexpr std::string_view ControlName(TimerId id) { return main_controls::kTimerNames[static_cast<std::size_t>(id)].second; }
inline std::string_view ControlName(CommandControl control)
{
    return std::visit([](auto id) { return ControlName(id); }, control);
}

// The menu item that opens online window 1-4 (financial, journal, PLU, tables).
constexpr ActionId OnlineMenuItem(int window)
{
    constexpr ActionId items[] = {ActionId::FinOLMenu, ActionId::ZurnalOLMenu, ActionId::PluOLMenu,
                                  ActionId::StolyOLMenu};
    return items[window - 1];
}

// The menu item of an object name, for tables of other libraries that name their items (the
// model conversions); only while the window builds itself. Throws std::logic_error for a name
// without an item.
ActionId ActionNamed(std::string_view name);
