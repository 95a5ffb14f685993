#!/usr/bin/python3
"""A screen reader's view of one process over the AT-SPI bus, for the tests.

usage: a11y_client.py PID tree
           prints every object under the process's windows, one a line:
           depth, role, name, states (comma-separated), value (or -)
       a11y_client.py PID action OBJECT     runs the default action of OBJECT
       a11y_client.py PID value OBJECT      prints the value of OBJECT
       a11y_client.py PID setvalue OBJECT V sets it
OBJECT is the first object with that name, or with "role=ROLE" the first of
that role ("role=slider").
Exits 2 when the process or the object is not on the bus.
"""
import sys

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    try:
        value = str(int(node.queryValue().currentValue))
    except NotImplementedError:
        value = "-"
    return node.getRoleName(), node.name, ",".join(states), value


def find(app, selector):
    for _, node in walk(app):
        if selector.startswith("role="):
            if node.getRoleName() == selector[5:]:
                return node
        elif node.name == selector:
            return node
    return None


def main(argv):
    pid, command = int(argv[1]), argv[2]
    app = application(pid)
    if app is None:
        print(f"process {pid} is not on the accessibility bus", file=sys.stderr)
        return 2
    if command == "tree":
        for depth, node in walk(app):
            print("\t".join([str(depth), *describe(node)]))
        return 0
    node = find(app, argv[3])
    if node is None:
        print(f"no object named {argv[3]!r}", file=sys.stderr)
        return 2
    if command == "action":
        node.queryAction().doAction(0)
    elif command == "value":
        print(int(node.queryValue().currentValue))
    elif command == "setvalue":
        node.queryValue().currentValue = float(argv[4])
    else:
        print(f"unknown command {command}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
