/*
 * Keeps the registrations that features add as the library loads, and hands start-up those within
 * a range of slots, ordered by slot.
 */
#include "core/bootstrap/startup_registrations.h"

#include <algorithm>

void StartupRegistrations::add(StartupRegistration registration) {
  list_.push_back(std::move(registration));
}

QList<StartupRegistration> StartupRegistrations::inSlots(int from, int to) const {
  QList<StartupRegistration> out;
  for (const StartupRegistration& r : list_)
    if (r.slot >= from && r.slot <= to) out.push_back(r);
  // Stable, so registrations sharing a slot keep the order they were added in.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.slot < b.slot; });
  return out;
}

StartupRegistrations& StartupRegistrations::application() {
  // A function-local static exists from its first call, so registrars in any source file can add
  // to it during static initialisation.
  static StartupRegistrations list;
  return list;
}
