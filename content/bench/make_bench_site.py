#!/usr/bin/env python3
"""Writes a synthetic site for content_bench into DIR: a cenglishtokaren.json
of the shipped file's size (about 4.5 MB, 20,166 records of English words and
Karen glosses in Myanmar script) and a few small pages. Fixed seed, so the same
bytes every time. Usage: make_bench_site.py DIR"""
import json
import os
import random
import sys

TARGET_SIZE = 4_526_560
RECORDS = 20_166

def main() -> None:
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20166)
    letters = "abcdefghijklmnopqrstuvwxyz"
    karen = [chr(c) for c in range(0x1000, 0x1040)] + [chr(c) for c in range(0x1061, 0x1075)]
    english = ["".join(rng.choice(letters) for _ in range(rng.randint(3, 11))) for _ in range(14_745)]
    glosses = ["".join(rng.choice(karen) for _ in range(rng.randint(2, 9))) for _ in range(9_000)]
    parts = ["n.", "v.", "adj.", "adv.", "prep.", "conj."]
    records = []
    for i in range(RECORDS):
        records.append({
            "word": english[i % len(english)],
            "verb": rng.choice(parts),
            "meaning": " ".join(rng.choice(glosses) for _ in range(rng.randint(2, 7))),
            "const": "".join(rng.choice(letters) for _ in range(rng.randint(4, 12))),
            "source": rng.choice(["Drum", "Wade", "Gilmore", "Jones"]),
        })
    text = json.dumps(records, ensure_ascii=False, separators=(",", ":"))
    # Pad the last meaning so the file has the shipped size exactly.
    data = text.encode()
    if len(data) < TARGET_SIZE:
        records[-1]["meaning"] += " " * (TARGET_SIZE - len(data))
        data = json.dumps(records, ensure_ascii=False, separators=(",", ":")).encode()
    with open(os.path.join(out, "cenglishtokaren.json"), "wb") as f:
        f.write(data)
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("<!DOCTYPE html><html><body>bench</body></html>\n")
    with open(os.path.join(out, "main.js"), "w") as f:
        f.write("console.log('bench');\n")
    print(f"{out}/cenglishtokaren.json: {len(data)} bytes")

if __name__ == "__main__":
    main()
