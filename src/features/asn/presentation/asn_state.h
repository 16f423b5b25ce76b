#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/asn/domain/asn_models.h"

// A list or a notice is being read; also the first state.
struct AsnLoading {
  bool operator==(const AsnLoading&) const = default;
};

// The pages of notices loaded so far, in the server's order, with the keyword and status filter
// they were read with (empty: none). `hasMore`: the last page was full; `loadingMore`: the next
// page is being read; `message`: a one-shot catalog key the page shows once and then clears.
struct AsnListReady {
  QList<AsnInfo> items;
  QString keyword;
  QString status;
  bool hasMore = false;
  bool loadingMore = false;
  std::optional<QString> message;
  bool operator==(const AsnListReady&) const = default;
};

// One notice. `busy`: a receipt, putaway or declaration on it is being sent, so none other
// starts; `message`: a one-shot catalog key (a receipt or putaway stored offline).
struct AsnDetailReady {
  AsnInfo asn;
  bool busy = false;
  std::optional<QString> message;
  bool operator==(const AsnDetailReady&) const = default;
};

// The last operation failed; `message` is the failure's catalog key.
struct AsnFailureState {
  QString message;
  bool operator==(const AsnFailureState&) const = default;
};

using AsnState = std::variant<AsnLoading, AsnListReady, AsnDetailReady, AsnFailureState>;
