#pragma once
// Reading a screen's file record as the question file's reader does: the
// tag first, then the screen the registry makes for it reads the rest.

#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/KindRegistry.h"
#include "model/core/QuestionSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qz::test {

// The bytes start with the kind's tag. ok takes whether the screen read;
// without it, reading is expected. wholeRecord expects a read to take every
// byte.
template <class Screen>
std::shared_ptr<Screen> readTaggedScreen(const std::string& tag, const std::string& bytes,
                                         QuestionSet* set, bool* ok, bool wholeRecord = false) {
  BinaryFile file = BinaryFile::inMemory(bytes);
  EXPECT_EQ(tag, getString(file));
  auto screen = std::dynamic_pointer_cast<Screen>(newNode(tag, set));
  EXPECT_TRUE(screen);
  const bool read = screen->readIn(file).ok();
  if (ok) {
    *ok = read;
  } else {
    EXPECT_TRUE(read);
  }
  if (read && wholeRecord) {
    EXPECT_EQ(file.length(), file.position());
  }
  return screen;
}

} // namespace qz::test
