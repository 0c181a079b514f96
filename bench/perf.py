#!/usr/bin/env python3
"""The performance report's measurements (run by bench/run.sh, which builds
the programs and starts a private X server first).

Start-up, memory, engine levers and endurance of Lexivane in one run on one
machine, beside the floor set by WebKitGTK itself (bench/floor/webkit_floor)
and beside Chromium showing the same page build from a loopback HTTP server.
Writes the figures as JSON, draws the chart from that JSON and rewrites the
generated part of docs/performance.md.

    perf.py --config CONFIG.json     (see bench/run.sh for the fields)

With "smoke": true in the config (bench/run.sh --smoke, the test command's
smoke run) a run that fails stops the whole with an error instead of being
left out of the figures, and "chromium": false leaves Chromium's runs out.
"""
import argparse
import http.server
import json
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
MARKS = REPO / "bench/startup/marks.js"
CHROMIUM_FLAGS = [
    "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--window-size=1000,900",
]
SETTLE_S = 2.0  # after the last mark, before memory is read (the config's settle_s)
START_TIMEOUT_S = 60
SMOKE = False  # the config's "smoke": failures are errors


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


def now_ms():
    return time.time() * 1000.0


# --- memory -----------------------------------------------------------------

def children_of():
    """Map of parent pid -> child pids over the whole system."""
    tree = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        tree.setdefault(ppid, []).append(int(entry))
    return tree


def descendants(root):
    tree = children_of()
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        out.append(pid)
        todo.extend(tree.get(pid, []))
    return out


def cmdline_has(pid, text):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return text.encode() in f.read()
    except OSError:
        return False


def comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def tree_pss(root, marker=None):
    """PSS (MiB) summed over `root`, its descendants and any process whose
    command line holds `marker` (Chromium's helpers that leave the tree)."""
    pids = set(descendants(root))
    if marker:
        pids |= {int(p) for p in os.listdir("/proc") if p.isdigit() and cmdline_has(p, marker)}
    per = {pid: pss_kib(pid) for pid in pids}
    return sum(per.values()) / 1024.0, {f"{comm(p)}[{p}]": round(k / 1024.0, 1) for p, k in per.items() if k}


def web_process_pss(root):
    return sum(pss_kib(p) for p in descendants(root) if comm(p).startswith("WebKitWebProces")) / 1024.0


# --- programs that print marks (the floor and the probe) ---------------------

class Marked:
    """A program speaking the page driver's protocol on its standard streams."""

    def __init__(self, argv, env=None):
        self.lines = []
        self.cond = threading.Condition()
        self.eof = False
        self.start = now_ms()
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, env=env)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()
        with self.cond:
            self.eof = True
            self.cond.notify_all()

    def wait_line(self, prefix, timeout=START_TIMEOUT_S, after=0):
        end = time.time() + timeout
        with self.cond:
            while True:
                for i, line in enumerate(self.lines[after:], after):
                    if line.startswith(prefix):
                        return line, i
                left = end - time.time()
                if left <= 0 or self.eof:
                    raise TimeoutError(f"{' '.join(self.proc.args[:1])}: no '{prefix}' line "
                                       f"(got {self.lines[-5:]})")
                self.cond.wait(min(left, 0.5))

    def mark(self, name, timeout=START_TIMEOUT_S):
        line, _ = self.wait_line(f"mark {name} ", timeout)
        return float(line.split()[2]) - self.start

    def loaded(self):
        line, _ = self.wait_line("loaded ")
        return float(line.split()[1]) - self.start

    def mode(self):
        return self.wait_line("mode ")[0].split()[1]

    def command(self, text, timeout=120):
        after = len(self.lines)
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        line, _ = self.wait_line(f"reply {text.split()[0]} ", timeout, after)
        return json.loads(line.split(" ", 2)[2])

    def stop(self):
        """Ends the program by its process id; its engine processes follow it."""
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


# --- Chromium ----------------------------------------------------------------

class PageServer:
    """Serves a page build on loopback with the marks script injected into each
    document, and takes the marks the page posts back."""

    def __init__(self):
        self.root = None
        self.marks = []
        self.cond = threading.Condition()
        script = MARKS.read_text()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *a, **kw):
                super().__init__(*a, directory=str(server.root), **kw)

            def log_message(self, *a):
                pass

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("content-length", 0)))
                self.send_response(204)
                self.end_headers()
                with server.cond:
                    server.marks.append(json.loads(body))
                    server.cond.notify_all()

            def send_head(self):
                path = Path(self.translate_path(self.path))
                if path.is_dir():
                    path = path / "index.html"
                elif not path.exists() and path.with_suffix(".html").exists():
                    path = path.with_suffix(".html")
                if path.suffix != ".html" or not path.exists():
                    return super().send_head()
                html = path.read_text()
                html = html.replace("<head>", f"<head><script>{script}</script>", 1).encode()
                self.send_response(200)
                self.send_header("content-type", "text/html; charset=utf-8")
                self.send_header("content-length", str(len(html)))
                self.end_headers()
                import io
                return io.BytesIO(html)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def wait_mark(self, name, since, timeout=START_TIMEOUT_S):
        end = time.time() + timeout
        with self.cond:
            while True:
                for m in self.marks[since:]:
                    if m["name"] == name:
                        return m["time"]
                left = end - time.time()
                if left <= 0:
                    raise TimeoutError(f"chromium: no '{name}' mark")
                self.cond.wait(left)


def chromium_run(server, root, want_list):
    server.root = root
    since = len(server.marks)
    profile = tempfile.mkdtemp(prefix="lexivane-chromium-")
    start = now_ms()
    proc = subprocess.Popen(["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}",
                             f"--app=http://127.0.0.1:{server.port}/"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        out = {"loaded": server.wait_mark("load", since) - start}
        if want_list:
            out["first"] = server.wait_mark("first", since) - start
            out["full"] = server.wait_mark("full", since) - start
        time.sleep(SETTLE_S)
        out["pss"], out["processes"] = tree_pss(proc.pid, profile)
        return out
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        for pid in [int(p) for p in os.listdir("/proc") if p.isdigit() and cmdline_has(p, profile)]:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(profile, ignore_errors=True)


# --- one run of each kind ------------------------------------------------------

def marked_run(argv, want_list, env=None):
    p = Marked(argv, env)
    try:
        out = {"mode": p.mode(), "loaded": p.loaded()}
        if want_list:
            out["first"] = p.mark("first")
            out["full"] = p.mark("full")
        time.sleep(SETTLE_S)
        out["pss"], out["processes"] = tree_pss(p.proc.pid)
        return out
    finally:
        p.stop()


def median_of(runs, key):
    values = [r[key] for r in runs if key in r]
    return statistics.median(values) if values else None


def summarise(runs):
    out = {"runs": len(runs)}
    for key in ("loaded", "first", "full", "pss"):
        m = median_of(runs, key)
        if m is not None:
            out[key] = round(m, 1)
            out[key + "_all"] = [round(r[key], 1) for r in runs]
    if runs and "mode" in runs[0]:
        out["mode"] = runs[0]["mode"]
    if runs:
        out["processes"] = runs[-1]["processes"]
    return out


def attempt(what, fn, tries=2):
    for i in range(tries):
        try:
            return fn()
        except (TimeoutError, OSError) as error:
            if SMOKE:
                raise RuntimeError(f"{what}: {error}") from error
            log(f"{what}: {error}" + ("; trying again" if i + 1 < tries else "; left out"))
    return None


# --- parts of the report ---------------------------------------------------------

def startup_and_memory(cfg, runs):
    floor, probe_shipped, probe_full = cfg["floor"], cfg["probe_shipped"], cfg["probe_full"]
    # The mode Lexivane ships is what its own web view reports.
    shipped_mode = marked_run([probe_shipped, str(MARKS)], False)["mode"]
    log(f"Lexivane's rendering mode: {shipped_mode}")
    server = PageServer()
    kinds = {
        "floor_shipped_mode": lambda: marked_run([floor, f"--mode={shipped_mode}"], False),
        "floor_default_mode": lambda: marked_run([floor, "--mode=default"], False),
        "lexivane_start": lambda: marked_run([probe_shipped, str(MARKS)], False),
        "lexivane_list": lambda: marked_run([probe_full, str(MARKS)], True),
    }
    if cfg.get("chromium", True):
        kinds["chromium_start"] = lambda: chromium_run(server, cfg["page_shipped"], False)
        kinds["chromium_list"] = lambda: chromium_run(server, cfg["page_full"], True)
    else:
        log("Chromium left out")
    results = {k: [] for k in kinds}
    # Round-robin, so that a slow spell of the machine hits every kind alike.
    for n in range(runs):
        for kind, fn in kinds.items():
            r = attempt(kind, fn)
            if r:
                results[kind].append(r)
        log(f"start-up and memory: run {n + 1}/{runs}")
    server.httpd.shutdown()
    out = {k: summarise(v) for k, v in results.items()}
    out["shipped_mode"] = shipped_mode
    return out


LEVERS = [
    ("engine defaults", []),
    ("cache model document-viewer", ["--cache-model=document-viewer"]),
    ("memory limit 256 MB", ["--memory-limit=256"]),
    ("rendering mode never", ["--mode=never"]),
    ("document-viewer + never", ["--cache-model=document-viewer", "--mode=never"]),
]


def levers(cfg, runs):
    """The engine's levers, each on the full-scale page build in the bare window."""
    results = {name: [] for name, _ in LEVERS}
    for n in range(runs):
        for name, args in LEVERS:
            r = attempt(name, lambda: marked_run(
                [cfg["floor"], f"--page={cfg['page_full']}", f"--marks={MARKS}", *args], True))
            if r:
                results[name].append(r)
        log(f"levers: run {n + 1}/{runs}")
    return {name: summarise(v) for name, v in results.items()}


def endurance(cfg, switches, argv=None):
    """Direction switches in the real program (or in `argv`, a program of the
    same protocol); the web process's memory around the 20th switch and over
    the last ones; whether an unmounted view's data is collected; and the
    in-page time from request to parsed data of each data file.
    The collector lets the heap grow and shrink by tens of MiB between
    switches, so one reading hits that cycle anywhere: the figures are the
    medians of the readings after each of switches 11-30 and of the last 20."""
    p = Marked(argv or [cfg["probe_full"], str(MARKS)])
    out = {}
    try:
        p.mark("full")
        out["parsed_ms"] = {k: round(v, 1) for k, v in p.command("parsed").items()}
        out["english_mounted"] = p.command('reachable "/cenglishtokaren.json"')
        p.command("switch")  # Karen now
        out["after_unmount"] = {
            "english": p.command('reachable "/cenglishtokaren.json"'),
            "karen": p.command('reachable "/karentoenglish.json"'),
        }
        early, late, times = [], [], []
        for n in range(2, switches + 1):
            r = p.command("switch", 60)
            if "error" in r:
                raise RuntimeError(f"switch {n}: {r['error']}")
            times.append(r["ms"])
            if n % 50 == 0:
                log(f"switch {n}/{switches}")
            if 11 <= n <= 30:
                early.append(web_process_pss(p.proc.pid))
            if n > switches - 20:
                late.append(web_process_pss(p.proc.pid))
        samples = {20: round(statistics.median(early), 1), switches: round(statistics.median(late), 1)}
        log(f"web process PSS around switch 20: {samples[20]} MiB; over the last 20: {samples[switches]} MiB")
        out["switches"] = switches
        out["web_pss"] = samples
        out["web_pss_range"] = {20: [round(min(early), 1), round(max(early), 1)],
                                switches: [round(min(late), 1), round(max(late), 1)]}
        out["switch_ms_median"] = round(statistics.median(times), 1)
        a, b = samples[20], samples[switches]
        out["growth_pct"] = round((b - a) / a * 100.0, 1)
    except (TimeoutError, RuntimeError, KeyError) as error:
        if SMOKE:
            raise
        out["error"] = str(error)
        log(f"endurance: {error}")
    finally:
        p.stop()
    return out


def endurance_runs(cfg, runs):
    """The endurance run `runs` times: the run of median growth, with every
    run's growth beside it."""
    done = []
    for n in range(runs):
        done.append(endurance(cfg, cfg.get("switches", 200)))
        log(f"endurance: run {n + 1}/{runs}")
    good = sorted((r for r in done if "growth_pct" in r), key=lambda r: r["growth_pct"])
    if not good:
        return done[0]
    out = dict(good[len(good) // 2])
    out["growth_runs"] = [r["growth_pct"] for r in done if "growth_pct" in r]
    return out


def google_benchmarks(cfg):
    out = {}
    for name in ("content_bench", "origin_handler_bench"):
        exe = cfg.get(name)
        if not exe or not Path(exe).exists():
            continue
        res = subprocess.run([exe, "--benchmark_format=json", "--benchmark_repetitions=3",
                              "--benchmark_report_aggregates_only=true", *cfg.get("benchmark_args", [])],
                             capture_output=True, text=True, timeout=300)
        if res.returncode != 0:
            if SMOKE:
                raise RuntimeError(f"{exe}: {res.stderr[-500:]}")
            out[name] = {"error": res.stderr[-500:]}
            continue
        for b in json.loads(res.stdout)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                out[b["run_name"]] = {"time": round(b["real_time"], 3), "unit": b["time_unit"]}
    return out


def machine():
    def first(cmd):
        try:
            return subprocess.run(cmd, capture_output=True, text=True, timeout=30).stdout.strip().splitlines()[0]
        except (OSError, IndexError, subprocess.TimeoutExpired):
            return "?"
    cpu = "?"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    mem_kib = int(re.search(r"MemTotal:\s+(\d+)", Path("/proc/meminfo").read_text()).group(1))
    return {
        "cores": os.cpu_count(),
        "cpu": cpu,
        "memory_gib": round(mem_kib / 1024 / 1024, 1),
        "os": first(["sh", "-c", ". /etc/os-release && echo $PRETTY_NAME"]),
        "kernel": platform.release(),
        "webkitgtk": first(["pkg-config", "--modversion", "webkit2gtk-4.1"]),
        "chromium": first(["chromium", "--version"]),
        "load_average": os.getloadavg()[0],
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--config", required=True)
    ap.add_argument("--part", action="append",
                    help="run only this part (startup, endurance, levers, serving, endurance-memory-limit); "
                         "may be given again")
    args = ap.parse_args()
    cfg = json.loads(Path(args.config).read_text())
    global SETTLE_S, SMOKE
    SETTLE_S = cfg.get("settle_s", SETTLE_S)
    SMOKE = cfg.get("smoke", False)
    runs = cfg.get("runs", 5)
    out = Path(cfg["results"])
    results = {"date": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), "machine": machine(),
               "size_build": cfg.get("size_build", {})}
    if args.part and out.exists():  # a part run again joins the figures already there
        results = {**json.loads(out.read_text()), **{k: v for k, v in results.items() if k != "date"}}

    def save():  # after every part, so that a run cut short keeps what it measured
        results["machine"]["load_average_end"] = os.getloadavg()[0]
        out.write_text(json.dumps(results, indent=1))

    save()
    parts = [
        ("startup", lambda: startup_and_memory(cfg, runs)),
        ("endurance", lambda: endurance_runs(cfg, cfg.get("endurance_runs", 3))),
        ("serving", lambda: google_benchmarks(cfg)),
        ("levers", lambda: levers(cfg, cfg.get("lever_runs", 2))),
        # Not in the default run (it takes as long as the endurance run): the
        # same switches in the bare window on the same page, with the engine's
        # memory-pressure limit.
        ("endurance-memory-limit", lambda: endurance(cfg, cfg.get("switches", 200), [
            cfg["floor"], f"--page={cfg['page_full']}", f"--marks={MARKS}", "--commands", "--memory-limit=256"])),
    ]
    chosen = args.part or [name for name, _ in parts if name != "endurance-memory-limit"]
    for name, part in [(n, p) for n, p in parts if n in chosen]:
        began = time.time()
        results[name] = part()
        log(f"{name}: {time.time() - began:.0f} s")
        save()
    log(f"figures written to {cfg['results']}")


if __name__ == "__main__":
    main()
