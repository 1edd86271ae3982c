#include "services/manager/SaveNotice.h"

#include "support/TempDir.h"

#include "engine/app/UserSettings.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

class SaveNoticeTest : public testing::Test {
protected:
    void use(const fs::path& file) {
        settings_.reset();
        settings_.emplace(eng::SettingsStore::open(file));
    }

    TempDir dir_;
    std::optional<eng::ScopedOverride<eng::SettingsStore>> settings_;
};

TEST_F(SaveNoticeTest, HiddenWhileSavingWorks) {
    use(dir_.path() / "settings.db");
    const auto notice = SaveNotice::create();
    notice->refresh();
    EXPECT_EQ(notice->text(), "");
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(SaveNoticeTest, SaysWhyNothingIsSavedUntilASaveWorksAgain) {
    const fs::path file = dir_.path() / "settings.db";
    use(file);
    eng::SettingsStore& store = eng::UserSettings::get();
    store.setIntegerForKey("k", 1);
    store.flush();
    const auto notice = SaveNotice::create();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setIntegerForKey("k", 2);
    store.flush();
    notice->refresh();
    EXPECT_EQ(notice->text(),
              "Progress is not being saved: another program is using the saved progress");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->getChildren().empty());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.flush();
    notice->refresh();
    EXPECT_EQ(notice->text(), "");
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(SaveNoticeTest, TellsWhereADamagedFileWasKept) {
    const fs::path file = dir_.path() / "settings.db";
    std::ofstream(file) << "not a database at all, but someone's bytes";
    use(file);
    EXPECT_EQ(saveNoticeText(eng::UserSettings::get()),
              "The save file was damaged: it is kept as settings.db.corrupt-1 and a new one "
              "was started");
}

TEST_F(SaveNoticeTest, AFolderInThePlaceOfTheFileIsNamed) {
    const fs::path file = dir_.path() / "settings.db";
    fs::create_directories(file);
    use(file);
    EXPECT_EQ(saveNoticeText(eng::UserSettings::get()),
              "Progress is not being saved: the save file is not a regular file");
}

} // namespace
