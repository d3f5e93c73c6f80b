#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace qz {

// Texts of files, records and messages are single-byte code page 1252 held as
// bytes (NUL-safe). These are the only conversions to and from Qt's strings;
// they happen where a text meets a widget or the operating system.
QString toQt(std::string_view cp1252);
// Characters that code page 1252 cannot hold become "?".
std::string fromQt(const QString& text);

// For showing a message: CR LF and lone CR become line breaks.
QString toQtDisplay(std::string_view cp1252);
// The same line breaks as line feeds, for a message written as text.
std::string withLineFeeds(std::string_view text);

} // namespace qz
