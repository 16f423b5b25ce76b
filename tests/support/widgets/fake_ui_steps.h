#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "core/widgets/ui_steps.h"

// Answers a controller's user-interface steps from a script and records what was asked: each
// question takes the next scripted answer (false once the script is used up), each sheet and page
// the next scripted value (null once used up).
class FakeUiSteps : public UiSteps {
 public:
  QCoro::Task<bool> confirm(ConfirmRequest request) override {
    questions << request;
    co_return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
  }
  QCoro::Task<QVariant> sheet(QString name, QString title, QObject* model) override {
    sheets << Sheet{name, title, model};
    co_return values.isEmpty() ? QVariant() : values.takeFirst();
  }
  QCoro::Task<QVariant> pushForResult(QString location, QVariant extra) override {
    pushes << location;
    pushExtras << extra;
    co_return values.isEmpty() ? QVariant() : values.takeFirst();
  }

  struct Sheet {
    QString name;
    QString title;
    QObject* model = nullptr;
  };

  QList<bool> confirmAnswers;
  QList<QVariant> values;
  QList<ConfirmRequest> questions;
  QList<Sheet> sheets;
  QStringList pushes;
  QVariantList pushExtras;
};
