#pragma once
// The error of reading or writing a JSON text: what was wrong, and where, as a path
// from the top-level value "$" down to the member or element ("$.items[2].name").
// Both stay short whatever the text held: a path through thousands of nested values
// or a reason quoting a huge piece of the text is cut, and says how much was left out.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class FieldError;
}

namespace serial {

class SerialError : public std::runtime_error {
 public:
  // what() is "PATH: REASON".
  SerialError(const std::string& path, const std::string& reason);
  // A field error raised below the top-level value, with its steps as the path.
  explicit SerialError(const engine::FieldError& error);

  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// "$" followed by ".name" for members and "[i]" or "['key']" for elements. Past a
// depth the middle steps are counted instead of listed, and a long step is cut.
std::string FormatPath(const std::vector<std::string>& steps);

}  // namespace serial
