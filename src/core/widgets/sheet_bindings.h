#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

// Sheet name → the QML document of its content. Features register their sheets where they are
// defined, so controllers open a sheet by name (UiSteps::sheet) and no page names a file.
class SheetBindings {
 public:
  void add(const QString& name, const QUrl& content) { sheets_.insert(name, content); }
  // Empty for a name nobody registered.
  QUrl find(const QString& name) const { return sheets_.value(name); }

  // The application's sheets, filled by the registrations of the features.
  static SheetBindings& application();

 private:
  QHash<QString, QUrl> sheets_;
};

//   static const SheetRegistration packSheet("outbound.pack", AppUrls::url(AppUrls::PackSheet));
struct SheetRegistration {
  SheetRegistration(const QString& name, const QUrl& content) {
    SheetBindings::application().add(name, content);
  }
};
