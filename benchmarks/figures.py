#!/usr/bin/env python3
"""The figures of a benchmarks/run.sh run against their goals, one line each.

    figures.py <folder of Bench*.json> <recorded.tsv> [--record]

A figure is a median over the repetitions (the single run where there is one). The goals
that issues set are below; every other benchmark keeps its CPU time within 1.5 times the
figure recorded in recorded.tsv. --record writes the present CPU times there instead.
"""
import json
import pathlib
import sys

REGRESSION = 1.5


def medians(path):
    """{benchmark name: {field: value}} of one program's JSON output."""
    try:
        data = json.loads(path.read_text())
    except (OSError, ValueError):
        return {}
    runs = {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            runs.setdefault(b["run_name"], {})["error"] = b.get("error_message", "error")
            continue
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                runs[name] = dict(b, median=True)
        elif not runs.get(name, {}).get("median"):
            runs[name] = b
    return runs


def ms(b, field):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[field] * scale


def issue_figures(runs):
    """(name, value, unit, goal, source) for the goals issues set."""
    out = []
    d = runs.get("BenchDataFile", {})
    save, load = d.get("BM_SaveLargestSet"), d.get("BM_LoadLargestSet")
    if save and load and "error" not in save and "error" not in load:
        s, l = ms(save, "cpu_time"), ms(load, "cpu_time")
        out += [("BenchDataFile save CPU", s, "ms", 75, "#67"),
                ("BenchDataFile load CPU", l, "ms", 75, "#67"),
                ("BenchDataFile load/save CPU", l / s, "x", 1.2, "#90")]
    memory = runs.get("BenchDataFile.memory", {}).get("BM_LoadedSetMemory/iterations:1")
    if memory and "error" not in memory and memory.get("file_MB"):
        out.append(("BenchDataFile memory of the open set/its file", memory["set_MB"] / memory["file_MB"], "x",
                    3.0, "#90"))
    t = runs.get("BenchTransfer", {})
    for link in ("Tcp", "Pty"):
        for pause in (1, 0):
            b = t.get(f"BM_PluTransfer{link}/30000/{pause}/iterations:1")
            if not b:
                continue
            if "error" in b:
                out.append((f"BenchTransfer {link} pause {pause}", None, b["error"], None, "#67"))
                continue
            for way in ("send", "read"):
                label = f"BenchTransfer {link} {way} pause {pause}ms"
                if pause:
                    out.append((label + " wall/(pauses+ref)", b[way + "_ratio"], "x", 1.1, "#67"))
                    cpu = b[way + "_cpu_us_per_record"] / b[way + "_ref_cpu_us_per_record"]
                    out.append((label + " CPU/ref CPU", cpu, "x", 2.0, "#67"))
                    if way + "_added_cpu_ratio" in b:
                        out.append((label + " CPU beyond its pauses/ref CPU", b[way + "_added_cpu_ratio"], "x",
                                    2.0, "#67"))
                    # The same goals against the minimal client keeping the same pauses.
                    if way + "_paced_ref_ratio" in b:
                        out.append((label + " wall/paced ref", b[way + "_paced_ref_ratio"], "x", 1.1, "#67"))
                        out.append((label + " CPU/paced ref CPU", b[way + "_paced_ref_cpu_ratio"], "x", 2.0,
                                    "#67"))
                else:
                    out.append((label + " wall/ref", b[way + "_ratio"], "x", 1.1, "#67"))
    j = runs.get("BenchOnlineJournal", {})
    for name, goal in (("BM_JournalFirstPoll20000", 300), ("BM_JournalAddFiveTo60000", 5),
                       ("BM_TableDetail70", 1)):
        if name in j and "error" not in j[name]:
            out.append((f"BenchOnlineJournal {name}", ms(j[name], "real_time"), "ms", goal, "its source"))
    e = runs.get("BenchTableExchange", {})
    reader = e.get("BM_DataFileReaderPlu")
    for name in ("BM_CsvExportPlu", "BM_CsvImportPlu"):
        if reader and name in e and "error" not in e[name]:
            out.append((f"BenchTableExchange {name}/reader", ms(e[name], "cpu_time") / ms(reader, "cpu_time"),
                        "x", 3.0, "its source"))
    k = runs.get("BenchKeyboardPaint", {})
    paint, reference = k.get("BM_PaintKeyboard906F"), k.get("BM_Reference120RoundedKeys")
    if paint and reference and "error" not in paint and "error" not in reference:
        out.append(("BenchKeyboardPaint 906F keyboard/120 rounded keys CPU", ms(paint, "cpu_time") /
                    ms(reference, "cpu_time"), "x", 3.0, "#76"))
    s = runs.get("BenchStartup", {})
    program, bare = s.get("BM_StartupProgram"), s.get("BM_StartupBareWindow")
    if program and bare:
        out.append(("Start-up CPU to the welcome window / bare main window", ms(program, "cpu_time") /
                    ms(bare, "cpu_time"), "x", 1.3, "#90"))
    exit_time = runs.get("BenchExit", {}).get("BM_ExitTime")
    if exit_time:
        out.append(("Exit from the close of the main window until the process ended",
                    ms(exit_time, "real_time"), "ms", 500, "#80"))
    return out


COVERED = {"BenchDataFile": {"BM_SaveLargestSet", "BM_LoadLargestSet"}, "BenchDataFile.memory": None,
           "BenchTransfer": None,
           "BenchOnlineJournal": None, "BenchStartup": None, "BenchExit": None}


def main():
    folder, recorded_path = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    record = "--record" in sys.argv
    runs = {p.stem: medians(p) for p in sorted(folder.glob("Bench*.json"))}
    recorded = {}
    if recorded_path.exists():
        for line in recorded_path.read_text().splitlines():
            if line and not line.startswith("#"):
                key, value = line.split("\t")[:2]
                recorded[key] = float(value)

    lines, over = [], 0
    for name, value, unit, goal, source in issue_figures(runs):
        if value is None:
            lines.append(f"{name}: {unit}  over (failed)")
            over += 1
            continue
        ok = value <= goal
        over += not ok
        lines.append(f"{name}: {value:.3g} {unit}  goal <= {goal:g} {unit} ({source})  {'ok' if ok else 'over'}")
    new_record = {}
    for program, benches in runs.items():
        covered = COVERED.get(program, set())
        if covered is None:
            continue
        for bench, b in benches.items():
            if bench in covered:
                continue
            key = f"{program} {bench}"
            if "error" in b:
                lines.append(f"{key}: {b['error']}  over (failed)")
                over += 1
                continue
            cpu = ms(b, "cpu_time")
            new_record[key] = cpu
            if key not in recorded:
                lines.append(f"{key} CPU: {cpu:.3g} ms  no recorded figure yet")
                continue
            goal = recorded[key] * REGRESSION
            ok = cpu <= goal
            over += not ok
            lines.append(f"{key} CPU: {cpu:.3g} ms  goal <= {goal:.3g} ms (1.5 x recorded)  {'ok' if ok else 'over'}")
    print("\n".join(lines))
    if record:
        text = "# benchmark\tCPU ms (median), recorded by benchmarks/figures.py --record\n"
        text += "".join(f"{k}\t{v:.4g}\n" for k, v in sorted(new_record.items()))
        recorded_path.write_text(text)
    print(f"{over} over" if over else "all ok")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
