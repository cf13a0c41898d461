"""The shipped content with a few files changed, for the scripted checks of the ramps mode and
the stuck recovery: a temporary folder of links to the shipped files, with edited copies."""
import json
import math
import os
import tempfile

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


class EditedContent:
    """with EditedContent({"scenes/driving.json": edit, ...}) as folder: each edit takes the
    parsed file and changes it in place."""

    def __init__(self, edits):
        self.edits = edits

    def __enter__(self):
        self.tmp = tempfile.TemporaryDirectory()
        for rel, edit in self.edits.items():
            data = read(rel)
            edit(data)
            path = os.path.join(self.tmp.name, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                json.dump(data, f)
        link(CONTENT, self.tmp.name)
        return self.tmp.name

    def __exit__(self, *exc):
        self.tmp.cleanup()


def link(src, dst):
    """Links every shipped file or folder not already written, going into folders that hold one."""
    for name in os.listdir(src):
        s, d = os.path.join(src, name), os.path.join(dst, name)
        if os.path.isdir(d) and not os.path.islink(d):
            link(s, d)
        elif not os.path.exists(d):
            os.symlink(os.path.abspath(s), d)


def read(rel):
    with open(os.path.join(CONTENT, rel)) as f:
        return json.load(f)


def scene_object(scene, name):
    return next(o for o in scene["objects"] if o["name"] == name)


def start_of(course):
    """World position of a course's "chek01" once cloned at (200, 30, 200)."""
    pista = read(f"templates/rampas/{course}.json")["object"]["children"][0]
    mark = next(o for o in pista["children"] if o["name"] == "chek01")["position"]
    yaw = math.radians(pista["rotation"][1])
    x, y, z = mark
    px, py, pz = pista["position"]
    return [200 + px + x * math.cos(yaw) + z * math.sin(yaw), 30 + py + y, 200 + pz - x * math.sin(yaw) + z * math.cos(yaw)]
