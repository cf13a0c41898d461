#!/usr/bin/env python3
"""Writes the ramp courses of the driving game, content/templates/rampas/*.json.

Every course is cloned at the same point high above the field and the old ones stay, so each
course runs out from above the farmyard (50 units from the clone point along x and z, the
middle of the field) along its own direction, 15 directions 24 degrees apart, and never
crosses another. A course is five stages, each 4 units lower than the one before, joined by
gentle ramps, and a last ramp down into the field, where the flowers are. Each stage ends in a
checkpoint arch with its respawn place just after it; a respawn volume below each high stage
catches a vehicle that falls off, high enough above the hills that nothing on the field
reaches it; the way off at the bottom takes those volumes away. The difficulty (0 for the first course, 14 for the last)
narrows the platforms and bridges, widens the gaps and adds jumps and zigzags.

Run it again after changing it: python3 scripts/make_courses.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates", "rampas")
STAGE_DROP = 4.0  # each stage is this much lower than the one before
START_R = 24.0    # distance of the start platform from the middle of the fan
FAN = [50, 0, 50]  # the middle of the fan, from the clone point at (200, 30, 200)
CLONE_Y = 30.0
FIELD_TOP = 11.0  # the field's hills stay below this height; respawn volumes stay above it
THICK = 1.0       # platform thickness
COLOURS = ["#ffd23f", "#ff8c42", "#4fb0e8", "#7cc95a", "#f27ab8"]
RAMP_COLOUR = "#fff3c4"
RAIL_COLOUR = "#ffffff"


def box(name, centre, size, colour, pitch=0.0, collider=True):
    o = {"name": name, "position": [round(v, 3) for v in centre], "scale": [round(v, 3) for v in size],
         "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "material": {"color": colour}}]}
    if pitch:
        o["rotation"] = [round(pitch, 3), 0, 0]
    if collider:
        o["components"].append({"type": "BoxCollider"})
    return o


class Course:
    def __init__(self, name, difficulty, yaw):
        self.name, self.d, self.yaw = name, difficulty, yaw
        self.parts, self.marks, self.volumes = [], [], []
        self.z, self.x, self.y = START_R, 0.0, 0.0  # where the next piece starts (top surface height y)
        self.n = 0

    def piece(self, prefix):
        self.n += 1
        return f"{prefix}{self.n:02d}"

    def flat(self, length, width, colour, rails=False):
        zc = self.z + length / 2
        self.parts.append(box(self.piece("plano"), (self.x, self.y - THICK / 2, zc), (width, THICK, length), colour))
        if rails:
            for side in (-1, 1):
                self.parts.append(box(self.piece("baranda"), (self.x + side * (width / 2 - 0.2), self.y + 0.25, zc),
                                      (0.4, 0.5, length), RAIL_COLOUR))
        self.z += length

    def ramp(self, length, rise, width, colour=RAMP_COLOUR):
        """A straight ramp from the current height to `rise` higher (lower when negative)."""
        slope = math.atan2(rise, length)
        run = math.hypot(length, rise)
        # The box's top face runs from (z, y) to (z + length, y + rise).
        cz = self.z + length / 2 - math.sin(slope) * (-THICK / 2)
        cy = self.y + rise / 2 - math.cos(slope) * THICK / 2
        self.parts.append(box(self.piece("rampa"), (self.x, cy, cz), (width, THICK, run + 0.2), colour,
                              pitch=-math.degrees(slope)))
        self.z += length
        self.y += rise

    def gap(self, length, drop=0.0):
        self.z += length
        self.y -= drop

    def shift(self, dx):
        self.x += dx

    def mark(self, name, dz=0.0, dy=1.5):
        self.marks.append({"name": name, "position": [round(self.x, 3), round(self.y + dy, 3), round(self.z + dz, 3)]})

    def template(self):
        return {"comment": f"Ramp course, difficulty {self.d} of 14 (made by scripts/make_courses.py)",
                "object": {"name": self.name, "children": [
                    {"name": "pista", "position": FAN, "rotation": [0, self.yaw, 0], "children": self.parts + self.marks + self.volumes}]}}


def stage_feature(c, stage, colour):
    """The middle of a stage: what makes it harder as the difficulty grows."""
    d = c.d
    width = 8.0 - 0.28 * d
    bridge = 5.6 - 0.16 * d
    kinds = ["lomo", "puente"]
    if d >= 2:
        kinds.append("zigzag")
    if d >= 3:
        kinds.append("hueco")
    if d >= 7:
        kinds.append("salto")
    kind = kinds[(d + stage * 3) % len(kinds)]
    if kind == "lomo":  # a hump: up and down again
        c.ramp(4, 0.8 + 0.05 * d, width)
        c.flat(2, width, colour)
        c.ramp(4, -(0.8 + 0.05 * d), width)
    elif kind == "puente":  # a long narrow bridge
        c.flat(7 + 0.3 * d, bridge, RAMP_COLOUR, rails=d < 4)
    elif kind == "zigzag":  # the track steps sideways twice
        step = 1.5 + 0.12 * d
        for s in (step, -step):
            c.shift(s)
            c.flat(4, width, colour)
    elif kind == "hueco":  # a gap to cross, landing a little lower
        c.gap(0.5 + 0.1 * d, drop=0.4)
        c.flat(5, width, colour)
    else:  # "salto": a kicker ramp and a wider gap
        c.ramp(3, 0.6, width)
        c.gap(1.0 + 0.08 * d, drop=1.2)
        c.flat(5, width, colour)
    return kind


def build(name, difficulty, yaw):
    c = Course(name, difficulty, yaw)
    d = difficulty
    width = 8.0 - 0.28 * d
    rails = d < 6
    c.mark("chek01", dz=4)
    for stage in range(5):
        colour = COLOURS[(stage + d) % len(COLOURS)]
        top = c.y
        z0 = c.z
        first = len(c.parts)
        c.flat(10 if stage == 0 else 3, width, colour, rails=rails)
        stage_feature(c, stage, colour)
        c.flat(8, width, colour, rails=rails)
        # The checkpoint arch, and the respawn place just past it.
        gate_z = c.z - 6
        c.parts.append(checkpoint(c, stage + 1, gate_z, width))
        c.mark(f"chek{stage + 1}", dz=-2.2)
        # Down to the next stage, or into the field after the last one.
        if stage < 4:
            c.ramp(10, -STAGE_DROP, width)
        else:
            c.ramp(30, -(CLONE_Y + c.y + 1), width)
        bottom = max(top - 10, FIELD_TOP - CLONE_Y)
        if top - 6 - bottom >= 2:  # room for a volume; a fall from lower down just lands on the field
            xs = [p["position"][0] for p in c.parts[first:]]
            c.volumes.append(volume(f"reaparece{stage + 1}", (min(xs) + max(xs)) / 2, max(xs) - min(xs) + width + 16,
                                    top - 6, bottom, z0, c.z if stage < 4 else z0 + 20))
    c.parts.append(exit_gate(c, [v["name"] for v in c.volumes]))
    return c.template()


def checkpoint(c, n, z, width):
    banner = f"pancarta{n}"
    half = width / 2 + 0.4
    return {"name": f"control{n}", "position": [round(c.x, 3), round(c.y + 2, 3), round(z, 3)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [round(width, 3), 4, 1.5]},
        {"type": "AudioSource"},
        {"type": "Trigger_chequear", "part": "rampas/estrellitas", "chek": "chek", "pancarta": f"pista/control{n}/{banner}",
         "activa": "bandera_activa", **{f"chek{k}": f"pista/chek{k}" for k in range(1, 6)}}],
        "children": [
            {"name": "poste_izq", "position": [-half, 0.5, 0], "scale": [0.5, 2.5, 0.5],
             "components": [{"type": "MeshFilter", "mesh": "cylinder"}, {"type": "MeshRenderer", "material": {"color": RAIL_COLOUR}}]},
            {"name": "poste_der", "position": [half, 0.5, 0], "scale": [0.5, 2.5, 0.5],
             "components": [{"type": "MeshFilter", "mesh": "cylinder"}, {"type": "MeshRenderer", "material": {"color": RAIL_COLOUR}}]},
            {"name": banner, "position": [0, 3.1, 0], "scale": [round(2 * half + 0.5, 3), 1.2, 0.2],
             "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "material": {"color": [1, 1, 1], "mainTexture": "bandera"}}]}]}


def volume(name, x, width, top, bottom, z0, z1):
    """A respawn volume from `top` down to `bottom` below a stage, wider than the stage."""
    return {"name": name, "position": [round(x, 3), round((top + bottom) / 2, 3), round((z0 + z1) / 2, 3)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [round(width, 3), round(top - bottom, 3), round(z1 - z0 + 6, 3)]},
        {"type": "Trigger_restart"}]}


def exit_gate(c, volumes):
    """Where the last ramp goes into the field: a tall, wide gate over the end of the ramp and a
    little beyond, as the hills there vary."""
    return {"name": "salida", "position": [round(c.x, 3), round(FIELD_TOP / 2 + 1 - CLONE_Y, 3), round(c.z - 3, 3)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [30, FIELD_TOP + 2, 18]}] +
        [{"type": "Trigger_destroy", "collider_restart": f"pista/{v}"} for v in volumes]}


def main():
    os.makedirs(OUT, exist_ok=True)
    courses = [("plataformas", 0, 0.0)] + [(f"rampa{i:02d}", i + 1 if i else 0, 24.0 * (i + 1)) for i in range(14)]
    for name, d, yaw in courses:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(build(name, min(d, 14), yaw), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
