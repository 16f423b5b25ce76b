/*
 * Turns outbound outcomes into message keys and decides how each key is shown. failureKey rethrows
 * the caught error and matches it against the outbound failure types in turn, then hands the
 * result to describeFailure. A photo upload gets its own unknown key. The action helpers map an
 * OutboundAction to its success key, its button name or its already-waiting key, and messageKind
 * sorts any key into saved-offline, error or plain.
 */
#include "features/outbound/presentation/outbound_messages.h"

#include <QStringList>

#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "core/errors/saved_for_later.h"
#include "core/state/saved_offline_kind.h"
#include "features/outbound/domain/outbound_failure.h"

namespace outbound_messages {

QString failureKey(const std::exception_ptr& error, bool photoUpload) {
  const QString unknown =
      photoUpload ? QStringLiteral("outboundPhotoFailed") : QStringLiteral("outboundUnknown");
  // Answers nullopt for errors outside the outbound family, leaving them to describeFailure, which
  // is given `unknown` as the key to fall back on.
  const auto known = [&unknown](const std::exception_ptr& failure) -> std::optional<QString> {
    try {
      std::rethrow_exception(failure);
    } catch (const OutboundQueuedOfflineFailure&) {
      return QStringLiteral("outboundQueuedOffline");
    } catch (const OutboundAlreadyWaitingFailure&) {
      return QStringLiteral("outboundAlreadyWaiting");
    } catch (const OutboundNetworkFailure&) {
      return QStringLiteral("outboundNetwork");
    } catch (const OutboundUnauthorizedFailure&) {
      return QStringLiteral("outboundUnauthorized");
    } catch (const OutboundRejectedFailure&) {
      return QStringLiteral("outboundRejected");
    } catch (const OutboundNotFoundFailure&) {
      return QStringLiteral("outboundNotFound");
    } catch (const OutboundFailure&) {
      return unknown;
    } catch (...) {
      return std::nullopt;
    }
  };
  return describeFailure(error, QStringLiteral("An outbound operation"), unknown, known);
}

void reportUnexpected(const std::exception_ptr& error, const QString& what) {
  if (!failedWith<OutboundFailure>(error)) reportUnexpectedFailure(error, what);
}

QString successKey(OutboundAction action) {
  switch (action) {
    case OutboundAction::confirm:
      return QStringLiteral("outboundConfirmed");
    case OutboundAction::pick:
      return QStringLiteral("outboundPicked");
    case OutboundAction::check:
      return QStringLiteral("outboundChecked");
    case OutboundAction::pack:
      return QStringLiteral("outboundPacked");
    case OutboundAction::validate:
      return QStringLiteral("outboundValidated");
  }
  // Reached only with a value outside the enumerators; the empty key then stands for no message.
  return {};
}

QString actionName(OutboundAction action) {
  switch (action) {
    case OutboundAction::confirm:
      return QStringLiteral("confirm");
    case OutboundAction::pick:
      return QStringLiteral("pick");
    case OutboundAction::check:
      return QStringLiteral("check");
    case OutboundAction::pack:
      return QStringLiteral("pack");
    case OutboundAction::validate:
      return QStringLiteral("validate");
  }
  return {};
}

QString alreadyWaitingKey(OutboundAction action) {
  // Only a pack has its own wording: pack gives "outboundPackAlreadyWaiting", while confirm, pick,
  // check and validate all give "outboundAlreadyWaiting".
  return action == OutboundAction::pack ? QStringLiteral("outboundPackAlreadyWaiting")
                                        : QStringLiteral("outboundAlreadyWaiting");
}

StateHolder::MessageKind messageKind(const QString& key) {
  // The queued-offline key and the shared server-unavailable key are both told the way every page
  // tells "saved offline".
  if (key == QLatin1String("outboundQueuedOffline") || key == SavedForLater::serverUnavailableKey())
    return kSavedOfflineKind;
  // Keys not listed here are shown plainly, e.g. "outboundAlreadyWaiting", "outboundNotFound" and
  // every success key.
  static const QStringList kFailures{
      QStringLiteral("outboundNetwork"), QStringLiteral("outboundUnauthorized"),
      QStringLiteral("outboundRejected"), QStringLiteral("outboundUnknown"),
      QStringLiteral("outboundPhotoFailed")};
  return kFailures.contains(key) ? StateHolder::MessageKind::Error
                                 : StateHolder::MessageKind::Plain;
}

}  // namespace outbound_messages
