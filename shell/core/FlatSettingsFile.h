#pragma once

#include <string>
#include <string_view>

namespace qz {

// The flat settings file: an Int32 little-endian length and that many
// characters of records, each application NUL section NUL key NUL value NUL.
class FlatSettingsFile {
public:
  explicit FlatSettingsFile(std::string path) : path_(std::move(path)) {}

  // Empty when the file or the address is absent. Throws qz::Error: 17 for a
  // text of 32768 characters or more, 33789 for a value without its NUL.
  std::string read(const std::string& app, const std::string& section,
                   const std::string& key) const;
  // Replaces or appends the value, then writes the new file beside the old one
  // and renames it over, so a crash in between loses nothing. A text that would
  // pass 32767 characters is refused (17) and the old file kept.
  void write(const std::string& app, const std::string& section, const std::string& key,
             const std::string& value) const;
  // Cuts the whole record out; absent file or address is no error.
  void remove(const std::string& app, const std::string& section, const std::string& key) const;

  // The settings text; empty when the file is missing.
  std::string loadText() const;
  void storeText(const std::string& text) const;

  // The same steps on the bytes of a file and on a settings text in memory.
  // The settings text of a file's bytes: empty for no bytes; error 17 for a
  // length of 32768 or more or one the bytes do not reach.
  static std::string textOfBytes(std::string_view bytes);
  static std::string valueIn(const std::string& text, const std::string& app,
                             const std::string& section, const std::string& key);
  static void setValueIn(std::string& text, const std::string& app, const std::string& section,
                         const std::string& key, const std::string& value);
  // False when the address is not there.
  static bool removeFrom(std::string& text, const std::string& app, const std::string& section,
                         const std::string& key);

private:
  std::string path_;
};

} // namespace qz
