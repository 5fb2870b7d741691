#pragma once
// The preferences store: integers and texts by key in an SQLite file. Every write
// is committed to disk before it returns; a change of several keys is one commit.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/prefs_change.h"

struct sqlite3;

namespace engine {

class Object;

// The store cannot be opened or used; the message names the file and the reason.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A write that was not saved. The store holds what it held before that write.
class PrefsWriteError : public PrefsError {
 public:
  PrefsWriteError(const std::filesystem::path& file, const std::string& reason)
      : PrefsError("preferences: cannot save to '" + file.string() + "': " + reason), file_(file), reason_(reason) {}
  const std::filesystem::path& File() const { return file_; }
  // Why, in a few words ("database or disk is full").
  const std::string& Reason() const { return reason_; }

 private:
  std::filesystem::path file_;
  std::string reason_;
};

class PrefsStore {
 public:
  // The game's wait for a store another program keeps locked.
  static constexpr std::chrono::milliseconds DEFAULT_LOCK_WAIT{2000};

  // Opens or creates the store at path. A file that SQLite finds damaged, or is not a
  // database, while it starts as one (SQLite's header, or the mark this store leaves in
  // it), is renamed aside (never deleted), a warning names both paths, and a fresh
  // store starts. Everything else that keeps the store from opening throws PrefsError
  // and leaves the file as it was: any other file, a folder or special file, a file
  // still locked by another program after the wait, a read or disk failure, or a
  // database that holds something other than this store. A store in a folder that
  // cannot be written opens to be read: every write then fails (PrefsWriteError). A lock
  // another program holds is waited for lockWait (std::invalid_argument when negative).
  explicit PrefsStore(const std::filesystem::path& path, std::chrono::milliseconds lockWait = DEFAULT_LOCK_WAIT);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A stored value of the other kind, or an integer no int holds, reads as the default
  // and is reported (ReportUnusable).
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  // Warns with message, which says what is wrong with the value stored under key and
  // what is used instead, the first time this store is told it.
  void ReportUnusable(const std::string& key, const std::string& message, const Object* context = nullptr) const;

  // Writes throw PrefsWriteError when the change cannot be saved (a read-only or full
  // disk, a store another program keeps locked); nothing of that change is kept.
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void Commit(const PrefsChange& change);
  // Reads and writes as one transaction: build reads the store once no other program
  // can write it, and the change it returns is saved before any other can. Two programs
  // updating the same keys this way each see the other's change. When the transaction
  // cannot start or be saved, PrefsWriteError as for Commit (build may not have run).
  void Update(const std::function<PrefsChange(const PrefsStore&)>& build);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Called after every write that reached the file: the browser build copies the
  // store's folder to the page's lasting storage from there.
  void SetCommitListener(std::function<void()> listener) { committed_ = std::move(listener); }

  // How many writes failed since the store was opened, and why the first one did.
  int FailedWrites() const { return failedWrites_; }
  const std::optional<std::string>& FirstWriteFailure() const { return firstWriteFailure_; }

  const std::filesystem::path& Path() const { return path_; }
  // Where a rejected file was moved, if one was.
  const std::optional<std::filesystem::path>& SetAside() const { return setAside_; }

  // wingline/prefs.sqlite in the user's data folder: $XDG_DATA_HOME when it is an
  // absolute path (a relative one is ignored, as the XDG rules ask), else
  // ~/.local/share, where ~ is $HOME when absolute, else the home folder of the user's
  // account. Throws PrefsError when there is none of these.
  static std::filesystem::path DefaultPath();
  // The path of a store kept in memory only, which reads and writes no file.
  static constexpr const char* IN_MEMORY = ":memory:";

 private:
  enum class Opening { Ready, Damaged, FolderReadOnly };
  Opening Open(bool readOnly);
  Opening OpenOnce(bool readOnly);
  void CreateTable();
  // The file starts as an SQLite database or as a store this game made.
  bool StartsAsADatabase() const;
  void Close();
  void MoveAside();
  template <class Body>
  void Write(Body&& body);
  void Apply(const PrefsChange& change);
  void Exec(const char* sql);
  // The first column of the first row of a query, empty when it gives no row.
  std::string Single(const char* sql) const;

  std::filesystem::path path_;
  std::chrono::milliseconds lockWait_;
  std::optional<std::filesystem::path> setAside_;
  sqlite3* db_ = nullptr;
  int failedWrites_ = 0;
  std::optional<std::string> firstWriteFailure_;
  std::function<void()> committed_;
  mutable std::set<std::string> reported_;
};

// Static access to the engine's store.
class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static void Commit(const PrefsChange& change);
  static void Update(const std::function<PrefsChange(const PrefsStore&)>& build);
  static void ReportUnusable(const std::string& key, const std::string& message, const Object* context = nullptr);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static int FailedWrites();
};

}  // namespace engine
