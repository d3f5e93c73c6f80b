#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

class QWidget;

namespace qz {

class Resource;

// How a resource kind draws one placed item on a screen form: the
// placeholder control that marks the item, its How string, the live flag
// (False: the designer's labelled placeholder) and its slot number.
using ResourcePainter = std::function<void(Resource& resource, QWidget& placeholder,
                                           const std::string& how, bool live, int index)>;
// Opens a resource kind's dialog modally.
using ResourceDialog = std::function<void(Resource& resource)>;

// The size a resource has of its own, in pixels; nothing for one without.
using ResourceSizer = std::function<std::optional<std::pair<int, int>>(const Resource& resource)>;

// Registered by class name ("RPicture") from registerBuiltInResourceViews.
void registerResourceView(const std::string& className, ResourcePainter paint,
                          ResourceDialog dialog, ResourceSizer size = {});
void registerBuiltInResourceViews();

// Draws a placed item through its kind's painter; a kind without one (the
// unknown kind) draws nothing.
void showResource(Resource& resource, QWidget& placeholder, const std::string& how, bool live,
                  int index);
// The resource's own size through its kind's view (the stage's "Default size").
std::optional<std::pair<int, int>> resourceDefaultSize(const Resource& resource);
// Opens the resource's dialog through its kind's view (the unknown kind's
// says it cannot be configured).
void openResourceDialog(Resource& resource);

} // namespace qz
