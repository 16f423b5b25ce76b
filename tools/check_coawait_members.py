#!/usr/bin/env python3
"""Fails when a coroutine touches its object after a co_await without checking its CoGuard.

An object can be destroyed while one of its coroutines waits (a page closed, a registry torn
down with a read on its way); the coroutine then resumes into freed memory. After every
co_await, on every way out of it, the code must check a CoGuard taken before the wait before it
touches a member: a field, a member function, a signal, `this`, `self->`, or a name the
coroutine gave its object before the wait (`auto* w = this;` ... `w->x`).

A check is an `if` on the guard that ends the coroutine when the object is gone
(`if (!guard) co_return;`, `if (!guard || stale) throw ...;`, a branch that returns, throws or
rethrows), after which everything is checked; or one that goes on only while it lives
(`if (guard) remember(x);`, `if (guard && shown())`), which checks its own branch alone. Any
other mention of the guard (`if (!guard) qWarning() << ...;` and on) checks nothing.

What counts as a class's members is read from the class definitions under the given roots (its
bases' too, where they are there); a class that is not found falls back to the fields' trailing
underscore. A member function declared static, and a lambda that captures no `this`, touch no
object. The ways out of a co_await are followed through statements: a `co_return`, `return` or
`throw` ends one, `break` and `continue` leave their loop or switch, an `else` is skipped after
its `if`, a loop runs again from its head, and a failed wait goes to the `catch` clauses around
it. Prints every offending place and exits 1.
"""

import pathlib
import re
import sys

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])\'')
RAW_STRING = re.compile(r'R"(\w*)\((?:.|\n)*?\)\1"')
IDENT = re.compile(r"[A-Za-z_]\w*")
CLASS_HEAD = re.compile(r"\b(class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(:[^;{}()]*)?\{")
QUALIFIED_NAME = re.compile(r"\b(\w+)::(~?\w+)\s*\(")
GUARD_DECL = re.compile(r"\bCoGuard\s+(\w+)\s*[({=;]|\b(\w+)\s*=\s*CoGuard\s*[({]")
# A name for the object: `auto* w = this;`, `Page& page = *this;`, `[w = this]`.
ALIAS_DECL = re.compile(r"(?:\b[A-Za-z_][\w:]*(?:<[^;{}()]*>)?\s*(?:const\s*)?[*&]?\s*(?:const\s+)?"
                        r"|[\[,]\s*&?\s*)\b([A-Za-z_]\w*)\s*(?:=\s*|\{\s*|\(\s*)(?:\*\s*)?"
                        r"this\s*[;,)}\]]")
# What ends the way in a branch: a return or throw, or a call that throws (rethrow_exception,
# throwFor).
ENDS_BRANCH = re.compile(r"\b(?:co_return|return|throw)\b|\w*(?:throw|Throw)\w*\s*\(")
# `this`, `self->`, and a signal of the object's own (not one emitted through another object).
TOUCH = re.compile(r"\bthis\b|\bself\s*->|\b(?:emit|Q_EMIT)\b(?!\s*\w+\s*(?:->|\.))")
ENDS_FLOW = {"co_return", "return", "throw"}
CONDITIONS = {"if", "for", "while", "switch", "catch"}
SPECIFIERS = re.compile(r"(?:\s*\b(?:const|noexcept|override|final|mutable|volatile)\b|\s*&&?)*\s*$")
TRAILING_RETURN = re.compile(r"->\s*[\w:<>,\s*&]+$")
NOT_MEMBERS = {"Q_OBJECT", "Q_PROPERTY", "Q_INVOKABLE", "Q_SIGNALS", "Q_SLOTS", "Q_ENUM",
               "Q_GADGET", "Q_DISABLE_COPY", "Q_DISABLE_COPY_MOVE", "QML_ELEMENT", "operator",
               "Q_DECLARE_FLAGS", "Q_FLAG", "QML_NAMED_ELEMENT", "QML_UNCREATABLE",
               "QML_SINGLETON", "Q_ENUMS", "Q_CLASSINFO", "Q_INTERFACES", "Q_EMIT", "emit"}
KEYWORDS = {"return", "co_return", "co_await", "co_yield", "throw", "else", "case", "new",
            "delete", "const", "auto", "if", "for", "while", "switch", "do", "sizeof", "not",
            "and", "or", "typename", "using", "goto", "static_cast", "const_cast",
            "reinterpret_cast", "dynamic_cast", "this", "true", "false", "nullptr", "default",
            "public", "private", "protected", "operator", "template", "struct", "class",
            "static", "constexpr", "inline", "unsigned", "signed", "void", "bool", "int",
            "char", "double", "float", "long", "short", "mutable", "decltype", "noexcept",
            "alignas", "static_assert", "explicit", "virtual", "emit", "Q_EMIT", "catch", "try"}
# Enough ways through one coroutine; beyond them the check gives up on the rest.
MAX_PATHS = 64


def blank(text):
    """Comments and strings blanked out, the line count kept."""
    keep = lambda m: re.sub(r"[^\n]", " ", m.group(0))
    text = RAW_STRING.sub(keep, text)
    text = COMMENT.sub(keep, text)
    return STRING.sub(lambda m: m.group(0)[0] + " " * (len(m.group(0)) - 2) + m.group(0)[-1],
                      text)


class Source:
    """A file's text with its brackets matched and its braces' nesting."""

    def __init__(self, text):
        self.text = text
        self.pairs, self.parent = {}, {}
        brackets, braces = [], []
        for i, c in enumerate(text):
            if c in "([{":
                brackets.append(i)
                if c == "{":
                    self.parent[i] = braces[-1] if braces else None
                    braces.append(i)
            elif c in ")]}" and brackets:
                j = brackets.pop()
                self.pairs[j], self.pairs[i] = i, j
                if c == "}" and braces:
                    braces.pop()
        self.kinds = {}

    def braces_around(self, pos):
        """The braces that hold `pos`, innermost first."""
        out = []
        for open_at, close_at in self.pairs.items():
            if self.text[open_at] == "{" and open_at < pos < close_at:
                out.append(open_at)
        return sorted(out, reverse=True)

    def skip_space(self, i):
        while i < len(self.text) and self.text[i].isspace():
            i += 1
        return i

    def prev(self, end):
        """The index of the last non-space character before `end`."""
        i = end - 1
        while i >= 0 and self.text[i].isspace():
            i -= 1
        return i

    def word_before(self, end):
        i = self.prev(end)
        j = i
        while j >= 0 and (self.text[j].isalnum() or self.text[j] == "_"):
            j -= 1
        return self.text[j + 1:i + 1], j + 1

    def word_at(self, i):
        m = IDENT.match(self.text, i)
        return m.group(0) if m else ""

    def kind(self, brace):
        """What a brace opens, with where it starts: ("lambda", its capture list), ("function",
        its name), ("loop" | "switch" | "if" | "catch", the keyword), ("do" | "try" | "else",
        the keyword) or ("block", None)."""
        if brace in self.kinds:
            return self.kinds[brace]
        text = self.text
        head = text[:brace]
        cut = TRAILING_RETURN.search(head[-300:])
        if cut:
            head = head[:len(head) - len(cut.group(0))]
        head = head[:len(head) - len(SPECIFIERS.search(head[-200:]).group(0))]
        i = self.prev(len(head))
        result = ("block", None)
        if i >= 0 and head[i] == "]":
            result = ("lambda", self.pairs.get(i))
        elif i >= 0 and head[i] == ")" and i in self.pairs:
            open_paren = self.pairs[i]
            j = self.prev(open_paren)
            word, start = self.word_before(open_paren)
            if j >= 0 and text[j] == "]":
                result = ("lambda", self.pairs.get(j))
            elif word in ("for", "while"):
                result = ("loop", start)
            elif word in ("switch", "if", "catch"):
                result = (word, start)
            elif word and word not in KEYWORDS:
                result = ("function", start)
        else:
            word, start = self.word_before(len(head))
            if word in ("do", "try", "else"):
                result = (word, start)
        self.kinds[brace] = result
        return result

    def statement_end(self, i, stop):
        """The `;` that ends the statement at `i` (brackets skipped), or `stop`."""
        while i < stop:
            if self.text[i] in "([{" and i in self.pairs:
                i = self.pairs[i] + 1
                continue
            if self.text[i] == ";":
                return i
            i += 1
        return stop

    def conditional(self, i):
        """Whether the statement at `i` is the unbraced body of an if, else or loop."""
        j = self.prev(i)
        if j < 0:
            return False
        if self.text[j] == ")" and j in self.pairs:
            word, _ = self.word_before(self.pairs[j])
            return word in CONDITIONS
        word, _ = self.word_before(j + 1)
        return word in ("else", "do")

    def past_else(self, i):
        """Past the else branch that starts at `i`; `i` when there is none."""
        if self.word_at(i) != "else":
            return i
        j = self.skip_space(i + 4)
        if self.text[j] == "{":
            return self.pairs[j] + 1
        if self.word_at(j) == "if":
            paren = self.skip_space(j + 2)
            branch = self.skip_space(self.pairs.get(paren, paren) + 1)
            if self.text[branch] == "{":
                return self.past_else(self.skip_space(self.pairs[branch] + 1))
            end = self.statement_end(branch, len(self.text))
            return self.past_else(self.skip_space(end + 1))
        return self.statement_end(j, len(self.text)) + 1

    def after_statement(self, brace):
        """Where the code goes on after the block at `brace` ends: past a following `else`
        branch or `catch` clauses, and past the condition of a `do` loop."""
        i = self.skip_space(self.pairs[brace] + 1)
        while True:
            word = self.word_at(i)
            if word == "catch":
                paren = self.skip_space(i + len(word))
                block = self.skip_space(self.pairs.get(paren, paren) + 1)
                i = self.skip_space(self.pairs.get(block, block) + 1)
                continue
            return self.past_else(i)

    def branch_end(self, i):
        """Past the statement at `i` (the branch of an if or a loop): a block, a loop or if with
        its own branch, or a plain statement."""
        i = self.skip_space(i)
        if i < len(self.text) and self.text[i] == "{" and i in self.pairs:
            return self.pairs[i] + 1
        word = self.word_at(i)
        if word in ("for", "while", "if", "switch"):
            paren = self.skip_space(i + len(word))
            if paren in self.pairs:
                return self.branch_end(self.pairs[paren] + 1)
        return self.statement_end(i, len(self.text)) + 1

    def enclosing_paren(self, pos):
        """The `(` whose brackets hold `pos` directly (a `for` head's too); None when a brace
        comes first."""
        i = pos - 1
        while i >= 0:
            c = self.text[i]
            if c in ")]" and i in self.pairs:
                i = self.pairs[i] - 1
                continue
            if c == "(":
                return i
            if c in "{}[":
                return None
            i -= 1
        return None

    def chain_end(self, i, stop, joins):
        """Where the chain of `joins` (`&&` or `||`) that goes on at `i` ends: at `stop`, or
        before an operator that binds less (`?`, `,`, `;`, or `||` in a chain of `&&`)."""
        text = self.text
        while i < stop:
            c = text[i]
            if c in "([{" and i in self.pairs:
                i = self.pairs[i] + 1
                continue
            if c in "?,;" or (joins == "&&" and text.startswith("||", i)):
                return i
            i += 1
        return stop

    def guard_check(self, mention, end_of_name):
        """What the guard named at `mention` checks: ("ends", None) for an `if` that ends the way
        when the object is gone, ("branch", end) when what follows up to `end` runs only while
        it lives (the rest of `guard && ...`, the branch of `if (guard)`), None for a mention
        that checks nothing."""
        text = self.text
        paren = self.enclosing_paren(mention)
        if paren is not None and paren in self.pairs:
            low, high = paren + 1, self.pairs[paren]
            keyword, _ = self.word_before(paren)
        else:
            low = statement_start(self, mention) or 0
            high = self.statement_end(mention, len(text))
            keyword = None
        before = text[low:mention].rstrip()
        after_at = end_of_name
        alive = re.match(r"\s*\.\s*alive\s*\(\s*\)", text[after_at:high])
        if alive:
            after_at += alive.end()
        after = text[after_at:high].lstrip()
        if keyword == "for":  # the condition alone, between the head's semicolons
            before = before.split(";")[-1].strip()
            after = after.split(";")[0].strip()
        negated = before.endswith("!") and not before.endswith("!!")
        if negated:
            before = before[:-1].rstrip()
        joins, other = ("||", "&&") if negated else ("&&", "||")
        whole = ((not before or before.endswith(joins)) and (not after or after.startswith(joins))
                 and other not in before and other not in after)
        if keyword in ("if", "while", "for") and whole:
            branch_end = self.branch_end(high + 1)
            if not negated:
                return ("branch", branch_end)
            if keyword == "if" and ENDS_BRANCH.search(text, high + 1, branch_end):
                return ("ends", None)
        if after.startswith(joins):
            return ("branch", self.chain_end(after_at, high, joins))
        return None

    def catch_blocks(self, try_brace):
        out = []
        i = self.skip_space(self.pairs[try_brace] + 1)
        while self.word_at(i) == "catch":
            paren = self.skip_space(i + 5)
            block = self.skip_space(self.pairs.get(paren, paren) + 1)
            if self.text[block] != "{":
                break
            out.append(block)
            i = self.skip_space(self.pairs[block] + 1)
        return out


def class_members(texts):
    """Class name -> (fields and member functions, static member functions, base names)."""
    classes = {}
    for text in texts:
        src = Source(text)
        for m in CLASS_HEAD.finditer(text):
            open_at = m.end() - 1
            close_at = src.pairs.get(open_at)
            if close_at is None:
                continue
            name = m.group(2)
            bases = set(IDENT.findall(m.group(3) or "")) - KEYWORDS
            members, statics = set(), set()
            # Only what is declared at the class's own level: nested classes and inline
            # bodies are blanked.
            flat, depth = [], 0
            for c in text[open_at + 1:close_at]:
                if c in "{(":
                    depth += 1
                    flat.append(c if depth == 1 else " ")
                elif c in "})":
                    flat.append(c if depth == 1 else " ")
                    depth -= 1
                else:
                    flat.append(c if depth == 0 else " ")
            for decl in re.split(r"[;}]|\b(?:public|private|protected|signals|Q_SIGNALS|slots|"
                                 r"Q_SLOTS)\b\s*:", "".join(flat)):
                is_static = re.search(r"\bstatic\b", decl) is not None
                for fm in re.finditer(r"(~?\w+)\s*\(", decl):
                    fname = fm.group(1)
                    if fname in NOT_MEMBERS or fname in KEYWORDS or fname == name:
                        continue
                    if not fname.startswith("~"):
                        (statics if is_static else members).add(fname)
                    break
                if not is_static:
                    members.update(re.findall(r"\b(\w+_)\s*(?:=|\{|$|\[)", decl))
            old = classes.get(name, (set(), set(), set()))
            classes[name] = (members | old[0], statics | old[1], bases | old[2])
    return classes


def all_members(classes, name, seen=None):
    seen = seen if seen is not None else set()
    if name in seen or name not in classes:
        return set(), set()
    seen.add(name)
    members, statics, bases = classes[name]
    members, statics = set(members), set(statics)
    for base in bases:
        m, s = all_members(classes, base, seen)
        members |= m
        statics |= s
    return members - statics, statics


def template_end(text, i):
    """Past the `>` that closes the template arguments opened at `i` (or past `<` when it is a
    comparison)."""
    depth = 0
    for j in range(i, min(len(text), i + 400)):
        c = text[j]
        if c == "<":
            depth += 1
        elif c == ">" and text[j - 1] != "-":
            depth -= 1
            if depth == 0:
                return j + 1
        elif c in ";{}":
            break
    return i + 1


def suspension_end(src, at):
    """Where the co_await's operand ends: the coroutine goes on from there."""
    text, i, n = src.text, at + len("co_await"), len(src.text)
    while i < n:
        c = text[i]
        if c in "([{" and i in src.pairs:
            i = src.pairs[i] + 1
            continue
        if c == "<" and (text[i - 1].isalnum() or text[i - 1] == "_"):
            i = template_end(text, i)
            continue
        if c in ";,)]}?":
            return i
        if text.startswith("&&", i) or text.startswith("||", i):
            return i
        if c == ":" and not text.startswith("::", i) and text[i - 1] != ":":
            return i
        i += 1
    return n


def innermost(src, brace, kinds, body):
    """The nearest brace from `brace` out to `body` whose kind is one of `kinds`."""
    while brace is not None:
        if src.kind(brace)[0] in kinds:
            return brace
        if brace == body:
            return None
        brace = src.parent[brace]
    return None


def paths_from(src, pos, block, body, at, budget):
    """The ways the code goes on from `pos` inside `block` to the end of the coroutine's `body`,
    each a list of text ranges in the order run."""
    if budget[0] <= 0:
        return [[]]
    budget[0] -= 1
    text = src.text
    end = src.pairs[block]
    i = pos
    while i < end:
        c = text[i]
        if c in "([{" and i in src.pairs:
            i = src.pairs[i] + 1
            continue
        if c.isalpha() or c == "_":
            word = src.word_at(i)
            if word in ENDS_FLOW and not src.conditional(i):
                return [[(pos, src.statement_end(i, end))]]
            if word in ("break", "continue") and not src.conditional(i):
                target = innermost(src, block, ("loop", "do", "switch") if word == "break"
                                   else ("loop", "do"), body)
                if target is not None:
                    if word == "break":
                        rest = leave(src, target, body, at, budget)
                    else:
                        rest = again(src, target, body, at, budget)
                    return [[(pos, i)] + p for p in rest]
            i += len(word)
            continue
        i += 1
    return [[(pos, end)] + p for p in block_ended(src, block, body, at, budget)]


def leave(src, brace, body, at, budget):
    """The ways on after the statement of the block at `brace`."""
    kind, start = src.kind(brace)
    if brace == body:
        return [[]]
    after = src.after_statement(brace)
    if kind == "do":
        after = src.statement_end(after, len(src.text)) + 1
    return paths_from(src, after, src.parent[brace], body, at, budget)


def again(src, loop, body, at, budget):
    """A loop that comes to its end: it runs from its head again (up to the wait), or stops."""
    kind, start = src.kind(loop)
    if kind == "do":
        tail = src.after_statement(loop)
        condition = (src.pairs[loop] + 1, src.statement_end(tail, len(src.text)))
        return [[condition, (start, at)]] + [[condition] + p
                                               for p in leave(src, loop, body, at, budget)]
    head = (start, loop)
    return [[head, (loop, at)]] + [[head] + p for p in leave(src, loop, body, at, budget)]


def block_ended(src, block, body, at, budget):
    if block == body:
        return [[]]
    kind, _ = src.kind(block)
    if kind in ("loop", "do"):
        return again(src, block, body, at, budget)
    return leave(src, block, body, at, budget)


def statement_start(src, at):
    """Where the statement that holds `at` starts; None when `at` is inside brackets."""
    text, i = src.text, at - 1
    while i >= 0:
        c = text[i]
        if c in ")]" and i in src.pairs:
            i = src.pairs[i] - 1
            continue
        if c in ";{}":
            return i + 1
        if c in "([":
            return None
        i -= 1
    return 0


def all_paths(src, at, body):
    """Every way on from the co_await at `at`: from its end, and from a failure of the wait into
    each `catch` around it."""
    budget = [MAX_PATHS]
    block = src.braces_around(at)[0]
    resumed = suspension_end(src, at)
    start = statement_start(src, at)
    paths = None
    if start is not None:
        before = src.text[start:at]
        end = src.statement_end(resumed, src.pairs[block])
        if re.search(r"\b(?:co_return|return|throw)\b", before):
            paths = [[(resumed, end)]]
        else:
            branch = re.match(r"\s*(?:else\s+)?if\s*(?:constexpr\s*)?\(", before)
            if branch and src.pairs.get(start + branch.end() - 1, at) < at:
                # The unbraced branch of an if: its else is not run after it.
                after = src.past_else(src.skip_space(end + 1))
                paths = [[(resumed, end)] + p
                         for p in paths_from(src, after, block, body, at, budget)]
    if paths is None:
        paths = paths_from(src, resumed, block, body, at, budget)
    brace = block
    while brace is not None and brace != body:
        if src.kind(brace)[0] == "try":
            for catch in src.catch_blocks(brace):
                paths += paths_from(src, catch + 1, catch, body, at, budget)
            break
        brace = src.parent[brace]
    return paths


def touches(src, start, end, members, fallback, aliases=()):
    """Places in text[start:end] where the object is touched, in order."""
    text = src.text
    found = [m.start() for m in TOUCH.finditer(text, start, end)]
    if aliases:
        through = re.compile(r"\b(?:" + "|".join(map(re.escape, aliases)) + r")\s*(?:->|\.)")
        found += [m.start() for m in through.finditer(text, start, end)
                  if not text[max(0, m.start() - 2):m.start()].endswith(("->", "."))]
    for m in IDENT.finditer(text, start, end):
        word = m.group(0)
        before = text[max(0, m.start() - 60):m.start()].rstrip()
        if before.endswith((".", "->", "::")):
            continue
        after = text[m.end():m.end() + 2].lstrip()
        if word.endswith("_") and (word in members or (fallback and not after.startswith("("))):
            found.append(m.start())
        elif word in members and after.startswith("("):
            prev = IDENT.findall(before[-40:])
            if prev and prev[-1] not in KEYWORDS and before[-1:].isalnum():
                continue  # a local of that name being declared
            found.append(m.start())
    return sorted(found)


def first_unguarded(src, path, members, fallback, guards, aliases=()):
    pattern = re.compile(r"\b(?:" + "|".join(map(re.escape, guards)) + r")\b") if guards else None
    checked = []  # the text that runs only while the object lives, as (start, end)
    for start, end in path:
        events = [(hit, None) for hit in touches(src, start, end, members, fallback, aliases)]
        if pattern:
            events += [(m.start(), m.end()) for m in pattern.finditer(src.text, start, end)]
        for at, name_end in sorted(events, key=lambda e: e[0]):
            if name_end is None:
                if not any(low <= at < high for low, high in checked):
                    return at
                continue
            check = src.guard_check(at, name_end)
            if check is None:
                continue
            if check[0] == "ends":
                return None
            checked.append((at, check[1]))
    return None


def offences(path, text, classes):
    src = Source(text)
    for m in re.finditer(r"\bco_await\b", text):
        at = m.start()
        braces = src.braces_around(at)
        body = next((b for b in braces if src.kind(b)[0] in ("lambda", "function")), None)
        if body is None:
            continue
        # The member function (or class with an inline body) the coroutine belongs to.
        cls, method = None, None
        outermost = body
        for brace in braces:
            kind, where = src.kind(brace)
            if kind == "lambda":
                outermost = brace
            if kind == "function":
                outermost = brace
                # The last `Class::name(` before the body whose class is known: a constructor's
                # initialisers may call `std::move(` after it.
                for qm in QUALIFIED_NAME.finditer(text, max(0, where - 400), brace):
                    if qm.group(1) in classes or cls is None:
                        cls, method = qm.group(1), qm.group(2)
            if cls is None:
                head = text[max(0, brace - 400):brace + 1]
                last = None
                for last in CLASS_HEAD.finditer(head):
                    pass
                if last and last.end() == len(head):
                    cls = last.group(2)
            if cls is not None:
                break
        if cls is None:
            continue
        members, statics = all_members(classes, cls)
        if method in statics:
            continue
        kind, captures = src.kind(body)
        if kind == "lambda":
            # The capture list and the parameters: a lambda handed its object as `self` touches
            # it through `self->`.
            head = text[captures:body] if captures is not None else ""
            if not re.search(r"\bthis\b|[\[,]\s*[=&]\s*[\],]|\bself\b", head):
                continue
        guards = {g.group(1) or g.group(2) for g in GUARD_DECL.finditer(text, outermost, at)}
        # Names given to the object before the wait, in the coroutine or its lambda's captures.
        named_from = captures if kind == "lambda" and captures is not None else outermost
        aliases = {a.group(1) for a in ALIAS_DECL.finditer(text, min(named_from, outermost), at)}
        aliases -= guards | KEYWORDS | {"self"}
        for way in all_paths(src, at, body):
            touch = first_unguarded(src, way, members, cls not in classes, guards, sorted(aliases))
            if touch is None:
                continue
            line = text.count("\n", 0, touch) + 1
            await_line = text.count("\n", 0, at) + 1
            snippet = " ".join(text[touch:text.find("\n", touch)].split())[:100]
            yield f"{path}:{line}: touched after the co_await of line {await_line}: {snippet}"
            break


def main(roots):
    files = []
    for root in roots:
        files.extend(p for p in sorted(pathlib.Path(root).rglob("*"))
                     if p.suffix in (".cpp", ".h"))
    texts = {p: blank(p.read_text(encoding="utf-8")) for p in files}
    classes = class_members(texts.values())
    found = []
    for path in files:
        if "co_await" in texts[path]:
            found.extend(offences(path, texts[path], classes))
    for line in dict.fromkeys(found):
        print(line, file=sys.stderr)
    if found:
        print("members touched after co_await without a CoGuard check before them: take a "
              "CoGuard before the wait and end the coroutine when it says the object is gone",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
