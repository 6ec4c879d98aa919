"""Finds copied declarations and weak names in the floors' sources and in their readers (the tests).

A reader includes its owner's header, so that the compiler holds the
declaration it reads through against the definition. A declaration the
compiler never holds against its definition is a copy: it can drift from the
definition (another signature, another linkage) and the program still builds,
calling what the definition is not. This module reads the sources (no build
needed) and finds

  - a declaration of a name with external linkage in a source file (.c, .cpp)
    that the file does not define: a function prototype or an `extern`
    object, at namespace scope, in an `extern "C"` block, or an `extern`
    declaration inside a function (or a body a macro heads, as a test case's,
    a member function's body in its class, a lambda's that initialises an
    object); a declaration of C linkage names the same name in whatever
    namespace it stands;
  - a declaration in a header that no file defining the name includes
    (directly or through other headers);
  - every weak name: `__attribute__((weak))`, `[[gnu::weak]]` (anywhere in
    the attribute's list), `#pragma weak` or a weak alias, defined or only
    declared. A weak reference reads as null
    when nothing defines the name, and a weak definition gives way to any
    other, so neither says at build time which one the program runs. Each is
    found by the name it makes weak; a macro that spells the attribute is
    found by its own name, and each use of it (in its file or one that
    includes it) by the name declared there.

A reader outside the floors (a test) is held to the same rules for the names
the floors' sources define: each of its declarations of such a name that it
does not define itself is a copy, and each of its weak names is reported.

Names are matched by their namespace and their own name. A header's
declaration of a name that no scanned source defines (a generated unit's, the
C library's, one a macro defines) is not judged; a source file's is when
another file of the tree names it (a macro may define it there), and passes
when no other file does (a name of the system's libraries, such as environ).
"""

import bisect
import os
import re

# A weak attribute anywhere in its list: __attribute__((used, weak)),
# [[gnu::used, gnu::weak]].
WEAK = re.compile(r"__attribute__\s*\(\((?:[^()]|\([^()]*\))*?(?<![\w:])(?:__)?weak(?:ref)?(?:__)?\b"
                  r"|\[\[[^\[\]]*?\bgnu\s*::\s*(?:__)?weak(?:__)?\b[^\[\]]*\]\]"
                  r"|#\s*pragma\s+weak\b")
ATTRIBUTE = re.compile(r"__attribute__\s*\(\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)\)|\[\[[^\[\]]*\]\]"
                       r"|\b__declspec\s*\([^()]*\)|\balignas\s*\([^()]*\)|\b__asm__\s*\([^()]*\)")
ALIAS = re.compile(r"__attribute__\s*\(\((?:[^()]|\([^()]*\))*?(?<![\w:])(?:__)?alias(?:__)?\b"
                   r"|\[\[[^\[\]]*?\bgnu\s*::\s*(?:__)?alias(?:__)?\b")
IDENT = re.compile(r"[A-Za-z_]\w*")
QUALIFIED = r"(?:[A-Za-z_]\w*\s*::\s*)*~?[A-Za-z_]\w*"
HEADER_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".inc")
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
# Words that begin a statement that declares no function or object of its own.
NOT_DECLARATIONS = {"using", "typedef", "static_assert", "template", "friend", "namespace", "return",
                    "concept", "requires", "asm", "__asm__", "export", "module", "import", "enum", "struct",
                    "class", "union"}
# Words of a declaration that are never the declared name.
SPECIFIERS = {"const", "volatile", "static", "extern", "inline", "constexpr", "consteval", "constinit",
              "thread_local", "__thread", "mutable", "virtual", "explicit", "noexcept", "override", "final",
              "unsigned", "signed", "short", "long", "int", "char", "bool", "float", "double", "void",
              "auto", "struct", "class", "union", "enum", "typename", "register", "restrict", "__restrict",
              "__restrict__", "__inline", "__inline__", "__extension__", "decltype", "operator", "throw",
              "sizeof", "alignof", "return", "new", "delete"}
TYPE_WORDS = {"void", "int", "char", "bool", "float", "double", "long", "short", "unsigned", "signed",
              "const", "volatile", "struct", "class", "union", "enum", "auto", "typename"}


# What strip_code blanks: raw strings, comments, string and character literals
# (not a digit separator) and preprocessor lines with their continuations.
COMMENTS_AND_LITERALS = (r'R"(?P<delim>[^ ()\\\t\n]{0,16})\((?:.|\n)*?\)(?P=delim)"'
                         r"|//[^\n]*|/\*(?:.|\n)*?(?:\*/|\Z)"
                         r'|"(?:[^"\\\n]|\\.)*"?'
                         r"|(?<![A-Za-z0-9_])'(?:[^'\\\n]|\\.)*'?")
LEXEMES = re.compile(COMMENTS_AND_LITERALS + r"|^[ \t]*#(?:[^\n\\]|\\(?:.|\n))*", re.M)
LITERALS = re.compile(COMMENTS_AND_LITERALS, re.M)


def strip_code(text, lexemes=LEXEMES):
    """The text with comments, string and character literals and preprocessor lines blanked
    (newlines kept, so offsets keep their lines); the "C" of `extern "C"` is kept."""
    def blank(m):
        lexeme = m.group(0)
        if lexeme in ('"C"', '"C++"'):
            return lexeme
        if lexeme[0] in "\"'" or lexeme.startswith('R"'):
            quote = '"' if lexeme[0] != "'" else "'"
            return quote + re.sub(r"[^\n]", " ", lexeme[1:-1]) + quote if len(lexeme) > 1 else quote
        return re.sub(r"[^\n]", " ", lexeme)
    return lexemes.sub(blank, text)


def blank_nested(text):
    """The text with everything inside (), [] and {} blanked; the outermost brackets are kept."""
    out, depth = [], 0
    for c in text:
        if c in "([{":
            out.append(c if depth == 0 else " ")
            depth += 1
        elif c in ")]}":
            depth = max(0, depth - 1)
            out.append(c if depth == 0 else " ")
        else:
            out.append(c if depth == 0 else " ")
    return "".join(out)


def split_top(text, sep):
    parts, depth, current = [], 0, []
    for c in text:
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        if c == sep and depth == 0:
            parts.append("".join(current))
            current = []
        else:
            current.append(c)
    parts.append("".join(current))
    return parts


def looks_like_parameters(inner):
    """Whether the text inside a declarator's parentheses reads as parameters, not as the
    arguments of an object's constructor."""
    inner = inner.strip()
    if inner in ("", "void", "..."):
        return True
    if re.search(r'"|\'|^[-+]?\d|[,(]\s*[-+]?\d|&&|\|\||\.\w|->|[-+/%^|!]\s*[\w(]', inner):
        return False
    for part in split_top(inner, ","):
        part = re.sub(r"=.*$", "", part).strip()  # a default argument
        if part == "...":
            continue
        words = IDENT.findall(part)
        if not words:
            return False
        if len(words) == 1 and words[0] not in TYPE_WORDS and not re.search(r"[*&<]|::", part) \
                and not re.match(r"^(?:[A-Z]\w*|\w+_t|u8|u16|u32|u64|s8|s16|s32|s64)$", words[0]):
            return False
    return True


def initialiser_at(flat):
    """Where the first top-level '=' of an initialiser stands (not ==, <=, >=, != or operator=),
    or -1."""
    for m in re.finditer(r"=", flat):
        k = m.start()
        if flat[k - 1:k] in ("=", "<", ">", "!") or flat[k + 1:k + 2] == "=":
            continue
        if re.search(r"\boperator\s*\S*$", flat[:k]):
            continue
        return k
    return -1


def parse_declaration(statement):
    """[(qualified name, 'function' or 'object', is a definition, words before the name)] of one
    statement at namespace scope: empty when it declares no function or object. A braced part
    of the statement is given as "{}"."""
    alias = bool(ALIAS.search(statement))
    text = ATTRIBUTE.sub(" ", statement)
    text = re.sub(r'\bextern\s*"C(?:\+\+)?"', " extern ", text).strip()
    first = IDENT.match(text)
    if not text or (first and first.group(0) in NOT_DECLARATIONS):
        return []
    flat = blank_nested(text)
    equals, paren = initialiser_at(flat), flat.find("(")
    if paren < 0 or 0 <= equals < paren:
        # Objects: T a, b[4] = {...}, *c;  (or a type's forward declaration, refused above).
        parts = split_top(flat, ",")
        head = re.match(r"^(.*?)(" + QUALIFIED + r")\s*(?:\[[^\]]*\]\s*)*(=|\{|\(|$)", parts[0].strip(), re.S)
        if not head:
            return []
        before = head.group(1)
        words = set(IDENT.findall(before))
        if not IDENT.search(before):
            return []
        found = []
        for k, part in enumerate(parts):
            m = head if k == 0 else re.match(r"^[\s*&]*(" + QUALIFIED + r")\s*(?:\[[^\]]*\]\s*)*(=|\{|\(|$)",
                                             part.strip(), re.S)
            if not m:
                continue
            name = re.sub(r"\s+", "", m.group(m.lastindex - 1))
            if name.split("::")[-1] in SPECIFIERS:
                continue
            found.append((name, "object", bool(m.group(m.lastindex)) or alias, words))
        return found
    head = flat[:paren].rstrip()
    # A pointer to a function or an array (void (*name)(int), T (*name)[4]): an object.
    inner = re.match(r"\(\s*[*&]\s*(?:const\s+)?(" + QUALIFIED + r")\s*\)", text[paren:])
    if inner:
        if not IDENT.search(head):
            return []
        defined = alias or "=" in flat[paren:] or "{" in flat[paren:]
        return [(re.sub(r"\s+", "", inner.group(1)), "object", defined, set(IDENT.findall(head)))]
    named = re.search(QUALIFIED + r"$", head)
    if not named:
        return []
    name = re.sub(r"\s+", "", named.group(0))
    before = head[:named.start()]
    if name.split("::")[-1] in SPECIFIERS or re.search(r"\boperator\b", flat[:paren]):
        return []
    if not IDENT.search(before) and not name.split("::")[-1].startswith("~"):
        return []  # a call or a macro: no type before the name
    close = flat.find(")", paren)
    after = flat[close + 1:]
    if not looks_like_parameters(text[paren + 1:close]):
        return [(name, "object", True, set(IDENT.findall(before)))]  # T x(args): constructed
    defined = alias or after.rstrip().endswith("{}") or re.search(r"=\s*(?:default|delete)\b", after) is not None
    if "=" in after and not defined:
        return []
    return [(name, "function", defined, set(IDENT.findall(before)))]


class Declaration:
    def __init__(self, path, line, namespace, name, kind):
        self.path, self.line, self.namespace, self.name, self.kind = path, line, namespace, name, kind

    @property
    def key(self):
        return (self.namespace, self.name)

    @property
    def shown(self):
        return "::".join(self.namespace + (self.name,))


class FileScan:
    """The declarations and definitions of one file at namespace scope."""

    def __init__(self, path):
        self.path = path
        self.declarations = []  # Declaration: external linkage, no definition
        self.defined = set()    # (namespace, name) the file defines
        self.external = []      # (line, Declaration) of each definition with external linkage
        self.weak = []          # (line, name) of each weak name
        self.weak_macros = set()  # the macros it defines that spell a weak attribute
        self.names = set()      # every identifier of its code
        self.code = ""          # its text as scan reads it (comments, literals, directives blanked)


def brace_pairs(code):
    """{offset of each '{': offset just past its '}'} (the text's end for one left open)."""
    pairs, stack = {}, []
    for m in re.finditer(r"[{}]", code):
        if m.group(0) == "{":
            stack.append(m.start())
        elif stack:
            pairs[stack.pop()] = m.end()
    for start in stack:
        pairs[start] = len(code)
    return pairs


def weak_statement_names(code, offset, macro=None):
    """The names the statement holding a weak attribute (or a use of a macro that spells one) at
    offset declares: the statement runs from the end of the one before it to its ';' or body."""
    start = max(code.rfind(c, 0, offset) for c in ";{}") + 1
    end, depth = offset, 0
    while end < len(code):
        c = code[end]
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif depth <= 0 and c in ";{}":
            break
        end += 1
    statement = code[start:end]
    if macro:
        statement = re.sub(r"\b" + re.escape(macro) + r"\b", " ", statement)
    body = "{}" if code[end:end + 1] == "{" else ""
    names = [re.sub(r"\s+", "", found[0]) for found in parse_declaration(statement + body)]
    if not names:
        # No declaration the parser reads: the last word before its parameters or initialiser.
        words = [w for w in IDENT.findall(re.split(r"[(=]", ATTRIBUTE.sub(" ", statement), 1)[0])
                 if w not in SPECIFIERS]
        names = words[-1:] or ["?"]
    return names


def directive_at(text, offset):
    """The whole preprocessor directive (continuation lines joined) holding an offset."""
    start = text.rfind("\n", 0, offset) + 1
    while start > 1 and text[start - 2] == "\\":
        start = text.rfind("\n", 0, start - 1) + 1
    end = offset
    while True:
        end = text.find("\n", end)
        if end < 0 or text[end - 1] != "\\":
            break
        end += 1
    return text[start:] if end < 0 else text[start:end]


def body_without_name(head):
    """Whether a '{' after this head opens a body whose head declares no name the check reads (a
    macro's, as a test's TEST(...); a constructor's; a template's): it follows a closed parameter
    list and is no type's body and no initialiser."""
    flat = ATTRIBUTE.sub(" ", head).strip()
    template = re.match(r"template\s*<", flat)
    if template:
        depth, k = 1, template.end()
        while k < len(flat) and depth:
            depth += {"<": 1, ">": -1}.get(flat[k], 0)
            k += 1
        flat = flat[k:].strip()
    flat = blank_nested(flat)
    first = IDENT.match(flat)
    if first and first.group(0) in ("struct", "class", "union", "enum", "typedef", "using", "namespace"):
        return False
    return ")" in flat and initialiser_at(flat) < 0


def scan(path, text):
    """Scans one file's text."""
    result = FileScan(path)
    code = strip_code(text)
    closing = brace_pairs(code)
    result.names = set(IDENT.findall(code))
    newlines = [m.start() for m in re.finditer("\n", text)]

    def line_of(offset):
        return bisect.bisect_right(newlines, offset - 1) + 1

    result.code = code
    # Weak names in the code and in preprocessor lines: a `#pragma weak` names its
    # name, a macro that spells the attribute is named by the macro (its uses are
    # found with every file's macros, weak_uses).
    weak = set()
    for m in WEAK.finditer(strip_code(text, LITERALS)):
        if code[m.start():m.end()] == m.group(0):
            weak.update((line_of(m.start()), name) for name in weak_statement_names(code, m.start()))
            continue
        directive = directive_at(text, m.start())
        named = re.match(r"\s*#\s*(?:pragma\s+weak|define)\s+([A-Za-z_]\w*)", directive)
        if named and re.match(r"\s*#\s*define", directive):
            result.weak_macros.add(named.group(1))
        weak.add((line_of(m.start()), named.group(1) if named else "#" + " ".join(directive.split())))
    result.weak = sorted(weak)
    # Scopes: (kind, namespace, internal, C linkage), kind 'ns' (a namespace or the file) or
    # 'linkage'. A name of C linkage is the same name in every namespace.
    scopes = [("ns", (), False, False)]
    pieces, piece_start, statement_offset = [], 0, 0

    def record(statement, offset, scope, block=False):
        c_linkage = scope[3] or re.search(r'\bextern\s*"C"', statement) is not None
        for found in parse_declaration(statement):
            record_one(found, statement, offset, scope, block, c_linkage)

    def record_one(found, statement, offset, scope, block, c_linkage):
        name, kind, defined, words = found
        parts = name.split("::")
        key = ((), parts[-1]) if c_linkage and len(parts) == 1 else (scope[1] + tuple(parts[:-1]), parts[-1])
        stripped = offset + len(statement) - len(statement.lstrip())
        internal = scope[2] or "static" in words
        if defined:
            result.defined.add(key)
            if not internal and not block:
                result.external.append(Declaration(path, line_of(stripped), key[0], key[1], kind))
            return
        is_extern = "extern" in words
        if internal or "inline" in words or (block and not is_extern):
            return  # internal linkage, or an inline function's declaration
        if kind == "object" and not is_extern:
            result.defined.add(key)  # a definition without initialiser (int x;)
            result.external.append(Declaration(path, line_of(stripped), key[0], key[1], kind))
            return
        result.declarations.append(Declaration(path, line_of(stripped), key[0], key[1], kind))

    def block_externs(i, end, scope):
        """Records the `extern` declarations of block scope in the braces at i."""
        body = code[i + 1:end - 1]
        for m in re.finditer(r"(?:^|[;{}])\s*(extern\b(?!\s*\"C(?:\+\+)?\"\s*\{)[^;{}]*);", body):
            record(m.group(1), i + 1 + m.start(1), (scope[0], scope[1], False, False), block=True)

    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if c == "{":
            head = "".join(pieces) + code[piece_start:i]
            flat = ATTRIBUTE.sub(" ", head).strip()
            scope = scopes[-1]
            ns = re.search(r"(?:^|[\s;])(inline\s+)?namespace\s*((?:[A-Za-z_]\w*\s*(?:::\s*(?:inline\s+)?)?)*)$", flat)
            if not pieces and ns:
                names = tuple(p.strip() for p in ns.group(2).split("::") if p.strip())
                scopes.append(("ns", scope[1] + names, scope[2] or not names, scope[3]))
            elif not pieces and re.search(r'(?:^|[\s;])extern\s*"C(?:\+\+)?"$', flat):
                scopes.append(("linkage", scope[1], scope[2], flat.endswith('"C"')))
            else:
                end = closing[i]
                # Braces inside an open parenthesis are an argument's (a macro's
                # text, a lambda passed to a call): no body at this scope.
                open_call = flat.count("(") > flat.count(")")
                found = [] if open_call else parse_declaration(head + "{}")
                defines = len(found) == 1 and found[0][1] == "function" and found[0][2]
                if defines or (not pieces and not open_call and body_without_name(head)):
                    # A function's body (or a macro's, as a test's TEST(...) {...}): the
                    # statement ends with it, and its `extern` declarations are read.
                    if defines:
                        record(head + "{}", statement_offset, scope)
                    block_externs(i, end, scope)
                    pieces, piece_start, statement_offset = [], end, end
                else:
                    # A type's body or an initialiser: the statement goes on to its ';'.
                    # Its member functions' bodies and its lambdas' hold `extern`
                    # declarations of block scope as a function's body does (a
                    # type's body declares no `extern` member of its own).
                    block_externs(i, end, scope)
                    pieces.append(code[piece_start:i] + "{}")
                    piece_start = end
                i = end
                continue
            pieces, piece_start, statement_offset = [], i + 1, i + 1
        elif c == "}":
            if len(scopes) > 1:
                scopes.pop()
            pieces, piece_start, statement_offset = [], i + 1, i + 1
        elif c == ";":
            statement = "".join(pieces) + code[piece_start:i]
            if statement.count("(") > statement.count(")"):
                i += 1  # inside an argument (a macro's text): the statement goes on
                continue
            record(statement, statement_offset, scopes[-1])
            pieces, piece_start, statement_offset = [], i + 1, i + 1
        i += 1
    return result


def is_source(path):
    return path.endswith(SOURCE_SUFFIXES)


def weak_uses(found, macros):
    """(line, name) of each name a file declares through a macro that spells a weak attribute."""
    uses = set()
    if not macros:
        return []
    for m in re.finditer(r"\b(" + "|".join(sorted(map(re.escape, macros))) + r")\b", found.code):
        line = found.code.count("\n", 0, m.start()) + 1
        uses.update((line, name) for name in weak_statement_names(found.code, m.start(), m.group(1)))
    return sorted(uses)


def copied_declarations(root, files, includes_of, readers=(), floor_of=None):
    """Returns (baseline line, message) for every copied declaration and weak name of the files
    and of the readers (whose declarations are judged against the files' definitions only), and,
    with floor_of(path) giving a file's floor, every definition with external linkage of a name
    that a file of a higher floor defines too (an inline or a weak copy links in the higher
    one's place, and the optimiser may leave no symbol of it that a link could show).

    files, readers: paths from the root; includes_of(path) gives the files a file includes, resolved."""
    scans = {}
    for rel in list(files) + list(readers):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            scans[rel] = scan(rel, f.read())
    definers = {}
    for rel in files:
        if is_source(rel):
            for key in scans[rel].defined:
                definers.setdefault(key, set()).add(rel)
    closure = {}

    def included(rel):
        if rel not in closure:
            seen, stack = set(), [rel]
            while stack:
                for child in includes_of(stack.pop()):
                    if child not in seen:
                        seen.add(child)
                        stack.append(child)
            closure[rel] = seen
        return closure[rel]

    reader_set = set(readers)
    findings = {}
    if floor_of is not None:
        external = {}
        for rel in files:
            for d in scans[rel].external:
                external.setdefault(d.key, []).append(d)
        for key, defs in sorted(external.items()):
            floors = {d.path: floor_of(d.path) for d in defs}
            for d in defs:
                higher = sorted({o.path for o in defs if floors[o.path] > floors[d.path]})
                if higher:
                    findings[f"shadow {d.path} {d.shown}"] = (
                        f"{d.path}:{d.line}: defines {d.shown}, which {', '.join(higher)} of a higher floor "
                        f"defines too; call the higher floor through a table in trace/ instead of a copy of "
                        f"its name")
    for rel, found in sorted(scans.items()):
        # The weak macros a file sees: its own and those of the files it includes.
        macros = found.weak_macros.union(*(scans[other].weak_macros for other in included(rel) if other in scans))
        # A weak name's line is named by the name, so that it stays as lines
        # above it come and go and names another weak name when one is swapped
        # for another.
        for line, name in found.weak + weak_uses(found, macros):
            findings.setdefault(f"weak {rel} {name}", (
                f"{rel}:{line}: a weak name ({name}); declare it in its owner's header and link its owner, or "
                f"reach a higher floor through a table in trace/ (a weak name does not say at build time what "
                f"runs)"))
        for d in found.declarations:
            owners = sorted(definers.get(d.key, ()))
            if rel in reader_set:
                if not owners or d.key in found.defined:
                    continue
                findings[f"copied {rel} {d.shown}"] = (
                    f"{rel}:{d.line}: declares {d.shown} (defined in {', '.join(owners)}) itself; include its "
                    f"owner's header, so that the compiler holds the declaration against the definition")
            elif is_source(rel):
                if d.key in found.defined:
                    continue
                if not owners and not any(d.name in scans[other].names for other in files if other != rel):
                    continue  # a name of the system's libraries (environ), which no other file names
                where = f" (defined in {', '.join(owners)})" if owners else ""
                findings[f"copied {rel} {d.shown}"] = (
                    f"{rel}:{d.line}: declares {d.shown}{where} itself; include its owner's header, so that "
                    f"the compiler holds the declaration against the definition")
            elif owners and not any(rel in included(owner) for owner in owners):
                findings[f"copied {rel} {d.shown}"] = (
                    f"{rel}:{d.line}: declares {d.shown}, defined in {', '.join(owners)}, which does not "
                    f"include {rel}; declare it in the header its definition includes")
    return sorted(findings.items())
