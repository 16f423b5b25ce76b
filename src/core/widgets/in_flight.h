#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// What a holder (or each of its rows) is busy with. `tryBegin` starts an action only when the
// same key is not running already — the one guard against a double submission — and hands back
// a scope that ends it when it goes, whatever the action threw. The empty key stands for the
// holder as a whole; rows that act independently use their id text.
//
//   auto busy = inFlight_.tryBegin();
//   if (!busy) co_return;            // already running: the button was disabled anyway
//   co_await repository_.submit(...);
//   if (!guard) co_return;           // the scope still ends safely after the holder went
//
// `changed` runs whenever a key starts or ends (holders republish their state there). A scope
// that outlives its InFlight ends quietly.
class InFlight {
  struct Keys {
    QSet<QString> running;
    std::function<void()> changed;
  };

 public:
  class Scope {
   public:
    Scope(Scope&& other) noexcept = default;
    Scope& operator=(Scope&&) = delete;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

   private:
    friend class InFlight;
    Scope(std::weak_ptr<Keys> keys, QString key) : keys_(std::move(keys)), key_(std::move(key)) {}
    std::weak_ptr<Keys> keys_;
    QString key_;
  };

  explicit InFlight(std::function<void()> changed = {});

  // None when `key` is running already.
  std::optional<Scope> tryBegin(const QString& key = {});
  bool isRunning(const QString& key = {}) const { return keys_->running.contains(key); }
  bool any() const { return !keys_->running.isEmpty(); }

 private:
  std::shared_ptr<Keys> keys_;
};
