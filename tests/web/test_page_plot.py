"""In headless Chromium: the plot's figures are `gaveron-mesh stats`'s. For each primitive, the
chord error and the triangle count at n x n for every n of the panel's range, read from the
plot's table, are the texts stats prints at a few counts; the views' marks carry the figures of
their own counts; and the drawing has its two log-log panels with ticks, labels and marks.

The tests of this module run in order on one page; each opens it anew.
"""

import subprocess

import pytest

COUNTS = [3, 4, 17, 59, 60]  # the range's ends, and between


def stats_figures(gaveron_mesh, name, x, y):
    """(triangles, chord error) as stats prints them: the first word of each line's value."""
    out = subprocess.run([gaveron_mesh, "stats", name, str(x), str(y)], stdout=subprocess.PIPE, text=True,
                         check=True).stdout
    values = {}
    for line in out.splitlines():
        label, _, value = line.partition("  ")
        values[label.strip()] = value.strip().split(" ")[0]
    return values["triangles"], values["centroid off surface"]


def wait_for_plot(page, name):
    # the plot works its figures out once it is in view
    page.driver.execute_script("document.getElementById('plot').scrollIntoView()")
    page.wait_for(lambda: page.driver.execute_script(
        "const p = document.getElementById('plot'); return p.dataset.complete === '1' && p.dataset.shape === arguments[0]",
        name), 60, "the plot of the %s was not worked out" % name)


def test_the_plots_points_are_stats_at_n_by_n(page, gaveron_mesh, primitive):
    page.open("shape=%s" % primitive.name)
    wait_for_plot(page, primitive.name)
    rows = page.driver.execute_script(
        "return [...document.querySelectorAll('#plot-figures tbody tr')].map(r => [...r.cells].map(c => c.textContent))")
    assert [int(row[0]) for row in rows] == list(range(3, 61))
    table = {int(row[0]): (row[1], row[2]) for row in rows}
    for n in COUNTS:
        assert table[n] == stats_figures(gaveron_mesh, primitive.name, n, n), (primitive.name, n)
    # the curves: a point for each count with a figure a log axis can show
    points = page.driver.execute_script(
        "return [...document.querySelectorAll('#plot .plot-panel')].map(g => [g.dataset.figure,"
        " g.querySelectorAll('.plot-point').length])")
    positive_errors = sum(1 for triangles, error in table.values() if float(error) > 0)
    assert dict(points) == {"chordError": positive_errors, "triangles": 58}


def test_the_marks_carry_the_views_figures(page, gaveron_mesh):
    page.open("shape=torus&segmentsx=6&segmentsy=24&second-view=1&second-segmentsx=31&second-segmentsy=5")
    wait_for_plot(page, "torus")
    marks = page.driver.execute_script(
        "return [...document.querySelectorAll('#plot-marks .plot-mark-line')].map(m =>"
        " [m.classList.contains('second'), m.dataset.counts, m.dataset.triangles, m.dataset.chordError])")
    assert marks == [[False, "6 24"] + list(stats_figures(gaveron_mesh, "torus", 6, 24)),
                     [True, "31 5"] + list(stats_figures(gaveron_mesh, "torus", 31, 5))]
    # one mark of each view in each panel
    assert page.driver.execute_script("return document.querySelectorAll('#plot .plot-mark').length") == 4
    assert page.driver.execute_script("return document.querySelectorAll('#plot .plot-mark.second').length") == 2
    # a move of a count moves its mark; a move of a rotation leaves the plot as it is
    page.driver.execute_script(
        "const s = document.getElementById('control-second-segmentsx'); s.value = 12;"
        "s.dispatchEvent(new Event('input'));")
    page.wait_for(lambda: page.driver.execute_script(
        "return document.querySelector('#plot-marks .second').dataset.counts") == "12 5", 5, "the mark did not move")
    svg = page.driver.execute_script("return document.querySelector('#plot svg')")
    page.driver.execute_script(
        "const s = [...document.querySelectorAll('#panel label.caption')].find(l => l.textContent === 'RotateX');"
        "const i = document.getElementById(s.htmlFor); i.value = 30; i.dispatchEvent(new Event('input'));")
    assert page.driver.execute_script("return document.querySelector('#plot svg')") == svg


@pytest.mark.parametrize("second_view", ["as opened", "turned on out of view"])
def test_what_is_below_the_plot_stays_where_it_is_when_the_plot_comes_into_view(page, second_view):
    # the plot stands above the log: were it to grow as it comes into view, a click aimed at the
    # log's button would land elsewhere
    page.open("shape=cone" + ("&second-view=1" if second_view == "as opened" else ""))
    if second_view == "turned on out of view":
        page.driver.execute_script("document.getElementById('second-view-on').click()")
    page.driver.execute_async_script(
        "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done))")

    def log_top():
        return page.driver.execute_script(
            "return document.getElementById('log').getBoundingClientRect().top + window.scrollY")
    before = log_top()
    wait_for_plot(page, "cone")
    assert log_top() == before
    assert len(page.driver.execute_script("return document.querySelectorAll('#plot-marks .plot-mark-line')")) == 2


def test_the_plot_has_its_axes_and_labels(page):
    page.open("shape=sphere&segmentsx=10&segmentsy=10")
    wait_for_plot(page, "sphere")
    texts = page.driver.execute_script(
        "return [...document.querySelectorAll('#plot .plot-panel')].map(g => [...g.querySelectorAll('text')]"
        ".map(t => t.textContent))")
    for panel in texts:
        assert "n (SegmentsX = SegmentsY = n)" in panel
        assert all(str(n) in panel for n in (3, 10, 60))  # the count axis's labels
        assert "10 \u00d7 10" in panel  # the view's mark
    # the error falls from above 0.1 at 3 x 3 to under 0.001 at 60 x 60: those decades labelled;
    # the count rises from 18 to 7200: 10 to 10000
    assert {"0.1", "0.01", "0.001"} <= set(texts[0]) and "chord error (centroid off surface)" in texts[0]
    assert {"10", "100", "1000", "10000"} <= set(texts[1]) and "triangles" in texts[1]
    # the cube's faces are flat: no error to put on a log axis, said in words
    page.open("shape=cube")
    wait_for_plot(page, "cube")
    assert "0 at every count: the faces are flat" in page.driver.execute_script(
        "return document.querySelector('#plot .plot-panel').textContent")
