#pragma once
// A change to the preferences store made of several writes that are saved together:
// after it, the store holds all of them or, when it could not be saved, none.
#include <string>
#include <variant>
#include <vector>

namespace engine {

class PrefsChange {
 public:
  struct Write {
    std::string key;
    std::variant<int, std::string> value;
  };

  PrefsChange& SetInt(std::string key, int value);
  PrefsChange& SetString(std::string key, std::string value);

  // In the order they were added; a later write of a key replaces an earlier one.
  const std::vector<Write>& Writes() const { return writes_; }

 private:
  std::vector<Write> writes_;
};

}  // namespace engine
