#pragma once
// `varnest nest [PROBLEM] [--part DRAWING] [--stock DRAWING] [-o LAYOUT.json]
// [--svg LAYOUT.svg] [--dxf LAYOUT.dxf] [flags]`.
//
// The pieces are kept apart so that another command (strip packing) can
// reuse them: the parameter flags, the loading of a problem with its
// overrides, the run (nest_run.h), and the writing of the results.

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/drawing_parts.h"
#include "cli/dxf_writer.h"
#include "cli/exit_status.h"
#include "cli/layout.h"
#include "cli/nest_run.h"
#include "cli/problem.h"

namespace varnest::cli {

// The engine parameter flags and the two per-part overrides that the
// demonstration window offers (rotation step and mirroring of polygon parts).
class ParameterFlags {
 public:
  // A command that fixes where packing starts (strip packing) leaves out
  // --corner and --direction.
  enum class Start { kFlags, kFixed };
  void AddTo(CLI::App& command, Start start = Start::kFlags);
  Parameters Overrides() const;
  // The rotation step and mirror overrides of every polygon part.
  PartOverrides PartOverridesOf() const;

 private:
  double FResolution = 0, FPrecision = 0, FCutterDiameter = 0, FRotationStep = 0, FSpacing = 0,
         FMargin = 0;
  int32_t FCutterType = 0, FRotationCenter = 0, FSeed = 0, FLevel = 0, FCorner = 0, FDirection = 0,
          FImprove = 0;
  bool FMirror = false;
  CLI::Option* FResolutionOption = nullptr;
  CLI::Option* FPrecisionOption = nullptr;
  CLI::Option* FCutterDiameterOption = nullptr;
  CLI::Option* FCutterTypeOption = nullptr;
  CLI::Option* FSpacingOption = nullptr;
  CLI::Option* FMarginOption = nullptr;
  CLI::Option* FRotationCenterOption = nullptr;
  CLI::Option* FSeedOption = nullptr;
  CLI::Option* FLevelOption = nullptr;
  CLI::Option* FCornerOption = nullptr;
  CLI::Option* FDirectionOption = nullptr;
  CLI::Option* FImproveOption = nullptr;
  CLI::Option* FRotationStepOption = nullptr;
  CLI::Option* FMirrorOption = nullptr;
};

struct NestOptions {
  std::string problemPath;  // empty: the built-in demo problem; "-": standard input
  std::string layoutPath;   // empty: standard output, unless an SVG or DXF is asked for
  std::string svgPath;
  std::string dxfPath;
  bool dxfPerSheet = false;  // one DXF file per sheet instead of one with all
  DxfWriteOptions dxf;
  bool quiet = false;
  bool progress = false;  // the progress line even when standard error is no terminal
  int32_t threads = DefaultThreads();
  // `nest` only: seconds for the search, 0 for no limit (strip packing has a
  // time limit of its own).
  double timeLimit = 0.0;

  // The problem argument (returned), -o, --svg, the DXF outputs, -q,
  // --progress and --threads.
  CLI::Option* AddTo(CLI::App& command, const std::string& problemHelp);
  // The progress line is drawn unless quiet, on a terminal or when asked.
  bool DrawProgress() const;
};

// Where a command's results go: the layout JSON to its file, or to standard
// output when neither it nor a drawing is named; the drawing to its file.
class LayoutOutputs {
 public:
  explicit LayoutOutputs(const NestOptions& options);
  // Before the run, so that no run is wasted on an output that cannot be
  // written: throws OutputError for a folder that does not exist, and
  // InputError for an output that names the input file (the run would
  // overwrite its own problem).
  void Check(const std::string& inputPath) const;
  // Each file whole or not at all. Throws OutputError.
  void Write(const Layout& layout, const Problem& problem) const;
  // The summary goes to standard error while the layout takes standard output.
  std::FILE* SummaryStream() const;

 private:
  std::string FLayoutPath;  // empty: none; "-": standard output
  std::string FSvgPath;     // empty: none
  std::string FDxfPath;     // empty: none
  bool FDxfPerSheet = false;
  DxfWriteOptions FDxf;
};

// Parts and stocks from drawings (--part, --stock, --sheet) and how the
// drawings are read.
class DrawingFlags {
 public:
  void AddTo(CLI::App& command);
  // Whether any part or stock comes from the flags: then the problem is the
  // problem file's (if one is given) with these added, not the demo.
  bool GiveParts() const { return !FParts.empty() || !FStocks.empty() || !FSheets.empty(); }
  // Reads the drawings into the problem; their warnings go to standard
  // error. Throws InputError.
  void AddTo(Problem& problem) const;

 private:
  std::vector<std::string> FParts;
  std::vector<std::string> FStocks;
  std::vector<std::string> FSheets;
  DrawingOptions FOptions;
};

// The problem of a file (our format or ESICUP) or the demo problem, with the
// parts and stocks of the drawing flags added (a problem of drawings alone
// has no demo parts) and the flags applied. Notes of the ESICUP conversion
// go to standard error unless quiet. Throws InputError.
Problem LoadProblem(const std::string& path, const ParameterFlags& flags, bool quiet,
                    const DrawingFlags* drawings = nullptr);

// ProblemWarnings and RunWarnings (problem_check.h) on standard error.
void ReportProblemWarnings(const Problem& problem);
void ReportRunWarnings(const Problem& problem, const Layout& layout);
// One line per sheet, the parts that were not placed, and a total.
void PrintSummary(const Problem& problem, const Layout& layout, std::FILE* to);

int RunNestCommand(const NestOptions& options, const ParameterFlags& flags,
                   const DrawingFlags& drawings);

}  // namespace varnest::cli
