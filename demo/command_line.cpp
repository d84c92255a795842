/*
 * Turns the demo's command-line arguments into TDemoOptions and applies them to the main form.
 * ParseDemoOptions accepts both "--name value" and "--name=value", stops at the first bad
 * argument, and reports it through error while returning nullopt. WantsScreenshot looks for the
 * screenshot option directly in argc and argv. ApplyDemoOptions changes only the controls whose
 * option was given, and SaveScreenshot runs the form's show handler, and START when asked, before
 * grabbing the window into a PNG.
 */
#include "demo/command_line.h"

#include <QPixmap>
#include <cstring>

#include "demo/main_form.h"

namespace varnest::demo {

namespace {

std::optional<int> IntegerIn(const QString& text, int minimum, int maximum) {
  bool ok = false;
  // toInt fails on non-numbers and out-of-range text, and the bounds are inclusive, so "--level 0"
  // and "--corner 4" are both rejected.
  const int value = text.toInt(&ok);
  if (!ok || value < minimum || value > maximum) return std::nullopt;
  return value;
}

// The items of the rotation-step list, in the window's order.
const QStringList& RotationSteps() {
  // The list is built once. Its single order serves both the check and the list shown in the error
  // message.
  static const QStringList steps = {QStringLiteral("0"), QStringLiteral("45"), QStringLiteral("90"),
                                    QStringLiteral("180")};
  return steps;
}

}  // namespace

QString DemoUsage() {
  return QStringLiteral(
      "usage: varnest-demo [--screenshot FILE.png] [--start] [--corner N] [--direction N]\n"
      "                    [--mirror] [--step S] [--level L]\n"
      "  --screenshot FILE  save the window to FILE (PNG) without showing it, then end\n"
      "  --start            press START\n"
      "  --corner N         optimisation corner, item 0..3 of the list\n"
      "  --direction N      optimisation direction, 0 horizontal, 1 vertical\n"
      "  --mirror           allow mirror images\n"
      "  --step S           rotation step: 0, 45, 90 or 180\n"
      "  --level L          optimisation level, 1..10000\n");
}

std::optional<TDemoOptions> ParseDemoOptions(const QStringList& arguments, QString& error) {
  TDemoOptions options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    QString name = arguments[i];
    std::optional<QString> inlineValue;
    // Only names that begin with "--" and have '=' after the first character are split.
    // "--level=50" becomes "--level" with "50", while "-h=1" stays whole and ends up as an unknown
    // argument.
    if (const qsizetype equals = name.indexOf(QLatin1Char('='));
        name.startsWith(QLatin1String("--")) && equals > 0) {
      inlineValue = name.mid(equals + 1);
      name.truncate(equals);
    }
    const auto value = [&]() -> std::optional<QString> {
      if (inlineValue) return inlineValue;
      // Without an inline value, the next argument is consumed by advancing i, so it is never read
      // as an option itself. "--level --start" therefore gives the level the text "--start", which
      // then fails the number check.
      if (i + 1 < arguments.size()) return arguments[++i];
      error = QStringLiteral("%1 needs a value").arg(name);
      return std::nullopt;
    };
    const auto flag = [&]() {
      // A flag given an inline value is an error: "--start=yes" is refused.
      if (!inlineValue) return true;
      error = QStringLiteral("%1 takes no value").arg(name);
      return false;
    };

    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      if (!flag()) return std::nullopt;
      options.help = true;
    } else if (name == QLatin1String("--start")) {
      if (!flag()) return std::nullopt;
      options.start = true;
    } else if (name == QLatin1String("--mirror")) {
      if (!flag()) return std::nullopt;
      options.mirror = true;
    } else if (name == QLatin1String("--screenshot")) {
      const std::optional<QString> file = value();
      if (!file) return std::nullopt;
      // "--screenshot=" yields an empty inline value, and it is refused here.
      if (file->isEmpty()) {
        error = QStringLiteral("--screenshot needs a file name");
        return std::nullopt;
      }
      options.screenshot = *file;
    } else if (name == QLatin1String("--corner") || name == QLatin1String("--direction") ||
               name == QLatin1String("--level")) {
      const std::optional<QString> text = value();
      if (!text) return std::nullopt;
      const bool corner = name == QLatin1String("--corner");
      const bool direction = name == QLatin1String("--direction");
      // The ranges are corner 0..3, direction 0..1 and level 1..10000.
      const int maximum = corner ? 3 : direction ? 1 : 10000;
      const int minimum = corner || direction ? 0 : 1;
      const std::optional<int> number = IntegerIn(*text, minimum, maximum);
      if (!number) {
        error = QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                    .arg(name)
                    .arg(minimum)
                    .arg(maximum)
                    .arg(*text);
        return std::nullopt;
      }
      (corner ? options.corner : direction ? options.direction : options.level) = number;
    } else if (name == QLatin1String("--step")) {
      const std::optional<QString> text = value();
      if (!text) return std::nullopt;
      // The match is on exact text, so "90.0" or " 90" is refused even though the value is the
      // same.
      if (!RotationSteps().contains(*text)) {
        error = QStringLiteral("--step must be one of %1, not \"%2\"")
                    .arg(RotationSteps().join(QStringLiteral(", ")), *text);
        return std::nullopt;
      }
      options.step = *text;
    } else {
      // The unknown argument is quoted as given, including any "=value" part.
      error = QStringLiteral("unknown argument \"%1\"").arg(arguments[i]);
      return std::nullopt;
    }
  }
  return options;
}

bool WantsScreenshot(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // The 13 characters are the length of "--screenshot=", so this catches both the separate-value
    // form and the inline-value form.
    if (std::strcmp(argv[i], "--screenshot") == 0 ||
        std::strncmp(argv[i], "--screenshot=", 13) == 0)
      return true;
  }
  return false;
}

void ApplyDemoOptions(TForm1& form, const TDemoOptions& options) {
  if (options.corner) form.rgNestingCorner->SetItemIndex(*options.corner);
  if (options.direction) form.rgNestingDirection->SetItemIndex(*options.direction);
  if (options.mirror) form.cbAllowMirror->setChecked(true);
  if (options.step)
    form.cbRotationAngle->setCurrentIndex(form.cbRotationAngle->findText(*options.step));
  if (options.level) form.udOptimizationLevel->SetPosition(*options.level);
}

// FormShow is called directly, and grab renders the widget, so the window never has to be shown.
// The return value is whether the PNG was written.
bool SaveScreenshot(TForm1& form, const TDemoOptions& options) {
  form.FormShow();
  if (options.start) form.bStartClick();
  return form.grab().save(options.screenshot, "PNG");
}

}  // namespace varnest::demo
