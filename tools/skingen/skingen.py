#!/usr/bin/env python3
"""Draws Quillsum's own skin: every bitmap from code, and the description.

Usage: skingen.py [--dark] OUTPUT_DIR

Writes the BMP files and the description into OUTPUT_DIR (the committed
copies are assets/skin/src and, with --dark, assets/skin/dark; pack them with
`skintool pack assets/skin/src assets/skin/Quillsum.skin` and `skintool pack
assets/skin/dark "assets/skin/Quillsum Dark.skin"`). The output is the same
byte for byte on every run, so the committed sources can be checked against
a fresh run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from paint import (Picture, box, circle, contrast, darkened, hstack, mix, polygon,  # noqa: E402
                   polyline, ring, rounded_rect, rounded_top_rect, union, vstack, bmp24)

# ---------------------------------------------------------------- palette

WHITE = (255, 255, 255)
INK = (28, 32, 38)            # body text everywhere
ACCENT = (52, 101, 164)       # selection, focus, checked marks
FACE = (240, 242, 245)        # window and page background
MENU = (250, 251, 252)
TRACK = (232, 235, 240)       # scroll bar channel

TITLE_ACTIVE = [(84, 122, 178), (66, 102, 158), (56, 90, 144)]
TITLE_INACTIVE = [(226, 229, 234), (214, 218, 225), (204, 209, 217)]
TITLE_TEXT_ACTIVE = WHITE
TITLE_TEXT_INACTIVE = (58, 64, 74)

FRAME = {  # outline, fill, inner line
    True: ((30, 52, 88), (56, 90, 144), (44, 74, 122)),
    False: ((148, 156, 168), (204, 209, 217), (182, 189, 199)),
}

TITLE_H = 30
BORDER = 4
CAPTION_BTN_W, CAPTION_BTN_H, CAPTION_BTN_Y = 28, 20, 5
SYSMENU_X, SYSMENU_Y = 8, 7

COLOURS = [
    ("WindowText", INK),
    ("TitleTextActive", TITLE_TEXT_ACTIVE),
    ("TitleTextNoActive", TITLE_TEXT_INACTIVE),
    ("ButtonFace", FACE),
    ("ButtonText", INK),
    ("ButtonHilight", (214, 228, 246)),   # hot menu bar item
    ("Buttonlight", WHITE),
    ("ButtonShadow", (140, 148, 160)),    # disabled text and thin rules
    ("ButtonDkShadow", (92, 100, 112)),
    ("HilightText", WHITE),
    ("Hilight", ACCENT),
    ("Menubar", (244, 246, 248)),
    ("MenuBarText", INK),
    ("MenuText", INK),
    ("Menu", MENU),
    ("Scrollbar", TRACK),
]
COLOUR = dict(COLOURS)

CUSTOM_COLOURS = [(52, 101, 164), (84, 122, 178), (214, 228, 246), (46, 125, 90),
                  (196, 88, 40), (176, 46, 56), (120, 82, 160), (240, 242, 245),
                  (140, 148, 160), (28, 32, 38)]


# ---------------------------------------------------------------- the dark palette

SKIN_NAME = "Quillsum"
DESCRIPTION_FILE = "Quillsum.ini"
HEADER = "; Quillsum's own skin, drawn by tools/skingen/skingen.py."
# How much lighter the caption's top line is, active and inactive.
TITLE_SHEEN = {True: 0.22, False: 0.5}
# Every picture and colour of the window's inside passes this on its way
# out; the frame and the caption have a palette of their own.
tone = lambda c: c  # noqa: E731
FRAME_PICTURES = ("top", "left", "right", "bottom", "close", "maximize", "restore", "minimize",
                  "sysmenu")


def use_dark_palette():
    """Quillsum Dark: a slate caption and frame, and the inside of every
    window turned over to dark (see paint.darkened)."""
    global SKIN_NAME, DESCRIPTION_FILE, TITLE_ACTIVE, TITLE_INACTIVE, TITLE_TEXT_ACTIVE
    global TITLE_TEXT_INACTIVE, FRAME, TITLE_SHEEN, HEADER, tone
    SKIN_NAME = "Quillsum Dark"
    DESCRIPTION_FILE = "QuillsumDark.ini"
    HEADER = "; Quillsum Dark, Quillsum's own dark skin, drawn by tools/skingen/skingen.py --dark."
    TITLE_ACTIVE = [(58, 72, 98), (46, 58, 80), (38, 48, 68)]
    TITLE_INACTIVE = [(46, 48, 53), (40, 42, 46), (35, 37, 41)]
    TITLE_TEXT_ACTIVE = (240, 243, 248)
    TITLE_TEXT_INACTIVE = (160, 166, 176)
    FRAME = {
        True: ((16, 20, 28), (38, 48, 68), (30, 38, 54)),
        False: ((14, 15, 18), (35, 37, 41), (28, 30, 34)),
    }
    TITLE_SHEEN = {True: 0.14, False: 0.08}
    tone = darkened


def title_colour(active, y):
    from paint import lerp_list
    stops = TITLE_ACTIVE if active else TITLE_INACTIVE
    return lerp_list(stops, y / (TITLE_H - 1))


# ---------------------------------------------------------------- window frame

def top_frame(active, w=120):
    outline, fill, inner = FRAME[active]
    p = Picture(w, TITLE_H)
    # Corners traced row by row: a pixel-exact curve, since the window
    # region is cut along the transparent pixels and cannot be smoothed.
    indent = [5, 3, 2, 1, 1]
    for y in range(TITLE_H):
        i = indent[y] if y < len(indent) else 0
        for x in range(i, w - i):
            p.set(x, y, title_colour(active, y))

    def edge(x, y):
        if p.get(x, y) is None:
            return False
        for dx, dy in ((1, 0), (-1, 0), (0, -1)):
            nx, ny = x + dx, y + dy
            if nx < 0 or nx >= w or ny < 0 or p.get(nx, ny) is None:
                return True
        return False

    edges = [(x, y) for y in range(TITLE_H) for x in range(w) if edge(x, y)]
    for x, y in edges:
        p.set(x, y, outline)
    # A soft light line under the outline, as if lit from above.
    for x in range(w):
        for y in range(TITLE_H):
            if p.get(x, y) is not None and p.get(x, y) != outline:
                p.set(x, y, mix(p.get(x, y), WHITE, TITLE_SHEEN[active]))
                break
    # The frame's inner line closes the client area at the caption's foot.
    y = TITLE_H - 1
    p.rect(1, y, BORDER - 1, y + 1, fill)
    p.rect(BORDER - 1, y, w - BORDER + 1, y + 1, inner)
    p.rect(w - BORDER + 1, y, w - 1, y + 1, fill)
    return p


def side_frame(active, h=40):
    outline, fill, inner = FRAME[active]
    p = Picture(BORDER, h, fill)
    p.rect(0, 0, 1, h, outline)
    p.rect(BORDER - 1, 0, BORDER, h - BORDER + 1, inner)
    p.rect(0, h - 1, BORDER, h, outline)
    return p  # the left side; the right one is its mirror


def bottom_frame(active, w=40):
    outline, fill, inner = FRAME[active]
    p = Picture(w, BORDER, fill)
    p.rect(0, 0, w, 1, inner)
    p.rect(0, BORDER - 1, w, BORDER, outline)
    return p


# ---------------------------------------------------------------- caption buttons

GLYPH_HALF = 0.62


def caption_glyph(kind):
    """The glyph of a caption button, centred in the button's box."""
    x0, y0 = 9.0, 5.0
    x1, y1 = x0 + 10, y0 + 10
    h = GLYPH_HALF
    if kind == "close":
        return union(polyline([(x0 + 0.5, y0 + 0.5), (x1 - 0.5, y1 - 0.5)], h + 0.1),
                     polyline([(x1 - 0.5, y0 + 0.5), (x0 + 0.5, y1 - 0.5)], h + 0.1))
    if kind == "maximize":
        return union(ring(box(x0 + 1, y0 + 2, x1 - 1, y1 - 1), box(x0, y0, x1, y1)))
    if kind == "restore":
        back = ring(box(x0 + 3, y0 + 1, x1 - 1, y1 - 4), box(x0 + 2, y0 - 1, x1 + 1, y1 - 3))
        front = ring(box(x0 + 1, y0 + 4, x1 - 3, y1 - 0), box(x0 - 1, y0 + 2, x1 - 2, y1 + 1))
        front_area = box(x0 - 1, y0 + 2, x1 - 2, y1 + 1)
        return union(lambda px, py: back(px, py) and not front_area(px, py), front)
    if kind == "minimize":
        return box(x0, y1 - 4, x1, y1 - 2.6)
    raise ValueError(kind)


def caption_button(kind):
    """Four frames: normal, pressed, hot, disabled (also the inactive look)."""
    frames = []
    close = kind == "close"
    states = [
        ("normal", None, (246, 248, 252)),
        ("pressed", (176, 40, 34) if close else (38, 64, 106), WHITE),
        ("hot", (206, 62, 52) if close else (104, 140, 196), WHITE),
        ("disabled", None, (108, 116, 130)),
    ]
    for state, fill, ink in states:
        active = state != "disabled"
        p = Picture(CAPTION_BTN_W, CAPTION_BTN_H)
        under = lambda x, y, a=active: title_colour(a, y + CAPTION_BTN_Y)  # noqa: E731
        if fill is not None:
            shape = rounded_rect(0.5, 0.5, CAPTION_BTN_W - 0.5, CAPTION_BTN_H - 0.5, 4)
            p.shape(shape, fill, under=None)
            # Blend the anti-aliased rim with the caption behind it.
            blend_rim(p, shape, fill, under)
        glyph = caption_glyph(kind)
        p.shape(glyph, ink, under=None)
        blend_rim(p, glyph, ink, under, keep_fill=fill is not None)
        frames.append(p)
    return hstack(frames)


def blend_rim(p, shape, colour, under, keep_fill=False):
    """Repaints a shape's edge pixels over transparent ones with `under`
    (a function of x, y) as the background, so that a picture drawn with
    its key colour left out shows smooth edges on a known backdrop."""
    from paint import SS
    for y in range(p.h):
        for x in range(p.w):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    if shape(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                        hits += 1
            if hits == 0 or hits == SS * SS:
                continue
            if keep_fill:
                continue
            p.set(x, y, mix(under(x, y), colour, hits / (SS * SS)))


def system_menu_button():
    """A small mark of the program, shown when the window has no icon."""
    frames = []
    for state in ("normal", "pressed", "hot", "disabled"):
        active = state != "disabled"
        p = Picture(16, 16)
        under = lambda x, y, a=active: title_colour(a, y + SYSMENU_Y)  # noqa: E731
        paper = {"normal": (240, 245, 252), "pressed": (206, 220, 240), "hot": WHITE,
                 "disabled": (236, 238, 241)}[state]
        ink = ACCENT if active else (132, 140, 152)
        sheet = rounded_rect(1.5, 0.5, 14.5, 15.5, 2.5)
        p.shape(sheet, paper)
        blend_rim(p, sheet, paper, under)
        p.shape(polyline([(4.5, 11.5), (11.5, 4.0)], 1.0), ink)
        p.shape(polyline([(4.5, 13.0), (11.5, 13.0)], 0.5), mix(ink, paper, 0.35))
        frames.append(p)
    return hstack(frames)


# ---------------------------------------------------------------- push buttons and marks

BUTTON_W, BUTTON_H = 20, 24


def push_buttons():
    """Five frames: normal, pressed, disabled, hot, focused or default."""
    looks = [
        ((164, 173, 187), [(253, 253, 254), (236, 239, 243)], None),
        ((92, 122, 166), [(204, 217, 234), (218, 228, 242)], None),
        ((208, 213, 220), [(244, 245, 247), (244, 245, 247)], None),
        ((88, 136, 200), [(249, 252, 255), (222, 235, 251)], None),
        (ACCENT, [(253, 253, 254), (236, 239, 243)], (170, 198, 234)),
    ]
    frames = []
    for border, fill, ring_colour in looks:
        p = Picture(BUTTON_W, BUTTON_H, FACE)
        outer = rounded_rect(0, 0, BUTTON_W, BUTTON_H, 3.5)
        inner = rounded_rect(1, 1, BUTTON_W - 1, BUTTON_H - 1, 2.5)
        p.shape(outer, border)
        grad = Picture(BUTTON_W, BUTTON_H)
        grad.vgradient(0, 0, BUTTON_W, BUTTON_H, fill)
        p.shape(inner, lambda x, y, g=grad: g.get(x, y))
        if ring_colour:
            p.shape(ring(rounded_rect(2, 2, BUTTON_W - 2, BUTTON_H - 2, 1.5), inner), ring_colour)
        frames.append(p)
    return hstack(frames)


MARK = 13


def check_boxes():
    """Twelve frames: unchecked, checked and mixed, each normal, hot,
    pressed and disabled."""
    plain = [((118, 128, 144), WHITE), (ACCENT, (240, 246, 253)), ((40, 84, 140), (214, 228, 246)),
             ((192, 198, 206), (242, 243, 245))]
    filled = [ACCENT, (72, 124, 192), (38, 78, 130), (178, 186, 198)]
    mixed_ink = [ACCENT, (72, 124, 192), (38, 78, 130), (178, 186, 198)]
    outer = rounded_rect(0.5, 0.5, MARK - 0.5, MARK - 0.5, 2.2)
    inner = rounded_rect(1.5, 1.5, MARK - 1.5, MARK - 1.5, 1.3)
    tick = polyline([(3.4, 6.8), (5.6, 9.0), (9.8, 4.2)], 0.95)
    frames = []
    for border, fill in plain:
        p = Picture(MARK, MARK)
        p.shape(outer, border, under=FACE)
        p.shape(inner, fill)
        frames.append(p)
    for i, colour in enumerate(filled):
        p = Picture(MARK, MARK)
        p.shape(outer, colour, under=FACE)
        p.shape(tick, WHITE if i < 3 else (246, 247, 249))
        frames.append(p)
    for i, (border, fill) in enumerate(plain):
        p = Picture(MARK, MARK)
        p.shape(outer, border, under=FACE)
        p.shape(inner, fill)
        p.shape(rounded_rect(3.5, 3.5, MARK - 3.5, MARK - 3.5, 1), mixed_ink[i])
        frames.append(p)
    return hstack(frames)


def radio_buttons():
    """Eight frames: off and on, each normal, hot, pressed and disabled."""
    plain = [((118, 128, 144), WHITE), (ACCENT, (240, 246, 253)), ((40, 84, 140), (214, 228, 246)),
             ((192, 198, 206), (242, 243, 245))]
    dots = [ACCENT, (72, 124, 192), (38, 78, 130), (178, 186, 198)]
    c = MARK / 2
    frames = []
    for on in (False, True):
        for i, (border, fill) in enumerate(plain):
            p = Picture(MARK, MARK)
            p.shape(circle(c, c, 6.2), dots[i] if on else border, under=FACE)
            p.shape(circle(c, c, 5.1), fill)
            if on:
                p.shape(circle(c, c, 2.9), dots[i])
            frames.append(p)
    return hstack(frames)


# ---------------------------------------------------------------- menus

def menu_bar():
    """Two frames stacked: active, inactive."""
    a = Picture(20, 20)
    a.vgradient(0, 0, 20, 20, [(248, 249, 251), (240, 243, 247)])
    b = Picture(20, 20, (244, 245, 247))
    return vstack([a, b])


def menu_items():
    """Five frames: normal, pressed, disabled, selected, focused."""
    looks = [None, ((150, 176, 214), (204, 220, 242)), None, ((168, 194, 230), (222, 234, 249)),
             ((168, 194, 230), (222, 234, 249))]
    frames = []
    for look in looks:
        p = Picture(24, 20, MENU)
        if look:
            border, fill = look
            p.shape(rounded_rect(0.5, 0.5, 23.5, 19.5, 3), border)
            p.shape(rounded_rect(1.5, 1.5, 22.5, 18.5, 2.2), fill)
        frames.append(p)
    return hstack(frames)


def menu_background():
    p = Picture(24, 24, MENU)
    p.rect(0, 0, 24, 24, (168, 176, 188))
    p.rect(1, 1, 23, 23, MENU)
    return p


# ---------------------------------------------------------------- scroll bars

SB = 17
THUMB_INSET = 4
THUMB = {"normal": (176, 184, 196), "pressed": (106, 120, 142), "hot": (144, 154, 170),
         "disabled": (216, 220, 226)}


def chevron(direction, size=SB, span=3.2, depth=1.8, half=0.95):
    """A chevron pointing up, down, left or right, centred in a square."""
    c = size / 2
    pts = [(c - span, c + depth), (c, c - depth), (c + span, c + depth)]
    turn = {"up": lambda x, y: (x, y), "down": lambda x, y: (x, size - y),
            "left": lambda x, y: (y, x), "right": lambda x, y: (size - y, x)}[direction]
    return polyline([turn(x, y) for x, y in pts], half)


def arrow_frames(direction):
    """Four frames: normal, pressed, disabled, hot."""
    looks = [(None, (96, 106, 122)), ((186, 200, 222), (30, 62, 110)), (None, (192, 198, 206)),
             ((214, 223, 236), ACCENT)]
    frames = []
    for fill, ink in looks:
        p = Picture(SB, SB, TRACK)
        if fill:
            p.shape(rounded_rect(1.5, 1.5, SB - 1.5, SB - 1.5, 3), fill)
        p.shape(chevron(direction), ink)
        frames.append(p)
    return frames


def grip_frame(state):
    """The middle of a horizontal thumb with three grip lines."""
    p = Picture(SB, SB, TRACK)
    p.rect(0, THUMB_INSET, SB, SB - THUMB_INSET, THUMB[state])
    line = mix(THUMB[state], WHITE, 0.55)
    for x in (5, 8, 11):
        p.rect(x, THUMB_INSET + 2, x + 1, SB - THUMB_INSET - 2, line)
    return p


def size_grip():
    p = Picture(SB, SB, TRACK)
    for i in range(3):
        for j in range(3 - i):
            x, y = 12 - 3 * j, 12 - 3 * i
            p.rect(x, y, x + 2, y + 2, (170, 178, 190))
    return p


def scroll_arrows():
    frames = []
    for d in ("left", "right", "up", "down"):
        frames += arrow_frames(d)
    for s in ("normal", "pressed", "hot"):
        frames.append(grip_frame(s))
    for s in ("normal", "pressed", "hot"):
        frames.append(grip_frame(s).transposed())
    frames.append(size_grip())
    assert len(frames) == 23
    return hstack(frames)


def scroll_track():
    """Four frames of a horizontal channel: normal, pressed, disabled, hot."""
    frames = []
    for fill in (TRACK, (224, 228, 235), (242, 243, 246), (228, 232, 238)):
        p = Picture(8, SB, fill)
        p.rect(0, 0, 8, 1, mix(fill, (120, 130, 145), 0.12))
        frames.append(p)
    return hstack(frames)


def scroll_thumb():
    """Four frames of a horizontal thumb: normal, pressed, hot, disabled."""
    frames = []
    for s in ("normal", "pressed", "hot", "disabled"):
        p = Picture(24, SB, TRACK)
        p.shape(rounded_rect(1, THUMB_INSET, 23, SB - THUMB_INSET, 4.5), THUMB[s])
        frames.append(p)
    return hstack(frames)


def transpose_frames(strip, frame_w, count):
    """Turns a strip of horizontal frames into the strip of vertical ones."""
    frames = []
    for i in range(count):
        f = Picture(frame_w, strip.h)
        for y in range(strip.h):
            for x in range(frame_w):
                f.px[y][x] = strip.px[y][i * frame_w + x]
        frames.append(f.transposed())
    return hstack(frames)


# ---------------------------------------------------------------- tabs, edits, combo

def tabs():
    """Five frames: normal, selected, disabled, hot, selected and focused."""
    w, h = 40, 24
    looks = [
        ((190, 198, 210), [(234, 238, 243), (224, 229, 236)], False),
        ((176, 186, 200), [FACE, FACE], True),
        ((212, 216, 222), [(238, 240, 243), (238, 240, 243)], False),
        ((146, 172, 210), [(244, 248, 253), (230, 238, 249)], False),
        ((176, 186, 200), [FACE, FACE], True),
    ]
    frames = []
    for border, fill, selected in looks:
        p = Picture(w, h)
        p.shape(rounded_top_rect(0, 0, w, h, 3.5), border, under=FACE)
        grad = Picture(w, h)
        grad.vgradient(0, 0, w, h, fill)
        p.shape(rounded_top_rect(1, 1, w - 1, h + 1, 2.5), lambda x, y, g=grad: g.get(x, y))
        if selected:
            p.shape(rounded_top_rect(1, 1, w - 1, 4, 2.5), ACCENT)
            p.rect(1, 3, w - 1, 4, mix(ACCENT, FACE, 0.55))
        else:
            p.rect(0, h - 1, w, h, (188, 196, 208))
        frames.append(p)
    return hstack(frames)


def tab_pane():
    p = Picture(16, 16, (188, 196, 208))
    p.rect(1, 1, 15, 15, FACE)
    return p


def sunk_edge():
    """Four frames of an edit field's border: normal, pressed, disabled, hot or focused."""
    looks = [((164, 173, 187), WHITE), ((92, 122, 166), WHITE), ((208, 213, 220), (246, 247, 249)),
             (ACCENT, WHITE)]
    frames = []
    for border, fill in looks:
        p = Picture(20, 21, FACE)
        p.shape(rounded_rect(0, 0, 20, 21, 2.5), border)
        p.shape(rounded_rect(1, 1, 19, 20, 1.5), fill)
        frames.append(p)
    return hstack(frames)


COMBO_BTN_W = SB + 2
COMBO_FILLS = [(232, 237, 244), (196, 212, 234), None, (216, 228, 246)]


def combo_button():
    """Four frames: normal, pressed, disabled, hot; drawn with its key colour
    left out over the edit border, so only the button face is painted."""
    frames = []
    for fill in COMBO_FILLS:
        p = Picture(COMBO_BTN_W, 21)
        if fill:
            shape = rounded_rect(1, 2, COMBO_BTN_W - 2, 19, 2)
            p.shape(shape, fill)
            blend_rim(p, shape, fill, lambda x, y: WHITE)
        frames.append(p)
    return hstack(frames)


def extra_images():
    """The drop-down arrow drawn over the combo button, five frames:
    normal, pressed, disabled, hot or focused, and a spare normal."""
    inks = [(74, 84, 100), (30, 62, 110), (176, 182, 192), ACCENT, (74, 84, 100)]
    fills = COMBO_FILLS + [COMBO_FILLS[0]]
    frames = []
    for ink, fill in zip(inks, fills):
        p = Picture(COMBO_BTN_W, 21)
        arrow = chevron("down", size=COMBO_BTN_W, span=3.4, depth=1.8)
        shifted = lambda px, py, a=arrow: a(px, py - 1)  # noqa: E731
        p.shape(shifted, ink)
        blend_rim(p, shifted, ink, lambda x, y, f=fill: f or WHITE)
        frames.append(p)
    return hstack(frames)


# ---------------------------------------------------------------- bars and boxes

def status_bar():
    """Three frames by panel bevel: lowered, raised, none."""
    frames = []
    for sep in ((200, 206, 214), (224, 228, 234), None):
        p = Picture(12, 20, FACE)
        p.rect(0, 0, 12, 1, (206, 211, 219))
        if sep:
            p.rect(11, 4, 12, 17, sep)
        frames.append(p)
    return hstack(frames)


def group_box_label():
    return Picture(12, 16, FACE)


def group_box_edge():
    """Two frames: enabled, disabled; the middle is left out."""
    frames = []
    for edge in ((196, 203, 213), (222, 226, 232)):
        p = Picture(16, 16)
        p.shape(ring(rounded_rect(1, 1, 15, 15, 2.5), rounded_rect(0, 0, 16, 16, 3.5)), edge,
                under=FACE)
        frames.append(p)
    return hstack(frames)


def progress_track():
    """Two frames: horizontal, vertical bar."""
    frames = []
    for _ in range(2):
        p = Picture(16, 14)
        p.shape(rounded_rect(0, 0, 16, 14, 3.5), (186, 194, 206), under=FACE)
        p.shape(rounded_rect(1, 1, 15, 13, 2.5), (228, 232, 238))
        frames.append(p)
    return hstack(frames)


def progress_chunk():
    p = Picture(8, 12)
    p.vgradient(0, 0, 8, 12, [(110, 160, 220), (64, 116, 182), (52, 101, 164)])
    p.rect(0, 0, 8, 1, (150, 190, 236))
    return p


def up_down(vertical):
    """Eight frames: the first arrow (up or left) normal, pressed, disabled,
    hot, then the second (down or right)."""
    w, h = (17, 11) if vertical else (11, 17)
    looks = [((164, 173, 187), [(253, 253, 254), (236, 239, 243)], (80, 90, 106)),
             ((92, 122, 166), [(204, 217, 234), (218, 228, 242)], (30, 62, 110)),
             ((208, 213, 220), [(244, 245, 247), (244, 245, 247)], (186, 192, 200)),
             ((88, 136, 200), [(249, 252, 255), (222, 235, 251)], ACCENT)]
    frames = []
    for direction in (("up", "down") if vertical else ("left", "right")):
        for border, fill, ink in looks:
            p = Picture(w, h, FACE)
            p.shape(rounded_rect(0, 0, w, h, 2.5), border)
            grad = Picture(w, h)
            grad.vgradient(0, 0, w, h, fill)
            p.shape(rounded_rect(1, 1, w - 1, h - 1, 1.5), lambda x, y, g=grad: g.get(x, y))
            size = max(w, h)
            arrow = chevron(direction, size=size, span=2.6, depth=1.4, half=0.85)
            dx, dy = (w - size) / 2, (h - size) / 2
            p.shape(lambda px, py, a=arrow: a(px - dx, py - dy), ink)
            frames.append(p)
    return hstack(frames)


def track(vertical):
    p = Picture(20, 6)
    p.shape(rounded_rect(0, 0, 20, 6, 2.8), (168, 176, 190), under=FACE)
    p.shape(rounded_rect(1, 1, 19, 5, 1.8), (222, 226, 233))
    return p.transposed() if vertical else p


THUMB_LOOKS = [((120, 132, 150), [WHITE, (232, 236, 242)]),
               ((40, 84, 140), [(196, 212, 236), (214, 226, 244)]),
               ((196, 202, 210), [(242, 243, 245), (242, 243, 245)]),
               (ACCENT, [(248, 251, 255), (222, 235, 251)]),
               (ACCENT, [WHITE, (232, 236, 242)])]


def trackbar_thumb(kind):
    """Five frames: normal, pressed, disabled, hot, focused. `kind` is
    "box" (both-sided) or "down" (pointing down); the others are turned
    from these."""
    w, h = 11, 19
    if kind == "box":
        outer = rounded_rect(0, 0, w, h, 2.5)
        inner = rounded_rect(1, 1, w - 1, h - 1, 1.6)
    else:
        outer = polygon([(0, 0), (w, 0), (w, 13), (w / 2, 19), (0, 13)])
        inner = polygon([(1, 1), (w - 1, 1), (w - 1, 12.6), (w / 2, 17.6), (1, 12.6)])
    frames = []
    for border, fill in THUMB_LOOKS:
        p = Picture(w, h)
        p.shape(outer, border, under=FACE)
        grad = Picture(w, h)
        grad.vgradient(0, 0, w, h, fill)
        p.shape(inner, lambda x, y, g=grad: g.get(x, y))
        frames.append(p)
    return frames


def header_bar():
    """Five frames: normal, pressed, disabled, hot, focused."""
    fills = [[(252, 252, 253), (238, 241, 245)], [(222, 229, 238), (230, 236, 244)],
             [(244, 245, 247), (244, 245, 247)], [(244, 248, 253), (226, 236, 250)],
             [(252, 252, 253), (238, 241, 245)]]
    frames = []
    for fill in fills:
        p = Picture(40, 20)
        p.vgradient(0, 0, 40, 20, fill)
        p.rect(0, 19, 40, 20, (200, 206, 214))
        p.rect(39, 3, 40, 17, (212, 217, 224))
        frames.append(p)
    return hstack(frames)


def tool_bars():
    """Five frames of a tool button: normal (flat), pressed, disabled
    (flat), hot, checked."""
    looks = [None, ((120, 150, 196), (200, 214, 234)), None, ((150, 180, 220), (228, 237, 250)),
             ((120, 150, 196), (214, 228, 246))]
    frames = []
    for look in looks:
        p = Picture(22, 22)
        if look:
            border, fill = look
            p.shape(rounded_rect(0, 0, 22, 22, 3.5), border, under=FACE)
            p.shape(rounded_rect(1, 1, 21, 21, 2.5), fill)
        frames.append(p)
    return hstack(frames)


def mdi_controls():
    """Twelve cells: minimize, restore and close of a maximized child
    window, each normal, pressed, hot, disabled; drawn on the menu bar."""
    bar = (244, 246, 248)
    cells = []
    for kind in ("minimize", "restore", "close"):
        for fill, ink in ((None, (60, 68, 80)), ((190, 208, 234), (30, 62, 110)),
                          ((214, 228, 246), ACCENT), (None, (176, 182, 192))):
            p = Picture(16, 14)
            if fill:
                shape = rounded_rect(0.5, 0.5, 15.5, 13.5, 3)
                p.shape(shape, fill)
                blend_rim(p, shape, fill, lambda x, y: bar)
            glyph = caption_glyph(kind)
            scaled = lambda px, py, g=glyph: g(px * 10 / 8 + 4, py * 10 / 8 + 1.25)  # noqa: E731
            p.shape(scaled, ink)
            if fill is None:
                blend_rim(p, scaled, ink, lambda x, y: bar)
            cells.append(p)
    return hstack(cells)


# ---------------------------------------------------------------- description

def description(files):
    lines = [HEADER, ""]

    def section(name, *pairs):
        lines.append("[%s]" % name)
        for k, v in pairs:
            lines.append("%s=%s" % (k, v))
        lines.append("")

    def rgb(c):
        return "%d %d %d" % tone(c)

    def title_rgb(c):
        return "%d %d %d" % c

    section("TitlebarSkin", ("SkinName", SKIN_NAME))
    section("Personality",
            ("Left", files["left"]), ("Right", files["right"]), ("Top", files["top"]),
            ("Bottom", files["bottom"]),
            ("LeftTopHeight", 0), ("LeftBotHeight", BORDER), ("LeftFrame", 2),
            ("LeftStretch", 1), ("LeftTrans", 0),
            ("RightTopHeight", 0), ("RightBotHeight", BORDER), ("RightFrame", 2),
            ("RightStretch", 1), ("RightTrans", 0),
            ("TopTopHeight", 8), ("TopBotHeight", 8), ("TopFrame", 2), ("TopStretch", 1),
            ("TopTrans", 1),
            ("BottomTopHeight", 0), ("BottomBotHeight", 0), ("BottomFrame", 2),
            ("BottomStretch", 1), ("BottomTrans", 0),
            ("TextShift", 30), ("TextShiftVert", 0), ("TextRightClip", 100),
            ("TextAlignment", 0),
            ("ActiveTextR", TITLE_TEXT_ACTIVE[0]), ("ActiveTextG", TITLE_TEXT_ACTIVE[1]),
            ("ActiveTextB", TITLE_TEXT_ACTIVE[2]),
            ("InActiveTextR", TITLE_TEXT_INACTIVE[0]), ("InActiveTextG", TITLE_TEXT_INACTIVE[1]),
            ("InActiveTextB", TITLE_TEXT_INACTIVE[2]),
            ("menuBar", files["menubar"]), ("TileMenu", 1), ("TileLeftMenu", 2),
            ("TileRightMenu", 2))
    section("Fonts", ("FontHeight", 14))
    section("Colours", *[(k, title_rgb(c) if k in TITLE_COLOURS else rgb(c))
                         for k, c in colours()])
    section("Customcolors", *[("Color%d" % i, rgb(c)) for i, c in enumerate(CUSTOM_COLOURS)])

    right = lambda n: BORDER + n * (CAPTION_BTN_W + 2)  # noqa: E731
    caption = [("Button.SysMenu", 3, 0, SYSMENU_X, SYSMENU_Y, 0, 0, "sysmenu"),
               ("Button.Close", 0, 1, right(1), CAPTION_BTN_Y, 0, 0, "close"),
               ("Button.Maximize", 1, 1, right(2), CAPTION_BTN_Y, 2, 6, "maximize"),
               ("Button.Restore", 1, 1, right(2), CAPTION_BTN_Y, 1, 6, "restore"),
               ("Button.Minimize", 2, 1, right(3), CAPTION_BTN_Y, 0, 6, "minimize")]
    for name, action, align, x, y, vis, vis1, key in caption:
        section(name, ("Action", action), ("Align", align), ("Xcoord", x), ("Ycoord", y),
                ("Visibility", vis), ("Visibility1", vis1), ("frame", 4),
                ("ButtonImage", files[key]))
    section("MDICONTROLS", ("Image", files["mdicontrols"]))

    section("Buttons", ("Bitmap", files["buttons"]), ("LeftWidth", 4), ("RightWidth", 4),
            ("TopHeight", 4), ("BottomHeight", 4), ("Trans", 0), ("Tile", 0),
            ("CheckButton", files["check"]), ("CheckButtonFrame", 12),
            ("RadioButton", files["radio"]), ("RadioButtonFrame", 8))

    def image(name, key, margins=(0, 0, 0, 0), trans=0, tile=0, extra=()):
        l, t, r, b = margins
        section(name, ("Image", files[key]), ("LeftWidth", l), ("TopHeight", t),
                ("RightWidth", r), ("BottomHeight", b), ("Trans", trans), ("Tile", tile), *extra)

    section("Progress", ("Bitmap", files["progress"]), ("Style", 0), ("LeftWidth", 4),
            ("TopHeight", 4), ("RightWidth", 4), ("BottomHeight", 4), ("Trans", 1), ("Tile", 0))
    image("Progress.Chunk", "progresschunk", (1, 1, 1, 1), extra=(("Frame", 1),))
    image("GroupBoxEdge", "groupedge", (4, 4, 4, 4), trans=1)
    image("GroupBox", "grouplabel", (2, 2, 2, 2),
          extra=(("BackgroundAlignment", 0), ("BackgroundLeftShift", 4),
                 ("BackgroundRightShift", 4)))
    image("Tabs", "tabs", (4, 5, 4, 2), trans=1,
          extra=(("Style", 1), ("NormalColour2", rgb(TAB_TEXT)),
                 ("MouseOverColour2", rgb(TAB_TEXT_SELECTED))))
    image("StatusBarEdges", "statusbar", (2, 2, 2, 2), extra=(("NormalColour2", rgb(STATUS_TEXT)),))
    image("Tab.Pane", "tabpane", (4, 4, 4, 4))
    image("ToolBars", "toolbars", (4, 4, 4, 4), trans=1)
    image("ComboButton", "combobutton", (3, 3, 3, 3), trans=1)
    image("SunkEdge", "sunkedge", (3, 3, 3, 3))
    image("ExtraImages", "extraimages", trans=1)
    image("Headerbar", "headerbar", (3, 3, 3, 3), extra=(("Frame", 5),))
    image("MenuItem", "menuitem", (4, 4, 4, 4))
    image("MenuBackground", "menubackground", (3, 3, 3, 3))
    image("Scrollbar", "scrollbar")
    image("HorzScroll", "horzscroll", (1, 1, 1, 1))
    image("VertScroll", "vertscroll", (1, 1, 1, 1))
    image("HorzScrollThumb", "horzthumb", (6, 0, 6, 0), extra=(("FrameCount", 4),))
    image("VertScrollThumb", "vertthumb", (0, 6, 0, 6), extra=(("FrameCount", 4),))
    for name, key in (("Trackbar.ThumbHorz", "thumbhorz"), ("Trackbar.ThumbVert", "thumbvert"),
                      ("Trackbar.ThumbLeft", "thumbleft"), ("Trackbar.ThumbRight", "thumbright"),
                      ("Trackbar.ThumbUp", "thumbup"), ("Trackbar.ThumbDown", "thumbdown")):
        image(name, key, trans=1)
    image("UpDown.Horz", "updownhorz", (3, 3, 3, 3))
    image("UpDown.Vert", "updownvert", (3, 3, 3, 3))
    image("Track", "track", (3, 3, 3, 3), trans=1, extra=(("Frame", 1),))
    image("TRACKVERT", "trackvert", (3, 3, 3, 3), trans=1, extra=(("Frame", 1),))
    return "\r\n".join(lines).encode("ascii")


TAB_TEXT = (54, 60, 70)
TAB_TEXT_SELECTED = INK
STATUS_TEXT = (50, 56, 66)


# ---------------------------------------------------------------- assembly

TITLE_COLOURS = ("TitleTextActive", "TitleTextNoActive")


def colours():
    """The colour table; the caption's text colours follow the palette."""
    table = dict(COLOURS)
    table["TitleTextActive"] = TITLE_TEXT_ACTIVE
    table["TitleTextNoActive"] = TITLE_TEXT_INACTIVE
    return [(k, table[k]) for k, _ in COLOURS]


def toned(pic):
    out = pic.copy()
    out.px = [[None if c is None else tone(c) for c in row] for row in out.px]
    return out


def pictures():
    """Every bitmap of the skin: key -> (file name, picture)."""
    thumbs_box = trackbar_thumb("box")
    thumbs_down = trackbar_thumb("down")
    arrows = {
        "thumbhorz": hstack(thumbs_box),
        "thumbvert": hstack([f.transposed() for f in thumbs_box]),
        "thumbdown": hstack(thumbs_down),
        "thumbup": hstack([f.flipped() for f in thumbs_down]),
        "thumbright": hstack([f.transposed() for f in thumbs_down]),
        "thumbleft": hstack([f.transposed().mirrored() for f in thumbs_down]),
    }
    hthumb = scroll_thumb()
    htrack = scroll_track()
    pics = {
        "top": vstack([top_frame(True), top_frame(False)]),
        "left": hstack([side_frame(True), side_frame(False)]),
        "right": hstack([side_frame(True).mirrored(), side_frame(False).mirrored()]),
        "bottom": vstack([bottom_frame(True), bottom_frame(False)]),
        "close": caption_button("close"),
        "maximize": caption_button("maximize"),
        "restore": caption_button("restore"),
        "minimize": caption_button("minimize"),
        "sysmenu": system_menu_button(),
        "mdicontrols": mdi_controls(),
        "buttons": push_buttons(),
        "check": check_boxes(),
        "radio": radio_buttons(),
        "menubar": menu_bar(),
        "menuitem": menu_items(),
        "menubackground": menu_background(),
        "scrollbar": scroll_arrows(),
        "horzscroll": htrack,
        "vertscroll": transpose_frames(htrack, 8, 4),
        "horzthumb": hthumb,
        "vertthumb": transpose_frames(hthumb, 24, 4),
        "tabs": tabs(),
        "tabpane": tab_pane(),
        "sunkedge": sunk_edge(),
        "combobutton": combo_button(),
        "extraimages": extra_images(),
        "statusbar": status_bar(),
        "grouplabel": group_box_label(),
        "groupedge": group_box_edge(),
        "progress": progress_track(),
        "progresschunk": progress_chunk(),
        "updownhorz": up_down(False),
        "updownvert": up_down(True),
        "track": track(False),
        "trackvert": track(True),
        "headerbar": header_bar(),
        "toolbars": tool_bars(),
    }
    pics.update(arrows)
    pics = {k: p if k in FRAME_PICTURES else toned(p) for k, p in pics.items()}
    return {k: (k + ".bmp", p) for k, p in pics.items()}


def check_contrast():
    """Body text must stay readable: WCAG ratio of at least 4.5 : 1."""
    pairs = [(what, tone(a), tone(b)) for what, a, b in [
        ("window text on face", INK, FACE),
        ("menu text on menu", INK, MENU),
        ("menu bar text on menu bar", INK, COLOUR["Menubar"]),
        ("menu bar text on hot item", INK, COLOUR["ButtonHilight"]),
        ("selected text", WHITE, ACCENT),
        ("tab text", TAB_TEXT, (224, 229, 236)),
        ("status text", STATUS_TEXT, FACE),
    ]]
    for y in range(7, TITLE_H - 6):
        pairs.append(("active title row %d" % y, TITLE_TEXT_ACTIVE, title_colour(True, y)))
        pairs.append(("inactive title row %d" % y, TITLE_TEXT_INACTIVE, title_colour(False, y)))
    worst = min(pairs, key=lambda p: contrast(p[1], p[2]))
    ratio = contrast(worst[1], worst[2])
    if ratio < 4.5:
        raise SystemExit("skingen: %s has contrast %.2f, below 4.5" % (worst[0], ratio))
    return pairs


def main(argv):
    args = argv[1:]
    if args[:1] == ["--dark"]:
        use_dark_palette()
        args = args[1:]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    out = args[0]
    check_contrast()
    os.makedirs(out, exist_ok=True)
    pics = pictures()
    files = {k: name for k, (name, _) in pics.items()}
    for name, pic in pics.values():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp24(pic))
    with open(os.path.join(out, DESCRIPTION_FILE), "wb") as f:
        f.write(description(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
