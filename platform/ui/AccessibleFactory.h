#pragma once

#include <QAccessible>

namespace qz {

// Lets `factory` make the accessible interface of the widgets it knows, from
// the first call on; later calls with the same factory change nothing, so a
// widget may ask for its factory each time one is made.
void useAccessibleFactory(QAccessible::InterfaceFactory factory);

} // namespace qz
