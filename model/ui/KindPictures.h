#pragma once

#include <QPainter>

namespace qz {

// The kinds' pictures, each drawn on a 32 by 32 grid (KindIcons.h scales them).
void drawMultipleChoice(QPainter& p);
void drawMultipleResponse(QPainter& p);
void drawHotSpot(QPainter& p);
void drawUserAlert(QPainter& p);
void drawAutomation(QPainter& p);
void drawPicture(QPainter& p);
void drawAutomationDocument(QPainter& p);

} // namespace qz
