#pragma once

#include <QObject>
#include <QString>

#include <string>

class QLocalServer;

namespace qz {

// One running copy per user and program. The first copy listens on a local
// socket that only its user can reach; a later copy asks it to bring its
// window forward, and tells the user itself only when the first copy found
// no window to bring forward.
class PreviousCopy final : public QObject {
  Q_OBJECT
public:
  // name: the socket's name; empty gives the per-user one of this program.
  explicit PreviousCopy(QString name = {});
  ~PreviousCopy() override;

  // True when another copy is running (this one must end); false when this is
  // the first copy, which now answers later ones.
  bool anotherCopyRunning();
  const QString& name() const { return name_; }

  // In the running copy: brings forward the window captioned title, else one
  // whose caption begins with it, else "Test performance". False when none.
  static bool bringForward(const std::string& title);
  static QString defaultName();

private:
  void answer();
  QString name_;
  QLocalServer* server_ = nullptr;
};

} // namespace qz
