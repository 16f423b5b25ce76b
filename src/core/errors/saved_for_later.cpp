#include "core/errors/saved_for_later.h"

#include "core/transport/http/api_exception.h"

namespace {

// Whether the failure, or one nested in it, is a server call answered with a server fault.
bool isServerFault(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    return e.category() == ApiExceptionCategory::server;
  } catch (const std::nested_exception& nested) {
    return isServerFault(nested.nested_ptr());
  } catch (...) {
    return false;
  }
}

}  // namespace

bool savedAfterServerFault(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const SavedForLater& saved) {
    const auto* nested = dynamic_cast<const std::nested_exception*>(&saved);
    return nested && isServerFault(nested->nested_ptr());
  } catch (...) {
    return false;
  }
}
