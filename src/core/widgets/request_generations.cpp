/*
 * Makes tickets that pair the session generation read now with a fresh request number.
 */
#include "core/widgets/request_generations.h"

#include "core/repositories/user_auth_cache.h"

RequestGenerations::RequestGenerations(std::function<quint64()> session)
    : session_(std::move(session)) {}

std::function<quint64()> RequestGenerations::sessionOf(const UserAuthCache* cache) {
  if (!cache) return {};
  return [cache] { return cache->sessionGeneration(); };
}

RequestGenerations::Ticket RequestGenerations::begin() {
  // Pre-increment: the first ticket gets 1, the next 2, and only the last one taken still matches
  // latest_.
  return {currentSession(), ++latest_};
}
