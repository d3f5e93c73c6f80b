#pragma once

#include "model/core/NHotSpot1.h"
#include "model/core/NMultipleResponse.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionSet.h"
#include "model/core/RPicture.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

// Multiple-response, hot-spot and user-alert screens and pictures for tests
// made by our own writer, beside the multiple-choice screens of
// MultipleChoiceTest.h.

struct ResponseSpec {
  std::string answer;
  int score = 0;
};

struct ResponseScreenSpec {
  std::string description;
  std::string question;
  std::vector<ResponseSpec> responses;
  int scheme = 1;
  int overallScore = 0;
  bool shuffle = false;
  int left = 24;
  int top = 96;
  int width = 440;
  int height = 300;
  std::vector<std::pair<std::string, std::string>> items;
};

struct SpotSpec {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int score = 0;
  std::string feedback;
};

struct SpotScreenSpec {
  std::string description;
  std::vector<SpotSpec> spots;
  std::vector<std::pair<std::string, std::string>> items;
};

struct AlertScreenSpec {
  std::string description;
  std::string timeToShow = "0";
  bool closeOnClick = false;
  std::vector<std::pair<std::string, std::string>> items;
};

// A picture made from a BMP file built in code (BitmapFiles.h).
struct PictureSpec {
  std::string description;
  int width = 2;
  int height = 2;
  int bits = 8;
};

std::shared_ptr<NMultipleResponse> makeResponseScreen(QuestionSet* set,
                                                      const ResponseScreenSpec& spec);
std::shared_ptr<NHotSpot1> makeSpotScreen(QuestionSet* set, const SpotScreenSpec& spec);
std::shared_ptr<NUserAlert> makeAlertScreen(QuestionSet* set, const AlertScreenSpec& spec);
std::shared_ptr<RPicture> makePicture(const PictureSpec& spec);

// A test of four screens, one of each kind: a multiple-choice screen, a user
// alert, a multiple-response screen (per-response marks) and a hot-spot screen
// with a picture placed under its spots (at `spotPictureHow`).
struct KindsTestSpec {
  TestSpec test;
  AlertScreenSpec alert;
  ResponseScreenSpec responses;
  SpotScreenSpec spots;
  PictureSpec spotPicture;
  std::string spotPictureHow;
};
KindsTestSpec kindsTest();
std::shared_ptr<QuestionSet> makeKindsTest(const KindsTestSpec& spec);
// Writes it as a published test (whatever the program's role). True when saved.
bool writeKindsTest(const std::string& path, const KindsTestSpec& spec);

} // namespace qz::test
