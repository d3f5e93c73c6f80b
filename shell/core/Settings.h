#pragma once

#include <string>

namespace qz {

// The application part of every settings address.
inline constexpr const char* kSettingsApp = "Kelvory";

// "Quenza Publisher " or "Quenza Receiver " + topic ("Startup", "Window",
// "Files", "Publish"): the two programs never share a value.
std::string settingsSection(const std::string& topic);

// Remembered preferences, in the per-user store or, with /r, the flat
// settings file. Failures never stop the program: they ask whether to show
// the warning again (unless /e holds an r) and are otherwise absorbed.
std::string readSetting(const std::string& app, const std::string& section, const std::string& key);
void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& value);
void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                  long long value);
void removeSetting(const std::string& app, const std::string& section, const std::string& key);

// Shorthands for the program's own section of a topic under "Kelvory".
std::string readSetting(const std::string& topic, const std::string& key);
// The setting as the person wrote it into the per-user store, double quotes
// and commas kept (the store's own reading drops the quotes, joining what
// they held to what follows, and takes a comma for a list): the text after
// "=" on the key's line, without the blanks around it. A value the program
// stored itself, quoted whole with its own quotes escaped, reads as stored;
// the flat settings file keeps every character anyway.
std::string readSettingAsWritten(const std::string& topic, const std::string& key);
void writeSetting(const std::string& topic, const std::string& key, const std::string& value);
void removeSetting(const std::string& topic, const std::string& key);

// The folder of this program's own beside the per-user settings store
// ("Kelvory/Quenza Publisher/" in the user's configuration folder), ending in
// "/": what the program keeps between runs that is no preference, such as the
// question server's attempt owners. It is the same whatever /r says, and
// whoever writes there makes it, for the user alone.
std::string programDataFolder();

// Shows the three warnings again (the run's flags back to off); for tests.
void resetSettingsWarnings();

} // namespace qz
