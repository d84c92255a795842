// varnest: the command-line face of the engine.
//   varnest nest [PROBLEM.json] [--part F.dxf:N] [--stock S.dxf] [-o LAYOUT.json]
//                [--svg LAYOUT.svg] [--dxf LAYOUT.dxf] [flags]
//   varnest strip INSTANCE.json [--time-limit S] [-o LAYOUT.json] [--svg LAYOUT.svg] [flags]
//   varnest validate PROBLEM.json LAYOUT.json
//   varnest demo-problem

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/demo_problem.h"
#include "cli/input_error.h"
#include "cli/json_writer.h"
#include "cli/nest_command.h"
#include "cli/output_file.h"
#include "cli/problem_format.h"
#include "cli/strip_command.h"
#include "cli/validate_command.h"
#include "varnest/engine/varnest2d.h"

namespace {

using namespace varnest::cli;

// Builds a default engine only to ask it for its version, written as wide characters into a zeroed
// buffer of 40. Each character is then narrowed on its own by a plain cast, which leaves ASCII
// text as it is.
std::string EngineVersion() {
  const varnest::TVarnest2D engine;
  wchar_t text[40] = {};
  engine.GetVersion(text);
  std::string out;
  for (const wchar_t* c = text; *c != 0; ++c) out += static_cast<char>(*c);
  return out;
}

void PrintInputError(const InputError& error) {
  std::fprintf(stderr, "varnest: error: %s\n", error.Message().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Varnest nests flat parts on stock sheets.", "varnest"};
  // The version text is built before parsing, so every run constructs an engine once, even when
  // --version is not given.
  app.set_version_flag("--version", "varnest (engine " + EngineVersion() + ")");
  // Exactly one subcommand must be given; none, or more than one, is a parse error.
  app.require_subcommand(1);

  // The nest and strip commands each get their own ParameterFlags, because AddTo binds options to
  // the fields and option pointers of one object.
  NestOptions nest;
  ParameterFlags flags;
  CLI::App* nestCommand = app.add_subcommand("nest", "Nest a problem and write the layout");
  nest.AddTo(*nestCommand,
             "Problem file (ours or an ESICUP instance); '-' reads standard input; without one, "
             "the built-in demo problem");
  flags.AddTo(*nestCommand);
  DrawingFlags drawings;
  drawings.AddTo(*nestCommand);
  nestCommand
      ->add_option("--time-limit", nest.timeLimit,
                   "Seconds for the search (default: none); the best layout found by then is "
                   "written")
      ->check(CLI::NonNegativeNumber);

  StripOptions strip;
  ParameterFlags stripFlags;
  CLI::App* stripCommand = app.add_subcommand(
      "strip", "Find the shortest strip that holds every part of a strip-packing instance");
  strip.AddTo(*stripCommand);
  // kFixed leaves out --corner and --direction, so strip rejects them as unknown options.
  stripFlags.AddTo(*stripCommand, ParameterFlags::Start::kFixed);

  std::string problemPath, layoutPath;
  CLI::App* validateCommand = app.add_subcommand(
      "validate", "Check a layout against its problem; status 0 only when valid");
  validateCommand->add_option("problem", problemPath, "Problem file")->required();
  validateCommand->add_option("layout", layoutPath, "Layout file")->required();

  CLI::App* demoCommand =
      app.add_subcommand("demo-problem", "Print the built-in demo problem as a problem file");

  // CLI11 also reports --help and --version as a ParseError; app.exit prints them and returns 0,
  // which becomes kExitOk. Every real parse error becomes kExitBadInput.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? kExitOk : kExitBadInput;
  }

  // A subcommand tests true only when it was given; because exactly one is required, exactly one
  // branch runs.
  try {
    if (*nestCommand) return RunNestCommand(nest, flags, drawings);
    if (*stripCommand) return RunStripCommand(strip, stripFlags);
    if (*validateCommand) return RunValidateCommand(problemPath, layoutPath);
    if (*demoCommand) {
      std::fputs(PrettyJson(WriteProblem(DemoProblem())).c_str(), stdout);
      return kExitOk;
    }
  } catch (const InputError& error) {
    PrintInputError(error);
    return kExitBadInput;
  } catch (const OutputError& error) {
    std::fprintf(stderr, "varnest: error: %s\n", error.what());
    return kExitInvalid;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "varnest: error: out of memory; the problem is too large to run here\n");
    return kExitBadInput;
  } catch (const std::exception& error) {
    // Whatever else goes wrong ends with a message, never with an abort.
    std::fprintf(stderr, "varnest: error: %s\n", error.what());
    return kExitBadInput;
  }
  return kExitBadInput;
}
