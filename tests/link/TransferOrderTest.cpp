// The engine's job of a transfer order and of a silent run: every field from the order, the
// settings' net and overflow flags, the network id to address, and the reset flag's check.

#include "link/ModemSession.h"
#include "link/SilentTransfer.h"
#include "link/TNastaveni.h"
#include "link/TransferOrder.h"
#include "link/JobCompare.h"
#include "link/TransferTestSupport.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace transfer_test;

// The order sets every field to a value that differs from its default, so a field that
// MakeTransferJob drops, swaps or leaves at its default shows up as a mismatch. The
// settings-derived fields are then checked over all four flag combinations.
TEST(TransferOrder, EveryFieldReachesTheJobAndTheSettingsGiveNetAndOverflow)
{
    TSoubor plu;
    TransferOrder order;
    order.Files = {&plu};
    order.SendMode = true;
    order.ModelName = "ECR 707T/707TF";
    order.ModelCode = 21;
    // Positional. The five values land, in this order, in MeridanMode, Fiscal, EnqCode, DrqCode
    // and DtxCode of the expected job below.
    order.Codes = {true, true, 0xE8, 0xD8, 0xD2};
    order.Irc = 17;
    order.CompareMode = true;
    // Positional. The values map to ContinueOnError, SendAllRows, PluUpdateMode, JournalLineLimit,
    // AllowReset17, ShortTimeoutTags, AskKeyNotOff, KeyOffRequirement and Silent, as the expected
    // job spells them out.
    order.Options = {false, false, true, 40, true, "[43]", true, "OFF", true};

    // The expected job is written field by field rather than derived from the order, so the test
    // checks the mapping independently of the code under test.
    TransferJob expected;
    expected.Files = {&plu};
    expected.SendMode = true;
    expected.ModelName = "ECR 707T/707TF";
    expected.ModelCode = 21;
    expected.MeridanMode = true;
    expected.Fiscal = true;
    expected.EnqCode = 0xE8;
    expected.DrqCode = 0xD8;
    expected.DtxCode = 0xD2;
    expected.Irc = 17;
    expected.CompareMode = true;
    expected.ContinueOnError = false;
    expected.SendAllRows = false;
    expected.PluUpdateMode = true;
    expected.JournalLineLimit = 40;
    expected.AllowReset17 = true;
    expected.ShortTimeoutTags = "[43]";
    expected.AskKeyNotOff = true;
    expected.KeyOffRequirement = "OFF";
    expected.Silent = true;

    {
        // With null settings, IrcNet and Overflow keep the TransferJob defaults that `expected`
        // never touched.
        SCOPED_TRACE("no settings");
        ExpectSameJob(MakeTransferJob(order, nullptr), expected);
    }
    struct Case {
        bool irc, overflow;
    };
    // The mixed cases (true, false) and (false, true) catch IRC being routed to Overflow or the
    // other way round, which the two uniform cases would miss.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "IRC " << c.irc << " overflow " << c.overflow);
        TNastaveni settings;
        settings.IRC = c.irc;
        settings.Overflow = c.overflow;
        // Each case starts from the no-settings job, so the only differences it can show are the
        // two fields the settings give.
        TransferJob withSettings = expected;
        withSettings.IrcNet = c.irc;
        withSettings.Overflow = c.overflow;
        ExpectSameJob(MakeTransferJob(order, &settings), withSettings);
    }
}

// An empty order with no settings must give a default-constructed job. This ties the defaults of
// TransferOrder and TransferOptions to those of TransferJob.
TEST(TransferOrder, DefaultOptionsAreWhatTheSetupLeaves)
{
    const TransferJob job = MakeTransferJob(TransferOrder{}, nullptr);
    ExpectSameJob(job, TransferJob{});
}

// What each kind of order carries into the job: the set gives model and codes, the caller its
// own fields, and no other field of a plain transfer changes on the way.
TEST(TransferOrder, EachKindOfOrderCarriesWhatItsCallerAsked)
{
    TSoubory set;
    set.ModelName = "ECR 512T/512TF";
    // ModelVariant is set only after ApplyModel. The "send of the set's tables" case copies it and
    // expects 11.
    set.ApplyModel();
    set.ModelVariant = 11;
    TSoubor *plu = set.GetSoubor(3);
    TSoubor *reset = set.ResetCommand(5);
    // The cases put these pointers into their file lists, so the test stops if the model has no
    // file 3 or no reset command 5.
    ASSERT_NE(plu, nullptr);
    ASSERT_NE(reset, nullptr);
    struct Case {
        const char *name;
        bool send;
        std::vector<TSoubor *> files;
        std::function<void(TransferOrder &)> caller;
        std::function<void(TransferJob &)> expected; // beyond a plain transfer of the set
    };
    // "receive" changes nothing, so it checks the plain mapping from the set alone. Each later
    // case changes only the order fields that its expected lambda mirrors in the job.
    const Case cases[] = {
        {"receive", false, {plu}, [](TransferOrder &) {}, [](TransferJob &) {}},
        {"send of the set's tables", true, {plu},
         [&set](TransferOrder &o) {
             // For leaves ModelCode at 0, as checked below, so the set's variant reaches the job
             // only when the caller copies it over.
             o.ModelCode = set.ModelVariant;
             o.Options.ShortTimeoutTags = "[43]";
         },
         [](TransferJob &j) {
             j.ModelCode = 11;
             j.ShortTimeoutTags = "[43]";
         }},
        {"PLU update", true, {plu}, [](TransferOrder &o) { o.Options.PluUpdateMode = true; },
         [](TransferJob &j) { j.PluUpdateMode = true; }},
        {"compare read", false, {plu}, [](TransferOrder &o) { o.CompareMode = true; },
         [](TransferJob &j) { j.CompareMode = true; }},
        {"reset", true, {reset}, [](TransferOrder &o) { o.Irc = 9; }, [](TransferJob &j) { j.Irc = 9; }},
        {"journal read", false, {plu},
         [](TransferOrder &o) {
             o.Options.AllowReset17 = true;
             o.Options.AskKeyNotOff = true;
             o.Options.JournalLineLimit = 30;
         },
         [](TransferJob &j) {
             j.AllowReset17 = true;
             j.AskKeyNotOff = true;
             j.JournalLineLimit = 30;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The checks on the fresh order, made before the caller's changes, fix what For alone
        // supplies: the model name and codes from the set, ModelCode 0, AutoStart false and
        // default options.
        TransferOrder order = TransferOrder::For(set, c.send, c.files);
        EXPECT_EQ(order.ModelName, set.ModelName);
        EXPECT_TRUE(order.Codes == TransferSetCodes::Of(set));
        EXPECT_EQ(order.ModelCode, 0);
        EXPECT_FALSE(order.AutoStart);
        EXPECT_TRUE(order.Options == TransferOptions{});
        c.caller(order);
        // This snapshot, taken after the caller's changes, lets the test confirm later that
        // neither MakeTransferJob nor a second For call altered the order.
        const TransferOrder handedOver = order;

        // The codes come straight from the set's accessors rather than from TransferSetCodes::Of,
        // so a mistake in Of would not hide itself here.
        TransferJob expected;
        expected.Files = c.files;
        expected.SendMode = c.send;
        expected.ModelName = set.ModelName;
        expected.MeridanMode = set.Meridan;
        expected.Fiscal = set.Fiscal;
        expected.EnqCode = set.EnqCode();
        expected.DrqCode = set.DrqCode();
        expected.DtxCode = set.DtxCode();
        c.expected(expected);
        ExpectSameJob(MakeTransferJob(order, nullptr), expected);
        // Making the job, and another order of the set, leave this one as it was.
        const TransferOrder other = TransferOrder::For(set, !c.send, {});
        EXPECT_TRUE(order == handedOver);
        EXPECT_FALSE(other == handedOver);
    }
}

// IRC net on, with two connections numbered 4 and 9 and Current pointing at the second. A job that
// took entry 0, or ignored Current, would show 4 instead of 9.
class SilentJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        set.ModelName = "ECR 512T/512TF";
        set.ApplyModel();
        settings.IRC = true;
        settings.Connections.resize(2);
        settings.Connections[0].IRC = 4;
        settings.Connections[1].IRC = 9;
        settings.Current = 1;
    }
    TSoubory set;
    TNastaveni settings;
};

TEST_F(SilentJob, AddressesTheEntryGivenElseTheCurrentConnection)
{
    TSoubor *plu = set.GetSoubor(3);
    ASSERT_NE(plu, nullptr);
    SilentTransfer::Request request;
    request.Files = {plu};
    request.Send = true;
    // With Request.Irc left unset, the job takes the current connection's number, 9.
    const TransferJob current = SilentTransfer::MakeJob(settings, set, request);
    EXPECT_EQ(current.Irc, 9);
    request.Irc = 0; // a register entry outside the net
    // An explicit 0 is kept rather than replaced by the current connection. So the request's unset
    // default is something other than 0.
    EXPECT_EQ(SilentTransfer::MakeJob(settings, set, request).Irc, 0);
    request.Irc = 23;
    EXPECT_EQ(SilentTransfer::MakeJob(settings, set, request).Irc, 23);

    // The set gives the codes and the model; a silent run is silent whatever the options say.
    EXPECT_EQ(current.ModelName, set.ModelName);
    EXPECT_EQ(current.ModelCode, set.ModelVariant);
    EXPECT_EQ(current.EnqCode, set.EnqCode());
    EXPECT_EQ(current.DrqCode, set.DrqCode());
    EXPECT_EQ(current.DtxCode, set.DtxCode());
    EXPECT_TRUE(current.IrcNet);
    EXPECT_TRUE(current.Silent);
    EXPECT_TRUE(current.SendMode);
    // A silent send carries every row and is not a PLU update, even though the request set neither
    // option.
    EXPECT_TRUE(current.SendAllRows);
    EXPECT_FALSE(current.PluUpdateMode);
}

// Run must compare request.Reset with each file's ResetFlag before asking the factory for a link.
// The link counter tells a refusal (0 links) from a run that got as far as opening the wire.
TEST_F(SilentJob, AListThatDisagreesWithTheResetFlagNeverOpensTheLink)
{
    TSoubor *plu = set.GetSoubor(3);
    TSoubor *reset = set.ResetCommand(5);
    ASSERT_NE(plu, nullptr);
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->ResetFlag);
    struct Case {
        const char *name;
        std::vector<TSoubor *> files;
        bool resetFlag;
        bool refused;
    };
    const Case cases[] = {
        {"table as a reset", {plu}, true, true},
        {"reset as a table", {reset}, false, true},
        {"mixed list", {reset, plu}, true, true},
        {"reset with the flag", {reset}, true, false},
        {"table without it", {plu}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int links = 0;
        ModemSession modem;
        SilentTransfer runner(modem);
        // The factory counts the call and then throws, so accepted cases also end with Ok() false,
        // but with exactly one link attempt.
        runner.SetLinkFactory([&](const TNastaveni &) -> std::unique_ptr<ITransferLink> {
            ++links;
            throw std::runtime_error("link");
        });
        SilentTransfer::Request request;
        request.Files = c.files;
        request.Send = true;
        request.Reset = c.resetFlag;
        const SilentTransfer::Outcome outcome = runner.Run(settings, set, request);
        EXPECT_FALSE(outcome.Ok());
        EXPECT_EQ(links, c.refused ? 0 : 1);
        // Only refused runs are checked for the mismatch text. Accepted runs fail with whatever
        // error the thrown link produces.
        if (c.refused) {
            EXPECT_EQ(outcome.ErrorText, Cp("Soubory přenosu neodpovídají příznaku resetu."));
        }
    }
}

} // namespace
