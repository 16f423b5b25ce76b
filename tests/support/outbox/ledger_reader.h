#pragma once

#include <QMap>
#include <QString>

// What became of the operations that a fault campaign over the offline queue wrote into its
// ledger (support/outbox/ledger.h), one line per event, each written the moment it happened:
//   ack <name> <key>       `enqueue` returned: the operation is the queue's
//   deliver <name> <key>   the stand-in server performed it, under that key
//   settled <name>         its removal was committed (operationSettled)
//   told <count>           the user was told that a copy of the queue was set aside
//   dropped <kind>         one was dropped (a payload that cannot be read)
//   fault <what>           the campaign harmed the files (what the next lines come after)
// The key may be missing (then every delivery of the name counts as under its own key).
struct LedgerOutcome {
  int acknowledged = 0;
  int deliveredOnce = 0;
  // Delivered again under the same key before its removal was committed: a server that honours
  // the key performs it once.
  int againBeforeRemoval = 0;
  // Delivered under two keys: a server performs it twice (must be 0).
  int appliedTwice = 0;
  // Delivered again after its removal was committed (must be 0).
  int againAfterRemoval = 0;
  // Not delivered, and held by a copy set aside that the user was told about.
  int lostAndTold = 0;
  // Not delivered, and a copy that cannot be read was told: what it held is unknown.
  int lostToldUnread = 0;
  // Not delivered, in no told copy: gone from the file, or still in it after the last drain
  // (must be 0).
  int lostSilently = 0;
  int leftInFile = 0;  // of lostSilently
  int told = 0, toldOperations = 0, dropped = 0;
  // Changed inside a stored record by a flipped byte: delivered under another name or key, or
  // left in the file changed (an owner that no user has).
  int changedDelivered = 0, changedLeft = 0;
  // Deliveries after removal by the last "fault" line before them.
  QMap<QString, int> againAfterRemovalBy;
  // Copies set aside beside the queue, and those whose user was never told.
  int setAside = 0, untold = 0;
};

// Reads the ledger at `ledgerPath` against the queue's file `db` as the campaign left it (what it
// still holds after the last drain) and the copies set aside beside it (what each told copy
// holds, read through a read-only connection).
LedgerOutcome readLedger(const QString& ledgerPath, const QString& db);
