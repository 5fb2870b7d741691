#pragma once
// The preferences store: integers and texts by key in an SQLite file. Every write
// is committed to disk before it returns.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace engine {

class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrefsStore {
 public:
  // Opens or creates the store at path. A file that is not a valid store is renamed
  // aside (never deleted), a warning names both paths, and a fresh store starts.
  // Throws PrefsError when no store can be opened at all (for example an unwritable folder).
  explicit PrefsStore(const std::filesystem::path& path);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::filesystem::path& Path() const { return path_; }
  // Where a rejected file was moved, if one was.
  const std::optional<std::filesystem::path>& SetAside() const { return setAside_; }

  // $XDG_DATA_HOME/wingline/prefs.sqlite, falling back to ~/.local/share/wingline/.
  static std::filesystem::path DefaultPath();
  // The path of a store kept in memory only, which reads and writes no file.
  static constexpr const char* IN_MEMORY = ":memory:";

 private:
  void Open();
  bool Validate();
  void Exec(const char* sql);

  std::filesystem::path path_;
  std::optional<std::filesystem::path> setAside_;
  sqlite3* db_ = nullptr;
};

// Static access to the engine's store.
class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};

}  // namespace engine
