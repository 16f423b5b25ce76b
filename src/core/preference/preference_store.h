#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// A read or write of the preference store that the platform refused.
class PreferenceStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key-value store for plain settings: identifiers, the remembered account, preferences, the
// offline queue. Never put a token or password in it; those belong in the SecretStore.
// Synchronous: a write has reached the disk when it returns, and throws PreferenceStoreError when
// it did not. Integers are kept exact over the full 64-bit range.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool containsKey(const QString& key) const = 0;
  // The text under `key`, or absent.
  virtual std::optional<QString> getString(const QString& key) const = 0;
  // The integer under `key`, or absent (also when the stored value is not a whole number).
  virtual std::optional<qint64> getInt(const QString& key) const = 0;

  virtual void setString(const QString& key, const QString& value) = 0;
  virtual void setInt(const QString& key, qint64 value) = 0;
  // Removing a key that is not there is not an error.
  virtual void remove(const QString& key) = 0;
};
