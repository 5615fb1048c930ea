/*
 * Tests ControlRegistry, which maps each value of a control-id enumeration to a registered object
 * pointer, and the name lookups between ids and strings. Register must refuse, with
 * std::logic_error, a second object for an id and a null object, and the first mapping must
 * survive the refusal. at() must throw for an id with no object and for values past the
 * enumeration. Verify reports in one message every id still lacking an object, listed by name.
 * ForEach visits only the ids that were registered.
 */
#include "mainwindow/ControlRegistry.h"
#include "mainwindow/MainControlIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The registry only stores pointers to these, so tag matters only where two objects have to be
// told apart.
struct Control {
    int tag = 0;
};

// What a start-up with a control left out or made twice gives: an error naming the control,
// before anything could reach a null pointer.
std::string VerifyError(const ControlRegistry<TimerId, Control> &registry)
{
    // Verify signals a problem only by throwing, so an empty string here means the check passed.
    try {
        registry.Verify();
    } catch (const std::logic_error &e) {
        return e.what();
    }
    return {};
}

TEST(ControlRegistry, RefusesAStartWithAnIdWithoutItsObject)
{
    // One object per TimerId, sized by CountOf so that the loop below covers every value from 0 up
    // to the count.
    std::array<Control, main_controls::CountOf<TimerId>()> timers{};
    struct Case {
        const char *name;
        std::vector<TimerId> leftOut;
        std::string error; // empty: the start goes on
    };
    const Case cases[] = {
        {"all made", {}, ""},
        {"one left out", {TimerId::BCRTimer}, "main window controls without an object: BCRTimer"},
        {"first and last left out",
         {TimerId::StartDelayTimer, TimerId::SpustUzavTimer},
         "main window controls without an object: StartDelayTimer, SpustUzavTimer"},
    };
    for (const Case &c : cases) {
        ControlRegistry<TimerId, Control> registry;
        for (std::size_t i = 0; i < timers.size(); ++i) {
            // The cast and the array index both take the TimerId values to run contiguously from
            // 0.
            const auto id = static_cast<TimerId>(i);
            if (std::find(c.leftOut.begin(), c.leftOut.end(), id) == c.leftOut.end())
                registry.Register(id, &timers[i]);
        }
        EXPECT_EQ(VerifyError(registry), c.error) << c.name;
        // An id that was left out must also refuse lookup rather than return a null pointer.
        for (TimerId id : c.leftOut)
            EXPECT_THROW(registry.at(id), std::logic_error) << c.name;
    }
}

TEST(ControlRegistry, GivesTheObjectOfItsIdAndRefusesMisuse)
{
    Control first{1};
    Control second{2};
    ControlRegistry<ButtonId, Control> registry;
    registry.Register(ButtonId::CopyButton, &first);
    registry.Register(ButtonId::PasteButton, &second);
    EXPECT_EQ(registry.at(ButtonId::CopyButton), &first);
    EXPECT_EQ(registry.at(ButtonId::PasteButton), &second);
    // Two objects for one id, an object that is none, an id outside the enumeration.
    EXPECT_THROW(registry.Register(ButtonId::CopyButton, &second), std::logic_error);
    // After the duplicate is refused, CopyButton still resolves to the first object.
    EXPECT_EQ(registry.at(ButtonId::CopyButton), &first);
    EXPECT_THROW(registry.Register(ButtonId::CutButton, nullptr), std::logic_error);
    EXPECT_THROW(registry.at(ButtonId::CutButton), std::logic_error);
    // 999 and the Count value both lie past the last real id; each must throw rather than reach
    // past the table.
    EXPECT_THROW(registry.at(static_cast<ButtonId>(999)), std::logic_error);
    EXPECT_THROW(registry.at(ButtonId::Count), std::logic_error);
    std::vector<ButtonId> visited;
    registry.ForEach([&visited](ButtonId id, Control *) { visited.push_back(id); });
    EXPECT_EQ(visited, (std::vector<ButtonId>{ButtonId::CopyButton, ButtonId::PasteButton}));
}

TEST(ControlRegistry, NamesAreTheObjectNamesAndUnknownNamesAreRefused)
{
    // ControlName gives the enumerator's own spelling, also through the CommandControl wrapper.
    // ActionNamed is the reverse lookup and throws for an empty name or one that is only close to
    // a real one.
    EXPECT_EQ(ControlName(ActionId::NovyMenu), "NovyMenu");
    EXPECT_EQ(ControlName(ActionId::TiskPLU2Menu), "TiskPLU2Menu");
    EXPECT_EQ(ControlName(ButtonId::ExportCSVButton), "ExportCSVButton");
    EXPECT_EQ(ControlName(TimerId::SpustUzavTimer), "SpustUzavTimer");
    EXPECT_EQ(ControlName(CommandControl{ButtonId::TiskButton}), "TiskButton");
    EXPECT_EQ(ActionNamed("Import841841FMenu"), ActionId::Import841841FMenu);
    EXPECT_THROW(ActionNamed("Import841841Menu"), std::logic_error);
    EXPECT_THROW(ActionNamed(""), std::logic_error);
}

} // namespace
