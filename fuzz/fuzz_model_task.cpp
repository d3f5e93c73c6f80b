// The task document reader: any bytes give a script or error 17, never
// anything else, and a script read back is bounded by the bytes it came from.

#include "model/core/TaskDocument.h"
#include "platform/core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const qz::TaskScript script = qz::parseTaskDocument(bytes);
    if (script.ask.size() + script.readyToClose.size() > bytes.size())
      std::abort();
  } catch (const qz::Error& e) {
    if (e.number() != 17)
      std::abort();
  }
  return 0;
}
