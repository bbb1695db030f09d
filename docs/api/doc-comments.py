#!/usr/bin/env python3
"""Doxygen's input filter for the public C headers: they keep plain C comments, which read the
same to anyone, and the reference takes them as what they are by the headers' own convention.

- the comment that opens the file describes the file;
- a comment on lines of its own, directly above a declaration, documents that declaration (one
  followed by a blank line introduces a section and stays a plain comment);
- a comment at the end of a line of code documents what that line declares.
"""
import re
import sys

TRAILING = re.compile(r'^(\s*\S.*?)/\*(?!\*)\s*(.*?)\s*\*/\s*$')


def filtered(lines):
    out = []
    i = 0
    first = True
    while i < len(lines):
        line = lines[i]
        opening = re.match(r'^(\s*)/\*(?![*<])(.*)$', line)
        if opening:
            end = i
            while '*/' not in lines[end]:
                end += 1
            following = lines[end + 1] if end + 1 < len(lines) else ''
            if first:
                # \file takes the rest of its line as a file name: the text goes below it.
                out.append(f'{opening.group(1)}/** @file')
                out.append(f'{opening.group(1)} *{opening.group(2)}')
            elif following.strip():
                out.append(f'{opening.group(1)}/**{opening.group(2)}')
            else:
                out.append(line)
            out.extend(lines[i + 1:end + 1])
            first = False
            i = end + 1
            continue
        first = first and not line.strip()
        trailing = TRAILING.match(line)
        if trailing and not trailing.group(1).lstrip().startswith(('*', '#')):
            line = f'{trailing.group(1)}/**< {trailing.group(2)} */'
        out.append(line)
        i += 1
    return out


with open(sys.argv[1], encoding='utf-8') as header:
    sys.stdout.write('\n'.join(filtered(header.read().split('\n'))))
