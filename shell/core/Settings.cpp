/*
 * Reads, writes and removes settings, either in the flat file named by /r or in a per-user INI
 * store, and turns each failure into a yes/no warning. Every public call runs its step through
 * guarded, which catches the error and hands it to warn; answering No silences that kind of
 * operation for the rest of the run. readSettingAsWritten also rereads the key's raw line from the
 * INI file, because the store's parser changes quotes and commas.
 */
#include "shell/core/Settings.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "shell/core/CommandLine.h"
#include "shell/core/FlatSettingsFile.h"
#include "shell/core/Startup.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <functional>
#include <optional>

namespace qz {

namespace {

// The values index gSilenced and the message leads in warn, so the three must stay in this order.
enum Operation { Read, Save, Remove };
// One flag per operation, set by a No answer and cleared only by resetSettingsWarnings.
bool gSilenced[3] = {false, false, false};

// The per-user store: one INI file per application text under the user's
// configuration folder, one group per section.
class UserStore {
public:
  // The group is opened here, so every key used through this store lies in the section; the app
  // text chooses the file.
  UserStore(const std::string& app, const std::string& section)
      : settings_(QSettings::IniFormat, QSettings::UserScope, toQt(app)) {
    settings_.beginGroup(toQt(section));
  }
  QSettings& operator*() { return settings_; }
  QSettings* operator->() { return &settings_; }
  // A store that cannot be read or written fails the operation as a file would.
  void check() const {
    // Anything but NoError throws an Error that guarded turns into a warning instead of returning
    // a value.
    switch (settings_.status()) {
    case QSettings::NoError:
      return;
    case QSettings::AccessError:
      throw Error(err::permissionDenied, errorDescription(err::permissionDenied));
    case QSettings::FormatError:
      throw Error(err::settingsCorrupt, errorDescription(err::settingsCorrupt));
    }
  }
  // Status reflects write failures only after sync, so check must follow it.
  void sync() {
    settings_.sync();
    check();
  }

private:
  QSettings settings_;
};

bool warningsSwitchedOff() {
  // Any r or R in the /e value switches the warnings off; it is read at each failure.
  const std::string e = getSwitch("e");
  return e.find_first_of("rR") != std::string::npos;
}

void warn(Operation operation, const std::string& app, const std::string& section,
          const std::string& key, const Error& error) {
  if (gSilenced[operation] || warningsSwitchedOff())
    return;
  static const char* const kLead[] = {"Error getting setting (", "Error saving setting (",
                                      "Error removing setting ("};
  // E.g. "Error saving setting (N)", CR LF, the description, CR LF, the question, with
  // "app:section:key" as the box's title.
  const std::string text = kLead[operation] + std::to_string(error.number()) + ")" + "\r\n" +
                           error.description() + "\r\n" + "Show this warning again?";
  if (msgBox(text, Buttons::YesNo, Icon::Question, app + ":" + section + ":" + key) == Answer::No)
    gSilenced[operation] = true;
}

void guarded(Operation operation, const std::string& app, const std::string& section,
             const std::string& key, const std::function<void()>& step) {
  // An Error keeps its number; any other std::exception becomes pathFileAccess with its what()
  // text; anything else is not caught here.
  try {
    step();
  } catch (const Error& error) {
    warn(operation, app, section, key, error);
  } catch (const std::exception& error) {
    warn(operation, app, section, key, Error(err::pathFileAccess, error.what()));
  }
}

// The text after "=" on the key's line of a section of an INI file, as it
// stands there (blanks around it dropped); nothing when the file, the section
// or the key is not there. Section and key names are compared as the store
// writes them, with %XX for the characters it escapes.
std::optional<QString> writtenValue(const QString& path, const QString& section,
                                    const QString& key) {
  QFile file(path);
  // An unopenable file yields nothing, and the caller keeps the store's own value.
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  // Undoes the %XX escaping the store applies to section and key names.
  const auto decoded = [](QStringView text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
  };
  bool inSection = false;
  while (!file.atEnd()) {
    // A header line sets inSection, so a later header of another section ends the search.
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      inSection = decoded(QStringView(line).mid(1, line.size() - 2)) == section;
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // equals > 0 skips lines starting with "="; the first matching line wins.
    if (inSection && equals > 0 && decoded(QStringView(line).left(equals).trimmed()) == key)
      return line.mid(equals + 1).trimmed();
  }
  return std::nullopt;
}

} // namespace

std::string settingsSection(const std::string& topic) { return programTitle() + " " + topic; }

std::string readSetting(const std::string& app, const std::string& section,
                        const std::string& key) {
  std::string value;
  // value starts empty and is assigned only at the end of the step, so a failed read returns "".
  guarded(Read, app, section, key, [&] {
    // /r is looked up on every call, so the backend follows startup() as it is now.
    if (!startup().settingsFile.empty()) {
      value = FlatSettingsFile(startup().settingsFile).read(app, section, key);
    } else {
      UserStore store(app, section);
      // Checked before reading so an unreadable or corrupt store warns instead of quietly giving
      // an empty value.
      store.check();
      value = fromQt(store->value(toQt(key)).toString());
    }
  });
  return value;
}

void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& value) {
  guarded(Save, app, section, key, [&] {
    if (!startup().settingsFile.empty()) {
      FlatSettingsFile(startup().settingsFile).write(app, section, key, value);
    } else {
      UserStore store(app, section);
      store->setValue(toQt(key), toQt(value));
      // Syncing right away makes a failed write show up inside this guarded step.
      store.sync();
    }
  });
}

void writeSetting(const std::string& app, const std::string& section, const std::string& key,
                  long long value) {
  // The number goes in as its decimal text, e.g. -5 as "-5".
  writeSetting(app, section, key, std::to_string(value));
}

void removeSetting(const std::string& app, const std::string& section, const std::string& key) {
  guarded(Remove, app, section, key, [&] {
    if (!startup().settingsFile.empty()) {
      FlatSettingsFile(startup().settingsFile).remove(app, section, key);
    } else {
      UserStore store(app, section);
      // A missing key, which reads as empty, causes no removal and no write.
      if (!store->value(toQt(key)).toString().isEmpty()) {
        store->remove(toQt(key));
        store.sync();
      }
    }
  });
}

std::string readSetting(const std::string& topic, const std::string& key) {
  return readSetting(kSettingsApp, settingsSection(topic), key);
}

std::string readSettingAsWritten(const std::string& topic, const std::string& key) {
  if (!startup().settingsFile.empty())
    return readSetting(topic, key);
  const std::string section = settingsSection(topic);
  std::string value;
  guarded(Read, kSettingsApp, section, key, [&] {
    UserStore store(kSettingsApp, section);
    store.check();
    // The store's parsed value stays the answer when the raw line cannot be found.
    value = fromQt(store->value(toQt(key)).toString());
    const std::optional<QString> line = writtenValue(store->fileName(), toQt(section), toQt(key));
    // The store's own quoting: quoted whole, inner quotes escaped.
    const bool storedQuoted = line && line->size() >= 2 && line->startsWith(QLatin1Char('"')) &&
                              line->endsWith(QLatin1Char('"')) &&
                              line->contains(QStringLiteral("\\\""));
    // E.g. a line "a,b" in quotes is returned with its quotes; a line quoted whole with \" inside
    // is one the program wrote, so the parsed value stands.
    if (line && !storedQuoted)
      value = fromQt(*line);
  });
  return value;
}

void writeSetting(const std::string& topic, const std::string& key, const std::string& value) {
  writeSetting(kSettingsApp, settingsSection(topic), key, value);
}

void removeSetting(const std::string& topic, const std::string& key) {
  removeSetting(kSettingsApp, settingsSection(topic), key);
}

std::string programDataFolder() {
  // This store is made only to learn where the per-user INI file lies; the folder is built beside
  // it from the app text and program title.
  const QSettings store(QSettings::IniFormat, QSettings::UserScope, toQt(kSettingsApp));
  const QString folder = QFileInfo(store.fileName()).absolutePath() + QLatin1Char('/') +
                         toQt(kSettingsApp) + QLatin1Char('/') + toQt(programTitle()) +
                         QLatin1Char('/');
  // encodeName gives the path in the local file-name encoding.
  return QFile::encodeName(folder).toStdString();
}

void resetSettingsWarnings() { gSilenced[Read] = gSilenced[Save] = gSilenced[Remove] = false; }

} // namespace qz
