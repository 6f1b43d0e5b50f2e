#!/usr/bin/python3
"""Reads the accessible tree of one application as a screen reader does, until it is gone.

    walker.py APP_NAME READY_FILE WALKS_FILE [MAX_SECONDS]

Listens to the events a screen reader listens to (so that the application sends them) and
reads the object each event names, as the event comes; and walks the application's whole
tree over and over: the name, role and states of every object shown, and the text of those
that hold one. After each whole walk it writes how many it finished to WALKS_FILE, so
that the program driving the application can wait for a walk over what it just opened.

An object gone by the time it is read answers an error, as on any desktop: the walker goes
on. The application ending is what it waits for; it then prints what it read and exits 0
once it saw the application, 2 when it never did. It writes READY_FILE once its listeners
are registered.
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = sys.argv[1]
READY_FILE = sys.argv[2]
WALKS_FILE = sys.argv[3]
MAX_SECONDS = float(sys.argv[4]) if len(sys.argv) > 4 else 120.0
# Past this many children (the cells of a long table) a screen reader reads what is shown.
MOST_CHILDREN = 60

EVENTS = [
    "object:children-changed",
    "object:state-changed",
    "object:property-change",
    "object:text-changed",
    "object:selection-changed",
    "object:value-changed",
    "focus:",
    "window:activate",
    "window:deactivate",
]

counts = {"walks": 0, "objects": 0, "events": 0, "gone": 0}
seen_app = False
started = time.monotonic()
GONE = (GLib.Error, NotImplementedError, LookupError, AttributeError)


def find_app():
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == APP_NAME:
                return child
    except GONE:
        counts["gone"] += 1
    return None


def read(node):
    """What a screen reader says of one object. Answers its states, or None once it is gone."""
    if node is None:
        return None
    try:
        node.name
        node.getRole()
        states = node.getState()
        if "Text" in pyatspi.listInterfaces(node):
            node.queryText().getText(0, -1)
        counts["objects"] += 1
        return states
    except GONE:
        counts["gone"] += 1
        return None


def walk(node, depth=0):
    states = read(node)
    if states is None or depth > 60:
        return
    # What is not shown is not read, as a screen reader reads the screen.
    if depth > 0 and not states.contains(pyatspi.STATE_SHOWING):
        return
    try:
        count = node.childCount
    except GONE:
        counts["gone"] += 1
        return
    for i in range(min(count, MOST_CHILDREN)):
        try:
            child = node.getChildAtIndex(i)
        except GONE:
            counts["gone"] += 1
            continue
        walk(child, depth + 1)


def on_event(event):
    counts["events"] += 1
    read(event.source)
    if isinstance(event.any_data, pyatspi.Accessible):
        read(event.any_data)


def tick():
    global seen_app
    target = find_app()
    if target is not None:
        seen_app = True
        began, objects = time.monotonic(), counts["objects"]
        walk(target)
        counts["walks"] += 1
        if os.environ.get("WALKER_DEBUG"):  # how long a walk takes, for tuning the tour's waits
            print("walk %d: %d objects in %.2fs" % (counts["walks"], counts["objects"] - objects, time.monotonic() - began), flush=True)
        with open(WALKS_FILE + ".new", "w") as walks:
            walks.write("%d\n" % counts["walks"])
        os.replace(WALKS_FILE + ".new", WALKS_FILE)
    elif seen_app:
        pyatspi.Registry.stop()
        return False
    if time.monotonic() - started > MAX_SECONDS:
        pyatspi.Registry.stop()
        return False
    return True


def main():
    for name in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, name)
    with open(READY_FILE, "w") as ready:
        ready.write("ready\n")
    GLib.timeout_add(20, tick)
    pyatspi.Registry.start()
    print("walker: %d whole walks, %d objects read, %d events, %d objects gone when read" %
          (counts["walks"], counts["objects"], counts["events"], counts["gone"]))
    sys.exit(0 if seen_app else 2)


main()
