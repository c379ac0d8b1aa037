#!/usr/bin/python3
"""Draws the editor's seven bitmaps, its readout plate and its glyph atlas at each of the editor's
scales into img/ (scale 1), img/1.5x/ and img/2x/, and a preview of the whole face at defaults for
each scale.

    /usr/bin/python3 resources/generate_images.py [--out FOLDER] [--preview FILE]

Every image is drawn at its scale, never resized from another scale's: each length below is the
scale-1 layout's, and Scale multiplies it (positions, sizes, radii, stroke widths, font sizes).

Needs Debian's python3-pil and fonts-dejavu-core. The output depends only on this script, Pillow,
zlib and the fonts: no time stamps or other metadata are written, so running it again reproduces
the committed files byte for byte (a test checks that). Change the look here, run the script, and
commit the regenerated PNGs together with the change.

Every position below comes from the editor's layout: the control list places 96 x 96 knob frames
and 64 x 32 selector frames, and everything printed on the background is kept clear of the drawn
knobs and selectors. Every layout coordinate is even, so at 1.5 and 2 each frame, plate and
control position is still a whole pixel.
"""

import argparse
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

WIDTH, HEIGHT = 736, 512
KNOB_SIZE = 96
KNOB_FRAMES = 53
CAPTION_WIDTH, CAPTION_HEIGHT = 64, 32

# Drawing happens at this many times the final size and is then reduced, for smooth edges. Times
# each scale it is whole, so that every whole length at a scale is a whole length supersampled.
SUPERSAMPLE = 4


class Scale:
    """One of the editor's scales: lengths of the scale-1 layout multiplied by its factor. A whole
    length stays an integer wherever its product is whole, so that scale 1 draws exactly what the
    integers of the layout always drew."""

    def __init__(self, factor, folder, suffix):
        self.factor = factor
        self.folder = folder  # the images' folder, within the scale-1 folder
        self.suffix = suffix  # what a preview's file name carries

    def __call__(self, length):
        scaled = length * self.factor
        return int(scaled) if isinstance(length, int) and scaled == int(scaled) else scaled

    def box(self, box):
        return tuple(self(v) for v in box)

    def font_size(self, size):
        """The whole pixel size nearest the scaled one (the font loader takes whole sizes), halves
        down, so that no text grows more than the layout around it."""
        return math.ceil(size * self.factor - 0.5)


# The editor's scales (editor/IContentScale.h), in the order of their index.
SCALES = [Scale(1.0, "", ""), Scale(1.5, "1.5x", "-1.5x"), Scale(2.0, "2x", "-2x")]

# Colours.
BACKGROUND_TOP = (29, 32, 38)
BACKGROUND_BOTTOM = (18, 20, 24)
PANEL_FILL = (35, 38, 45)
PANEL_EDGE = (50, 54, 63)
PANEL_HIGHLIGHT = (62, 67, 78)
SOCKET = (27, 29, 35)
ACCENT = (255, 164, 64)
TITLE = ACCENT
LABEL = (170, 176, 189)
SUBTITLE = (120, 126, 140)
CAPTION_TEXT = (232, 234, 238)

# The knob: its centre within the frame, the ring that carries the arc, and the body.
KNOB_CENTRE = (48.0, 43.0)
RING_RADIUS = 34.0
RING_WIDTH = 4.0
BODY_RADIUS = 26.5
FACE_RADIUS = 22.0
POINTER_RADIUS = 16.0
POINTER_DOT = 2.8
# The travel: 300 degrees, clockwise from lower left through the top to lower right. Angles are
# measured clockwise from the right-hand direction, because image y runs down.
TRAVEL_START = 120.0
TRAVEL = 300.0
TOP_CENTRE = 270.0

# Each label's text centre is this far below the top of its control's frame row.
LABEL_CENTRE_Y = 88

# Knob strips (identifier, file, where the arc runs).
KNOB_STRIPS = [
    (102, "knob left.png", "from minimum"),
    (103, "knob middle.png", "from top centre"),
    (104, "knob right.png", "to maximum"),
]

# Caption strips (identifier, file, display texts in value order).
CAPTION_STRIPS = [
    (105, "tempo sync times.png",
     ["Off", "1", "1/2D", "1/2", "1/2T", "1/4D", "1/4", "1/4T", "1/8D", "1/8", "1/8T",
      "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T", "1/64D", "1/64", "1/64T"]),
    (106, "pan modes.png", ["Static", "Ping pong", "Circular"]),
    (107, "filter modes.png", ["1 pole", "2 pole", "4 pole", "State variable"]),
]

# The controls as the layout places them: x, y, strip, printed label, and the parameter's default,
# minimum, maximum and shape (for the preview at defaults).
CONTROLS = [
    (138, 72, 102, "TIME", 0.2, 0.001, 2.0, 2.0),           # Delay time
    (232, 104, 105, "SYNC", 0, 0, 19, 1.0),                  # Tempo sync delay time
    (330, 72, 102, "AMOUNT", 0.0, 0.0, 0.5, 2.0),           # LFO amount
    (410, 72, 102, "FREQUENCY", 2.0, 0.1, 10.0, 1.0),       # LFO frequency
    (522, 72, 102, "AMOUNT", 0.001, 0.0, 0.05, 2.0),        # Drift amount
    (602, 72, 102, "SPEED", 1.0, 0.1, 10.0, 2.0),           # Drift speed
    (112, 248, 103, "FEEDBACK", 0.5, -1.0, 1.0, 1.0),       # Feedback amount
    (192, 248, 103, "OFFSET", 0.0, -0.5, 0.5, 1.0),         # Stereo offset
    (272, 248, 103, "PANNING", 0.0, -math.pi / 2, math.pi / 2, 1.0),  # Panning
    (368, 280, 106, "PAN MODE", 0, 0, 2, 1.0),               # Pan mode
    (464, 248, 102, "AMOUNT", 0.0, 0.0, 10.0, 1.0),         # Ducking amount
    (544, 248, 102, "ATTACK", 10.0, 0.1, 100.0, 2.0),       # Ducking attack
    (624, 248, 102, "RELEASE", 10.0, 0.1, 100.0, 2.0),      # Ducking release
    (132, 432, 107, "MODE", 0, 0, 3, 1.0),                   # Filter mode
    (192, 400, 104, "LOW PASS", 0.75, 0.01, 1.0, 1.0),      # Low pass cutoff
    (272, 400, 102, "HIGH PASS", 0.001, 0.001, 0.99, 2.0),  # High pass cutoff
    (384, 400, 102, "AMOUNT", 0.1, 0.0, 10.0, 2.0),         # Drive amount
    (464, 400, 102, "MIX", 1.0, 0.0, 1.0, 1.0),             # Drive mix
    (544, 400, 104, "CUTOFF", 1.0, 0.01, 1.0, 1.0),         # Drive filter cutoff
    (624, 400, 102, "ITERATIONS", 1, 1, 16, 1.0),           # Drive iterations
    (0, 304, 102, "DRY", 1.0, 0.0, 2.0, 1.0),               # Dry volume
    (0, 400, 102, "WET", 0.5, 0.0, 2.0, 1.0),               # Wet volume
]

# Panels: left, top, right, bottom, title, and sub-titles (text, centre x) for grouped controls.
PANELS = [
    (106, 40, 308, 180, "DELAY", []),
    (316, 40, 726, 180, "MODULATION", [("LFO", 418), ("DRIFT", 610)]),
    (106, 188, 444, 352, "FEEDBACK & STEREO", []),
    (452, 188, 726, 352, "DUCKING", []),
    (106, 360, 374, 506, "FILTERS", []),
    (382, 360, 726, 506, "DRIVE", []),
    (6, 280, 98, 506, "OUTPUT", []),
]

# The panel above the output column carries the effect's mark instead of controls.
MARK_PANEL = (6, 40, 98, 272)


def font(bold, size):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    # The basic layout engine: the same glyph placement wherever the script runs.
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size, layout_engine=ImageFont.Layout.BASIC)


def spaced_width(text, face, spacing):
    return sum(face.getlength(c) for c in text) + spacing * (len(text) - 1)


def draw_spaced(draw, centre_x, centre_y, text, face, fill, spacing, anchor="centre"):
    """Draws text with extra space between the letters, centred (or left-aligned) on a point, and
    returns the box its ink covers (left, top, right, bottom; right and bottom exclusive)."""
    width = spaced_width(text, face, spacing)
    x = centre_x - width / 2 if anchor == "centre" else centre_x
    box = None
    for c in text:
        draw.text((round(x), centre_y), c, font=face, fill=fill, anchor="lm")
        ink = face.getbbox(c, anchor="lm")
        if ink[2] > ink[0]:
            ink = (round(x) + ink[0], centre_y + ink[1], round(x) + ink[2], centre_y + ink[3])
            box = ink if box is None else (min(box[0], ink[0]), min(box[1], ink[1]), max(box[2], ink[2]), max(box[3], ink[3]))
        x += face.getlength(c) + spacing
    return box


def reduce(image, factor=SUPERSAMPLE):
    """Scales a supersampled RGBA drawing down, averaging with premultiplied alpha."""
    size = (image.width // factor, image.height // factor)
    return image.convert("RGBa").resize(size, Image.Resampling.BOX).convert("RGBA")


def vertical_gradient(size, top, bottom):
    mask = Image.linear_gradient("L").resize(size, Image.Resampling.BICUBIC)
    return Image.composite(Image.new("RGB", size, bottom), Image.new("RGB", size, top), mask)


def disc_mask(size, centre, radius):
    mask = Image.new("L", size, 0)
    cx, cy = centre
    ImageDraw.Draw(mask).ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=255)
    return mask


# ---------------------------------------------------------------- knobs


def point_at(centre, radius, degrees):
    a = math.radians(degrees)
    return (centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a))


def arc_polygon(centre, radius, width, start, end):
    """A thick arc from start to end degrees (clockwise) as one polygon."""
    steps = max(2, int(abs(end - start) * 2))
    outer = [point_at(centre, radius + width / 2, start + (end - start) * i / steps) for i in range(steps + 1)]
    inner = [point_at(centre, radius - width / 2, end - (end - start) * i / steps) for i in range(steps + 1)]
    return outer + inner


def draw_arc(draw, centre, radius, width, start, end, fill):
    """A thick arc with round ends."""
    if end - start < 0.01:
        return
    draw.polygon(arc_polygon(centre, radius, width, start, end), fill=fill)
    for angle in (start, end):
        x, y = point_at(centre, radius, angle)
        draw.ellipse((x - width / 2, y - width / 2, x + width / 2, y + width / 2), fill=fill)


def knob_base(px):
    """The parts of the knob that do not move, supersampled: shadow, groove, rim and face."""
    s = SUPERSAMPLE
    size = (px(KNOB_SIZE) * s, px(KNOB_SIZE) * s)
    centre = (px(KNOB_CENTRE[0]) * s, px(KNOB_CENTRE[1]) * s)
    base = Image.new("RGBA", size, (0, 0, 0, 0))

    shadow = Image.new("RGBA", size, (0, 0, 0, 0))
    shadow_centre = (centre[0], centre[1] + px(2.5) * s)
    shadow.putalpha(disc_mask(size, shadow_centre, px(BODY_RADIUS + 1.5) * s).point(lambda v: v * 150 // 255))
    base.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(px(2.5) * s)))

    draw = ImageDraw.Draw(base)
    draw_arc(draw, centre, px(RING_RADIUS) * s, px(RING_WIDTH) * s, TRAVEL_START, TRAVEL_START + TRAVEL,
             (12, 13, 16, 255))

    rim = vertical_gradient(size, (92, 98, 110), (30, 33, 39)).convert("RGBA")
    rim.putalpha(disc_mask(size, centre, px(BODY_RADIUS) * s))
    base.alpha_composite(rim)
    face = vertical_gradient(size, (44, 48, 56), (62, 67, 77)).convert("RGBA")
    face.putalpha(disc_mask(size, centre, px(FACE_RADIUS) * s))
    base.alpha_composite(face)
    return base


def knob_value(frame):
    """The value a frame shows. The editor's knob draws frame k for values from k/53 up to (k+1)/53
    (the first frame below 2/53, the last only at 1), so each frame shows the middle of its values:
    a centred knob at 0.5 then points exactly up. The first and last frames are the two ends."""
    if frame == 1:
        return 0.0
    if frame == KNOB_FRAMES:
        return 1.0
    return (frame + 0.5) / KNOB_FRAMES


def knob_frame(px, base, value, arc_kind):
    s = SUPERSAMPLE
    centre = (px(KNOB_CENTRE[0]) * s, px(KNOB_CENTRE[1]) * s)
    angle = TRAVEL_START + TRAVEL * value
    if arc_kind == "from minimum":
        start, end = TRAVEL_START, angle
    elif arc_kind == "to maximum":
        start, end = angle, TRAVEL_START + TRAVEL
    else:
        start, end = min(angle, TOP_CENTRE), max(angle, TOP_CENTRE)

    arc = Image.new("RGBA", base.size, (0, 0, 0, 0))
    draw_arc(ImageDraw.Draw(arc), centre, px(RING_RADIUS) * s, px(RING_WIDTH) * s, start, end, ACCENT + (255,))
    glow = arc.filter(ImageFilter.GaussianBlur(px(2.0) * s))
    glow.putalpha(glow.getchannel("A").point(lambda v: v * 90 // 255))

    frame = base.copy()
    frame.alpha_composite(glow)
    frame.alpha_composite(arc)
    draw = ImageDraw.Draw(frame)
    x, y = point_at(centre, px(POINTER_RADIUS) * s, angle)
    r = px(POINTER_DOT) * s
    draw.ellipse((x - r, y - r, x + r, y + r), fill=(246, 246, 248, 255))
    return reduce(frame)


def knob_strip(px, arc_kind):
    base = knob_base(px)
    size = px(KNOB_SIZE)
    strip = Image.new("RGBA", (size, size * KNOB_FRAMES), (0, 0, 0, 0))
    for frame in range(1, KNOB_FRAMES + 1):
        strip.paste(knob_frame(px, base, knob_value(frame), arc_kind), (0, (frame - 1) * size))
    return strip


# ---------------------------------------------------------------- captions


# The text of a caption is centred left of the mark, within this width.
CAPTION_TEXT_CENTRE = 26
CAPTION_TEXT_WIDTH = 44


def fit_caption(text):
    """The largest size at which the caption fits on one line at scale 1; two lines at the smallest
    size if none. Every scale keeps that choice, so that each shows the same captions."""
    for size in (11, 10, 9):
        if font(False, size).getlength(text) <= CAPTION_TEXT_WIDTH:
            return [text], size
    return text.split(" ", 1), 9


def caption_face(px, text):
    """The caption's lines and their face at the scale; stops the script if a line is too wide."""
    lines, size = fit_caption(text)
    face = font(False, px.font_size(size))
    if any(face.getlength(line) > px(CAPTION_TEXT_WIDTH) for line in lines):
        raise SystemExit(f"caption {text!r} is too wide at {px.factor}")
    return lines, face


def caption_frame(px, text):
    s = SUPERSAMPLE
    big = Image.new("RGBA", (px(CAPTION_WIDTH) * s, px(CAPTION_HEIGHT) * s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    box = (px(1) * s, px(3) * s, px(CAPTION_WIDTH - 1) * s - 1, px(CAPTION_HEIGHT - 3) * s - 1)
    draw.rounded_rectangle(box, radius=px(6) * s, fill=PANEL_EDGE + (255,))
    edge = px(1) * s
    inner = (box[0] + edge, box[1] + edge, box[2] - edge, box[3] - edge)
    draw.rounded_rectangle(inner, radius=px(5) * s, fill=(17, 19, 23, 255))
    # The up-and-down mark that makes the selector read as a drop-down.
    mx, my = px(54.5) * s, px(16) * s
    w, h, gap = px(3.2) * s, px(3.0) * s, px(1.6) * s
    draw.polygon([(mx - w, my - gap), (mx + w, my - gap), (mx, my - gap - h)], fill=ACCENT + (255,))
    draw.polygon([(mx - w, my + gap), (mx + w, my + gap), (mx, my + gap + h)], fill=ACCENT + (255,))
    frame = reduce(big)

    draw = ImageDraw.Draw(frame)
    lines, face = caption_face(px, text)
    line_height = px(10)
    first = px(16) - line_height * (len(lines) - 1) / 2
    for i, line in enumerate(lines):
        draw.text((px(CAPTION_TEXT_CENTRE), first + i * line_height), line, font=face, fill=CAPTION_TEXT,
                  anchor="mm")
    return frame


def caption_strip(px, texts):
    width, height = px(CAPTION_WIDTH), px(CAPTION_HEIGHT)
    strip = Image.new("RGBA", (width, height * len(texts)), (0, 0, 0, 0))
    for i, text in enumerate(texts):
        strip.paste(caption_frame(px, text), (0, i * height))
    return strip


# ---------------------------------------------------------------- glyph atlas


# The editor draws every text it writes at run time (readouts, menus) from this atlas: the printable
# ASCII characters 32..126 of DejaVu Sans at 11 pixels times the scale (the nearest whole size),
# white, each in a cell of its own, with the glyph's coverage as alpha. Cells run in rows of 16 in
# character order. The pen sits at (2, 12) of a 16-pixel cell at scale 1, both scaled with the cell,
# so glyphs that reach left of the pen or below the baseline stay inside their cell (a check below).
# Below the cells, one row of pixels gives each character's advance in the red channel of the
# pixel whose column is its position (opaque, so nothing is lost to straight alpha); the hinted face
# advances by whole pixels at every size, so a text's width is the sum of its advances.
# editor/IGlyphAtlas.h holds the same cell, pen, capital height and line height for each scale,
# and reads the advances from the image.
GLYPH_FIRST, GLYPH_LAST = 32, 126
GLYPH_SIZE = 11
GLYPH_CELL = 16
GLYPH_COLUMNS = 16
GLYPH_PEN = (2, 12)
# The face's capitals and digits stand this high at 11 pixels: a line is centred on them.
GLYPH_CAP_HEIGHT = 8


def glyph_atlas(px):
    face = font(False, px.font_size(GLYPH_SIZE))
    cell, pen = px(GLYPH_CELL), px.box(GLYPH_PEN)
    check_glyph_metrics(px, face, cell, pen)
    count = GLYPH_LAST - GLYPH_FIRST + 1
    rows = (count + GLYPH_COLUMNS - 1) // GLYPH_COLUMNS
    coverage = Image.new("L", (GLYPH_COLUMNS * cell, rows * cell + 1), 0)
    draw = ImageDraw.Draw(coverage)
    advances = Image.new("RGBA", (coverage.width, 1), (0, 0, 0, 0))
    for i in range(count):
        c = chr(GLYPH_FIRST + i)
        left = (i % GLYPH_COLUMNS) * cell
        top = (i // GLYPH_COLUMNS) * cell
        draw.text((left + pen[0], top + pen[1]), c, font=face, fill=255, anchor="ls")
        advance = face.getlength(c)
        if advance != int(advance):
            raise SystemExit(f"glyph {c!r} advances by a fraction of a pixel")
        advances.putpixel((i, 0), (int(advance), 0, 0, 255))
    atlas = Image.new("RGBA", coverage.size, (255, 255, 255, 0))
    atlas.putalpha(coverage)
    atlas.paste(advances, (0, coverage.height - 1))
    return atlas


def check_glyph_metrics(px, face, cell, pen):
    """Every glyph's ink lies inside its cell, and the capitals stand as high as the editor centres
    lines on; stops the script otherwise."""
    faults = []
    for code in range(GLYPH_FIRST, GLYPH_LAST + 1):
        left, top, right, bottom = face.getbbox(chr(code), anchor="ls")
        if pen[0] + left < 0 or pen[1] + top < 0 or pen[0] + right > cell or pen[1] + bottom > cell:
            faults.append(f"{chr(code)!r} leaves its cell")
    cap_height = -face.getbbox("H", anchor="ls")[1]
    if cap_height != px(GLYPH_CAP_HEIGHT):
        faults.append(f"the capitals stand {cap_height} pixels high, not {px(GLYPH_CAP_HEIGHT)}")
    if faults:
        raise SystemExit(f"glyph atlas at {px.factor}: " + "; ".join(faults))


# ---------------------------------------------------------------- readout


# While a knob moves or the pointer rests on it, its value is shown on a plate over its label:
# READOUT_BOX (left, top, right, bottom) within the knob's frame. Neighbouring knobs stand 80 pixels
# apart, so the plates never touch; every label lies under its plate (a check below).
READOUT_BOX = (10, 80, 86, 96)
READOUT_TEXT = CAPTION_TEXT


def framed_plate(px, box, radius):
    """A dark plate the size of the box (scaled already) with a one-pixel edge at scale 1,
    supersampled, and a drawing on it."""
    s = SUPERSAMPLE
    left, top, right, bottom = box
    w, h = right - left, bottom - top
    edge = px(1) * s
    big = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    draw.rounded_rectangle((0, 0, w * s - 1, h * s - 1), radius=px(radius) * s, fill=PANEL_EDGE + (255,))
    draw.rounded_rectangle((edge, edge, w * s - 1 - edge, h * s - 1 - edge), radius=px(radius - 1) * s,
                           fill=(17, 19, 23, 255))
    return big, draw


def readout_plate(px):
    return reduce(framed_plate(px, px.box(READOUT_BOX), 5)[0])


def atlas_advances(atlas):
    """Each character's advance, as the atlas's last row gives it."""
    return [atlas.getpixel((i, atlas.height - 1))[0] for i in range(GLYPH_LAST - GLYPH_FIRST + 1)]


def text_width(advances, text):
    return sum(advances[glyph_index(c)] for c in text)


def glyph_index(c):
    """The character's cell: '?' for those the atlas lacks, as the editor draws them."""
    code = ord(c)
    return (code if GLYPH_FIRST <= code <= GLYPH_LAST else ord("?")) - GLYPH_FIRST


def atlas_text(px, image, atlas, box, text, colour, centred=True):
    """Writes a line in the box (scaled already) as the editor does (IGraphics::DrawText with the
    atlas of the scale): the pen starts at the box's left, plus half the room left over when
    centred; the baseline centres the face's capitals in the box; each glyph's coverage paints the
    colour."""
    advances = atlas_advances(atlas)
    cell, pen = px(GLYPH_CELL), px.box(GLYPH_PEN)
    width = text_width(advances, text)
    x = box[0] + ((box[2] - box[0] - width) // 2 if centred else 0)
    baseline = box[1] + (box[3] - box[1] + px(GLYPH_CAP_HEIGHT)) // 2
    layer = Image.new("RGBA", image.size, colour + (0,))
    for c in text:
        i = glyph_index(c)
        cell_x, cell_y = (i % GLYPH_COLUMNS) * cell, (i // GLYPH_COLUMNS) * cell
        coverage = atlas.crop((cell_x, cell_y, cell_x + cell, cell_y + cell)).getchannel("A")
        glyph = Image.new("RGBA", coverage.size, colour + (255,))
        glyph.putalpha(coverage)
        layer.alpha_composite(glyph, (x - pen[0], baseline - pen[1]))
        x += advances[i]
    clip = Image.new("L", image.size, 0)
    clip.paste(255, box)
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), clip))
    image.alpha_composite(layer)


def check_readouts(px, label_boxes):
    """Every knob's label lies under its readout's plate; stops the script otherwise."""
    faults = []
    for (x, y, strip, label, *_), box in zip(CONTROLS, label_boxes):
        if strip > 104:
            continue
        x, y = px(x), px(y)
        left, top, right, bottom = px.box(READOUT_BOX)
        if not (x + left <= box[0] and y + top <= box[1] and box[2] <= x + right and box[3] <= y + bottom):
            faults.append(f"{label} shows beside its readout")
    if faults:
        raise SystemExit(f"readout placement at {px.factor}: " + "; ".join(faults))


# ---------------------------------------------------------------- background


def draw_panel(px, image, left, top, right, bottom):
    """A panel over the box (scaled already)."""
    s = SUPERSAMPLE
    w, h = right - left, bottom - top
    edge = px(1) * s
    big = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    draw.rounded_rectangle((0, 0, w * s - 1, h * s - 1), radius=px(8) * s, fill=PANEL_EDGE + (255,))
    draw.rounded_rectangle((edge, edge, w * s - 1 - edge, h * s - 1 - edge), radius=px(7) * s,
                           fill=PANEL_FILL + (255,))
    # A faint light along the top edge.
    draw.rounded_rectangle((edge, edge, w * s - 1 - edge, px(12) * s), radius=px(7) * s,
                           fill=PANEL_HIGHLIGHT + (255,))
    draw.rectangle((edge, px(2) * s, w * s - 1 - edge, px(14) * s), fill=PANEL_FILL + (255,))
    image.alpha_composite(reduce(big), (left, top))


def frame_size(px, strip):
    return px.box((KNOB_SIZE, KNOB_SIZE) if strip <= 104 else (CAPTION_WIDTH, CAPTION_HEIGHT))


def draw_sockets(px, image):
    """A shallow well under every knob: it frames the knob, and still shows where a greyed-out
    knob sits when that is drawn at a quarter of its opacity."""
    s = SUPERSAMPLE
    size = (px(KNOB_SIZE) * s, px(KNOB_SIZE) * s)
    centre = (px(KNOB_CENTRE[0]) * s, px(KNOB_CENTRE[1]) * s)
    radius = px(RING_RADIUS + RING_WIDTH / 2 + 3) * s
    well = Image.new("RGBA", size, (0, 0, 0, 0))
    lip = disc_mask(size, (centre[0], centre[1] + px(0.75) * s), radius)
    well.paste(PANEL_HIGHLIGHT + (255,), (0, 0), lip)
    well.paste(SOCKET + (255,), (0, 0), disc_mask(size, centre, radius))
    well = reduce(well)
    for x, y, strip, *_ in CONTROLS:
        if strip <= 104:
            image.alpha_composite(well, (px(x), px(y)))


def draw_labels(px, draw):
    """Prints every control's label; returns their ink boxes in control order."""
    face = font(True, px.font_size(9))
    boxes = []
    for x, y, strip, label, *_ in CONTROLS:
        x, y = px(x), px(y)
        w, h = frame_size(px, strip)
        if strip <= 104:
            centre_y = y + px(LABEL_CENTRE_Y)
        else:
            # Selectors sit mid-row: their label goes on the knob labels' line of that row.
            row_top = y - (px(KNOB_SIZE) - px(CAPTION_HEIGHT)) // 2
            centre_y = row_top + px(LABEL_CENTRE_Y)
        boxes.append(draw_spaced(draw, x + w / 2, centre_y, label, face, LABEL, px(1.2)))
    return boxes


# The header's two menu plates, between the title and the maker's name, each with a mark on its
# right that says it opens. The editor writes on them with the atlas: the current program's name at
# PROGRAM_TEXT_BOX (left-aligned), and the scale at SCALE_MENU_TEXT_BOX, which keeps the program
# text's distances from the plate's ends and holds every scale's text (a check below).
PROGRAM_BOX = (200, 8, 440, 32)
PROGRAM_TEXT_BOX = (210, 8, 420, 32)
SCALE_MENU_BOX = (560, 8, 632, 32)
SCALE_MENU_TEXT_BOX = (570, 8, 612, 32)
SCALE_MENU_TEXTS = ["100%", "150%", "200%"]  # by the scale's place in SCALES
SCALE_MENU_TEXT = CAPTION_TEXT


def draw_menu_plate(px, image, box):
    """A menu's plate over the box (scaled already)."""
    s = SUPERSAMPLE
    left, top, right, bottom = box
    w, h = right - left, bottom - top
    big, draw = framed_plate(px, box, 6)
    mx, my = (w - px(11)) * s, h / 2 * s
    dw, dh = px(3.6) * s, px(3.4) * s
    draw.polygon([(mx - dw, my - dh / 2), (mx + dw, my - dh / 2), (mx, my + dh / 2)], fill=ACCENT + (255,))
    image.alpha_composite(reduce(big), (left, top))


def draw_header(px, image):
    """The plates, the effect's name and the maker's; returns the boxes each of them covers."""
    plates = [px.box(PROGRAM_BOX), px.box(SCALE_MENU_BOX)]
    for plate in plates:
        draw_menu_plate(px, image, plate)
    draw = ImageDraw.Draw(image)
    title_face, spacing = font(True, px.font_size(17)), px(3.0)
    left, middle = px(16), px(20)
    title = draw_spaced(draw, left, middle, "TAVRO", title_face, (238, 240, 244), spacing, anchor="left")
    subtitle = draw_spaced(draw, left + spaced_width("TAVRO", title_face, spacing) + px(10), middle, "DELAY",
                           font(False, px.font_size(17)), ACCENT, spacing, anchor="left")
    vendor = "VESKARO"
    vendor_face, vendor_spacing = font(True, px.font_size(10)), px(2.5)
    maker = draw_spaced(draw, px(722) - spaced_width(vendor, vendor_face, vendor_spacing), middle, vendor,
                        vendor_face, SUBTITLE, vendor_spacing, anchor="left")
    return [("the title", title), ("the title", subtitle), ("the program menu", plates[0]),
            ("the scale menu", plates[1]), ("the maker's mark", maker)]


def check_scale_menu_text(px, atlas):
    """Every scale's text, written with the atlas of this scale, fits the scale menu's text box;
    stops the script otherwise."""
    left, _, right, _ = px.box(SCALE_MENU_TEXT_BOX)
    advances = atlas_advances(atlas)
    for text in SCALE_MENU_TEXTS:
        width = text_width(advances, text)
        if width > right - left:
            raise SystemExit(f"scale menu at {px.factor}: {text} is {width} pixels wide, its box {right - left}")


def check_header(px, header_boxes):
    """The header's plates and names stay clear of each other; stops the script otherwise."""
    faults = [f"{a} touches {b}" for i, (a, box) in enumerate(header_boxes) for b, other in header_boxes[i + 1:]
              if a != b and overlaps(box, other)]
    if faults:
        raise SystemExit(f"header at {px.factor}: " + "; ".join(faults))


def draw_rule(px, image, x0, x1, y):
    """A thin rule from pixel column x0 to x1 (both drawn), one pixel high at scale 1 and as high
    as the scale makes it, its top edge on row y; supersampled, since it may end inside a pixel."""
    s = SUPERSAMPLE
    height = math.ceil(px(1))
    big = Image.new("RGBA", ((x1 + 1 - x0) * s, height * s), (0, 0, 0, 0))
    ImageDraw.Draw(big).rectangle((0, 0, big.width - 1, px(1) * s - 1), fill=PANEL_HIGHLIGHT + (255,))
    image.alpha_composite(reduce(big), (x0, y))


def draw_subtitle(px, image, draw, centre_x, centre_y, text, face, half_width):
    """A group's name between two thin rules that span the group."""
    spacing = px(1.6)
    width = spaced_width(text, face, spacing)
    draw_spaced(draw, centre_x, centre_y, text, face, SUBTITLE, spacing)
    for x0, x1 in ((centre_x - half_width, centre_x - width / 2 - px(6)),
                   (centre_x + width / 2 + px(6), centre_x + half_width)):
        draw_rule(px, image, round(x0), round(x1), centre_y)


def draw_mark(px, image):
    """An impulse and its repeats, bouncing between the two channels and fading: the effect's mark."""
    left, top, right, bottom = px.box(MARK_PANEL)
    draw_panel(px, image, left, top, right, bottom)
    s = SUPERSAMPLE
    w, h = right - left, bottom - top
    big = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    centre_y = px(98) * s
    bar = px(7) * s
    stroke = px(1) * s
    draw.line((px(10) * s, centre_y, (w - px(10)) * s, centre_y), fill=PANEL_HIGHLIGHT + (255,), width=int(stroke))
    for i in range(6):
        x = px(17 + i * 11.6) * s
        height = px(62 * 0.72 ** i) * s
        if i == 0:  # the dry impulse, in both channels
            y0, y1, colour = centre_y - height, centre_y + height, (238, 240, 244)
        elif i % 2:  # repeats alternate between the left channel (up) and the right (down)
            y0, y1, colour = centre_y - height, centre_y - stroke, ACCENT
        else:
            y0, y1, colour = centre_y + stroke, centre_y + height, ACCENT
        alpha = int(255 * 0.84 ** max(0, i - 1))
        draw.rounded_rectangle((x - bar / 2, y0, x + bar / 2, y1), radius=bar / 2, fill=colour + (alpha,))
    image.alpha_composite(reduce(big), (left, top))
    text = ImageDraw.Draw(image)
    face = font(True, px.font_size(8))
    draw_spaced(text, (left + right) / 2, bottom - px(30), "STEREO", face, SUBTITLE, px(1.6))
    draw_spaced(text, (left + right) / 2, bottom - px(18), "DELAY", face, SUBTITLE, px(1.6))


def background(px):
    image = vertical_gradient((px(WIDTH), px(HEIGHT)), BACKGROUND_TOP, BACKGROUND_BOTTOM).convert("RGBA")
    check_header(px, draw_header(px, image))
    draw_mark(px, image)
    panels = [px.box(panel[:4]) for panel in PANELS]
    for panel in panels:
        draw_panel(px, image, *panel)
    draw_sockets(px, image)
    draw = ImageDraw.Draw(image)
    title_face = font(True, px.font_size(9))
    for (left, top, _, _), (*_, title, subtitles) in zip(panels, PANELS):
        draw_spaced(draw, left + px(10), top + px(12), title, title_face, TITLE, px(1.6), anchor="left")
        for text, centre_x in subtitles:
            draw_subtitle(px, image, draw, px(centre_x), top + px(28), text, title_face, px(72))
    label_boxes = draw_labels(px, draw)
    return image.convert("RGB"), label_boxes


# ---------------------------------------------------------------- checks


def box_area(box):
    return (box[2] - box[0]) * (box[3] - box[1])


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def drawn_box(image, frame_height):
    """The box around everything any frame of a strip draws (alpha above 0)."""
    box = None
    for top in range(0, image.height, frame_height):
        ink = image.crop((0, top, image.width, top + frame_height)).getchannel("A").getbbox()
        if ink:
            box = ink if box is None else (min(box[0], ink[0]), min(box[1], ink[1]), max(box[2], ink[2]), max(box[3], ink[3]))
    return box


def check_labels(px, images, label_boxes):
    """Every label lies on the face, inside its panel, clear of every drawn knob and selector and
    of the other labels; stops the script otherwise."""
    controls = []
    faults = []
    for (x, y, strip, label, *_), box in zip(CONTROLS, label_boxes):
        x, y = px(x), px(y)
        colours = images[101].crop(box).getcolors(box_area(box))
        if not any(max(abs(a - b) for a, b in zip(colour, LABEL)) < 8 for _, colour in colours):
            faults.append(f"{label} is not printed on the background")
        ink = drawn_box(images[strip], frame_size(px, strip)[1])
        controls.append((label, (x + ink[0], y + ink[1], x + ink[2], y + ink[3]), box))
    panels = [px.box(panel[:4]) for panel in PANELS]
    for label, _, box in controls:
        if not any(p[0] <= box[0] and p[1] <= box[1] and box[2] <= p[2] and box[3] <= p[3] for p in panels):
            faults.append(f"{label} is not inside a panel")
        for other, drawn, other_box in controls:
            if overlaps(box, drawn):
                faults.append(f"{label} is covered by the control of {other}")
            if other_box is not box and overlaps(box, other_box):
                faults.append(f"{label} touches the label {other}")
    if faults:
        raise SystemExit(f"label placement at {px.factor}: " + "; ".join(faults))


# ---------------------------------------------------------------- preview


def normalised(default, minimum, maximum, shape):
    return ((default - minimum) / (maximum - minimum)) ** (1.0 / shape)


def shown_frame(strip, frames, value):
    """The frame the editor draws for a normalised value: the knob's own choice for knobs, the
    nearest frame for selectors."""
    if strip <= 104:
        return min(max(int(frames * value), 1), frames)
    return min(max(int((frames - 1) * value + 0.5) + 1, 1), frames)


def preview(px, images, readout=None):
    """The face at defaults (the first program, "Init", current, the scale menu showing this
    scale), with the texts the editor writes on its plates; readout (control position in CONTROLS,
    text) adds a knob's readout."""
    face = images[101].convert("RGBA")
    atlas_text(px, face, images[108], px.box(PROGRAM_TEXT_BOX), "Init", CAPTION_TEXT, centred=False)
    atlas_text(px, face, images[108], px.box(SCALE_MENU_TEXT_BOX), SCALE_MENU_TEXTS[SCALES.index(px)],
               SCALE_MENU_TEXT, centred=False)
    for x, y, strip, _, default, minimum, maximum, shape in CONTROLS:
        image = images[strip]
        w, h = frame_size(px, strip)
        frames = image.height // h
        frame = shown_frame(strip, frames, normalised(default, minimum, maximum, shape))
        offset = int(image.height * (frame - 1) / frames + 0.5)
        face.alpha_composite(image.crop((0, offset, w, offset + h)), (px(x), px(y)))
    if readout:
        position, text = readout
        x, y = px.box(CONTROLS[position][:2])
        left, top, right, bottom = px.box(READOUT_BOX)
        face.alpha_composite(images[109], (x + left, y + top))
        atlas_text(px, face, images[108], (x + left, y + top, x + right, y + bottom), text, READOUT_TEXT)
    return face.convert("RGB")


# ---------------------------------------------------------------- output


def save(image, path):
    # Pillow writes no time stamp or text chunk unless asked, so the bytes depend on the pixels only.
    image.save(path, format="PNG", optimize=True)


def compose(px):
    """Every image at one scale, by its scale-1 resource identifier, checked."""
    images = {}
    images[101], label_boxes = background(px)
    for resource, _, arc_kind in KNOB_STRIPS:
        images[resource] = knob_strip(px, arc_kind)
    for resource, _, texts in CAPTION_STRIPS:
        images[resource] = caption_strip(px, texts)

    check_labels(px, images, label_boxes)
    check_readouts(px, label_boxes)

    images[108] = glyph_atlas(px)
    images[109] = readout_plate(px)
    check_scale_menu_text(px, images[108])
    return images


def scaled_path(path, px):
    """A preview's file for the scale: preview.png, preview-1.5x.png, preview-2x.png."""
    stem, extension = os.path.splitext(path)
    return stem + px.suffix + extension


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(HERE, "img"),
                        help="folder for the bitmaps and the atlas at scale 1, the other scales' in its 1.5x/ and 2x/")
    parser.add_argument("--preview", default=os.path.join(HERE, "preview.png"),
                        help="file for the preview at scale 1, the other scales' beside it (-1.5x, -2x)")
    parser.add_argument("--readout-preview", default=os.path.join(HERE, "preview-readout.png"),
                        help="file for the preview with the readout of the LFO frequency knob, at scale 1")
    args = parser.parse_args()

    files = {101: "bg.png", 108: "glyphs.png", 109: "readout.png"}
    files.update({resource: name for resource, name, _ in KNOB_STRIPS + CAPTION_STRIPS})
    for px in SCALES:
        images = compose(px)
        folder = os.path.join(args.out, px.folder)
        os.makedirs(folder, exist_ok=True)
        for resource, name in files.items():
            save(images[resource], os.path.join(folder, name))
        save(preview(px, images), scaled_path(args.preview, px))
        if px.factor == 1:
            # The LFO frequency knob (position 3) at its default, as the pointer resting on it shows it.
            save(preview(px, images, (3, "2.00 hz")), args.readout_preview)


if __name__ == "__main__":
    main()
