"""Where the window's controls are, worked out from the rules app/MyAppWindow.cpp lays them by.

The panel's buttons and sliders are drawn by the toolkit inside the top-level X window and
have no X windows of their own, so the running viewer cannot be asked where they are; the
canvas can (the harness reads its box from the X server). This module is the one place the
tests take the controls' places from, and it derives them from the window's own layout rules
and sizes instead of a table of pixels:

- The window opens at 800 x 600. The panel is a vertical pack PANEL_WIDTH wide at the right
  edge, its top PANEL_TOP down, framed by FL_DOWN_FRAME (FRAME pixels a side). It stretches
  its three sections to its inner width, SECTION_SPACING apart; each section, framed alike,
  stretches its controls to its own inner width and stacks them CONTROL_HEIGHT high without
  gaps.
- Render holds the four check buttons; Shape the radio buttons, one per primitive with its
  panel label in the catalog's order, then a caption row and a slider row for each segment
  count; Camera a caption row and a slider row for each rotation and the scale.
- A value slider shows its value in a VALUE_BOX-wide box on its left; its track runs inside a
  FRAME-pixel frame over the rest.
- After a resize the window scales its children's edges from the first layout, rounding
  halves up; the panel keeps its place and width in proportion, but the packs stack their
  rows at CONTROL_HEIGHT again, so below the panel's top the rows keep their distances.
"""

WINDOW_SIZE = (800, 600)
CANVAS_MARGIN = 10
PANEL_WIDTH = 150
PANEL_TOP = 30
SECTION_SPACING = 30
CONTROL_HEIGHT = 20
FRAME = 2
VALUE_BOX = 35

CHECK_BUTTONS = ("Wire", "Smooth", "Fill", "Show Normal")
SEGMENT_SLIDERS = ("SegmentsX", "SegmentsY")
CAMERA_SLIDERS = ("RotateX", "RotateY", "RotateZ", "Scale")
SLIDERS = SEGMENT_SLIDERS + CAMERA_SLIDERS

# The canvas as the window first lays it out: the margin on every side but the panel's.
FIRST_CANVAS_BOX = (CANVAS_MARGIN, CANVAS_MARGIN, WINDOW_SIZE[0] - PANEL_WIDTH - CANVAS_MARGIN,
                    WINDOW_SIZE[1] - 2 * CANVAS_MARGIN)


def scaled(offset, now, first):
    """An edge at offset in a first extent, placed in the extent now as the toolkit rounds it."""
    return (offset * now + first // 2) // first


class PanelLayout:
    """The controls' places for the panel whose radio buttons carry these labels, in order.

    Names are the controls' labels; a slider goes by its caption.
    """

    def __init__(self, radio_labels):
        self.radio_buttons = tuple(radio_labels)
        self._tops = {}  # name -> top of its row in the first layout
        top = PANEL_TOP + FRAME
        for buttons, sliders in ((CHECK_BUTTONS, ()), (self.radio_buttons, SEGMENT_SLIDERS), ((), CAMERA_SLIDERS)):
            top += FRAME
            for name in buttons:
                self._tops[name] = top
                top += CONTROL_HEIGHT
            for name in sliders:
                top += CONTROL_HEIGHT  # the caption's row
                self._tops[name] = top
                top += CONTROL_HEIGHT
            top += FRAME + SECTION_SPACING
        self._bottom = top - SECTION_SPACING + FRAME  # the panel's own frame closes below the last section

    def control_box(self, name, size):
        """(x, y, width, height) of a control (a slider: the whole slider with its value box)."""
        if name not in self._tops:
            raise KeyError("no control %r on the panel; it has %s" % (name, ", ".join(self._tops)))
        width, height = size
        # the panel's right edge is the window's, so only its left edge moves in proportion
        panel_left = scaled(WINDOW_SIZE[0] - PANEL_WIDTH, width, WINDOW_SIZE[0])
        panel_top = scaled(PANEL_TOP, height, WINDOW_SIZE[1])
        inset = 2 * FRAME  # the panel's frame, then its section's
        top = panel_top + self._tops[name] - PANEL_TOP
        return panel_left + inset, top, width - panel_left - 2 * inset, CONTROL_HEIGHT

    def panel_bottom(self, size):
        """The first row below the panel's frame, for the window size."""
        return scaled(PANEL_TOP, size[1], WINDOW_SIZE[1]) + self._bottom - PANEL_TOP

    def point(self, name, size):
        """(x, y) of a control's centre; a slider's is the centre of its track."""
        left, top, width, height = self.control_box(name, size)
        if name in SLIDERS:
            first, last, y = self.slider_track(name, size)
            return (first + last) // 2, y
        return left + width // 2, top + height // 2

    def slider_track(self, name, size):
        """(first x, last x, y) of a slider's track: the control's width less the value box."""
        left, top, width, height = self.control_box(name, size)
        return left + VALUE_BOX + FRAME, left + width - FRAME - 1, top + height // 2
