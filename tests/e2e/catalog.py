"""The primitives as `gaveron-mesh list` prints them: one a line, NAME OBJ_TYPE LABEL, in the
panel's order. Tests and scripts read the shapes from here instead of keeping a list."""

import collections
import functools
import os
import subprocess

Primitive = collections.namedtuple("Primitive", "name type label")
Primitive.__doc__ = """name: as typed on gaveron-mesh's command line; type: its OBJ_TYPE, which the
viewer prints as "set shape to: TYPE"; label: its radio button on the panel."""


class CatalogError(RuntimeError):
    """gaveron-mesh list failed or printed something else than the catalog."""


class Catalog(tuple):
    """The primitives in the panel's order, each a Primitive."""

    @property
    def names(self):
        return [primitive.name for primitive in self]

    @property
    def labels(self):
        return [primitive.label for primitive in self]

    def named(self, name):
        for primitive in self:
            if primitive.name == name:
                return primitive
        raise KeyError("gaveron-mesh lists no primitive %r; it lists %s" % (name, ", ".join(self.names)))

    def labelled(self, label):
        for primitive in self:
            if primitive.label == label:
                return primitive
        raise KeyError("no primitive labelled %r; the labels are %s" % (label, ", ".join(self.labels)))


def parse(text):
    """A Catalog from the text of gaveron-mesh list."""
    primitives = []
    for line in text.splitlines():
        fields = line.split(" ", 2)
        if len(fields) != 3 or not fields[1].isdigit() or not fields[0] or not fields[2]:
            raise CatalogError("gaveron-mesh list printed %r, not NAME OBJ_TYPE LABEL" % line)
        primitives.append(Primitive(fields[0], int(fields[1]), fields[2]))
    if not primitives:
        raise CatalogError("gaveron-mesh list printed no primitive")
    return Catalog(primitives)


def read(gaveron_mesh):
    """The Catalog that the gaveron-mesh at this path lists (asked once a process)."""
    return _read(os.path.abspath(gaveron_mesh))


@functools.lru_cache(maxsize=None)
def _read(gaveron_mesh):
    done = subprocess.run([gaveron_mesh, "list"], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise CatalogError("%s list ended with status %d: %s" % (gaveron_mesh, done.returncode, done.stderr.strip()))
    return parse(done.stdout)
