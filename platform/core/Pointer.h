#pragma once

namespace qz {

enum class PointerShape { Busy, NoDrop, Normal };

// The mouse pointer as a stack of shapes: a shape shown for a while goes back
// to what was shown before. The widget layer installs the service; without
// one nothing is shown (tests, servers).
class PointerService {
public:
  virtual ~PointerService() = default;
  virtual void push(PointerShape shape) = 0;
  // Replaces the shape on top.
  virtual void change(PointerShape shape) = 0;
  virtual void pop() = 0;
};
// Installs a service (not owned); nullptr removes it. Returns the previous one.
PointerService* setPointerService(PointerService* service);

// Shows a shape for as long as it lives, whichever way the work ends.
class PointerScope {
public:
  explicit PointerScope(PointerShape shape);
  ~PointerScope();
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;
  void change(PointerShape shape);

private:
  PointerService* service_;
};

// Changes the shape on top, shown by an enclosing scope.
void changePointer(PointerShape shape);

} // namespace qz
