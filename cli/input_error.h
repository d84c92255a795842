#pragma once
// A problem or layout file that cannot be used, with the place of the fault:
// the file, the JSON pointer of the value at fault, and the line and column
// when the text itself is not JSON.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace varnest::cli {

class InputError : public std::runtime_error {
 public:
  InputError(std::string file, std::string pointer, const std::string& problem, size_t line = 0,
             size_t column = 0);

  // A fault of the file as a whole (it cannot be opened or read, or it is
  // the wrong file), not of its content.
  static InputError AboutFile(std::string file, const std::string& problem) {
    InputError error(std::move(file), "", problem);
    error.FAboutFile = true;
    return error;
  }

  const std::string& File() const { return FFile; }
  bool AboutTheFile() const { return FAboutFile; }
  const std::string& Pointer() const { return FPointer; }
  size_t Line() const { return FLine; }  // 0 when the fault is not in the syntax
  size_t Column() const { return FColumn; }
  // The whole message with its place, "file:line:column: at /pointer: what
  // was wrong", as the command line prints it and the Python module raises it.
  std::string Message() const;

 private:
  std::string FFile;
  std::string FPointer;
  size_t FLine;
  size_t FColumn;
  bool FAboutFile = false;
};

// How messages name an input path: "-" is standard input.
inline std::string InputName(const std::string& path) {
  return path == "-" ? "<standard input>" : path;
}

}  // namespace varnest::cli
