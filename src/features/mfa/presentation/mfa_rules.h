#pragma once

#include <QString>
#include <optional>

// The multi-factor page's small decisions, as plain functions.
namespace mfa_rules {

// The length of an authenticator code; the code field takes no more.
inline constexpr int kCodeLength = 6;

// The code to send for what the field holds: the trimmed text when it has exactly six
// characters (letters too: the server judges them), else nothing.
std::optional<QString> submittableCode(const QString& fieldText);

// What the code field keeps of what was typed or pasted: the text without blanks around it, cut
// to the code's length (cut after trimming, so a pasted " 842498 " stays whole).
QString codeFieldText(const QString& typed);

// What the page shows for a failure: the server's own message, or a catalog key.
struct FailureText {
  QString message;
  QString key;
  bool operator==(const FailureText&) const = default;
};

// The failure being handled (call it in a catch block). A failed server call shows the server's
// message when the answer carried one, else the text of its category; a refused confirmation has
// its own text; anything else shows the unknown text and is logged with its type.
FailureText currentFailure(const QString& what);

}  // namespace mfa_rules
