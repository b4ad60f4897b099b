#!/usr/bin/env python3
"""Writes the special fishes' icons (assets/fishes/<Key>Icon.svg and <Key>Icon_Large.svg).

Each special fish is a round friendly fish in its own colours inside a ring of its rarity's
colour. Run from the repository root; it rewrites the files it owns and nothing else.
"""
import pathlib

# key: (body top, body bottom, outline, fin, rarity ring)
FISHES = {
    "SunnyGuppy": ("#FFE98A", "#FFC23F", "#B07A12", "#FF9F1C", "#4CC26A"),
    "StripedGoldfish": ("#FFC49A", "#FF8A3D", "#A4481A", "#FFE0B0", "#4CC26A"),
    "NightClownfish": ("#8FA8FF", "#3D4FB8", "#1F2A6B", "#FFFFFF", "#4CC26A"),
    "BubbleSeahorse": ("#FFE0F0", "#FF9AC8", "#A0456E", "#FFD23F", "#4CC26A"),
    "PebbleOctopus": ("#D9C4FF", "#9B7BE0", "#51338F", "#F4F0FF", "#4CC26A"),
    "MintRay": ("#C8F5E4", "#5CC8A8", "#1F6F5A", "#9DDCF5", "#4CC26A"),
    "SilverShark": ("#E6EEF5", "#8FA3B5", "#3E5366", "#C9D6E0", "#3FA7F5"),
    "CoralAngelfish": ("#FFB3C7", "#FF6F91", "#9E455A", "#FFE3EA", "#3FA7F5"),
    "GlowJellyfish": ("#E8D8FF", "#B08CFF", "#5B3FA0", "#F4F0FF", "#3FA7F5"),
    "CrownWhale": ("#9DDCF5", "#1D6FA3", "#0B3C5D", "#FFD23F", "#FF6F91"),
}


def svg(size, top, bottom, outline, fin, ring):
    s = size / 128.0
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
  <defs>
    <linearGradient id="bg" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#FFF8EC"/><stop offset="100%" stop-color="#9DDCF5"/></linearGradient>
    <linearGradient id="body" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="{top}"/><stop offset="100%" stop-color="{bottom}"/></linearGradient>
  </defs>
  <g transform="scale({s:.4f})">
  <circle cx="64" cy="64" r="57" fill="url(#bg)" stroke="{ring}" stroke-width="6"/>
  <path d="M 74 64 Q 98 40 110 46 Q 102 64 110 82 Q 98 88 74 64 Z" fill="{fin}" stroke="{outline}" stroke-width="3" stroke-linejoin="round"/>
  <path d="M 44 42 Q 58 26 72 40" fill="{fin}" stroke="{outline}" stroke-width="3" stroke-linejoin="round"/>
  <ellipse cx="54" cy="64" rx="32" ry="22" fill="url(#body)" stroke="{outline}" stroke-width="3.5"/>
  <ellipse cx="50" cy="53" rx="12" ry="4" fill="#FFFFFF" opacity="0.45" transform="rotate(-18 50 53)"/>
  <circle cx="38" cy="60" r="9" fill="#FFFFFF" stroke="{outline}" stroke-width="2.5"/>
  <circle cx="36" cy="61" r="5" fill="#1E3350"/>
  <circle cx="34" cy="58.5" r="1.8" fill="#FFFFFF"/>
  <path d="M 28 72 Q 32 76 37 72" fill="none" stroke="{outline}" stroke-width="2.5" stroke-linecap="round"/>
  <path d="M 64 22 L 68 12 L 72 22 L 77 14 L 78 24" fill="none" stroke="{ring}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round" opacity="0.9"/>
  </g>
</svg>
"""


def main():
    out = pathlib.Path("assets/fishes")
    out.mkdir(parents=True, exist_ok=True)
    for key, colours in FISHES.items():
        (out / f"{key}Icon.svg").write_text(svg(128, *colours))
        (out / f"{key}Icon_Large.svg").write_text(svg(256, *colours))


if __name__ == "__main__":
    main()
