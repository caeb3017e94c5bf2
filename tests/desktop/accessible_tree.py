"""Walking a window's accessibility tree, for the tests that read the game
through the AT-SPI bus. It needs no pyatspi of its own, so it can be imported
before a private session has started."""


def walk(node, depth=0, deepest=7):
    """The node and everything under it, down to the given depth; a child
    that has gone while the tree is read is skipped."""
    yield node
    if depth >= deepest:
        return
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1, deepest)
