/*
 * Turns the argument list into an action: --help or --version anywhere wins, -changepath must come
 * first with exactly one non-empty folder name, dd and d3d are skipped, and anything else refuses
 * with a message. A default TCommandLine stands for no problem. UsageText and VersionText build
 * the texts printed for the help and version actions.
 */
#include "engine/CommandLine.h"

#include "foundation/EngineDeclarations.h"
#include "platform/AsciiCase.h"

// GAME_VERSION comes from the build (the project's version).

namespace {

// Compared through platform::SameText, while --help, -h and --version are matched exactly.
bool IsChangePath(const std::string& argument) {
  return platform::SameText(argument, "-changepath");
}

// Switches of the displays of other systems: accepted, without meaning here.
bool IsIgnoredSwitch(const std::string& argument) {
  return platform::SameText(argument, "dd") || platform::SameText(argument, "d3d");
}

TCommandLine Refused(std::string problem) {
  return {TCommandLineAction::Refuse, std::move(problem)};
}

}  // namespace

// Traces: {"x", "--help"} gives Help since the first loop runs first; {"-changepath", "Levels"}
// gives the default result; {"dd", "-changepath", "x"} is refused because -changepath is not
// first; {"dd", "d3d"} gives the default result.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return {TCommandLineAction::Help, {}};
    if (argument == "--version") return {TCommandLineAction::Version, {}};
  }
  if (!arguments.empty() && IsChangePath(arguments[0])) {
    // Exactly two arguments, so even an ignored switch after the name, as in {"-changepath", "x",
    // "dd"}, is refused.
    if (arguments.size() == 2 && !arguments[1].empty()) return {};
    return Refused("-changepath takes one folder name and no other argument");
  }
  // The first argument that is not ignored ends the loop with a refusal, so no later argument is
  // looked at.
  for (const std::string& argument : arguments) {
    if (IsIgnoredSwitch(argument)) continue;
    if (IsChangePath(argument))
      return Refused("-changepath takes one folder name and no other argument");
    // A leading '-' marks an option; an empty argument falls through to "unexpected argument".
    if (!argument.empty() && argument[0] == '-')
      return Refused("unknown option \"" + argument + "\"");
    return Refused("unexpected argument \"" + argument + "\"");
  }
  return {};
}

std::string UsageText(const std::string& programFolder, const std::string& preferenceFolder) {
  const std::string& name = DefaultApplicationCaption;
  std::string text;
  text += "Usage: " + name + " [-changepath NAME]\n";
  text += "       " + name + " --help | --version\n";
  text +=
      "\n"
      "Plays the hidden-object game whose data lies in the program folder.\n"
      "\n"
      "  -changepath NAME   plays the game data in the sub-folder NAME of the program\n"
      "                     folder instead (found without regard to case)\n"
      "  -h, --help         prints this text and ends\n"
      "  --version          prints the version and ends\n"
      "  dd, d3d            accepted; they choose nothing on this system\n"
      "\n"
      "Environment:\n"
      "  GAME_PLATFORM=sdl|headless   sdl (the default) plays in a window; headless\n"
      "                               runs without a display, on a virtual clock\n"
      "  GAME_SCRIPT=FILE             runs a script of input and checks; a failed\n"
      "                               check ends the program with status 1\n"
      "  GAME_RANDOM_SEED=N           seeds the random numbers with N, not the clock\n"
      "  GAME_PREFERENCE_DIR=FOLDER   keeps the player's files in FOLDER\n"
      "  GAME_SOURCE_DIR=FOLDER       warnings name the sources in FOLDER (the data/\n"
      "                               the build made the program folder from)\n"
      "  XDG_DATA_HOME                the base of the preference folder (~/.local/share)\n"
      "  XDG_CONFIG_HOME              the base of the game's settings (~/.config)\n"
      "\n";
  text += "The game's data: " + programFolder + "\n";
  // An empty preference folder prints a placeholder instead of a blank line.
  text += "The player's files (options, players, high scores, records):\n  " +
          (preferenceFolder.empty() ? std::string("(no folder can be had)") : preferenceFolder) +
          "\n";
  text +=
      "\nExit status: 0 after a normal end, 1 when the game cannot start or a script\n"
      "check fails, 2 for a command line it does not understand.\n";
  return text;
}

std::string VersionText() {
  // GAME_VERSION must be a string literal: " " and it are joined at compile time before being
  // appended to the caption.
  return DefaultApplicationCaption + " " GAME_VERSION "\n";
}
