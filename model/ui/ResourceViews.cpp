/*
 * Keeps one table, keyed by a resource's class name, of the functions that draw a placed item,
 * open the kind's dialog and give its own size, and sends each request to the entry for the
 * resource's class. Every public entry point first runs ensureBuiltIns, so the built-in kinds are
 * registered on first use, whichever function comes first. A class with no entry, or an entry
 * whose function is empty, draws nothing and has no default size. Its dialog request falls back to
 * the resource's own configure().
 */
#include "model/ui/ResourceViews.h"

#include "model/core/Resource.h"
#include "model/ui/PictureImage.h"
#include "model/ui/RAUDOCFrm.h"

#include <map>

namespace qz {

namespace {

struct View {
  ResourcePainter paint;
  ResourceDialog dialog;
  ResourceSizer size;
};

std::map<std::string, View>& views() {
  static std::map<std::string, View> v;
  return v;
}

void ensureBuiltIns() {
  static bool done = false;
  if (done)
    return;
  // Set before registering because registerBuiltInResourceViews calls registerResourceView, which
  // calls ensureBuiltIns again; setting it first ends that recursion.
  done = true;
  registerBuiltInResourceViews();
}

} // namespace

// Each resource kind of this version adds its view here.
void registerBuiltInResourceViews() {
  registerPictureView();
  // The empty painter and the defaulted sizer mean "RAutoDoc" items draw nothing and have no
  // default size.
  registerResourceView("RAutoDoc", {}, &configureAutoDoc);
}

void registerResourceView(const std::string& className, ResourcePainter paint,
                          ResourceDialog dialog, ResourceSizer size) {
  ensureBuiltIns();
  // The built-ins are registered before this assignment, so a caller's entry for the same class
  // name replaces the built-in one.
  views()[className] = View{std::move(paint), std::move(dialog), std::move(size)};
}

std::optional<std::pair<int, int>> resourceDefaultSize(const Resource& resource) {
  ensureBuiltIns();
  const auto found = views().find(resource.className());
  if (found != views().end() && found->second.size)
    return found->second.size(resource);
  return std::nullopt;
}

void showResource(Resource& resource, QWidget& placeholder, const std::string& how, bool live,
                  int index) {
  ensureBuiltIns();
  const auto found = views().find(resource.className());
  if (found != views().end() && found->second.paint)
    found->second.paint(resource, placeholder, how, live, index);
}

void openResourceDialog(Resource& resource) {
  ensureBuiltIns();
  const auto found = views().find(resource.className());
  if (found != views().end() && found->second.dialog)
    found->second.dialog(resource);
  else
    resource.configure();
}

} // namespace qz
