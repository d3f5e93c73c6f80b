#pragma once

#include <QColor>

#include <cstdint>

namespace qz {

// Colours in How strings, records and settings are 0x00BBGGRR numbers; the
// system colours (0x80000000 + index) follow the desktop's palette.
QColor colorFromBgr(std::uint32_t value);

} // namespace qz
