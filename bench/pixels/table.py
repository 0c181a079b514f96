#!/usr/bin/env python3
"""The input-to-pixels figures (pixels.json of bench/pixels/pixels.mjs) as
tables: medians per target and step, and the goals as ratios to the floor and
Chromium of the same run. bench/report.py imports it for the report.

    table.py pixels.json
"""
import json
import statistics
import sys


def med(xs):
    xs = [x for x in xs if x is not None and x >= 0]
    return statistics.median(xs) if xs else None


def rows(samples):
    """[(target, step, n, first median, first max, last median, frames, max_gap median, gap max, blank)]"""
    out = []
    for key, ss in samples.items():
        if " | " not in key or not isinstance(ss[0], dict) or "first" not in ss[0] or "idle" in key:
            continue
        target, step = key.split(" | ", 1)
        firsts = [s["first"] for s in ss if s.get("first", -1) >= 0]
        out.append({
            "target": target, "step": step, "n": len(ss), "missed": len(ss) - len(firsts),
            "first": med(firsts), "first_max": max(firsts) if firsts else None,
            "last": med([s["last"] for s in ss]), "frames": med([s["frames"] for s in ss]),
            "gap": med([s["max_gap"] for s in ss]), "gap_max": max(s["max_gap"] for s in ss),
            "blank": sum(1 for s in ss if s.get("blank_rows")),
        })
    return out


def pooled(samples, target, prefix, field="last"):
    xs = [s.get(field) for k, ss in samples.items() if k.startswith(f"{target} | {prefix}") for s in ss]
    return [x for x in xs if x is not None and x >= 0]


def goals(samples):
    """[(what, measured, goal, met)] judged on the time to the last change (the
    whole change on screen) unless named otherwise."""
    rs = {(r["target"], r["step"]): r for r in rows(samples)}
    out = []

    def floor_echo(target):
        return med(pooled(samples, target, "key"))

    def add(what, value, limit, text):
        met = None if value is None or limit is None else value <= limit
        out.append((what, value, limit, text, met))

    def keystrokes(target, floor, factor_median, factor_worst, label):
        steps = [r for (t, _), r in rs.items() if t == target and r["step"].startswith("key")]
        if not steps or floor is None:
            return
        add(f"{label}: median of every keystroke / floor echo", med(pooled(samples, target, "key")) / floor,
            factor_median, f"≤ {factor_median}")
        worst = max(steps, key=lambda r: r["last"] or 0)
        add(f"{label}: slowest step ({worst['step'][4:]}) median / floor echo", worst["last"] / floor,
            factor_worst, f"≤ {factor_worst}")

    f1 = floor_echo("floor echo")
    keystrokes("lexivane", f1, 1.5, 2, "Lexivane, keystrokes")
    keystrokes("lexivane x10", f1, 3, 3, "Lexivane at 10×, keystrokes")
    f2 = floor_echo("floor echo, GDK_SCALE=2")
    keystrokes("lexivane, GDK_SCALE=2", f2, 2, 2, "Lexivane at GDK_SCALE=2, keystrokes")
    lex = med(pooled(samples, "lexivane", "key \"a\"") + pooled(samples, "lexivane", "key \"ab\"")
              + pooled(samples, "lexivane", "key \"abc\"") + pooled(samples, "lexivane", "key \"s"))
    chrome = med(pooled(samples, "chromium", "key \"a\"") + pooled(samples, "chromium", "key \"ab\"")
                 + pooled(samples, "chromium", "key \"abc\"") + pooled(samples, "chromium", "key \"s"))
    if lex is not None and chrome:
        add("Lexivane / Chromium, letters typed in the English view", lex / chrome, 1, "< 1")
    for step in ("wheel flick (10 notches)", "thumb dragged 300 px", "wheel notch"):
        lx = rs.get(("lexivane", step))
        fl = rs.get(("floor list", step))
        ch = rs.get(("chromium", step))
        if lx and fl and fl["gap"]:
            add(f"Scrolling, {step}: longest gap / floor list", lx["gap"] / fl["gap"], 1.5, "≤ 1.5")
        if lx and ch and ch["gap"]:
            add(f"Scrolling, {step}: longest gap / Chromium", lx["gap"] / ch["gap"], 1, "≤ 1")
    pd = rs.get(("lexivane", "Page Down"))
    if pd and f1:
        add("Page Down to pixels (first change) / floor echo", pd["first"] / f1, 1.5, "≤ 1.5")
    blank = sum(r["blank"] for r in rs.values() if r["target"].startswith("lexivane"))
    out.append(("Lexivane: scroll steps showing rows without text", blank, 0, "0", blank == 0))
    return out


def fmt(x, d=0):
    return "–" if x is None else f"{x:.{d}f}"


def text(results):
    s = results["samples"]
    lines = [f"Input to pixels, ms from the input (server time); load average "
             f"{' '.join(map(str, results['machine']['load']))} at the start, "
             f"{' '.join(map(str, results['machine'].get('loadAfter', [])))} at the end.",
             "first/last: first and last change of the window's pixels; frames, longest gap while it moves;",
             "blank: steps whose list showed a band without text taller than 1.5 rows.", ""]
    head = ["target", "step", "n", "first", "first max", "last", "frames", "gap", "gap max", "blank"]
    table = [head]
    for r in rows(s):
        table.append([r["target"], r["step"] + (f" ({r['missed']} unchanged)" if r["missed"] else ""),
                      str(r["n"]), fmt(r["first"]), fmt(r["first_max"]), fmt(r["last"]), fmt(r["frames"]),
                      fmt(r["gap"]), fmt(r["gap_max"]), str(r["blank"])])
    widths = [max(len(row[i]) for row in table) for i in range(len(head))]
    for row in table:
        lines.append("  ".join(c.ljust(widths[i]) if i < 2 else c.rjust(widths[i]) for i, c in enumerate(row)))
    lines.append("")
    for key, ss in s.items():
        if key.endswith("idle 2 s (caret blink off)"):
            lines.append(f"{key}: {ss[0].get('changes', '?')} changes of the pixels in 2 s without input")
        if key.endswith("failed"):
            lines.append(f"{key}: {ss[0]['error']}")
    lines.append("")
    lines.append("Goals (time to the last change unless named otherwise):")
    for what, value, _, goal, met in goals(s):
        lines.append(f"  {what}: {fmt(value, 2)} (goal {goal}) {'met' if met else 'NOT met' if met is not None else ''}")
    return "\n".join(lines)


if __name__ == "__main__":
    print(text(json.loads(open(sys.argv[1]).read())))
