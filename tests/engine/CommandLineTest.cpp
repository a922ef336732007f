// The command line: what each form asks for, and the usage it prints.
#include <gtest/gtest.h>

#include "engine/CommandLine.h"

namespace {

using A = TCommandLineAction;

}  // namespace

// Each case gives the arguments, the action they should yield and a fragment of the refusal text.
// For example, {"--bogus", "--version"} yields Version, so an unknown option does not cause a
// refusal when --version is also given.
TEST(CommandLine, EachFormAsksForItsAction) {
  struct Case {
    std::vector<std::string> arguments;
    A action;
    // An empty fragment matches any text.
    const char* problem;  // a part of the refusal's line
  } cases[] = {
      {{}, A::Run, ""},
      {{"-changepath", "demo"}, A::Run, ""},
      {{"-CHANGEPATH", "Demo\\"}, A::Run, ""},
      {{"dd"}, A::Run, ""},
      {{"d3d", "dd"}, A::Run, ""},
      {{"--help"}, A::Help, ""},
      {{"-h"}, A::Help, ""},
      {{"-changepath", "demo", "--help"}, A::Help, ""},
      {{"--bogus", "--version"}, A::Version, ""},
      {{"--version"}, A::Version, ""},
      {{"--bogus"}, A::Refuse, "unknown option \"--bogus\""},
      {{"-x"}, A::Refuse, "unknown option \"-x\""},
      {{"dd", "-fullscreen"}, A::Refuse, "unknown option \"-fullscreen\""},
      {{"help"}, A::Refuse, "unexpected argument \"help\""},
      {{"-changepath"}, A::Refuse, "-changepath takes one folder name"},
      {{"-changepath", ""}, A::Refuse, "-changepath takes one folder name"},
      {{"-changepath", "a", "b"}, A::Refuse, "-changepath takes one folder name"},
      {{"dd", "-changepath", "a"}, A::Refuse, "-changepath takes one folder name"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Each argument is bracketed, so an empty argument still shows up in the message as "[]".
    for (const std::string& a : c.arguments) shown += "[" + a + "]";
    TCommandLine line = ReadCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    // find("") returns 0, so this check always passes for non-refusals; the check below then
    // requires that their problem is empty.
    EXPECT_NE(line.problem.find(c.problem), std::string::npos) << shown << ": " << line.problem;
    if (c.action != A::Refuse) {
      EXPECT_EQ(line.problem, "") << shown;
    }
  }
}

TEST(CommandLine, UsageNamesTheSwitchesTheEnvironmentAndTheFolders) {
  // Checks that the usage names each switch, each environment variable and both folders it is
  // given.
  std::string usage = UsageText("/opt/game/", "/home/ann/.local/share/Maker/Game/");
  for (const char* part : {"-changepath NAME", "--help", "--version", "GAME_PLATFORM",
                           "GAME_SCRIPT", "GAME_RANDOM_SEED", "GAME_PREFERENCE_DIR",
                           "XDG_DATA_HOME", "/opt/game/", "/home/ann/.local/share/Maker/Game/"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  // With an empty preference folder, the usage says "no folder" instead of printing a blank path.
  EXPECT_NE(UsageText("/opt/game/", "").find("no folder"), std::string::npos)
      << "a preference folder that cannot be had is said so, not printed empty";
}
