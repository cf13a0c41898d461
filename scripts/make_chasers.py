#!/usr/bin/env python3
"""Writes the driving game's two chasers, the bull and the T-rex, and their clips:
content/templates/{toro_persigue,trex_persigue}.json and content/animations/{toro_persigue,trex}/.

Both are round, bright and waddling, with big eyes: a three-year-old should laugh at them.
The small parts use the lighter round meshes, so each chaser stays near 10k triangles.
The clips pose the parts below "Modelo" only, as the navigation moves the chaser's own object.

Run it again after changing it: python3 scripts/make_chasers.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def part(name, mesh, pos, scale, colour, rot=None, children=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": {"color": colour}}]}
    if rot:
        o["rotation"] = rot
    if children:
        o["children"] = children
    return o


def group(name, pos, children, rot=None):
    o = {"name": name, "position": pos, "children": children}
    if rot:
        o["rotation"] = rot
    return o


def eye(name, pos, size):
    """A big friendly eye: white ball, large dark pupil looking ahead, a shine."""
    return part(name, "sphere", pos, [size, size, size], "#ffffff", children=[
        part("Pupila", "sphere_medium", [0, 0.02, 0.3], [0.62, 0.62, 0.45], "#2b2118"),
        part("Brillo", "sphere_low", [0.14, 0.18, 0.48], [0.22, 0.22, 0.12], "#ffffff")])


def dark_eye(name, pos):
    """The parade bull's eye: a dark ball with a shine."""
    return part(name, "sphere", pos, [BULL_EYE] * 3, "#222222", children=[
        part("Brillo", "sphere_low", [0, 0.25, 0.3], [0.35, 0.35, 0.35], "#ffffff")])


GREEN, BELLY, SPIKE = "#74c655", "#f7eab0", "#ff9f43"
# The parade bull's own colours.
BULL, SNOUT, NOSE, HOOF, TUFT, GOLD, HORN = "#3a2418", "#6b4030", "#201010", "#2a1a12", "#3a2a20", "#f2c230", "#f4ecd4"
BULL_EYE = 0.3


def bull():
    """The parade's bull grown to chasing size: dark brown with a hump, cream bent horns, a gold
    ring in its nose and legs that taper to a slim shin over a hoof."""
    legs = []
    for i, (x, z) in enumerate([(0.5, 0.75), (-0.5, 0.75), (0.5, -0.75), (-0.5, -0.75)]):
        legs.append(group(f"Pata{i + 1}", [x, 0.85, z], [
            part("Muslo", "cone_medium", [0, -0.2, 0], [0.5, 0.5, 0.5], BULL, rot=[180, 0, 0]),
            part("Pierna", "cylinder_medium", [0, -0.51, 0], [0.24, 0.21, 0.24], BULL),
            part("Pezuna", "cylinder_medium", [0, -0.78, 0.03], [0.34, 0.07, 0.38], HOOF)]))
    ring = [part(f"Cuenta{i}", "sphere_low", [round(0.12 * math.sin(a), 3), round(0.12 - 0.12 * math.cos(a), 3), 0],
                 [0.07, 0.07, 0.07], GOLD) for i, a in ((i, i * math.pi / 6) for i in range(12))]

    def horn(name, side):
        return group(name, [0.26 * side, 0.47, -0.06], [
            part("Base", "capsule", [0, 0.16, 0], [0.2, 0.2, 0.2], HORN),
            group("Curva", [0, 0.33, 0], [part("Punta", "cone_medium", [0, 0.11, 0], [0.17, 0.28, 0.17], HORN)],
                  rot=[0, 0, 60 * side])], rot=[0, 0, -72 * side])

    head = group("Cabeza", [0, 1.95, 1.3], [
        part("Craneo", "sphere", [0, 0, 0], [1.15, 1.08, 1.15], BULL),
        part("Hocico", "sphere_medium", [0, -0.22, 0.5], [0.72, 0.52, 0.52], SNOUT),
        part("NarizI", "sphere_low", [-0.13, -0.14, 0.75], [0.12, 0.1, 0.06], NOSE),
        part("NarizD", "sphere_low", [0.13, -0.14, 0.75], [0.12, 0.1, 0.06], NOSE),
        group("Aro", [0, -0.5, 0.74], ring),
        dark_eye("OjoI", [-0.29, 0.14, 0.45]),
        dark_eye("OjoD", [0.29, 0.14, 0.45]),
        horn("CuernoI", -1), horn("CuernoD", 1),
        part("OrejaI", "sphere_medium", [-0.63, 0.17, -0.06], [0.63, 0.18, 0.32], BULL, rot=[0, 0, -20]),
        part("OrejaD", "sphere_medium", [0.63, 0.17, -0.06], [0.63, 0.18, 0.32], BULL, rot=[0, 0, 20])])
    tail = group("Cola", [0, 1.55, -1.15], [
        part("Rabo", "cylinder_low", [0, -0.3, -0.1], [0.1, 0.3, 0.1], BULL, rot=[-20, 0, 0]),
        part("Borla", "sphere_low", [0, -0.62, -0.22], [0.25, 0.3, 0.25], TUFT)])
    model = group("Modelo", [0, 0, 0], [
        part("Cuerpo", "capsule", [0, 1.4, 0], [1.5, 1.2, 1.35], BULL, rot=[90, 0, 0]),
        part("Joroba", "sphere", [0, 1.95, 0.5], [1.25, 1.05, 1.25], BULL),
        head, tail] + legs)
    return model


def trex():
    legs = []
    for side, x in (("I", -0.65), ("D", 0.65)):
        legs.append(group(f"Pierna{side}", [x, 1.55, -0.1], [
            part("Muslo", "sphere_medium", [0, -0.35, 0], [0.85, 1.2, 1.0], GREEN),
            part("Canilla", "cylinder_medium", [0, -0.95, 0.1], [0.38, 0.35, 0.38], GREEN),
            part("Pie", "sphere_medium", [0, -1.35, 0.35], [0.75, 0.35, 1.1], GREEN, children=[
                part("Una1", "sphere_low", [-0.25, 0, 0.45], [0.2, 0.45, 0.2], "#ffffff"),
                part("Una2", "sphere_low", [0.25, 0, 0.45], [0.2, 0.45, 0.2], "#ffffff")])]))
    arms = []
    for side, x in (("I", -0.75), ("D", 0.75)):
        arms.append(group(f"Brazo{side}", [x, 2.7, 0.95], [
            part("Hueso", "capsule_medium", [0, -0.15, 0.15], [0.2, 0.22, 0.2], GREEN, rot=[60, 0, 0]),
            part("Mano", "sphere_low", [0, -0.3, 0.4], [0.22, 0.18, 0.22], BELLY)]))
    jaw = group("Mandibula", [0, -0.32, 0.1], [
        part("Quijada", "sphere_medium", [0, 0, 0.3], [1.15, 0.45, 1.45], BELLY)] + [
        part(f"Diente{i}", "cone_low", [x, 0.22, 0.85], [0.14, 0.2, 0.14], "#ffffff") for i, x in enumerate([-0.3, -0.1, 0.1, 0.3])])
    head = group("Cabeza", [0, 3.75, 1.1], [
        part("Craneo", "sphere", [0, 0.05, 0.25], [1.35, 1.1, 1.7], GREEN),
        jaw,
        eye("OjoI", [-0.42, 0.42, 0.55], 0.62),
        eye("OjoD", [0.42, 0.42, 0.55], 0.62),
        part("CejaI", "box", [-0.42, 0.8, 0.62], [0.42, 0.09, 0.1], "#3f7a2e", rot=[0, 0, -12]),
        part("CejaD", "box", [0.42, 0.8, 0.62], [0.42, 0.09, 0.1], "#3f7a2e", rot=[0, 0, 12]),
        part("NarizI", "sphere_low", [-0.2, 0.2, 1.07], [0.12, 0.1, 0.06], "#3f7a2e"),
        part("NarizD", "sphere_low", [0.2, 0.2, 1.07], [0.12, 0.1, 0.06], "#3f7a2e"),
        part("MejillaI", "sphere_low", [-0.6, 0.0, 0.6], [0.3, 0.22, 0.1], "#ffb3b3"),
        part("MejillaD", "sphere_low", [0.6, 0.0, 0.6], [0.3, 0.22, 0.1], "#ffb3b3")])
    spikes = [part(f"Pua{i}", "cone_medium", [0, y, z], [0.35, 0.45, 0.35], SPIKE, rot=[r, 0, 0])
              for i, (y, z, r) in enumerate([(3.35, 0.1, -10), (3.25, -0.5, -25), (2.95, -1.05, -45), (2.55, -1.6, -60)])]
    tail = group("Cola", [0, 2.0, -1.2], [
        part("Rabo", "cone", [0, 0, -1.2], [1.05, 2.6, 1.05], GREEN, rot=[-100, 0, 0]),
        part("PuaCola", "cone_medium", [0, 0.35, -1.5], [0.25, 0.35, 0.25], SPIKE, rot=[-30, 0, 0])])
    model = group("Modelo", [0, 0, 0], [
        part("Cuerpo", "sphere", [0, 2.3, 0], [1.75, 2.2, 2.3], GREEN, rot=[-15, 0, 0]),
        part("Panza", "sphere", [0, 2.15, 0.35], [1.3, 1.75, 1.7], BELLY, rot=[-15, 0, 0]),
        head, tail] + legs + arms + spikes)
    return model


def track(path, times, **keys):
    t = {"path": path, "times": times}
    t.update(keys)
    return t


def waddle(length, roll, bob, legs, leg_amount, extra=()):
    """The chasers' run: a side to side roll with a bounce at every step and swinging legs."""
    q = length / 4
    times = [0, q, 2 * q, 3 * q, length]
    tracks = [track("Modelo", times, positions=[[0, 0, 0], [0, bob, 0], [0, 0, 0], [0, bob, 0], [0, 0, 0]],
                    eulers=[[0, 0, -roll], [0, 0, 0], [0, 0, roll], [0, 0, 0], [0, 0, -roll]])]
    half = [0, 2 * q, length]
    for path, phase in legs:
        tracks.append(track(path, half, eulers=[[leg_amount * phase, 0, 0], [-leg_amount * phase, 0, 0], [leg_amount * phase, 0, 0]]))
    tracks.extend(extra)
    return tracks


def blink(paths, size, length, at):
    out = []
    for p in paths:
        s, shut = [size, size, size], [size, size * 0.12, size]
        out.append(track(p, [0, at, at + 0.08, at + 0.16, length], scales=[s, s, shut, s, s]))
    return out


def clips_bull():
    legs = [("Modelo/Pata1", 1), ("Modelo/Pata2", -1), ("Modelo/Pata3", -1), ("Modelo/Pata4", 1)]
    tail = lambda l: track("Modelo/Cola", [0, l / 2, l], eulers=[[0, -25, 0], [0, 25, 0], [0, -25, 0]])
    eyes = ["Modelo/Cabeza/OjoI", "Modelo/Cabeza/OjoD"]
    return {
        "corre": {"length": 0.5, "loop": True, "tracks": waddle(0.5, 8, 0.2, legs, 32, [tail(0.5)])},
        "corre_ataca": {"length": 1.0, "loop": False, "tracks": waddle(1.0, 10, 0.3, legs, 40, [
            track("Modelo/Cabeza", [0, 0.25, 0.75, 1.0], eulers=[[0, 0, 0], [28, 0, 0], [28, 0, 0], [0, 0, 0]]), tail(1.0)])},
        "ataca": {"length": 0.8, "loop": False, "tracks": [
            track("Modelo", [0, 0.2, 0.4, 0.8], positions=[[0, 0, 0], [0, 0.1, -0.3], [0, 0, 0.7], [0, 0, 0]]),
            track("Modelo/Cabeza", [0, 0.2, 0.4, 0.6, 0.8], eulers=[[0, 0, 0], [-10, 0, 0], [35, 0, 0], [-8, 0, 0], [0, 0, 0]])]},
        "parado": {"length": 2.4, "loop": True, "tracks": [
            track("Modelo", [0, 1.2, 2.4], scales=[[1, 1, 1], [1.03, 0.98, 1.03], [1, 1, 1]]),
            track("Modelo/Cabeza", [0, 0.6, 1.2, 1.8, 2.4], eulers=[[0, 0, 0], [0, 18, 6], [0, 0, 0], [0, -18, -6], [0, 0, 0]]),
            tail(2.4)] + blink(eyes, BULL_EYE, 2.4, 1.5)},
        "gana": {"length": 1.6, "loop": False, "tracks": [
            track("Modelo", [0, 0.2, 0.4, 0.6, 0.8, 1.2, 1.6], positions=[[0, 0, 0], [0, 0.9, 0], [0, 0, 0], [0, 0.9, 0], [0, 0, 0], [0, 0.5, 0], [0, 0, 0]],
                  eulers=[[0, 0, 0], [0, 90, 0], [0, 180, 0], [0, 270, 0], [0, 360, 0], [0, 360, 0], [0, 360, 0]]),
            track("Modelo/Cabeza", [0, 0.4, 1.2, 1.6], eulers=[[0, 0, 0], [-25, 0, 0], [-25, 0, 0], [0, 0, 0]]), tail(1.6)]},
    }


def clips_trex():
    legs = [("Modelo/PiernaI", 1), ("Modelo/PiernaD", -1)]
    arms = lambda l: [track(f"Modelo/Brazo{s}", [0, l / 2, l], eulers=[[-30 * p, 0, 0], [30 * p, 0, 0], [-30 * p, 0, 0]])
                      for s, p in (("I", 1), ("D", -1))]
    tail = lambda l: track("Modelo/Cola", [0, l / 2, l], eulers=[[0, -14, 0], [0, 14, 0], [0, -14, 0]])
    jaw = lambda times, angles: track("Modelo/Cabeza/Mandibula", times, eulers=[[a, 0, 0] for a in angles])
    eyes = ["Modelo/Cabeza/OjoI", "Modelo/Cabeza/OjoD"]
    return {
        "corre": {"length": 0.6, "loop": True, "tracks": waddle(0.6, 11, 0.25, legs, 34, [tail(0.6)] + arms(0.6))},
        "corre_ataca": {"length": 1.0, "loop": False, "tracks": waddle(1.0, 12, 0.35, legs, 40, [
            track("Modelo/Cabeza", [0, 0.25, 0.75, 1.0], eulers=[[0, 0, 0], [20, 0, 0], [20, 0, 0], [0, 0, 0]]),
            jaw([0, 0.25, 0.75, 1.0], [0, 28, 28, 0]), tail(1.0)] + arms(1.0))},
        "ataca": {"comment": "The bite; at its end the T-rex has won: its roar and victory dance",
                  "length": 0.8, "loop": False, "events": [{"time": 0.8, "method": "AnimTrex"}], "tracks": [
            track("Modelo/Cabeza", [0, 0.2, 0.4, 0.6, 0.8], positions=[[0, 3.75, 1.1], [0, 3.6, 1.5], [0, 3.75, 1.1], [0, 3.6, 1.5], [0, 3.75, 1.1]],
                  eulers=[[0, 0, 0], [18, 0, 0], [0, 0, 0], [18, 0, 0], [0, 0, 0]]),
            jaw([0, 0.15, 0.25, 0.35, 0.45, 0.55, 0.8], [0, 32, 0, 32, 0, 20, 0])] + arms(0.8)},
        "parado": {"length": 2.4, "loop": True, "tracks": [
            track("Modelo", [0, 1.2, 2.4], scales=[[1, 1, 1], [1.03, 0.98, 1.03], [1, 1, 1]]),
            track("Modelo/Cabeza", [0, 0.6, 1.2, 1.8, 2.4], eulers=[[0, 0, 0], [0, 15, 10], [0, 0, 0], [0, -15, -10], [0, 0, 0]]),
            tail(2.4)] + arms(1.2) + blink(eyes, 0.62, 2.4, 1.4)},
        "gana": {"length": 2.0, "loop": False, "tracks": [
            track("Modelo", [0, 0.25, 0.5, 0.75, 1.0, 2.0], positions=[[0, 0, 0], [0, 0.5, 0], [0, 0, 0], [0, 0.5, 0], [0, 0, 0], [0, 0, 0]]),
            track("Modelo/Cabeza", [0, 0.4, 1.6, 2.0], eulers=[[0, 0, 0], [-32, 0, 0], [-32, 0, 0], [0, 0, 0]]),
            jaw([0, 0.4, 1.6, 2.0], [0, 38, 38, 0]),
            tail(1.0)] + arms(0.5)},
    }


def rest_of(model, path):
    """The rest pose (position, euler, scale) of the part at `path` below the model's parent."""
    node = {"children": [model]}
    for name in path.split("/"):
        node = next(c for c in node["children"] if c["name"] == name)
    return {"positions": node.get("position", [0, 0, 0]), "eulers": node.get("rotation", [0, 0, 0]),
            "scales": node.get("scale", [1, 1, 1])}


def complete(clips, model):
    """Every clip poses every property that any clip of the set moves, so that a cross-fade
    from one clip to another never leaves a leg or the head where the first one had it."""
    used = {}
    for clip in clips.values():
        for t in clip["tracks"]:
            used.setdefault(t["path"], set()).update(k for k in ("positions", "eulers", "scales") if k in t)
    for clip in clips.values():
        for path, props in used.items():
            have = set()
            for t in clip["tracks"]:
                if t["path"] == path:
                    have.update(k for k in ("positions", "eulers", "scales") if k in t)
            missing = props - have
            if missing:
                rest = rest_of(model, path)
                clip["tracks"].append(track(path, [0, clip["length"]], **{k: [rest[k], rest[k]] for k in sorted(missing)}))
    return clips


def write(path, data):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("templates/toro_persigue.json", {"comment": "The chasing bull: the parade's bull at chasing size (made by scripts/make_chasers.py)",
                                           "object": {"name": "toro_persigue", "children": [bull()]}})
    write("templates/trex_persigue.json", {"comment": "The chasing T-rex: green, round, huge eyes, tiny arms (made by scripts/make_chasers.py)",
                                         "object": {"name": "trex_persigue", "children": [trex()]}})
    for folder, clips in (("toro_persigue", complete(clips_bull(), bull())), ("trex", complete(clips_trex(), trex()))):
        for name, clip in clips.items():
            write(f"animations/{folder}/{name}.json", clip)


if __name__ == "__main__":
    main()
