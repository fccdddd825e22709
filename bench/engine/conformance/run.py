#!/usr/bin/python3
"""The differential conformance benchmark: the engine and the Nu Html Checker
(npm package vnu-jar, on the installed Java 17) over every .html/.htm page of
the documentation packages in packages.txt, side by side.

Prints recall (the checker's errors, by file and line, that the engine reports
as errors), precision (the lines the engine flags as errors or warnings that
the checker flags too), and the time and peak memory of both; the engine's
throughput on one thread and on all cores.

On a page with an older doctype (HTML 4.01, XHTML 1.0) the engine checks that
version's rules where the versions differ: the checker's messages about the
doctype being obsolete and about elements and attributes made obsolete since
do not count there (their number is printed). The checker stops at an error it
cannot recover from ("fatal"); what the engine flags after that line of the
page is left out of the precision, as the checker did not look there.

Run setup.sh first, build the target bench_engine_conformance, then:
  bench/engine/conformance/run.py [build dir]     (default: build)
"""

import json
import os
import re
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
WORK = os.path.join(BUILD, "bench", "engine", "conformance")
VNU = os.path.join(WORK, "vnu", "node_modules", "vnu-jar", "build", "dist", "vnu.jar")
ENGINE = os.path.join(WORK, "bench_engine_conformance")

LEGACY_DOCTYPE = re.compile(rb"<!DOCTYPE[^>]*//DTD (X?HTML [1-4]|HTML 2\.0)", re.I)
# The checker's messages that differ between an older version and HTML5.
VERSION_DIFFERENCES = re.compile(
    r"doctype|is obsolete|Consider using the|not allowed as child of element|Attribute .* not allowed on element",
    re.I)
VERSION_ONLY = re.compile(r"doctype|is obsolete", re.I)


def pages():
    names = [l.strip() for l in open(os.path.join(HERE, "packages.txt")) if l.strip() and not l.startswith("#")]
    found = []
    for name in names:
        listing = subprocess.run(["dpkg", "-L", name], capture_output=True, text=True, check=True).stdout
        for path in listing.splitlines():
            if path.lower().endswith((".html", ".htm")) and os.path.isfile(path):
                found.append(os.path.realpath(path))
    return names, sorted(set(found))


def run_timed(command, **kw):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, **kw)
    elapsed = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return done, elapsed, after.ru_maxrss / 1024.0, (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)


def main():
    for needed in (VNU, ENGINE):
        if not os.path.exists(needed):
            sys.exit("missing %s: run setup.sh and build bench_engine_conformance" % needed)
    names, corpus = pages()
    os.makedirs(WORK, exist_ok=True)
    listing = os.path.join(WORK, "pages.txt")
    with open(listing, "w") as f:
        f.write("\n".join(corpus) + "\n")
    legacy = set()
    for path in corpus:
        with open(path, "rb") as f:
            if LEGACY_DOCTYPE.search(f.read(2048)):
                legacy.add(path)
    print("corpus: %d pages (%d with an older doctype) from %s" % (len(corpus), len(legacy), " ".join(names)))

    # The reference: one process over every page.
    done, vnu_seconds, vnu_peak, vnu_cpu = run_timed(
        ["java", "-jar", VNU, "--format", "json", "--exit-zero-always", "--stdout"] + corpus)
    reference = json.loads(done.stdout)["messages"]

    # The engine: one process, its figures on its own output.
    messages_path = os.path.join(WORK, "engine-messages.tsv")
    done, engine_seconds_total, engine_child_peak, _ = run_timed([ENGINE, listing, messages_path])
    if done.returncode != 0:
        sys.exit("the engine benchmark failed: " + done.stderr)
    figures = {}
    for line in done.stdout.splitlines():
        key, _, value = line.rpartition(" ")
        figures[key] = float(value)

    # The checker's errors by file and line range; every line it flags.
    ref_errors = {}
    ref_lines = set()
    excluded = 0
    fatal = {}
    for m in reference:
        path = m.get("url", "")[len("file:"):]
        if m.get("subType") == "fatal" and "lastLine" in m:
            fatal[path] = min(fatal.get(path, m["lastLine"]), m["lastLine"])
        if m.get("type") not in ("error", "info") or "lastLine" not in m:
            continue
        if m["type"] == "info" and m.get("subType") != "warning":
            continue
        if path in legacy and VERSION_ONLY.search(m.get("message", "")):
            excluded += 1
            continue
        last = m["lastLine"]
        first = m.get("firstLine", last)
        for n in range(first, last + 1):
            ref_lines.add((path, n))
        if m["type"] == "error":
            ref_errors.setdefault((path, last), (first, last, m.get("message", "")))

    engine_errors = set()
    engine_flagged = {}
    with open(messages_path, encoding="utf-8") as f:
        for row in f:
            path, line, _, kind, category, text = row.rstrip("\n").split("\t", 5)
            line, kind = int(line), int(kind)
            if line < 1 or kind not in (1, 2) or line > fatal.get(path, line):
                continue
            if kind == 1:
                engine_errors.add((path, line))
            engine_flagged.setdefault((path, line), text)

    found = [k for k, (first, last, _) in ref_errors.items()
             if any((k[0], n) in engine_errors for n in range(first, last + 1))]
    missed = [(k, v[2]) for k, v in ref_errors.items() if k not in set(found)]
    agreed = [k for k in engine_flagged if k in ref_lines]
    extra = [(k, v) for k, v in engine_flagged.items() if k not in ref_lines]
    recall = len(found) / len(ref_errors) if ref_errors else 1.0
    precision = len(agreed) / len(engine_flagged) if engine_flagged else 1.0

    with open(os.path.join(WORK, "missed.txt"), "w") as f:
        for (path, line), text in sorted(missed):
            f.write("%s:%d\t%s\n" % (path, line, text))
    with open(os.path.join(WORK, "extra.txt"), "w") as f:
        for (path, line), text in sorted(extra):
            f.write("%s:%d\t%s\n" % (path, line, text))

    mb = figures["engine megabytes"]
    print("reference errors (file:line): %d; messages left out as version differences: %d" % (len(ref_errors), excluded))
    print("pages where the checker stopped at a fatal error: %d" % len(fatal))
    print("engine lines flagged (errors, warnings): %d" % len(engine_flagged))
    print("recall    %.2f %%  (%d of %d; missed lines in %s)" % (100 * recall, len(found), len(ref_errors),
                                                              os.path.join(WORK, "missed.txt")))
    print("precision %.2f %%  (%d of %d; others in %s)" % (100 * precision, len(agreed), len(engine_flagged),
                                                          os.path.join(WORK, "extra.txt")))
    print("%-28s %12s %12s" % ("", "engine", "reference"))
    print("%-28s %12.2f %12.2f" % ("seconds (one process)", figures["engine seconds"], vnu_seconds))
    print("%-28s %12.2f %12.2f" % ("processor seconds", figures["engine processor seconds"], vnu_cpu))
    print("%-28s %12.2f %12.2f" % ("MB/s, one thread", mb / figures["engine seconds"], mb / vnu_seconds))
    print("%-28s %12.2f %12s" % ("MB/s, all %d cores" % figures["engine threads"],
                                 figures["engine MB/s all threads"], "-"))
    print("%-28s %12.2f %12.2f" % ("seconds, all %d cores" % figures["engine threads"],
                                   figures["engine seconds all threads"], vnu_seconds))
    print("%-28s %12.1f %12.1f" % ("peak memory MB", figures["engine peak MB"], vnu_peak))
    print("%-28s %12.1f %12.1f" % ("peak memory MB, all cores", figures["engine peak MB all threads"], vnu_peak))
    print("%-28s %12.2f %12s" % ("MB per processor second, all",
                                 mb / figures["engine processor seconds all threads"], "-"))
    print("%-28s %12.1f" % ("speed-up (wall clock)", vnu_seconds / figures["engine seconds"]))
    print("%-28s %12.1f" % ("speed-up (processor time)", vnu_cpu / figures["engine processor seconds"]))
    # Both in one process using the machine as each does: the checker spreads
    # its work over several threads of its own, the engine runs a job per core.
    print("%-28s %12.1f" % ("speed-up (wall clock, all cores)",
                            vnu_seconds / figures["engine seconds all threads"]))
    # libgumbo's parse alone: the engine can be no faster than that.
    print("%-28s %12.2f  (%.0f %% of the engine's processor time)" % (
        "libgumbo processor seconds", figures["libgumbo processor seconds"],
        100 * figures["libgumbo processor seconds"] / figures["engine processor seconds"]))
    print("%-28s %12.1f" % ("speed-up bound by libgumbo", vnu_seconds / figures["libgumbo seconds"]))
    print("load average while measuring: %.1f on %d cores" % (os.getloadavg()[0], os.cpu_count()))


if __name__ == "__main__":
    main()
