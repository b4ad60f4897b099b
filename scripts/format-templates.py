#!/usr/bin/env python3
"""Writes object templates (SceneLayout assets) in their short form.

Drops what the engine would set anyway (default transform values, "active": true, "rect": false,
empty "fields", "transform", "components" and "children") and prints short lists and small
objects on one line. Objects that embed another template ("template") are left as written apart
from the layout: their values override the embedded template's, so a default there is meant.

Usage: scripts/format-templates.py [FILE...]   (default: every SceneLayout under assets/)
       scripts/format-templates.py --check      (exit 1 when a file is not in the short form)
"""

import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
WIDTH = 120

# Transform fields and the value each has when not written.
TRANSFORM_DEFAULTS = {
    "position": 0.0,
    "scale": 1.0,
    "rotation": 0.0,
}
RECT_DEFAULTS = {
    "anchoredPosition": (0.0, 0.0),
    "sizeDelta": (100.0, 100.0),
    "anchorMin": (0.5, 0.5),
    "anchorMax": (0.5, 0.5),
    "pivot": (0.5, 0.5),
}


# Component fields and the value each has when not written, by component type.
WHITE = ("#FFFFFF", "#FFFFFFFF")
COMPONENT_DEFAULTS = {
    "Image": {"raycastTarget": (True,), "color": WHITE, "type": (0, "Simple")},
    "Label": {"raycastTarget": (False,), "color": WHITE, "text": ("",), "fontSize": (40,), "bold": (False,),
              "alignment": (4, "Center"), "wrap": (True,)},
}


def is_component_default(component_type, key, value):
    choices = COMPONENT_DEFAULTS.get(component_type, {}).get(key)
    if choices is None:
        return False
    for choice in choices:
        if isinstance(choice, str) and isinstance(value, str) and choice.upper() == value.upper():
            return True
        if isinstance(choice, bool) or isinstance(value, bool):
            if choice is value:
                return True
        elif not isinstance(choice, str) and not isinstance(value, str) and choice == value:
            return True
    return False


def is_default(key, value, rect):
    if key in TRANSFORM_DEFAULTS:
        default = TRANSFORM_DEFAULTS[key]
        if isinstance(value, list):
            return all(isinstance(v, (int, float)) and v == default for v in value) and 1 <= len(value) <= 3
        return isinstance(value, (int, float)) and not isinstance(value, bool) and value == default
    if rect and key in RECT_DEFAULTS:
        return isinstance(value, list) and tuple(float(v) for v in value) == RECT_DEFAULTS[key]
    return False


def shorten(description):
    if not isinstance(description, dict):
        return description
    embedded = "template" in description
    rect = description.get("rect", False) is True
    if not embedded:
        if description.get("active") is True:
            del description["active"]
        if description.get("rect") is False:
            del description["rect"]
        transform = description.get("transform")
        if isinstance(transform, dict):
            for key in [k for k, v in transform.items() if is_default(k, v, rect)]:
                del transform[key]
            if not transform:
                del description["transform"]
        for component in description.get("components", []):
            if not isinstance(component, dict):
                continue
            fields = component.get("fields")
            if isinstance(fields, dict):
                for key in [k for k, v in fields.items() if is_component_default(component.get("type"), k, v)]:
                    del fields[key]
            if component.get("fields") == {}:
                del component["fields"]
        if description.get("components") == []:
            del description["components"]
    children = description.get("children")
    if isinstance(children, list):
        description["children"] = [shorten(child) for child in children]
        if not description["children"]:
            del description["children"]
    return description


def dump(value, indent, column=None):
    """JSON text of `value` whose first line starts at `column` and whose lines are indented by `indent`."""
    column = indent if column is None else column
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or not value or column + len(flat) <= WIDTH:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return flat
        items = [pad + dump(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for key, v in value.items():
        prefix = pad + json.dumps(key, ensure_ascii=False) + ": "
        items.append(prefix + dump(v, indent + 2, len(prefix)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def format_text(text):
    document = json.loads(text)
    if not isinstance(document, dict) or document.get("type") != "SceneLayout":
        return None
    objects = document.get("fields", {}).get("objects")
    if isinstance(objects, list):
        document["fields"]["objects"] = [shorten(o) for o in objects]
    return dump(document, 0) + "\n"


def main(argv):
    check = "--check" in argv
    files = [pathlib.Path(a) for a in argv if a != "--check"]
    if not files:
        files = sorted((ROOT / "assets").rglob("*.json"))
    stale = []
    for path in files:
        text = path.read_text(encoding="utf-8")
        try:
            formatted = format_text(text)
        except json.JSONDecodeError as error:
            print(f"{path}: {error}", file=sys.stderr)
            return 2
        if formatted is None or formatted == text:
            continue
        if check:
            stale.append(path)
        else:
            path.write_text(formatted, encoding="utf-8")
    for path in stale:
        print(f"{path} is not in the short form (run scripts/format-templates.py)")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
