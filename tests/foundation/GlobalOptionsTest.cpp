#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "foundation/Cipher.h"
#include "foundation/GameDeclarations.h"
#include "foundation/GlobalOptions.h"
#include "foundation/PlayerFiles.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/SafeFile.h"
#include "tests/support/ScopedFileKeys.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningCapture.h"

namespace {

// The store of the program over a temporary preference folder, with the game's key.
class GlobalOptionsStore : public ::testing::Test {
 protected:
  // The provider reads preferences_ on each call, so tests that reassign it later send the next
  // load or save to the new place without installing the provider again.
  void SetUp() override {
    keys_.keys.globalOptions = "p2xg9c0rw5ly7ke3q1nbzu";
    preferences_ = folder.Path().string();
    SetPreferenceFolderProvider([this] { return preferences_; });
    // Drops whatever the shared store already holds, so the first Get of the test reads the file
    // again.
    GlobalOptions().Unload();
  }
  // Resets every global the tests change (folder provider, save fault hook, where options are
  // kept, registry folder), so one test's setup never reaches the next.
  void TearDown() override {
    GlobalOptions().Unload();
    SetPreferenceFolderProvider(nullptr);
    SetSafeFileFaultHook(nullptr);
    EditSettings().globalOptionsInFile = true;
    SetRegistryFolder("");
  }
  // A found but empty option gives "", unlike the "unset" left by a lookup that does not write the
  // value.
  std::string Get(const std::string& name) {
    std::string value = "unset";
    EXPECT_TRUE(GetGlobalOption(name, value));
    return value;
  }

  TempFolder folder;
  std::string preferences_;

 private:
  ScopedFileKeys keys_;
};

TEST_F(GlobalOptionsStore, OptionsSurviveAReloadByAFreshStore) {
  // With no file yet, the lookup still succeeds and yields an empty value.
  EXPECT_EQ(Get("FullScreenMode"), "") << "first run: found, and empty";
  ASSERT_TRUE(SetGlobalOption("FullScreenMode", "1"));
  ASSERT_TRUE(SetGlobalOption("MusicVolume", "30"));
  ASSERT_TRUE(SetGlobalOption("FullScreenMode", "0"));

  // The saved file holds only uppercase hexadecimal digits, so no option text appears in it as
  // written.
  std::string stored = folder.Read("options.dat");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);

  // A separate store reads the file on its own, so these values come from disk, and "0" shows that
  // the later set of FullScreenMode won.
  TGlobalOptions fresh;
  std::string value;
  ASSERT_TRUE(fresh.Get("FullScreenMode", value));
  EXPECT_EQ(value, "0");
  ASSERT_TRUE(fresh.Get("MusicVolume", value));
  EXPECT_EQ(value, "30");
}

TEST_F(GlobalOptionsStore, ADamagedFileIsMovedAsideAndGivesAnEmptyStoreThatTheNextSaveReplaces) {
  // Earlier copies stay in the folder, so each new damaged file is moved aside under the next free
  // name: .damaged, then -2, then -3.
  const char* damages[] = {"not hexadecimal at all", "00FF00FF", "3C6F7074696F6E"};
  const char* copies[] = {"options.dat.damaged", "options.dat.damaged-2", "options.dat.damaged-3"};
  for (int i = 0; i < 3; ++i) {
    const char* damage = damages[i];
    folder.Write("options.dat", damage);
    GlobalOptions().Unload();
    WarningCapture warnings;
    EXPECT_EQ(Get("MusicVolume"), "") << damage;
    ASSERT_EQ(warnings.Lines().size(), 1u) << damage;
    EXPECT_NE(warnings.Lines()[0].find(folder / "options.dat"), std::string::npos);
    EXPECT_NE(warnings.Lines()[0].find("moved aside to " + (folder / copies[i])), std::string::npos)
        << warnings.Lines()[0];
    EXPECT_EQ(folder.Read(copies[i]), damage);
    // After the damage, a save writes a new file that a fresh store can read.
    ASSERT_TRUE(SetGlobalOption("SoundVolume", "70"));
    TGlobalOptions fresh;
    std::string value;
    fresh.Get("SoundVolume", value);
    EXPECT_EQ(value, "70") << damage;
  }
}

// The store keeps the document it read and changes only the options set: what it does
// not read (one level deeper, a misspelt name, another root) is saved back as it was.
TEST_F(GlobalOptionsStore, WhatTheStoreDoesNotReadIsSavedBackAsItWas) {
  // Well-formed documents whose options sit where the store does not look: nested one level,
  // misspelt, or under another root.
  const char* documents[] = {
      "<options><group><MusicVolume>30</MusicVolume></group></options>",
      "<options><MusicVolme>30</MusicVolme></options>",
      "<settings><music volume=\"30\"/></settings>",
  };
  for (const char* xml : documents) {
    SCOPED_TRACE(xml);
    folder.Write(
        "options.dat",
        TCipher_Xtea(FileKeys().globalOptions).CodeString(xml, kCipherEncipher, kFormatHex));
    GlobalOptions().Unload();
    WarningCapture warnings;
    EXPECT_EQ(Get("MusicVolume"), "");
    ASSERT_TRUE(SetGlobalOption("SoundVolume", "70"));
    std::string saved = TCipher_Xtea(FileKeys().globalOptions)
                            .CodeString(folder.Read("options.dat"), kCipherDecipher, kFormatHex);
    std::string kept(xml);
    // The new option is added just before the last closing tag, inside the root element, and the
    // rest stays as read.
    kept.insert(kept.rfind("</"), "<SoundVolume>70</SoundVolume>");
    EXPECT_EQ(saved, kept);
    // Unexpected but readable content is not damage, so no warning is given.
    EXPECT_TRUE(warnings.Lines().empty());
  }
}

TEST_F(GlobalOptionsStore, ADamagedFileThatCannotBeMovedAsideIsNotSavedOver) {
  // Called at the start and at the end, so a refusal from another test does not carry over.
  ForgetRefusedPlayerFiles();
  folder.Write("options.dat", "damaged");
  // Every move-aside fails with EBUSY, so the damaged file cannot be cleared out of the way.
  SetMoveAsideFaultHook([](const std::string&) { return EBUSY; });
  GlobalOptions().Unload();
  WarningCapture warnings;
  EXPECT_EQ(Get("MusicVolume"), "");
  SetMoveAsideFaultHook(nullptr);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_NE(warnings.Lines()[0].find("not saved over in this run"), std::string::npos)
      << warnings.Lines()[0];
  // The save is refused and reported as false, but the value is still kept in memory, and the file
  // keeps its damaged text.
  EXPECT_FALSE(SetGlobalOption("MusicVolume", "30"));
  EXPECT_EQ(Get("MusicVolume"), "30") << "kept for the run";
  EXPECT_EQ(folder.Read("options.dat"), "damaged");
  ForgetRefusedPlayerFiles();
}

// Whatever sits in the file's place, start-up goes on at once: with the stored options
// when it is a real options file, else with the defaults and one warning naming it.
TEST_F(GlobalOptionsStore, OnlyARegularFileOfASaneSizeIsRead) {
  ASSERT_TRUE(SetGlobalOption("MusicVolume", "30"));
  const std::string valid = folder / "options.dat";
  using Make = std::function<int(const std::string& file)>;
  struct Case {
    const char* name;
    bool sticky;  // a shared preference folder: everyone may write to it, sticky
    Make make;
    // Besides '', the value "empty" marks a file that is read as such yet still gives a warning.
    const char* problem;  // '' for a file that is read
  } cases[] = {
      {"a link to an endless device", false,
       [](const std::string& file) { return symlink("/dev/zero", file.c_str()); },
       "a symbolic link"},
      {"a named pipe", false, [](const std::string& file) { return mkfifo(file.c_str(), 0600); },
       "a named pipe"},
      {"a folder", false, [](const std::string& file) { return mkdir(file.c_str(), 0700); },
       "a folder"},
      {"a file above the size limit", false,
       [&](const std::string& file) {
         // The copy is then truncated, here lengthened, to one byte past kMaxPlayerFileBytes.
         std::filesystem::copy_file(valid, file);
         return truncate(file.c_str(), kMaxPlayerFileBytes + 1);
       },
       "larger than 8388608 bytes"},
      {"a link planted in a sticky folder", true,
       [&](const std::string& file) { return symlink(valid.c_str(), file.c_str()); },
       "a symbolic link"},
      {"an empty file", false,
       [](const std::string& file) {
         int fd = creat(file.c_str(), 0600);
         return fd < 0 ? -1 : close(fd);
       },
       "empty"},
      {"a valid file", true,
       [&](const std::string& file) { return std::filesystem::copy_file(valid, file) ? 0 : -1; },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder place;
    preferences_ = place / "prefs";
    ASSERT_EQ(mkdir(preferences_.c_str(), 0700), 0);
    // A world-writable sticky folder. The valid file there is still read, while a link planted
    // there is refused.
    if (c.sticky) {
      ASSERT_EQ(chmod(preferences_.c_str(), 01777), 0);
    }
    std::string file = preferences_ + "/options.dat";
    ASSERT_EQ(c.make(file), 0);

    std::string problem = c.problem;
    TPlayerFile read = ReadPlayerFile(file);
    // An empty file counts as read with no problem and no bytes, yet loading it still warns and
    // moves it aside.
    bool damaged = problem != "" && problem != "empty";
    EXPECT_EQ(read.state, damaged ? TPlayerFileState::Damaged : TPlayerFileState::Read);
    EXPECT_EQ(read.problem, damaged ? problem : "");
    EXPECT_EQ(read.bytes, problem == "" ? folder.Read("options.dat") : "");

    WarningCapture warnings;
    GlobalOptions().Unload();
    EXPECT_EQ(Get("MusicVolume"), problem == "" ? "30" : "");
    std::vector<std::string> expected;
    if (problem != "")
      expected.push_back("warning: " + file + ": damaged (" + problem + "); moved aside to " +
                         file + ".damaged; the options start from their defaults");
    EXPECT_EQ(warnings.Lines(), expected);
    if (problem != "") {
      // symlink_status checks the moved entry itself, so a moved-aside link counts even without
      // following it.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file + ".damaged")));
    }
  }
}

TEST_F(GlobalOptionsStore, AFailedSaveIsReportedAndTheValueKept) {
  ASSERT_TRUE(SetGlobalOption("MusicVolume", "30"));
  std::string before = folder.Read("options.dat");

  // A full disk mid-save: the old file stays whole, and the player is told once, however
  // often the option changes.
  WarningCapture warnings;
  SetSafeFileFaultHook(
      [](TSafeFileStep step, int64_t) { return step == TSafeFileStep::Write ? ENOSPC : 0; });
  EXPECT_FALSE(SetGlobalOption("MusicVolume", "80"));
  // A second failure adds no warning, as the single line checked below shows.
  EXPECT_FALSE(SetGlobalOption("MusicVolume", "80"));
  SetSafeFileFaultHook(nullptr);
  EXPECT_EQ(Get("MusicVolume"), "80");
  EXPECT_EQ(folder.Read("options.dat"), before);
  EXPECT_EQ(warnings.Lines(), std::vector<std::string>{"warning: " + (folder / "options.dat") +
                                                       ": not saved (No space left on device)"});

  // A preference folder below a regular file cannot be written, even by root.
  warnings.Clear();
  // A regular file where a folder is needed gives ENOTDIR, which running as root does not get
  // past.
  folder.Write("blocker", "a file, not a folder");
  preferences_ = folder / "blocker/prefs";
  EXPECT_FALSE(SetGlobalOption("SoundVolume", "10"));
  EXPECT_EQ(Get("SoundVolume"), "10");
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{"warning: " + (folder / "blocker/prefs/options.dat") +
                                     ": not saved (Not a directory)"});
}

TEST_F(GlobalOptionsStore, WithoutAPreferenceFolderTheStoreLivesInMemory) {
  // With no provider there is nowhere to save: the set returns false but the value stays readable
  // for the run.
  SetPreferenceFolderProvider(nullptr);
  GlobalOptions().Unload();
  EXPECT_FALSE(SetGlobalOption("ShowFPS", "1"));
  EXPECT_EQ(Get("ShowFPS"), "1");
}

TEST_F(GlobalOptionsStore, TheRegistryStandInKeepsStringValues) {
  SetRegistryFolder(folder / "config");
  std::string value;
  // A value never written reads as missing.
  EXPECT_FALSE(ReadRegistryString(TRegistryRoot::CurrentUser, RegistryKeyPath, "x", value));
  ASSERT_TRUE(
      WriteRegistryString(TRegistryRoot::CurrentUser, "Software\\Maker\\..\\Game", "x", "text"));
  ASSERT_TRUE(
      ReadRegistryString(TRegistryRoot::CurrentUser, "Software\\Maker\\..\\Game", "x", value));
  EXPECT_EQ(value, "text");
  EXPECT_FALSE(
      ReadRegistryString(TRegistryRoot::LocalMachine, "Software\\Maker\\..\\Game", "x", value));

  // Values are the player's: owner-only, and read only from a regular file, promptly.
  std::string file = folder / "config/user/Software/Maker/_../Game/x.value";
  // As the path shows, the ".." key component is stored as the folder "_..", so the value stays
  // under config/user.
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // Value files are owner-only, mode 0600.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  using Make = std::function<int(const std::string& file)>;
  const std::pair<Make, std::string> planted[] = {
      {[](const std::string& f) { return symlink("/dev/zero", f.c_str()); }, "a symbolic link"},
      {[](const std::string& f) { return mkfifo(f.c_str(), 0600); }, "a named pipe"},
  };
  for (const auto& [make, problem] : planted) {
    SCOPED_TRACE(problem);
    // The value file is replaced by a link or a pipe before each read.
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(make(file), 0);
    WarningCapture warnings;
    value = "kept";
    EXPECT_FALSE(
        ReadRegistryString(TRegistryRoot::CurrentUser, "Software\\Maker\\..\\Game", "x", value));
    // A refused read leaves the caller's value untouched and warns once.
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(warnings.Lines(), std::vector<std::string>{"warning: " + file + ": damaged (" +
                                                         problem + "); read as no value"});
  }

  // The options store kept there instead of in a file.
  EditSettings().globalOptionsInFile = false;
  GlobalOptions().Unload();
  ASSERT_TRUE(SetGlobalOption("WideScreenMode", "1"));
  TGlobalOptions fresh;
  fresh.Get("WideScreenMode", value);
  EXPECT_EQ(value, "1");
}

}  // namespace
