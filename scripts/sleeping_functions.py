#!/usr/bin/env python3
"""Lists the functions that can be on the stack when the browser build sleeps.

The browser build suspends the program whenever the host sleeps and resumes it
later; only the functions listed here are made able to do that, which keeps the
module small. The list is read from the linked module itself (wasm-dis text of a
build with names): every function that can reach the sleep, through direct calls,
through calls into a try block (invoke_*) of a known function, and through calls
by pointer (virtual methods, std::function, the command table) that could land
on one of the program's own functions of the same signature that reaches it.

The libraries' own calls by pointer (printf's stream, the image decoder's
readers, the type matching of exceptions, locale facets) never call back into
the program, and are taken as such: only the program's code, and the library
templates made from its types, pass a sleeping call on through a pointer.

usage: sleeping_functions.py MODULE.wat IMPORT[,IMPORT...] OUT.txt
IMPORT: the imports that sleep, by their field name (zuv_page_wait, and
emscripten's own, like fd_sync, which waits for the browser's storage).
The output is one function a line, in the form emcc reads for ASYNCIFY_ONLY.
"""
import re
import sys
from collections import defaultdict

# The program's own code, templates instantiated with its types, and std::function
# itself: a std::function<int ()> names none of the program's types, but what it
# holds is the program's (a front-end's body run through one).
OURS = re.compile(r'(app|core|ui|tools|ansi|text|platform|frontend|formats)::|^\$zuv_|^\$main$|'
                  r'^\$\(anonymous\\20namespace\\29::|^\$std::__2::(__function::|function<)')
LETTERS = {'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = ' '.join(re.findall(r'\(param (?:\$\S+ )?([a-z0-9 ]+)\)', text)).split()
    results = ' '.join(re.findall(r'\(result ([a-z0-9 ]+)\)', text)).split()
    return tuple(params), tuple(results)


def invoke_signature(name):
    code = name[len('$invoke_'):]
    results = () if code[0] == 'v' else (LETTERS[code[0]],)
    return tuple(LETTERS[c] for c in code[1:]), results


def data_bytes(text):
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == '\\':
            hexa = text[i + 1:i + 3]
            if re.fullmatch(r'[0-9a-f]{2}', hexa):
                out.append(int(hexa, 16))
                i += 3
                continue
            out.append({'n': 10, 't': 9, 'r': 13, '"': 34, "'": 39, '\\': 92}[text[i + 1]])
            i += 2
            continue
        out += c.encode()
        i += 1
    return bytes(out)


def read_module(path):
    types, headers, table, imports = {}, {}, [''], {}
    calls, indirect = defaultdict(set), defaultdict(set)
    invoked, invoked_by_pointer = defaultdict(set), defaultdict(set)
    taken = set()
    current, pending_invoke, previous = None, None, ''
    data = []
    for line in open(path, encoding='utf-8'):
        line = line.rstrip('\n')
        if line.startswith(' (type '):
            m = re.match(r'^ \(type (\$\S+) \(func(.*)\)\)$', line)
            if m:
                types[m.group(1)] = signature(m.group(2))
            continue
        if line.startswith(' (import '):
            m = re.match(r'^ \(import "[^"]*" "([^"]*)" \(func (\$\S+)', line)
            if m:
                imports[m.group(1)] = m.group(2)
            continue
        if line.startswith(' (elem '):
            table = [''] + re.findall(r'\$\S+', line[line.index(')') + 1:])
            continue
        if line.startswith(' (data '):
            m = re.match(r'^ \(data \S* ?\(i32\.const (\d+)\) "(.*)"\)$', line)
            if m:
                data.append((int(m.group(1)), data_bytes(m.group(2))))
            continue
        if line.startswith(' (func '):
            m = re.match(r'^ \(func (\$\S+)(?: \(type (\$\S+)\))?', line)
            current = m.group(1)
            headers[current] = types[m.group(2)] if m.group(2) else signature(line)
            continue
        if current is None:
            continue
        s = line.strip()
        constant = re.fullmatch(r'\(i32\.const (\d+)\)', s)
        if pending_invoke is not None:
            if constant:
                invoked[current].add(int(constant.group(1)))
            else:
                invoked_by_pointer[current].add(pending_invoke)
            pending_invoke = None
        elif constant and not previous.startswith('(call $invoke_'):
            # Maybe a function's address: taken, to be called by pointer.
            taken.add(int(constant.group(1)))
        for m in re.finditer(r'\(call (\$\S+)', s):
            if m.group(1).startswith('$invoke_'):
                pending_invoke = m.group(1)
            else:
                calls[current].add(m.group(1))
        for m in re.finditer(r'\(call_indirect (?:\$\S+ )?\(type (\$\S+)\)', s):
            indirect[current].add(types[m.group(1)])
        previous = s
    # Addresses in the data: vtables, the command table, function pointers.
    for base, b in data:
        for k in range((-base) % 4, len(b) - 3, 4):
            taken.add(int.from_bytes(b[k:k + 4], 'little'))
    return imports, headers, table, taken, calls, indirect, invoked, invoked_by_pointer


def sleeping(path, sleep_imports):
    imports, headers, table, taken, calls, indirect, invoked, by_pointer = read_module(path)
    sleeps = {imports[i] for i in sleep_imports if i in imports}
    by_signature = defaultdict(list)
    for i, f in enumerate(table):
        if i in taken and f in headers and OURS.search(f):
            by_signature[headers[f]].append(f)
    found = set(sleeps)
    changed = True
    while changed:
        changed = False
        signatures = {sig for sig, fs in by_signature.items() if any(f in found for f in fs)}
        for f in headers:
            if f in found:
                continue
            ours = OURS.search(f) is not None
            if (any(c in found for c in calls[f]) or
                    any(i < len(table) and table[i] in found for i in invoked[f]) or
                    ours and any(sig in signatures for sig in indirect[f]) or
                    ours and any(invoke_signature(n) in signatures for n in by_pointer[f])):
                found.add(f)
                changed = True
    found -= sleeps
    return sorted(unescape(f[1:]) for f in found)


def for_emcc(name):
    # emcc reads '.' as ' ', '#' as '&' and '?' as ','; binaryen matches '*' as
    # anything. A name with a '.' (a second function of the same name) becomes the
    # prefix before it, which covers both; so does a name whose brackets do not
    # pair (an operator<), which binaryen could not split from its neighbours.
    if '.' in name:
        name = name[:name.index('.')] + '*'
    if any(name.count(a) != name.count(b) for a, b in ['()', '<>', '[]', '{}']):
        name = re.split(r'[<>()\[\]{}]', name)[0] + '*'
    return name.replace('&', '#').replace(',', '?')


def main():
    wat, sleeps, out = sys.argv[1:4]
    names = sorted({for_emcc(n) for n in sleeping(wat, sleeps.split(','))})
    with open(out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(names) + '\n')


if __name__ == '__main__':
    main()
