#pragma once

#include <QString>
#include <QVariantList>
#include <span>

enum class CatalogKind {
  Plain,   // a fixed text that the code reads
  Args,    // a text with arguments that the code reads
  Unread,  // held by both catalogs, read by no accessor
};

// A message function: the text of one key with its arguments put in place.
using MessageFn = QString (*)(const QVariantList& args);

// One key of the catalog with its texts in both languages. A key with arguments has a message
// function per language; its templates mark the arguments with {name}.
struct CatalogRow {
  const char16_t* key;
  CatalogKind kind;
  const char16_t* params;  // "name:type,..." in argument order; empty for a fixed text
  const char16_t* zh;
  const char16_t* en;
  MessageFn zhFn;
  MessageFn enFn;
};

// Every key, in the order both catalogs hold them (generated from i18n/catalog.tsv).
std::span<const CatalogRow> catalogRows();
