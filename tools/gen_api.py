#!/usr/bin/env python3
"""Generates the C++ API layer (messages, enumerations, service clients, ApiClient) from the
schema files in api/schema. Standard library only; run by CMake at build time.

Schema format, one item per line ('#' starts a comment; indentation is free):

  enum <Name>                      an enumeration; a nested one is named "<Message>$<Enum>"
    <member> <WIRE_STRING>         members in stored order

  message <Name>
    <key> <type> [attributes]      fields in declared order; the JSON key comes first
      type:        string | int64 | int32 | bool | any | <Enum> | <Message>
                   | list<T> | map<T>   (a map has text keys)
      member=<n>   the C++ member (and text-form label) when it differs from the key
      secret       the text form shows "***" (passwords, tokens, Base64 content)
      always       a list that is written also when unset, as an empty array

  client <ClassName>
    <method> <VERB> <path> <request> -> <reply> [attributes]
      path:        "/app/v1/..." with at most one "{field}" of the request
      request:     <Message> | none (the method takes nothing) | json (a JSON object sent as is)
      reply:       <Message> | raw (the decoded JSON object)
      query=a,b    query parameters, in this order (fields of the request);
                   query=paging stands for page,pageSize,noPaging,query,filter
      member=<n>   the C++ method name when the call's name is a C++ keyword

Usage: gen_api.py --out <dir> <schema files...>
"""

import argparse
import os
import re
import sys

CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern
false float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr
operator or or_eq private protected public register reinterpret_cast requires return short signed
sizeof static static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
signals slots emit foreach forever
""".split())
RESERVED_MEMBERS = {"fromJson", "toJson", "writeJson", "toString"}
SCALARS = {"string": "QString", "int64": "qint64", "int32": "qint32", "bool": "bool",
           "any": "QJsonValue"}
VERBS = {"GET", "POST", "PUT", "DELETE"}
PAGING = ["page", "pageSize", "noPaging", "query", "filter"]
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
TYPE_NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\$[A-Za-z_][A-Za-z0-9_]*)?$")
OUT_SUBDIR = os.path.join("api", "app", "service", "v1")
INCLUDE_PREFIX = "api/app/service/v1/"


class SchemaError(Exception):
    pass


def cpp_type_name(name):
    return name.replace("$", "_")


class Enum:
    def __init__(self, name, family, where):
        self.name, self.family, self.where = name, family, where
        self.members = []  # (name, wire, where)


class Field:
    def __init__(self, key, type_, member, secret, always, where):
        self.key, self.type, self.member = key, type_, member
        self.secret, self.always, self.where = secret, always, where


class Message:
    def __init__(self, name, family, where):
        self.name, self.family, self.where = name, family, where
        self.fields = []

    def field(self, key):
        return next((f for f in self.fields if f.key == key), None)


class Call:
    def __init__(self, name, member, verb, path, request, reply, query, where):
        self.name, self.member, self.verb, self.path = name, member, verb, path
        self.request, self.reply, self.query, self.where = request, reply, query, where


class Client:
    def __init__(self, name, family, where):
        self.name, self.family, self.where = name, family, where
        self.calls = []

    @property
    def service(self):
        return self.name[: -len("Client")]

    @property
    def getter(self):
        return self.service[0].lower() + self.service[1:]


class Schema:
    def __init__(self):
        self.enums, self.messages, self.clients = {}, {}, {}
        self.families = []  # in the order given
        self.family_items = {}  # family -> list of ("enum"|"message"|"client", name)


def parse_attrs(tokens, allowed, where):
    attrs = {}
    for t in tokens:
        name, eq, value = t.partition("=")
        if name not in allowed:
            raise SchemaError(f"{where}: unknown attribute '{t}'")
        if name in attrs:
            raise SchemaError(f"{where}: attribute '{name}' given twice")
        attrs[name] = value if eq else True
    return attrs


def parse(schema, path):
    family = os.path.splitext(os.path.basename(path))[0]
    if not IDENT.match(family):
        raise SchemaError(f"{path}: file name must be an identifier")
    if family in schema.family_items:
        raise SchemaError(f"{path}: family '{family}' given twice")
    schema.families.append(family)
    items = schema.family_items.setdefault(family, [])
    block = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            # No path, name or wire string holds a '#', so a comment may follow any item.
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            tokens = line.split()
            head = tokens[0]
            if head in ("enum", "message", "client") and len(tokens) == 2:
                name = tokens[1]
                if not TYPE_NAME.match(name):
                    raise SchemaError(f"{where}: bad name '{name}'")
                if name in schema.enums or name in schema.messages or name in schema.clients:
                    raise SchemaError(f"{where}: duplicate name '{name}'")
                if head == "enum":
                    block = schema.enums[name] = Enum(name, family, where)
                elif head == "message":
                    block = schema.messages[name] = Message(name, family, where)
                else:
                    if not name.endswith("Client") or "$" in name:
                        raise SchemaError(f"{where}: a client's name ends in 'Client'")
                    block = schema.clients[name] = Client(name, family, where)
                items.append((head, name))
            elif isinstance(block, Enum):
                if len(tokens) != 2:
                    raise SchemaError(f"{where}: an enum member is '<name> <WIRE>'")
                block.members.append((tokens[0], tokens[1], where))
            elif isinstance(block, Message):
                if len(tokens) < 2:
                    raise SchemaError(f"{where}: a field is '<key> <type> [attributes]'")
                attrs = parse_attrs(tokens[2:], {"member", "secret", "always"}, where)
                block.fields.append(Field(tokens[0], tokens[1], attrs.get("member", tokens[0]),
                                          "secret" in attrs, "always" in attrs, where))
            elif isinstance(block, Client):
                if len(tokens) < 6 or tokens[4] != "->":
                    raise SchemaError(
                        f"{where}: a call is '<method> <VERB> <path> <request> -> <reply>'")
                attrs = parse_attrs(tokens[6:], {"query", "member"}, where)
                query = attrs.get("query", "")
                query = PAGING if query == "paging" else [q for q in query.split(",") if q]
                block.calls.append(Call(tokens[0], attrs.get("member", tokens[0]), tokens[1],
                                        tokens[2], tokens[3], tokens[5], query, where))
            else:
                raise SchemaError(f"{where}: '{line}' is outside an enum, message or client")


def split_type(t):
    for kind in ("list", "map"):
        if t.startswith(kind + "<") and t.endswith(">"):
            return kind, t[len(kind) + 1: -1]
    return None, t


def check_name(name, what, where):
    if not IDENT.match(name):
        raise SchemaError(f"{where}: {what} '{name}' is not an identifier")
    if name in CPP_KEYWORDS:
        raise SchemaError(f"{where}: {what} '{name}' is a C++ keyword; give member=<name>")


def path_params(path):
    return re.findall(r"\{([^}]*)\}", path)


def validate(schema):
    cpp_names = {}
    for name, item in list(schema.enums.items()) + list(schema.messages.items()) + \
            list(schema.clients.items()):
        c = cpp_type_name(name)
        check_name(c, "type name", item.where)
        if c in cpp_names:
            raise SchemaError(f"{item.where}: '{name}' clashes with '{cpp_names[c]}' in C++")
        cpp_names[c] = name

    for e in schema.enums.values():
        if not e.members:
            raise SchemaError(f"{e.where}: enum '{e.name}' has no members")
        names, wires = set(), set()
        for member, wire, where in e.members:
            check_name(member, "enum member", where)
            if member in names:
                raise SchemaError(f"{where}: duplicate member '{member}'")
            if wire in wires:
                raise SchemaError(f"{where}: duplicate wire string '{wire}'")
            names.add(member)
            wires.add(wire)

    for m in schema.messages.values():
        keys, members = set(), set()
        for f in m.fields:
            check_name(f.member, "field", f.where)
            if f.member in RESERVED_MEMBERS:
                raise SchemaError(f"{f.where}: field '{f.member}' clashes with a message method")
            if f.key in keys or f.member in members:
                raise SchemaError(f"{f.where}: duplicate field '{f.key}' in '{m.name}'")
            keys.add(f.key)
            members.add(f.member)
            kind, inner = split_type(f.type)
            if inner not in SCALARS and inner not in schema.enums and inner not in schema.messages:
                raise SchemaError(f"{f.where}: unresolved type '{inner}'")
            if f.always and kind != "list":
                raise SchemaError(f"{f.where}: 'always' is for list fields")

    getters = set()
    for c in schema.clients.values():
        if c.getter in getters:
            raise SchemaError(f"{c.where}: duplicate getter '{c.getter}'")
        getters.add(c.getter)
        names = set()
        for call in c.calls:
            check_name(call.member, "method", call.where)
            if call.member in names:
                raise SchemaError(f"{call.where}: duplicate method '{call.member}'")
            names.add(call.member)
            if call.verb not in VERBS:
                raise SchemaError(f"{call.where}: verb must be one of {sorted(VERBS)}")
            if not call.path.startswith("/app/v1"):
                raise SchemaError(f"{call.where}: path must start with /app/v1")
            if call.reply != "raw" and call.reply not in schema.messages:
                raise SchemaError(f"{call.where}: unresolved reply type '{call.reply}'")
            params = path_params(call.path)
            if len(params) > 1:
                raise SchemaError(f"{call.where}: at most one path parameter")
            if call.request in ("none", "json"):
                if params or call.query:
                    raise SchemaError(
                        f"{call.where}: path or query parameters need a request message")
                if call.request == "json" and call.verb not in ("POST", "PUT"):
                    raise SchemaError(f"{call.where}: a JSON request needs POST or PUT")
                continue
            request = schema.messages.get(call.request)
            if request is None:
                raise SchemaError(f"{call.where}: unresolved request type '{call.request}'")
            for p in params:
                f = request.field(p)
                if f is None:
                    raise SchemaError(
                        f"{call.where}: path parameter '{p}' is not a field of '{call.request}'")
                if f.type not in ("int64", "string"):
                    raise SchemaError(f"{call.where}: path parameter '{p}' must be int64 or string")
            if len(set(call.query)) != len(call.query):
                raise SchemaError(f"{call.where}: query parameter given twice")
            for q in call.query:
                f = request.field(q)
                if f is None:
                    raise SchemaError(
                        f"{call.where}: query parameter '{q}' is not a field of '{call.request}'")
                if f.type not in ("string", "int64", "int32", "bool") and \
                        f.type not in schema.enums:
                    raise SchemaError(f"{call.where}: query parameter '{q}' must be a scalar")


def type_refs(schema, t):
    _, inner = split_type(t)
    return inner if inner in schema.messages or inner in schema.enums else None


def cpp_type(schema, t):
    kind, inner = split_type(t)
    base = SCALARS.get(inner) or cpp_type_name(inner)
    if kind == "list":
        return f"QList<{base}>"
    if kind == "map":
        return f"QMap<QString, {base}>"
    return base


def family_order(schema, family):
    """The family's enums and messages, each after the types it needs."""
    names = [n for kind, n in schema.family_items[family] if kind in ("enum", "message")]
    done, order, visiting = set(), [], set()

    def visit(name):
        if name in done:
            return
        if name in visiting:
            raise SchemaError(f"{schema.messages[name].where}: '{name}' contains itself")
        visiting.add(name)
        if name in schema.messages:
            for f in schema.messages[name].fields:
                ref = type_refs(schema, f.type)
                if ref and (schema.messages.get(ref) or schema.enums[ref]).family == family:
                    visit(ref)
        visiting.discard(name)
        done.add(name)
        order.append(name)

    for n in names:
        visit(n)
    return order


def family_deps(schema, family):
    deps = set()

    def add(name):
        item = schema.messages.get(name) or schema.enums.get(name)
        if item and item.family != family:
            deps.add(item.family)

    for kind, name in schema.family_items[family]:
        if kind == "message":
            for f in schema.messages[name].fields:
                add(type_refs(schema, f.type))
        elif kind == "client":
            for call in schema.clients[name].calls:
                add(call.request)
                add(call.reply)
    return sorted(deps)


def check_family_cycles(schema):
    graph = {f: family_deps(schema, f) for f in schema.families}
    state = {}

    def visit(f, trail):
        if state.get(f) == "done":
            return
        if state.get(f) == "open":
            raise SchemaError("schema families include each other: " + " -> ".join(trail + [f]))
        state[f] = "open"
        for d in graph[f]:
            visit(d, trail + [f])
        state[f] = "done"

    for f in schema.families:
        visit(f, [])


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


HEADER_NOTE = "// Generated by tools/gen_api.py from api/schema/{}.api. Do not edit.\n"
# The files made from the whole schema rather than one family of it.
SCHEMA_NOTE = "// Generated by tools/gen_api.py from the schema. Do not edit.\n"


def emit_family(schema, family):
    h, cpp = [], []
    items = schema.family_items[family]
    has_clients = any(kind == "client" for kind, _ in items)
    h.append(HEADER_NOTE.format(family))
    h.append("#pragma once\n")
    h.append('#include "api/wire_codec.h"')
    for dep in family_deps(schema, family):
        h.append(f'#include "{INCLUDE_PREFIX}{dep}.h"')
    if has_clients:
        h.append('#include <QJsonObject>')
        h.append('#include <qcoro/qcorotask.h>')
        h.append('#include "api/client_transport.h"')
    h.append("")

    cpp.append(HEADER_NOTE.format(family))
    cpp.append(f'#include "{INCLUDE_PREFIX}{family}.h"\n')
    if has_clients:
        cpp.append('#include "api/wire_call.h"')
        if any(call.request == "json" for kind, name in items if kind == "client"
               for call in schema.clients[name].calls):
            cpp.append("#include <QJsonDocument>")
        cpp.append("")

    for name in family_order(schema, family):
        if name in schema.enums:
            emit_enum(schema.enums[name], h, cpp)
        else:
            emit_message(schema, schema.messages[name], h, cpp)
    for kind, name in items:
        if kind == "client":
            emit_client(schema, schema.clients[name], h, cpp)
    return "\n".join(h) + "\n", "\n".join(cpp) + "\n"


def emit_enum(e, h, cpp):
    c = cpp_type_name(e.name)
    members = ", ".join(m for m, _, _ in e.members)
    h.append(f"enum class {c} {{ {members} }};")
    h.append(f"const WireEnumTable& wireEnumTable({c});\n")
    cpp.append(f"const WireEnumTable& wireEnumTable({c}) {{")
    cpp.append("  static const char* const members[] = {" +
               ", ".join(c_string(m) for m, _, _ in e.members) + "};")
    cpp.append("  static const char* const wires[] = {" +
               ", ".join(c_string(w) for _, w, _ in e.members) + "};")
    cpp.append(f"  static const WireEnumTable table{{{c_string(e.name)}, members, wires, "
               f"{len(e.members)}}};")
    cpp.append("  return table;\n}\n")


def emit_message(schema, m, h, cpp):
    c = cpp_type_name(m.name)
    h.append(f"struct {c} {{")
    for f in m.fields:
        h.append(f"  std::optional<{cpp_type(schema, f.type)}> {f.member}{{}};")
    if m.fields:
        h.append("")
    h.append(f"  static {c} fromJson(const QJsonObject& json);")
    h.append("  QByteArray toJson() const;")
    h.append("  void writeJson(JsonWriter& writer) const;")
    h.append("  QString toString() const;")
    h.append(f"  bool operator==(const {c}&) const = default;")
    h.append("};")
    h.append(f"size_t qHash(const {c}& value, size_t seed = 0);\n")

    json_arg = " json" if m.fields else ""
    cpp.append(f"{c} {c}::fromJson(const QJsonObject&{json_arg}) {{")
    cpp.append(f"  {c} m;")
    for f in m.fields:
        cpp.append(f"  wire::read(json, {c_string(f.key)}, m.{f.member});")
    cpp.append("  return m;\n}\n")
    cpp.append(f"QByteArray {c}::toJson() const {{ return wire::toJsonText(*this); }}\n")
    cpp.append(f"void {c}::writeJson(JsonWriter& writer) const {{")
    cpp.append("  writer.beginObject();")
    for f in m.fields:
        fn = "writeAlways" if f.always else "write"
        cpp.append(f"  wire::{fn}(writer, {c_string(f.key)}, {f.member});")
    cpp.append("  writer.endObject();\n}\n")
    cpp.append(f"QString {c}::toString() const {{")
    parts = [f"wire::TextForm({c_string(m.name)})"]
    for f in m.fields:
        fn = "secret" if f.secret else "field"
        parts.append(f".{fn}({c_string(f.member)}, {f.member})")
    cpp.append("  return " + "\n      ".join(parts) + "\n      .done();\n}\n")
    seed_arg = ", ".join(["seed"] + [f"value.{f.member}" for f in m.fields])
    value_arg = " value" if m.fields else ""
    cpp.append(f"size_t qHash(const {c}&{value_arg}, size_t seed) {{")
    cpp.append(f"  return wire::hashFields({seed_arg});\n}}\n")


def method_signature(call, qualified=None, named=True):
    reply = "QJsonObject" if call.reply == "raw" else cpp_type_name(call.reply)
    if call.request == "none":
        arg = ""
    elif call.request == "json":
        arg = "QJsonObject" + (" request" if named else "")
    else:
        arg = cpp_type_name(call.request) + (" request" if named else "")
    if writes(call):
        # A state-changing call takes its options (the Idempotency-Key) after the request.
        options = "CallOptions" + (" options" if named or qualified else "")
        if not qualified:
            options += " = {}"
        arg = f"{arg}, {options}" if arg else options
    prefix = f"{qualified}::" if qualified else ""
    return f"QCoro::Task<{reply}> {prefix}{call.member}({arg})"


def writes(call):
    return call.verb != "GET"


def emit_client(schema, client, h, cpp):
    c = client.name
    h.append(f"class {c} {{")
    h.append(" public:")
    h.append(f"  explicit {c}(ClientTransport& transport) : transport_(transport) {{}}\n")
    for call in client.calls:
        h.append(f"  {method_signature(call)};")
    h.append("\n private:")
    h.append("  ClientTransport& transport_;")
    h.append("};\n")

    for call in client.calls:
        params = path_params(call.path)
        sends_body = call.verb in ("POST", "PUT")
        uses_request = call.request == "json" or (
            call.request != "none" and (params or call.query or sends_body))
        cpp.append(method_signature(call, c, named=uses_request) + " {")
        meta_method = call.name[0].upper() + call.name[1:]
        cpp.append(f"  wire::Call call({c_string(client.service)}, {c_string(meta_method)}, "
                   f"{c_string(call.verb)});")
        chain = []
        for i, piece in enumerate(re.split(r"\{([^}]*)\}", call.path)):
            if i % 2:
                chain.append(f".param({c_string(piece)}, request.{field_member(schema, call, piece)})")
            elif piece:
                chain.append(f".path({c_string(piece)})")
        for q in call.query:
            chain.append(f".query({c_string(q)}, request.{field_member(schema, call, q)})")
        if writes(call):
            chain.append(".options(options)")
        cpp.append("  call" + "".join(chain) + ";")
        if sends_body:
            if call.request == "json":
                cpp.append("  call.body(QJsonDocument(request).toJson(QJsonDocument::Compact));")
            elif call.request == "none":
                pass
            elif params:
                cpp.append(f"  call.body(wire::toJsonText(request, {c_string(params[0])}));")
            else:
                cpp.append("  call.body(request.toJson());")
        if call.reply == "raw":
            cpp.append("  co_return co_await call.send(transport_);")
        else:
            cpp.append(f"  co_return {cpp_type_name(call.reply)}::fromJson("
                       "co_await call.send(transport_));")
        cpp.append("}\n")


def field_member(schema, call, key):
    return schema.messages[call.request].field(key).member


def emit_api_client(schema):
    clients = sorted(schema.clients.values(), key=lambda c: c.getter)
    h = [SCHEMA_NOTE, "#pragma once\n",
         "#include <memory>\n", "class ClientTransport;"]
    h += [f"class {c.name};" for c in clients]
    h += ["",
          "// The registry of service clients: each is made over the transport on first use and",
          "// kept. The transport must outlive the registry.",
          "class ApiClient {",
          " public:",
          "  explicit ApiClient(ClientTransport& transport);",
          "  ~ApiClient();",
          "  ApiClient(const ApiClient&) = delete;",
          "  ApiClient& operator=(const ApiClient&) = delete;\n",
          "  ClientTransport& transport() const { return transport_; }\n"]
    h += [f"  {c.name}& {c.getter}();" for c in clients]
    h += ["\n private:", "  ClientTransport& transport_;"]
    h += [f"  std::unique_ptr<{c.name}> {c.getter}_;" for c in clients]
    h += ["};", ""]
    h += ["// What the schema holds, for checks against the server's API description.",
          "namespace api_schema {"]
    h += [f"inline constexpr int {kind} = {count};" for kind, count in counts(schema).items()]
    h += ["}  // namespace api_schema", ""]

    cpp = [SCHEMA_NOTE,
           f'#include "{INCLUDE_PREFIX}api_client.h"\n']
    for family in sorted({c.family for c in clients}):
        cpp.append(f'#include "{INCLUDE_PREFIX}{family}.h"')
    cpp += ["", "ApiClient::ApiClient(ClientTransport& transport) : transport_(transport) {}\n",
            "ApiClient::~ApiClient() = default;\n"]
    for c in clients:
        cpp += [f"{c.name}& ApiClient::{c.getter}() {{",
                f"  if (!{c.getter}_) {c.getter}_ = std::make_unique<{c.name}>(transport_);",
                f"  return *{c.getter}_;", "}", ""]
    return "\n".join(h) + "\n", "\n".join(cpp)


def split_units(schema, count):
    """Spreads the family sources (and the registry) over `count` units of similar size."""
    weights = {f: 1 for f in schema.families}
    for m in schema.messages.values():
        weights[m.family] += len(m.fields)
    for c in schema.clients.values():
        weights[c.family] += 6 * len(c.calls)
    bins = [[0, []] for _ in range(count)]
    for family in sorted(weights, key=lambda f: (-weights[f], f)):
        target = min(bins, key=lambda b: b[0])
        target[0] += weights[family]
        target[1].append(f"{family}.cpp")
    bins[-1][1].append("api_client.cpp")
    return [SCHEMA_NOTE + "".join(f'#include "{INCLUDE_PREFIX}{name}"\n' for name in sorted(names))
            for _, names in bins]


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def counts(schema):
    """What the schema holds, by kind, in the order the summary and the header give it."""
    return {"clients": len(schema.clients),
            "calls": sum(len(c.calls) for c in schema.clients.values()),
            "messages": len(schema.messages),
            "enumerations": len(schema.enums),
            "fields": sum(len(m.fields) for m in schema.messages.values())}


def summary(schema):
    return ", ".join(f"{count} {kind}" for kind, count in counts(schema).items())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", help="directory that receives api/app/service/v1/...")
    parser.add_argument("--stamp", help="file touched after a successful run")
    # The generated sources are compiled as a few units, each including several family sources:
    # parsing the Qt and coroutine headers costs more than the generated code itself.
    parser.add_argument("--units", type=int, default=4, help="number of api_unit_<n>.cpp files")
    parser.add_argument("--summary", action="store_true", help="print the schema's counts")
    parser.add_argument("schemas", nargs="+")
    args = parser.parse_args()
    schema = Schema()
    try:
        for path in sorted(args.schemas):
            parse(schema, path)
        validate(schema)
        check_family_cycles(schema)
        outputs = {}
        for family in schema.families:
            header, source = emit_family(schema, family)
            outputs[family + ".h"], outputs[family + ".cpp"] = header, source
        outputs["api_client.h"], outputs["api_client.cpp"] = emit_api_client(schema)
        for i, part in enumerate(split_units(schema, args.units), 1):
            outputs[f"api_unit_{i}.cpp"] = part
        outputs["index.h"] = (SCHEMA_NOTE +
                              "#pragma once\n\n" +
                              "".join(f'#include "{INCLUDE_PREFIX}{f}.h"\n'
                                      for f in schema.families) +
                              f'#include "{INCLUDE_PREFIX}api_client.h"\n')
    except SchemaError as e:
        print(f"gen_api: error: {e}", file=sys.stderr)
        return 1
    if args.summary:
        print(summary(schema))
    if args.out:
        out_dir = os.path.join(args.out, OUT_SUBDIR)
        os.makedirs(out_dir, exist_ok=True)
        for name, text in outputs.items():
            write_if_changed(os.path.join(out_dir, name), text)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(summary(schema) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
