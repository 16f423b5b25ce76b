#!/usr/bin/env python3
"""Generates the text catalog tables and the accessor `S` from i18n/catalog.tsv.

The tsv has one row per key, in the order both catalogs hold them:
  key <TAB> kind <TAB> params <TAB> zh_CN <TAB> en_US
kind is "plain" (a fixed text read by the code), "args" (a text with arguments read by the
code) or "unread" (kept in both catalogs, read by no accessor). params lists the arguments in
order as name:type (type int, text or any), comma separated; a text marks where an argument goes
with {name}.

Outputs (into --out):
  s.h, s.cpp           the accessor S: one NOTIFY property per plain key, typed C++ functions
                       for the keys with arguments, and SFormat for QML calls with arguments.
  catalog_data.cpp     the rows and the two per-locale catalogs.

A malformed catalog stops the build with a message naming the row.
"""

import argparse
import os
import re
import sys

KINDS = ("plain", "args", "unread")
TYPES = {"int": "qint64", "text": "const QString&", "any": "const QVariant&"}
PLACEHOLDER = re.compile(r"\{([A-Za-z_][A-Za-z0-9_]*)\}")
KEY = re.compile(r"^[a-z][A-Za-z0-9]*$")
# Names that S or SFormat already use for themselves.
RESERVED = {"fmt", "byKey", "of", "load", "create", "objectName", "languageChanged",
            "deleteLater", "destroyed", "parent"}


class CatalogError(Exception):
    pass


class Row:
    def __init__(self, line_no, key, kind, params, zh, en):
        self.line_no = line_no
        self.key = key
        self.kind = kind
        self.params = params  # list of (name, type)
        self.zh = zh
        self.en = en

    @property
    def has_args(self):
        return bool(self.params)


def parse_params(text, where):
    params = []
    if not text:
        return params
    for part in text.split(","):
        name, sep, typ = part.strip().partition(":")
        if not sep or typ not in TYPES or not KEY.match(name):
            raise CatalogError(f"{where}: bad parameter '{part}' (want name:int|text|any)")
        if any(n == name for n, _ in params):
            raise CatalogError(f"{where}: parameter '{name}' twice")
        params.append((name, typ))
    return params


def check_text(text, lang, row, where):
    if not text:
        raise CatalogError(f"{where}: {lang} text is empty")
    if text != text.strip() or "\n" in text or "\r" in text or "  " in text:
        raise CatalogError(f"{where}: {lang} text has stray blanks or line breaks")
    names = PLACEHOLDER.findall(text)
    stripped = PLACEHOLDER.sub("", text)
    if "{" in stripped or "}" in stripped:
        raise CatalogError(f"{where}: {lang} text has a brace that is no placeholder")
    want = sorted(n for n, _ in row.params)
    if sorted(names) != want:
        raise CatalogError(
            f"{where}: {lang} placeholders {sorted(names)} differ from parameters {want}")


def read_catalog(path):
    rows = []
    seen = set()
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != ["key", "kind", "params", "zh_CN", "en_US"]:
        raise CatalogError(f"{path}:1: header must be key, kind, params, zh_CN, en_US")
    for no, line in enumerate(lines[1:], start=2):
        where = f"{path}:{no}"
        cells = line.split("\t")
        if len(cells) != 5:
            raise CatalogError(f"{where}: {len(cells)} columns, want 5")
        key, kind, params, zh, en = cells
        if not KEY.match(key):
            raise CatalogError(f"{where}: bad key '{key}'")
        if key in seen:
            raise CatalogError(f"{where}: key '{key}' twice")
        if key in RESERVED:
            raise CatalogError(f"{where}: key '{key}' clashes with a member of S")
        seen.add(key)
        if kind not in KINDS:
            raise CatalogError(f"{where}: kind '{kind}' is not one of {', '.join(KINDS)}")
        row = Row(no, key, kind, parse_params(params, where), zh, en)
        if kind == "args" and not row.params:
            raise CatalogError(f"{where}: kind args without parameters")
        if kind == "plain" and row.params:
            raise CatalogError(f"{where}: kind plain with parameters")
        check_text(zh, "zh_CN", row, where)
        check_text(en, "en_US", row, where)
        rows.append(row)
    return rows


def cpp_string(text):
    """A UTF-16 literal; non-ASCII characters are escaped so the source stays ASCII."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
    return 'u"' + "".join(out) + '"'


def pieces(text, params):
    """Splits a template into fixed pieces and argument positions, in order."""
    index = {n: i for i, (n, _) in enumerate(params)}
    result = []
    pos = 0
    for m in PLACEHOLDER.finditer(text):
        if m.start() > pos:
            result.append(("text", text[pos:m.start()]))
        result.append(("arg", index[m.group(1)]))
        pos = m.end()
    if pos < len(text):
        result.append(("text", text[pos:]))
    return result


def render_fn(name, text, params):
    parts = []
    for kind, value in pieces(text, params):
        if kind == "text":
            parts.append(cpp_string(value) + "_s")
        else:
            parts.append(f"catalogArgText(args.value({value}))")
    body = " + ".join(parts)
    return f"QString {name}(const QVariantList& args) {{ return {body}; }}\n"


def gen_data(rows):
    out = []
    out.append(NOTE)
    out.append('#include "core/l10n/catalog_data.h"\n\n')
    out.append('#include "core/l10n/catalog_arg_text.h"\n\n')
    out.append("using namespace Qt::StringLiterals;\n\nnamespace {\n\n")
    fn_no = 0
    fn_names = {}
    for row in rows:
        if row.has_args:
            fn_names[row.key] = fn_no
            out.append(render_fn(f"zh_m{fn_no}", row.zh, row.params))
            out.append(render_fn(f"en_m{fn_no}", row.en, row.params))
            fn_no += 1
    out.append("\nconst CatalogRow kRows[] = {\n")
    for row in rows:
        kind = {"plain": "CatalogKind::Plain", "args": "CatalogKind::Args",
                "unread": "CatalogKind::Unread"}[row.kind]
        params = ",".join(f"{n}:{t}" for n, t in row.params)
        if row.has_args:
            n = fn_names[row.key]
            fns = f"zh_m{n}, en_m{n}"
        else:
            fns = "nullptr, nullptr"
        out.append(f"    {{{cpp_string(row.key)}, {kind}, {cpp_string(params)}, {cpp_string(row.zh)},"
                   f" {cpp_string(row.en)}, {fns}}},\n")
    out.append("};\n\n}  // namespace\n\n")
    out.append("std::span<const CatalogRow> catalogRows() { return kRows; }\n")
    return "".join(out)


NOTE = "// Generated by tools/gen_catalog.py from i18n/catalog.tsv. Do not edit.\n"


def split_rows(rows):
    """Row index by key, the plain rows and the rows with arguments that the code reads."""
    index = {row.key: i for i, row in enumerate(rows)}
    return (index, [r for r in rows if r.kind == "plain"], [r for r in rows if r.kind == "args"])


def cpp_param_list(params):
    return ", ".join(f"{TYPES[t]} {n}" for n, t in params)


def qml_param_list(params):
    return ", ".join(f"const QVariant& {n}" for n, _ in params)


def arg_list(params, from_qml):
    items = []
    for n, t in params:
        if t == "int" and from_qml:
            items.append(f"QVariant::fromValue({n}.toLongLong())")
        elif t == "int":
            items.append(f"QVariant::fromValue({n})")
        elif t == "text" and from_qml:
            items.append(f"QVariant({n}.toString())")
        elif t == "text":
            items.append(f"QVariant({n})")
        else:
            items.append(n)
    return "{" + ", ".join(items) + "}"


def gen_header(rows):
    index, plain, args = split_rows(rows)
    out = []
    out.append(NOTE)
    out.append("#pragma once\n\n#include <QObject>\n#include <QString>\n#include <QVariant>\n")
    out.append("#include <QtQml/qqmlregistration.h>\n\n")
    out.append("class QQmlEngine;\nclass QJSEngine;\nclass QLocale;\n\n")
    out.append(
        "// The calls with arguments, for QML. S reaches it through its property fmt, which notifies\n"
        "// on a language switch, so a binding such as S.fmt.listTotalCount(n) is evaluated again.\n")
    out.append("class SFormat : public QObject {\n  Q_OBJECT\n  QML_ANONYMOUS\n\n public:\n")
    out.append("  explicit SFormat(QObject* parent = nullptr) : QObject(parent) {}\n\n")
    out.append("  // The text of any key, for message keys that state holders publish; args fill the\n"
               "  // placeholders of a key that takes them.\n")
    out.append("  Q_INVOKABLE QString byKey(const QString& key, const QVariantList& args = {}) const;\n")
    for r in args:
        out.append(f"  Q_INVOKABLE QString {r.key}({qml_param_list(r.params)}) const;\n")
    out.append("};\n\n")
    out.append(
        "// The texts of the current language. Every instance answers for the locale most recently\n"
        "// loaded, so one obtained before a switch answers in the new language after it. QML reads\n"
        "// the singleton S; C++ reads S::of().\n")
    out.append("class S : public QObject {\n  Q_OBJECT\n  QML_ELEMENT\n  QML_SINGLETON\n")
    for r in plain:
        out.append(f"  Q_PROPERTY(QString {r.key} READ {r.key} NOTIFY languageChanged)\n")
    out.append("  Q_PROPERTY(SFormat* fmt READ fmt NOTIFY languageChanged)\n\n public:\n")
    out.append("  explicit S(QObject* parent = nullptr);\n")
    out.append("  static S* create(QQmlEngine* qml, QJSEngine* js);\n")
    out.append("  // The process-wide accessor for C++ code.\n  static S& of();\n")
    out.append("  // Loads a locale (registers its catalog, makes it current) and answers the accessor.\n")
    out.append("  static S& load(const QString& localeName);\n")
    out.append("  static S& load(const QLocale& locale);\n\n")
    out.append("  SFormat* fmt() const { return fmt_; }\n")
    out.append("  QString byKey(const QString& key, const QVariantList& args = {}) const;\n\n")
    for r in plain:
        out.append(f"  QString {r.key}() const {{ return plain({index[r.key]}); }}\n")
    out.append("\n")
    for r in args:
        out.append(f"  QString {r.key}({cpp_param_list(r.params)}) const;\n")
    out.append("\nQ_SIGNALS:\n  // One signal for every text: a language switch redraws everything at once.\n")
    out.append("  void languageChanged();\n\n private:\n")
    out.append("  QString plain(int row) const;\n")
    out.append("  SFormat* fmt_;\n};\n")
    return "".join(out)


FIXED_SOURCE = r"""S::S(QObject* parent) : QObject(parent), fmt_(new SFormat(this)) {
  connect(&CatalogLookup::shared(), &CatalogLookup::currentLocaleChanged, this,
          &S::languageChanged);
}

S* S::create(QQmlEngine*, QJSEngine*) { return new S; }

S& S::of() {
  static S instance;
  return instance;
}

S& S::load(const QString& localeName) {
  CatalogLookup::shared().load(localeName);
  return of();
}

S& S::load(const QLocale& locale) { return load(CatalogLookup::localeNameOf(locale)); }

QString S::plain(int row) const { return catalogText(row, {}); }

QString S::byKey(const QString& key, const QVariantList& args) const {
  const int row = catalogRowOf(key);
  if (row < 0) {
    // A key that no catalog holds is a programming error; show the key rather than nothing.
    debug(QStringLiteral("no catalog text for key ") + key);
    return key;
  }
  return catalogText(row, args);
}

QString SFormat::byKey(const QString& key, const QVariantList& args) const {
  return S::of().byKey(key, args);
}

"""


def gen_source(rows):
    index, _, args = split_rows(rows)
    out = []
    out.append(NOTE)
    out.append('#include "l10n/s.h"\n\n#include <QJSEngine>\n#include <QLocale>\n\n')
    out.append('#include "core/l10n/catalog_lookup.h"\n#include "core/l10n/catalog_text.h"\n')
    out.append('#include "core/utilities/logger.h"\n\n')
    out.append(FIXED_SOURCE)
    for r in args:
        out.append(f"QString S::{r.key}({cpp_param_list(r.params)}) const {{\n"
                   f"  return catalogText({index[r.key]}, {arg_list(r.params, False)});\n}}\n\n")
        out.append(f"QString SFormat::{r.key}({qml_param_list(r.params)}) const {{\n"
                   f"  return catalogText({index[r.key]}, {arg_list(r.params, True)});\n}}\n\n")
    return "".join(out)


def write(path, content):
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--catalog", required=True)
    parser.add_argument("--out", required=True)
    opts = parser.parse_args()
    try:
        rows = read_catalog(opts.catalog)
    except CatalogError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    os.makedirs(opts.out, exist_ok=True)
    write(os.path.join(opts.out, "catalog_data.cpp"), gen_data(rows))
    write(os.path.join(opts.out, "s.h"), gen_header(rows))
    write(os.path.join(opts.out, "s.cpp"), gen_source(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
