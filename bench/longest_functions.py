#!/usr/bin/env python3
"""The longest functions of the program's own sources (tests and benchmarks
left out), by matching braces: each function's lines from the first line of
its signature to its closing brace. A measure of where the code wants
splitting, not a rule.

    bench/longest_functions.py [COUNT]      (default 10, from the tree's root)
"""

import re
import subprocess
import sys

STRING_OR_COMMENT = re.compile(r'"(\\.|[^"\\])*"|\'(\\.|[^\'\\])*\'|//.*')


def functions(text):
    """(length, signature) of every function at namespace level."""
    lines = text.split("\n")
    found = []
    stack = []  # "ns", "data", "in", or (start line, signature) of a function
    for n, line in enumerate(lines):
        code = STRING_OR_COMMENT.sub("", line)
        for ch in code:
            if ch == "{":
                if any(not (k == "ns") for k in stack):
                    stack.append("in")
                    continue
                head = code.split("{")[0]
                if re.search(r"\bnamespace\b", code):
                    stack.append("ns")
                elif re.search(r"\b(struct|class|enum|union)\b", code) or head.strip().endswith("="):
                    stack.append("data")
                else:
                    first = n
                    while (first > 0 and lines[first - 1].strip()
                           and not lines[first - 1].strip().startswith(("}", "//", "#"))
                           and not lines[first - 1].rstrip().endswith((";", "{", "}"))):
                        first -= 1
                    signature = " ".join(x.strip() for x in lines[first:n + 1])
                    stack.append((first, signature))
            elif ch == "}" and stack:
                top = stack.pop()
                if isinstance(top, tuple):
                    found.append((n - top[0] + 1, top[1]))
    return found


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    files = subprocess.run(["git", "ls-files", "*.cpp"], capture_output=True, text=True,
                           check=True).stdout.split()
    rows = []
    for path in files:
        if path.startswith(("tests/", "bench/")):
            continue
        with open(path, encoding="utf-8") as f:
            rows += [(length, path, signature) for length, signature in functions(f.read())]
    rows.sort(reverse=True)
    for length, path, signature in rows[:count]:
        print(f"{length:5}  {path}  {signature[:90]}")


if __name__ == "__main__":
    main()
