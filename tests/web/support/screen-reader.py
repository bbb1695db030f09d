#!/usr/bin/python3
"""What Orca would read of a browser's page on this desktop, through AT-SPI.

For each TITLE in turn, waits until a web document with that title is on the accessibility bus
with its focused field and its live region (polling the tree, as a screen reader that has just
started would find them) and reads it; with --press, presses that button of the first page once it
has been read. Prints a JSON array with one object per title:
  "documentWidth": the document's width (its bounds are what "bounds" below count from)
  "focused": the focused editable object in it, or null: {"role", "name", "text", "placeholder",
             "multiLine", "bounds" ({"x", "y", "width", "height"}, from the document's top-left)}
  "editables": how many editable objects the document shows (hidden ones are not counted)
  "liveRegions": [{"live", "texts"}] every live region's politeness and the texts it holds
What it found is printed at the time limit too; it exits 1, saying why, when a document never
came at all or the button is missing.
"""
import argparse
import json
import sys
import time

import pyatspi
from gi.repository import GLib

EDITABLE_ROLES = {pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT}


def descendants(accessible, depth=0):
    """The object and all below it; an object that goes away while it is read (a page that is
    still loading) is left out."""
    try:
        count = accessible.childCount
    except GLib.GError:
        return
    yield accessible
    if depth > 60:
        return
    for index in range(count):
        try:
            child = accessible.getChildAtIndex(index)
        except GLib.GError:
            continue
        if child is not None:
            yield from descendants(child, depth + 1)


def role_of(accessible):
    try:
        return accessible.getRole()
    except GLib.GError:
        return None


def find_document(title):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None:
            continue
        for accessible in descendants(application):
            if role_of(accessible) == pyatspi.ROLE_DOCUMENT_WEB and accessible.name == title:
                return accessible
    return None


def attributes(accessible):
    found = {}
    for entry in accessible.getAttributes() or []:
        name, _, value = entry.partition(':')
        found[name] = value
    return found


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return box.x, box.y, box.width, box.height


def describe_focused(document, editables):
    origin = extents(document)
    for accessible in editables:
        states = accessible.getState()
        if not states.contains(pyatspi.STATE_FOCUSED):
            continue
        x, y, width, height = extents(accessible)
        return {
            'role': accessible.getRoleName(),
            'name': accessible.name,
            'text': text_of(accessible),
            # Firefox, WebKit and GTK name the attribute placeholder-text, Chromium placeholder.
            'placeholder': attributes(accessible).get(
                'placeholder-text', attributes(accessible).get('placeholder')),
            'multiLine': states.contains(pyatspi.STATE_MULTI_LINE),
            'bounds': {'x': x - origin[0], 'y': y - origin[1], 'width': width, 'height': height},
        }
    return None


def live_regions(document):
    regions = []
    for accessible in descendants(document):
        live = attributes(accessible).get('live')
        if not live or attributes(accessible).get('container-live') is None:
            continue
        if accessible.parent is not None and attributes(accessible.parent).get('live'):
            continue  # a message inside a region, not a region of its own
        texts = [text_of(leaf) for leaf in descendants(accessible)
                 if leaf.childCount == 0 and leaf is not accessible and text_of(leaf)]
        regions.append({'live': live, 'texts': texts})
    return regions


def read(document):
    editables = [accessible for accessible in descendants(document)
                 if role_of(accessible) in EDITABLE_ROLES]
    width = extents(document)[2]
    return {
        'documentWidth': width,
        'focused': describe_focused(document, editables),
        'editables': len(editables),
        'liveRegions': live_regions(document),
    }


def complete(page):
    """Whether the browser has answered every question: Firefox fills in an object's bounds and
    attributes only once a client has asked for them, and answers without them meanwhile."""
    focused = page['focused']
    return (page['documentWidth'] > 0 and focused is not None and
            focused['bounds']['width'] >= 0 and len(page['liveRegions']) > 0)


def press(document, name):
    """Presses the button called `name` in the document, as a screen reader's user would."""
    for accessible in descendants(document):
        if role_of(accessible) == pyatspi.ROLE_PUSH_BUTTON and accessible.name == name:
            accessible.queryAction().doAction(0)
            return True
    return False


def wait_for_page(title, deadline):
    page = None
    while True:
        document = find_document(title)
        if document is not None:
            page = read(document)
            if complete(page):
                return document, page
        if time.monotonic() > deadline:
            return document, page
        time.sleep(0.05)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('titles', nargs='+')
    parser.add_argument('--press', help='a button to press once the first page has been read')
    parser.add_argument('--timeout', type=float, default=30)
    arguments = parser.parse_args()
    pages = []
    for at, title in enumerate(arguments.titles):
        document, page = wait_for_page(title, time.monotonic() + arguments.timeout)
        if page is None:
            print(f'no web document titled {title!r} on the accessibility bus', file=sys.stderr)
            return 1
        pages.append(page)
        if at == 0 and arguments.press and not press(document, arguments.press):
            print(f'no button {arguments.press!r} to press', file=sys.stderr)
            return 1
    print(json.dumps(pages))
    return 0


if __name__ == '__main__':
    sys.exit(main())
