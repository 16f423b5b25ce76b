#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Time-based one-time passwords as authenticator apps make them: HMAC-SHA1, 30-second steps,
// six digits, secrets written in Base32.
namespace fake_totp {

QString base32(const QByteArray& bytes);
// Letters of either case; blanks and "=" padding are skipped. Empty for a text with other
// characters.
QByteArray fromBase32(const QString& text);

// The code for the step that holds `unixSeconds`.
QString code(const QByteArray& secret, qint64 unixSeconds);

// Whether `code` is the one of the current step or of a neighbouring one (clocks drift).
bool accepts(const QByteArray& secret, const QString& code, qint64 unixSeconds);

}  // namespace fake_totp
