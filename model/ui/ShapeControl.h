#pragma once

#include <QWidget>

#include <cstdint>

namespace qz {

// A shape drawn on a screen form: a rectangle, square, oval, circle, rounded
// rectangle or rounded square, with a border, an optional opaque back and a
// solid, empty or patterned fill. Colours are 0x00BBGGRR numbers (system
// colours follow the desktop). Clicks pass through it to what lies below.
class ShapeControl final : public QWidget {
  Q_OBJECT
public:
  enum ShapeKind {
    Rectangle = 0,
    Square = 1,
    Oval = 2,
    Circle = 3,
    RoundedRectangle = 4,
    RoundedSquare = 5
  };
  enum FillStyle {
    Solid = 0,
    Transparent = 1,
    HorizontalLine = 2,
    VerticalLine = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7
  };

  explicit ShapeControl(QWidget* parent = nullptr);

  int shape() const { return shape_; }
  void setShape(int shape);
  int fillStyle() const { return fillStyle_; }
  void setFillStyle(int style);
  // 0 transparent, 1 opaque (the back colour fills the shape under the fill).
  int backStyle() const { return backStyle_; }
  void setBackStyle(int style);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int width);
  std::uint32_t borderColour() const { return borderColour_; }
  void setBorderColour(std::uint32_t colour);
  std::uint32_t fillColour() const { return fillColour_; }
  void setFillColour(std::uint32_t colour);
  std::uint32_t backColour() const { return backColour_; }
  void setBackColour(std::uint32_t colour);

  // The rectangle the shape occupies inside the control (squares and circles
  // are centred in it).
  QRectF shapeRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int shape_ = Rectangle;
  int fillStyle_ = Transparent;
  int backStyle_ = 0;
  int borderWidth_ = 1;
  std::uint32_t borderColour_ = 0x80000008; // window text
  std::uint32_t fillColour_ = 0;
  std::uint32_t backColour_ = 0x80000005; // window background
};

} // namespace qz
