/*
 * Looks up and sets request headers by name regardless of case, so a header set twice stays one
 * entry and keeps the spelling of its first name.
 */
#include "core/transport/http/http_client_error.h"

QByteArray HttpRequestOptions::header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

void HttpRequestOptions::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& h : headers) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
      h.second = value;
      return;
    }
  }
  headers.append({name, value});
}
