"""Puts a table into bench/README.md between its markers <!-- NAME:begin --> and <!-- NAME:end -->."""
import os
import re


def replace_section(readme, name, table):
    """Replaces what stands between the markers named name; a README without them stays as it is."""
    if not os.path.exists(readme):
        return
    with open(readme) as f:
        text = f.read()
    begin, end = f"<!-- {name}:begin -->", f"<!-- {name}:end -->"
    if begin in text and end in text:
        text = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda _: begin + "\n" + table + end, text,
                      flags=re.S)
        with open(readme, "w") as f:
            f.write(text)
