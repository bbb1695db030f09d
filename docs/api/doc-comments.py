#!/usr/bin/env python3
"""Doxygen's input filter for the public C headers: they keep plain C comments, which read the
same to anyone, and the reference takes them as what they are by the headers' own convention.

- the comment that opens the file describes the file;
- a comment on lines of its own, directly above a declaration, documents that declaration (one
  followed by a blank line introduces a section and stays a plain comment);
- a comment above several declarations, with no blank line between them, documents each of them
  that has none of its own (a member group, whose documentation Doxygen distributes);
- a comment at the end of a line of code documents what that line declares.
"""
import os
import re
import sys

TRAILING = re.compile(r'^(\s*\S.*?)/\*(?!\*)\s*(.*?)\s*\*/\s*$')
DECLARATION = re.compile(r'^\s*(NKB_API|typedef)\b')


def run_end(lines, start):
    """The last line of the declarations from `start` to the next blank line, and their count."""
    end = start
    count = 0
    while end < len(lines) and lines[end].strip():
        count += bool(DECLARATION.match(lines[end]))
        end += 1
    return end - 1, count


def filtered(lines, name):
    out = []
    i = 0
    first = True
    group_end = -1  # the last line of the member group open now, if any
    while i < len(lines):
        line = lines[i]
        opening = re.match(r'^(\s*)/\*(?![*<])(.*)$', line)
        if opening:
            end = i
            while '*/' not in lines[end]:
                end += 1
            following = lines[end + 1] if end + 1 < len(lines) else ''
            if first:
                out.append(f'{opening.group(1)}/** @file {name}{opening.group(2)}')
            elif following.strip():
                out.append(f'{opening.group(1)}/**{opening.group(2)}')
            else:
                out.append(line)
            out.extend(lines[i + 1:end + 1])
            if i <= group_end <= end:
                out[-1] += ' /** @} */'
            if not first and following.strip() and end > group_end:
                last, count = run_end(lines, end + 1)
                if count > 1:
                    out[-1] += ' /** @{ */'
                    group_end = last
            first = False
            i = end + 1
            continue
        first = first and not line.strip()
        trailing = TRAILING.match(line)
        if trailing and not trailing.group(1).lstrip().startswith(('*', '#')):
            line = f'{trailing.group(1)}/**< {trailing.group(2)} */'
        if i == group_end:
            line += ' /** @} */'
        out.append(line)
        i += 1
    return out


with open(sys.argv[1], encoding='utf-8') as header:
    sys.stdout.write('\n'.join(filtered(header.read().split('\n'), os.path.basename(sys.argv[1]))))
