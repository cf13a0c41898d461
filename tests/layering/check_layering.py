"""Components include only src/platform/ and src/state/ (and their own folder): never the
engine, the libraries behind it, or another component folder. Prints each breach with its file
and line; exits 1 when there is one."""
import os
import re
import sys

COMPONENT_FOLDERS = ["shell", "animals", "components", "driving", "penalty", "state"]
ALLOWED = ("platform/", "state/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def breaches(src):
    for folder in COMPONENT_FOLDERS:
        root = os.path.join(src, folder)
        for dirpath, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, target = m.groups()
                        if kind == '"':
                            ok = target.startswith(ALLOWED) or target.startswith(folder + "/")
                        else:
                            # The standard library only: library headers have a suffix or a folder.
                            ok = "/" not in target and "." not in target
                        if not ok:
                            close = '"' if kind == '"' else ">"
                            yield f"{os.path.relpath(path, os.path.dirname(src))}:{number}: includes {kind}{target}{close}"


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    found = list(breaches(src))
    for b in found:
        print(b)
    if found:
        print(f"{len(found)} include(s) outside src/platform and src/state in component code")
        return 1
    print("layering ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
