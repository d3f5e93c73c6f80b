// Any bytes as a flat settings file: reading, writing and removing values
// either work or fail with the settings file's own errors.
#include "platform/core/Error.h"
#include "shell/core/FlatSettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

using qz::FlatSettingsFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  try {
    text = FlatSettingsFile::textOfBytes(bytes);
  } catch (const qz::Error&) {
    return 0;
  }
  const char* keys[] = {"Dir", "Name", "", "Location1"};
  for (const char* key : keys) {
    try {
      std::string copy = text;
      FlatSettingsFile::valueIn(copy, "Kelvory", "Quenza Publisher Startup", key);
      FlatSettingsFile::setValueIn(copy, "Kelvory", "Quenza Publisher Startup", key, "value");
      if (FlatSettingsFile::valueIn(copy, "Kelvory", "Quenza Publisher Startup", key).empty())
        __builtin_trap(); // a value just written must read back
      FlatSettingsFile::removeFrom(copy, "Kelvory", "Quenza Publisher Startup", key);
    } catch (const qz::Error& error) {
      if (error.number() != 33789)
        __builtin_trap();
    }
  }
  return 0;
}
