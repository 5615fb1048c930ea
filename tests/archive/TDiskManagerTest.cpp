#include "ArcTestUtil.h"

#include "archive/TDiskManager.h"
#include "platform/FakeDriveProvider.h"

#include <gtest/gtest.h>

using namespace archive;
using arctest::TempFolder;
using platform::FakeDriveProvider;

namespace {

struct FakeDrive : ::testing::Test {
    void SetUp() override
    {
        mount = dir / "A";
        drives.AddDrive(mount, 2);
        disk.Folder = dir / "disk1";
        disk.Capacity = 100000;
        disk.Label = "PKBACK# 003";
        disk.Serial = 0x00AB12CD;
        platform::DriveProvider::SetCurrent(&drives);
        manager.OnError = [this](int id, const std::string &) { errors.push_back(id); };
    }
    void TearDown() override { platform::DriveProvider::SetCurrent(nullptr); }

    TempFolder dir;
    std::string mount;
    FakeDriveProvider drives;
    FakeDriveProvider::Disk disk;
    TDiskManager manager;
    std::vector<int> errors;
};

} // namespace

TEST_F(FakeDrive, ReadsTheVolumeOfAPresentDisk)
{
    ASSERT_TRUE(drives.InsertDisk(mount, disk));
    testing_env::WriteFile(mount + "/taken.bin", std::string(30000, 'x'));
    ASSERT_TRUE(manager.CheckDrive(mount + "/backup.zip"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(manager.VolumeLabel, "PKBACK# 003");
    EXPECT_EQ(manager.DiskNumber, 3);
    EXPECT_EQ(manager.SerialText, "00AB12CD");
    EXPECT_EQ(manager.DriveType, 2);
    EXPECT_EQ(manager.DriveTypeText, "Floppy");
    EXPECT_EQ(manager.TotalBytes, 100000u);
    EXPECT_EQ(manager.FreeBytes, 70000u);
    EXPECT_EQ(TDiskManager::DriveTypeName(7), "3\xBD Floppy");
    EXPECT_EQ(TDiskManager::DriveTypeName(8), "5\xBC Floppy");
}

TEST_F(FakeDrive, AsksForAMissingOrWriteProtectedDisk)
{
    struct Case {
        const char *name;
        bool present, readOnly;
        bool handler;     // a handler is assigned
        bool fixOnAsk;    // the handler fixes the disk and asks to retry
        bool result;
        std::vector<int> errors;
    } cases[] = {
        {"absent, no handler", false, false, false, false, false, {25170}},
        {"absent, user aborts", false, false, true, false, false, {25443}},
        {"absent, disk inserted", false, false, true, true, true, {}},
        {"write-protected, no handler", true, true, false, false, false, {25171}},
        {"write-protected, user aborts", true, true, true, false, false, {25443}},
        {"write-protected, tab moved", true, true, true, true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        FakeDriveProvider::Disk d = disk;
        d.Present = c.present;
        d.ReadOnly = c.readOnly;
        ASSERT_TRUE(drives.InsertDisk(mount, d));
        int asked = 0;
        TDiskManager::TDiskHandler fix = [&](bool &abort) {
            ++asked;
            if (c.fixOnAsk) {
                drives.CurrentDisk(mount)->Present = true;
                drives.CurrentDisk(mount)->ReadOnly = false;
                abort = false;
            }
        };
        manager.OnDiskNotPresent = c.handler && !c.present ? fix : nullptr;
        manager.OnWriteProtected = c.handler && c.readOnly ? fix : nullptr;
        EXPECT_EQ(manager.CheckDrive(mount), c.result);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(asked, c.handler ? 1 : 0);
    }
}

TEST_F(FakeDrive, AnUnreadableVolumeShowsARetryBox)
{
    // No disk at all: present is false, so drive the volume step through a disk that
    // vanishes after the presence checks.
    ASSERT_TRUE(drives.InsertDisk(mount, disk));
    struct Case {
        const char *name;
        std::vector<bool> answers; // Retry = true
        bool result;
        std::vector<int> errors;
    } cases[] = {{"cancel", {false}, false, {25170}}, {"retry then the disk is back", {true}, true, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        class VanishingVolume : public FakeDriveProvider {
        public:
            int failures = 1;
            bool GetVolumeInfo(const std::string &path, VolumeInfo &info) const override
            {
                if (failures > 0) {
                    --const_cast<VanishingVolume *>(this)->failures;
                    return false;
                }
                return FakeDriveProvider::GetVolumeInfo(path, info);
            }
        } vanishing;
        vanishing.AddDrive(mount, 2);
        ASSERT_TRUE(vanishing.InsertDisk(mount, disk));
        platform::DriveProvider::SetCurrent(&vanishing);
        std::vector<std::string> boxes;
        std::size_t next = 0;
        manager.Ui.AskRetryCancel = [&](const std::string &title, const std::string &text) {
            boxes.push_back(title + "|" + text);
            return next < c.answers.size() ? static_cast<bool>(c.answers[next++]) : false;
        };
        EXPECT_EQ(manager.CheckDrive(mount), c.result);
        EXPECT_EQ(errors, c.errors);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("is not accessible"), std::string::npos) << boxes[0];
        platform::DriveProvider::SetCurrent(&drives);
    }
}

TEST_F(FakeDrive, SwappingDisksShowsTheirOwnFilesAndLabels)
{
    FakeDriveProvider::Disk second = disk;
    second.Folder = dir / "disk2";
    second.Label = "PKBACK# 004";
    second.Serial = 0xFEEDBEEF;
    ASSERT_TRUE(drives.InsertDisk(mount, disk));
    testing_env::WriteFile(mount + "/one.bin", "first");
    ASSERT_TRUE(drives.InsertDisk(mount, second));
    EXPECT_FALSE(std::filesystem::exists(mount + "/one.bin"));
    ASSERT_TRUE(manager.CheckDrive(mount));
    EXPECT_EQ(manager.SerialText, "FEEDBEEF");
    EXPECT_EQ(manager.DiskNumber, 4);
    EXPECT_TRUE(drives.SetLabel(mount, "PKBACK# 009"));
    ASSERT_TRUE(manager.CheckDrive(mount));
    EXPECT_EQ(manager.DiskNumber, 9);
    drives.EjectDisk(mount);
    EXPECT_FALSE(drives.IsPresent(mount));
    EXPECT_FALSE(drives.SetLabel(mount, "X"));
    EXPECT_EQ(testing_env::ReadFile(dir / "disk1/one.bin"), "first");

    // Outside every fake drive the system answers, and cannot set labels.
    EXPECT_TRUE(manager.CheckDrive(dir.Path()));
    EXPECT_GE(manager.DriveType, 3);
    EXPECT_FALSE(drives.SetLabel(dir.Path(), "X"));
}
