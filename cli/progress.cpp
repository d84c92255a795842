/*
 * Handles Ctrl-C and draws the progress line during a run. The SIGINT handler only sets a
 * sig_atomic_t flag and calls write, which are things a signal handler may do; the engine polls
 * the flag through StopRequested. A depth counter makes nested InterruptHandlers install the
 * handler once and restore the previous one once. ProgressLine redraws one stderr line, returning
 * the cursor with a carriage return and erasing the line with an escape sequence, at most every
 * 100 ms.
 */
#include "cli/progress.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace varnest::cli {

namespace {

volatile std::sig_atomic_t gInterrupts = 0;
int gHandlerDepth = 0;  // live InterruptHandlers; only the outermost installs and restores
struct sigaction gPrevious {};

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr char kStopping[] =
    "\nvarnest: stopping after the current layout (Ctrl-C again to quit at once)\n";

extern "C" void OnInterrupt(int) {
  // _exit ends the process without running destructors or flushing stdio, which an exit from
  // inside a handler must avoid.
  if (gInterrupts != 0) _exit(130);  // the conventional status of death by SIGINT
  gInterrupts = 1;
  const ssize_t ignored = ::write(STDERR_FILENO, kStopping, sizeof kStopping - 1);
  (void)ignored;
}

}  // namespace

InterruptHandler::InterruptHandler() {
  if (gHandlerDepth++ > 0) return;
  gInterrupts = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by the signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &gPrevious);
}

InterruptHandler::~InterruptHandler() {
  if (--gHandlerDepth > 0) return;
  sigaction(SIGINT, &gPrevious, nullptr);
}

bool InterruptHandler::StopRequested() { return gInterrupts != 0; }

void ProgressLine::Start() { FLastDraw = std::chrono::steady_clock::now(); }

void ProgressLine::Iteration(const RunProgress& where) {
  if (!FEnabled) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call always draws, because FDrawn starts false; after that, calls within 100 ms of
  // the last draw are skipped.
  if (FDrawn && now - FLastDraw < kRedrawInterval) return;
  FLastDraw = now;
  std::fprintf(stderr, "\r\033[Kvarnest: %lld layouts evaluated, filling sheet %d, %.1f s",
               static_cast<long long>(where.evaluated), where.sheet + 1, where.seconds);
  std::fflush(stderr);
  FDrawn = true;
}

void ProgressLine::Finish() {
  if (!FDrawn) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  FDrawn = false;
}

}  // namespace varnest::cli
