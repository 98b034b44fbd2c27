#!/usr/bin/env python3
"""Draws the window's icons and pictures as SVG files in icons/: the ribbon
and status-bar buttons, the application menu's items, the pictures of the
recent-documents list, the application icon and the welcome picture. One flat
style throughout: white paper with a dark grey outline, one green accent, and
a colour of their own only where a colour says something (the Word, PowerPoint
and PDF badges, the folder, the font colour). Buttons are drawn on a 32 x 32
grid and stay legible at 16 x 16. Run it after changing a drawing; the SVG
files are kept in the tree and built into the program as a Qt resource."""
import os

INK = "#3F3F3F"
GREY = "#767676"
LIGHT = "#E4E4E4"
PAPER = "#FFFFFF"
GREEN = "#217346"
GREEN_DARK = "#185C37"
GREEN_LIGHT = "#A9D8BC"
GREEN_PALE = "#E3F2E9"
RED = "#D13438"
BLUE = "#2B579A"
ORANGE = "#C43E1C"
TEAL = "#077568"
AMBER = "#F2C14E"
AMBER_DARK = "#C8912A"


def svg(body, size=32, width=None, height=None):
    width = width or size
    height = height or size
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def stroke(d, colour=INK, width=1.5, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>\n')


def shape(d, fill, line=None, width=1.0):
    outline = f' stroke="{line}" stroke-width="{width}" stroke-linejoin="round"' if line else ""
    return f'<path d="{d}" fill="{fill}"{outline}/>\n'


def group(body, transform):
    return f'<g transform="{transform}">\n{body}</g>\n'


# --- common parts -----------------------------------------------------------

def page(x=6.5, y=2.5, w=18, h=26, fold=6, lines=True):
    """A sheet of paper with a folded corner and, optionally, lines of text."""
    r, b = x + w, y + h
    body = shape(f"M{x} {y} H{r - fold} L{r} {y + fold} V{b} H{x} Z", PAPER, INK, 1.2)
    body += shape(f"M{r - fold} {y} V{y + fold} H{r} Z", LIGHT, INK, 1.2)
    if lines:
        for i in range(4):
            ly = y + fold + 4 + i * 3.5
            if ly > b - 3:
                break
            body += stroke(f"M{x + 3.5} {ly} H{r - 3.5 - (4 if i % 2 else 0)}", GREY, 1.2)
    return body


def badge(colour, glyph, x=13, y=14, w=17, h=15):
    """A coloured rounded square over the lower right of a page, with a white glyph."""
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="2" fill="{colour}"/>\n' + glyph)


def round_badge(colour, glyph, cx=23.5, cy=23.5, r=7.5):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" stroke="{PAPER}" '
            f'stroke-width="1.5"/>\n' + glyph)


def plus(cx=23.5, cy=23.5, arm=3.8):
    return stroke(f"M{cx - arm} {cy} H{cx + arm} M{cx} {cy - arm} V{cy + arm}", PAPER, 2.2)


def minus(cx=23.5, cy=23.5, arm=3.8):
    return stroke(f"M{cx - arm} {cy} H{cx + arm}", PAPER, 2.2)


def cross(cx=23.5, cy=23.5, arm=3):
    return stroke(f"M{cx - arm} {cy - arm} L{cx + arm} {cy + arm} M{cx + arm} {cy - arm} "
                  f"L{cx - arm} {cy + arm}", PAPER, 2.2)


def arrow_up(cx=23.5, cy=23.5, arm=3.8):
    return stroke(f"M{cx} {cy + arm} V{cy - arm} M{cx - arm + 0.5} {cy - 0.3} L{cx} {cy - arm} "
                  f"L{cx + arm - 0.5} {cy - 0.3}", PAPER, 2.2)


def arrow_down(cx=23.5, cy=23.5, arm=3.8):
    return stroke(f"M{cx} {cy - arm} V{cy + arm} M{cx - arm + 0.5} {cy + 0.3} L{cx} {cy + arm} "
                  f"L{cx + arm - 0.5} {cy + 0.3}", PAPER, 2.2)


# Letters as strokes in a box 10 high, placed with translate/scale.
LETTERS = {
    "A": "M0 10 L4 0 L8 10 M1.6 6.6 H6.4",
    "B": "M0 0 V10 H4.8 A2.5 2.5 0 0 0 4.8 5 H0 M0 0 H4.3 A2.5 2.5 0 0 1 4.3 5",
    "D": "M0 0 V10 H2.5 A4.6 5 0 0 0 2.5 0 Z",
    "F": "M6 0 H0 V10 M0 5 H4.6",
    "I": "M1 0 H7 M0 10 H6 M4.6 0 L2.4 10",
    "P": "M0 10 V0 H3.9 A2.8 2.8 0 0 1 3.9 5.6 H0",
    "U": "M0 0 V6 A3.8 4 0 0 0 7.6 6 V0",
    "W": "M0 0 L2.5 10 L5 2.6 L7.5 10 L10 0",
}


def letter(ch, x, y, scale, colour=PAPER, width=None):
    w = width if width is not None else 1.6 / scale
    return group(stroke(LETTERS[ch], colour, w), f"translate({x} {y}) scale({scale})")


def picture(x, y, w, h):
    """A framed landscape: green hills under an amber sun."""
    r, b = x + w, y + h
    body = f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="1.5" fill="{PAPER}" stroke="{INK}" stroke-width="1.2"/>\n'
    body += f'<circle cx="{x + w * 0.72}" cy="{y + h * 0.3}" r="{h * 0.13}" fill="{AMBER}"/>\n'
    body += shape(f"M{x + 1.5} {b - 1.5} L{x + w * 0.35} {y + h * 0.42} L{x + w * 0.58} {y + h * 0.72} "
                  f"L{x + w * 0.72} {y + h * 0.56} L{r - 1.5} {b - 1.5} Z", GREEN)
    return body


def triangle_nav(direction, bar):
    """The status bar's navigation: a green triangle, with a bar for first and last."""
    if direction == "left":
        body = shape("M22 7 V25 L9 16 Z", GREEN, GREEN_DARK, 1.2)
        if bar:
            body += f'<rect x="5" y="7" width="3.2" height="18" rx="0.8" fill="{GREEN_DARK}"/>\n'
    else:
        body = shape("M10 7 V25 L23 16 Z", GREEN, GREEN_DARK, 1.2)
        if bar:
            body += f'<rect x="23.8" y="7" width="3.2" height="18" rx="0.8" fill="{GREEN_DARK}"/>\n'
    return svg(body)


def align(kind):
    lengths = [22, 14, 22, 14, 18]
    body = ""
    for i, length in enumerate(lengths):
        y = 6 + i * 5
        if kind == "left":
            x0 = 5
        elif kind == "right":
            x0 = 27 - length
        else:
            x0 = 16 - length / 2
        body += stroke(f"M{x0} {y} H{x0 + length}", INK, 2.2)
    return svg(body)


# --- the icons --------------------------------------------------------------

def icons():
    out = {}
    folder_back = shape("M3.5 7.5 H11 L13.5 10 H25.5 V26.5 H3.5 Z", AMBER_DARK, AMBER_DARK, 1.2)
    folder_front = shape("M3.5 26.5 L7.8 14.5 H29.5 L25.2 26.5 Z", AMBER, AMBER_DARK, 1.2)
    out["open"] = svg(folder_back + shape("M8 5.5 H20 V16 H8 Z", PAPER, INK, 1.0) +
                      stroke("M10.5 9 H17.5 M10.5 12 H15.5", GREY, 1.0) + folder_front)

    out["save"] = svg(
        shape("M5 4.5 H23.5 L27.5 8.5 V27.5 H5 Z", GREEN, GREEN_DARK, 1.2) +
        shape("M9.5 4.5 H22 V12.5 H9.5 Z", LIGHT, GREEN_DARK, 1.0) +
        f'<rect x="17.5" y="6" width="2.6" height="5" fill="{GREEN_DARK}"/>\n' +
        shape("M8.5 16.5 H24 V27.5 H8.5 Z", PAPER, GREEN_DARK, 1.0) +
        stroke("M11 20 H21.5 M11 23.5 H19", GREY, 1.2))

    out["print"] = svg(
        shape("M9.5 3.5 H22.5 V13 H9.5 Z", PAPER, INK, 1.2) +
        f'<rect x="3.5" y="11.5" width="25" height="12" rx="2" fill="{GREY}" stroke="{INK}" stroke-width="1.2"/>\n' +
        f'<circle cx="24.5" cy="15" r="1.3" fill="{GREEN_LIGHT}"/>\n' +
        shape("M8.5 19.5 H23.5 V28.5 H8.5 Z", PAPER, INK, 1.2) +
        stroke("M11 23 H21 M11 26 H18", GREEN, 1.3))

    out["close"] = svg(page(x=4.5, w=18) + round_badge(GREY, cross()))

    out["pdf"] = svg(page(x=4.5, w=18) + badge(RED, letter("P", 14.8, 18.5, 0.6) +
                                               letter("D", 19.9, 18.5, 0.6) +
                                               letter("F", 25.4, 18.5, 0.6), x=12.5, y=15, w=18, h=12.5))
    out["word"] = svg(page(x=4.5, w=18) + badge(BLUE, letter("W", 16.4, 17.5, 0.92)))
    out["powerpoint"] = svg(page(x=4.5, w=18) + badge(ORANGE, letter("P", 18.2, 17.5, 0.8)))
    out["image"] = svg(picture(3.5, 6.5, 25, 19))

    out["view"] = svg(
        shape("M2.5 16 Q16 3.5 29.5 16 Q16 28.5 2.5 16 Z", PAPER, INK, 1.4) +
        f'<circle cx="16" cy="16" r="5.6" fill="{GREEN}"/>\n'
        f'<circle cx="16" cy="16" r="2.4" fill="{INK}"/>\n'
        f'<circle cx="17.6" cy="14.3" r="1.1" fill="{PAPER}"/>\n')

    pencil = (shape("M6 13 H21 V19 H6 Z", AMBER, AMBER_DARK, 1.1) +
              stroke("M6 16 H21", AMBER_DARK, 0.8) +
              shape("M21 13 L28 16 L21 19 Z", "#F6DDB0", AMBER_DARK, 1.1) +
              shape("M25.8 15.05 L28 16 L25.8 16.95 Z", INK) +
              shape("M2.5 13 H6 V19 H2.5 Z", GREEN, GREEN_DARK, 1.1))
    out["edit"] = svg(group(pencil, "rotate(135 16 16)") + stroke("M4 28.5 H14", GREEN, 2))

    text_frame = (f'<rect x="3.5" y="4.5" width="19" height="19" fill="{PAPER}" stroke="{INK}" '
                  f'stroke-width="1.2" stroke-dasharray="2.2 1.6"/>\n' +
                  letter("A", 8, 8.5, 1.05, INK, 2.0))
    out["add-text"] = svg(text_frame + round_badge(GREEN, plus()))
    out["add-image"] = svg(picture(2.5, 4.5, 21, 17) + round_badge(GREEN, plus()))

    out["rotate"] = svg(
        f'<rect x="11" y="11" width="10" height="10" fill="{GREEN_PALE}" stroke="{INK}" '
        f'stroke-width="1.2" transform="rotate(20 16 16)"/>\n' +
        stroke("M26.2 12.5 A10.5 10.5 0 1 0 25.5 21.5", GREEN, 2.6) +
        shape("M22.2 12.9 L28.6 14.6 L29.3 7.9 Z", GREEN))

    out["remove"] = svg(
        shape("M8 10.5 H24 L22.6 28.5 H9.4 Z", PAPER, INK, 1.3) +
        stroke("M12.5 14.5 L13 25 M16 14.5 V25 M19.5 14.5 L19 25", GREY, 1.3) +
        f'<rect x="5.5" y="7" width="21" height="3.2" rx="1" fill="{INK}"/>\n' +
        stroke("M13 7 V4.5 H19 V7", INK, 1.5))

    # The clipboard's commands: scissors, two sheets, a clipboard with a
    # sheet on it, and a red cross over a sheet.
    out["cut"] = svg(
        stroke("M11.5 4 L20 20.5 M20.5 4 L12 20.5", INK, 1.8) +
        f'<circle cx="10" cy="24" r="4.2" fill="{PAPER}" stroke="{GREEN}" stroke-width="2.2"/>\n' +
        f'<circle cx="22" cy="24" r="4.2" fill="{PAPER}" stroke="{GREEN}" stroke-width="2.2"/>\n')
    out["copy"] = svg(page(x=4.5, y=2.5, w=16, h=21, fold=5, lines=False) +
                      page(x=11.5, y=8.5, w=16, h=21, fold=5))
    out["paste"] = svg(
        shape("M5.5 5.5 H22.5 V28.5 H5.5 Z", AMBER, AMBER_DARK, 1.3) +
        f'<rect x="10" y="3" width="8" height="5" rx="1.2" fill="{GREY}" stroke="{INK}" stroke-width="1"/>\n' +
        page(x=13.5, y=11.5, w=14, h=18, fold=4))
    out["delete"] = svg(page(x=4.5, w=18) + round_badge(RED, cross()))

    # Undo and redo: a curved arrow turning back to the left, and its mirror.
    back_arrow = (stroke("M9 13 H20 A7 7 0 0 1 20 27 H12", GREEN, 2.8) +
                  shape("M4 13 L11 6.5 V19.5 Z", GREEN))
    out["undo"] = svg(back_arrow)
    out["redo"] = svg(group(back_arrow, "translate(32 0) scale(-1 1)"))

    out["bold"] = svg(letter("B", 9.5, 5.5, 2.1, INK, 2.0))
    out["italic"] = svg(letter("I", 9.5, 5.5, 2.1, INK, 1.15))
    out["underline"] = svg(letter("U", 9.5, 4.5, 1.7, INK, 1.45) +
                           f'<rect x="7" y="25.5" width="18" height="2.6" rx="0.6" fill="{INK}"/>\n')
    out["align-left"] = align("left")
    out["align-center"] = align("center")
    out["align-right"] = align("right")
    out["font-color"] = svg(letter("A", 8.5, 3.5, 1.9, INK, 1.3) +
                            f'<rect x="5" y="24.5" width="22" height="4.5" rx="0.8" fill="{RED}"/>\n')
    out["font-grow"] = svg(letter("A", 3, 8, 1.9, INK, 1.3) +
                           stroke("M21.5 9 L25.5 4.5 L29.5 9", GREEN, 2.2))
    out["font-shrink"] = svg(letter("A", 4, 13, 1.35, INK, 1.7) +
                             stroke("M21.5 5 L25.5 9.5 L29.5 5", GREEN, 2.2))

    out["insert-page"] = svg(page(x=4.5, w=18) + round_badge(GREEN, plus()))
    out["delete-page"] = svg(page(x=4.5, w=18) + round_badge(RED, minus()))
    out["page-up"] = svg(page(x=4.5, w=18) + round_badge(GREEN, arrow_up()))
    out["page-down"] = svg(page(x=4.5, w=18) + round_badge(GREEN, arrow_down()))

    # The thumbnail pane: a column of small pages beside the page shown.
    out["thumbnails"] = svg("".join(shape(f"M3.5 {3.5 + i * 9} H10.5 V{10 + i * 9} H3.5 Z", PAPER, INK, 1.0)
                                    for i in range(3)) +
                            shape("M13.5 3.5 H28.5 V28.5 H13.5 Z", PAPER, INK, 1.2) +
                            shape("M3.5 3.5 H10.5 V10 H3.5 Z", GREEN_PALE, GREEN, 1.2))
    out["first-page"] = triangle_nav("left", True)
    out["previous-page"] = triangle_nav("left", False)
    out["next-page"] = triangle_nav("right", False)
    out["last-page"] = triangle_nav("right", True)

    out["about"] = svg(
        f'<circle cx="16" cy="16" r="13" fill="{GREEN}"/>\n'
        f'<circle cx="16" cy="9.5" r="2.1" fill="{PAPER}"/>\n' +
        stroke("M13.5 14 H16.5 V23 M13 23.5 H19.5", PAPER, 2.6))

    out["exit"] = svg(
        shape("M5.5 3.5 H19.5 V28.5 H5.5 Z", PAPER, INK, 1.3) +
        shape("M5.5 3.5 L13.5 6.5 V30.5 L5.5 28.5 Z", GREY, INK, 1.1) +
        stroke("M17 16 H28.5 M24.5 12 L28.5 16 L24.5 20", GREEN, 2.4))

    # Drawn white for the green column of the application menu.
    out["back"] = svg(
        f'<circle cx="16" cy="16" r="13.5" fill="none" stroke="{PAPER}" stroke-width="2"/>\n' +
        stroke("M23 16 H9.5 M15 10.5 L9.5 16 L15 21.5", PAPER, 2.4))

    # The pictures of the recent-documents list (64 x 64).
    big_page = page(x=10.5, y=4.5, w=36, h=52, fold=11)
    out["publisher-document"] = svg(
        group(big_page, "translate(0 0)") +
        badge(TEAL, letter("P", 35, 32.5, 1.65, PAPER, 1.9), x=26, y=28, w=32, h=28), size=64)
    cube = (shape("M42 30 L55 36 L42 42 L29 36 Z", GREEN_LIGHT, GREEN_DARK, 1.6) +
            shape("M29 36 L42 42 V57 L29 51 Z", GREEN, GREEN_DARK, 1.6) +
            shape("M55 36 L42 42 V57 L55 51 Z", GREEN_DARK, GREEN_DARK, 1.6) +
            stroke("M35.5 33 L48.5 39 V44", PAPER, 1.8))
    out["folx-document"] = svg(big_page + cube, size=64)

    # The application: a quill over a page, on the green of the window.
    quill = (shape("M0 -7 C-10 -18 -10 -38 5 -50 C9 -36 8 -18 0 -7 Z", GREEN_PALE, GREEN_DARK, 1.5) +
             stroke("M0 0 C0.5 -16 2 -34 5 -48", GREEN_DARK, 1.5) +
             stroke("M-5.5 -16 L0.3 -11 M-7 -25 L1 -19 M-5.5 -34 L2 -27 M4.5 -22 L0.8 -17 "
                    "M5.5 -32 L1.8 -26", GREEN, 1.1) +
             stroke("M0 0 L-1.6 6", INK, 2.4))
    out["quillmark"] = svg(
        f'<rect x="2" y="2" width="60" height="60" rx="12" fill="{GREEN}"/>\n' +
        shape("M13 10 H37 L45 18 V54 H13 Z", PAPER, GREEN_DARK, 1.4) +
        shape("M37 10 V18 H45 Z", LIGHT, GREEN_DARK, 1.2) +
        stroke("M18 24 H36 M18 30 H40 M18 36 H32 M18 42 H28", GREY, 2) +
        group(quill, "translate(33 50) rotate(30)"), size=64)
    return out


def welcome():
    """The picture in the empty page area: a spread of a Publisher document, the
    quill resting on it, over a pale green disc."""
    front = (shape("M0 0 H120 V156 H0 Z", PAPER, "#9A9A9A", 1.5) +
             f'<rect x="12" y="12" width="96" height="22" fill="{GREEN}"/>\n' +
             f'<rect x="20" y="19" width="52" height="8" rx="2" fill="{PAPER}"/>\n' +
             picture(12, 42, 56, 44) +
             "".join(stroke(f"M76 {48 + i * 9} H{108 - (10 if i % 2 else 0)}", "#B5B5B5", 3.2)
                     for i in range(4)) +
             "".join(stroke(f"M12 {100 + i * 10} H{108 - (18 if i % 3 == 2 else 0)}", "#B5B5B5", 3.2)
                     for i in range(5)))
    back = (shape("M0 0 H120 V156 H0 Z", "#F7F7F7", "#B0B0B0", 1.5) +
            f'<rect x="12" y="12" width="96" height="60" fill="{GREEN_LIGHT}"/>\n' +
            "".join(stroke(f"M12 {88 + i * 10} H{108 - (22 if i % 2 else 0)}", "#C8C8C8", 3.2)
                    for i in range(6)))
    quill = (shape("M0 -14 C-18 -34 -18 -72 8 -96 C15 -70 14 -36 0 -14 Z", GREEN_PALE, GREEN_DARK, 2.2) +
             stroke("M0 0 C1 -30 4 -64 8 -94", GREEN_DARK, 2.2) +
             stroke("M-9 -30 L0.6 -21 M-11.5 -46 L1.6 -35 M-10 -62 L2.8 -50 M-5 -77 L4.4 -66 "
                    "M8 -40 L1.3 -32 M9.5 -58 L2.6 -48 M9 -76 L4.6 -64", GREEN, 1.8) +
             stroke("M0 0 L-3 11", INK, 4))
    body = (f'<circle cx="160" cy="112" r="104" fill="{GREEN_PALE}"/>\n' +
            group(back, "translate(118 34) rotate(8 60 78)") +
            group(front, "translate(74 30) rotate(-6 60 78)") +
            group(quill, "translate(214 168) rotate(30)"))
    return svg(body, width=320, height=224)


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(here, exist_ok=True)
    drawings = icons()
    drawings["welcome"] = welcome()
    for name, text in drawings.items():
        with open(os.path.join(here, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(text)
