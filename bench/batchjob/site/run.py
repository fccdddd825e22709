#!/usr/bin/env python3
"""The site benchmark: the program's batch run against a peer link checker.

Serves the Python 3.11 HTML documentation on 127.0.0.1 (a threading HTTP
server of this script, on a free port), then runs, one after the other:
  1. bench_batchjob_site in "validate" mode (validation with link checks),
  2. bench_batchjob_site in "links" mode (the link check tool only),
  3. linkinator --recurse over the same server,
each from the index, following the links below it, checking only links to
the server. Prints wall time, peak memory (the child's maximum resident set,
from wait4), pages, links and broken links of each side by side (for the
program also the seconds it waited for its link checker at the end), and
whether the broken links found are the same.

Usage: run.py [build dir]   (after setup.sh and building bench_batchjob_site)
"""
import functools
import html
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

DOCS = "/usr/share/doc/python3.11/html"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    # The peer opens a hundred connections at once: a short listen queue
    # would refuse some and make working links look broken.
    request_queue_size = 1024


def serve():
    handler = functools.partial(QuietHandler, directory=DOCS)
    server = Server(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def measured(command, env=None, stdout=subprocess.PIPE, codes=(0,)):
    """Runs a command; returns (wall seconds, peak kB, its output)."""
    began = time.monotonic()
    child = subprocess.Popen(command, stdout=stdout, stderr=subprocess.DEVNULL, env=env)
    output = child.stdout.read() if stdout == subprocess.PIPE else b""
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - began
    if os.waitstatus_to_exitcode(status) not in codes:
        sys.exit(f"{command[0]} failed with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_maxrss, output


BAD_ROW = re.compile(r"<td>([^<]*)</td><td><span class=\"linkstatus badlinkstatus\">")
PROCESSED = re.compile(r"Total documents processed</td><td[^>]*>(\d+) document")
FAILED_TARGET = re.compile(r"An error occurred for the request \"([^\"]*)\".*Status: (\d+)")


def page_address(address):
    """The address without its fragment: a broken page counts once."""
    return address.split("#", 1)[0]


LINK_WAIT = re.compile(r"Finished link checking in ([0-9.]+) seconds")


def program_counts(folder, output):
    """Pages, distinct link addresses checked (the engine's count, from the
    program's line of JSON), broken links (distinct pages), and the seconds
    the run waited for the link checker at its end."""
    pages = 0
    checked = json.loads(output)["checked"]
    wait = 0.0
    broken = set()
    for name in os.listdir(folder):
        if not name.endswith(".html"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8-sig") as page:
            text = page.read()
        broken.update(page_address(html.unescape(address)) for address in BAD_ROW.findall(text))
        if name == "report.html":
            found = PROCESSED.search(text)
            pages = int(found.group(1)) if found else 0
    with open(os.path.join(folder, "progress.log"), encoding="utf-8") as log:
        for line in log:
            found = LINK_WAIT.search(line)
            if found:
                wait = float(found.group(1))
            # A followed link that failed is a target that was never
            # processed: it is a broken link of the site as well.
            found = FAILED_TARGET.search(line)
            if found and not line[:1].isdigit():
                broken.add(page_address(found.group(1)))
    return pages, checked, broken, wait


def peer_counts(output, base):
    result = json.loads(output)
    checked = [link for link in result["links"] if link["state"] != "SKIPPED"]
    pages = {link["url"] for link in checked if link["state"] == "OK" and link["url"].startswith(base)
             and (link["url"].endswith(".html") or link["url"].endswith("/"))}
    broken = {page_address(link["url"]) for link in checked if link["state"] == "BROKEN"}
    return len(pages), len({link["url"] for link in checked}), broken, None


def main():
    build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build")
    program = os.path.join(build, "bench/batchjob/site/bench_batchjob_site")
    peer = os.path.join(build, "bench/batchjob/site/peer/node_modules/.bin/linkinator")
    for needed in (program, peer, DOCS):
        if not os.path.exists(needed):
            sys.exit(f"missing {needed}: run setup.sh and build bench_batchjob_site first")
    server = serve()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    start = base + "index.html"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for mode in ("validate", "links"):
            folder = os.path.join(work, mode)
            os.makedirs(folder)
            wall, peak, output = measured([program, start, mode, folder], env=env)
            rows.append((f"zorp ({mode})", wall, peak) + program_counts(folder, output))
        # linkinator follows only addresses that begin with its start.
        wall, peak, output = measured([peer, base, "--recurse", "--format", "json",
                                       "--skip", "^(?!" + re.escape(base) + ")",
                                       "--skip", "^[a-z]+://(?!127\\.0\\.0\\.1[:/])"],
                                      codes=(0, 1))   # 1: broken links found
        rows.append(("linkinator", wall, peak) + peer_counts(output, base))
    server.shutdown()

    print(f"{'':20} {'wall s':>8} {'peak MB':>8} {'pages':>6} {'checked':>7} {'broken':>6} {'link wait s':>11}")
    for name, wall, peak, pages, links, broken, wait in rows:
        waited = "" if wait is None else f"{wait:.1f}"
        print(f"{name:20} {wall:8.1f} {peak / 1024:8.1f} {pages:6} {links:7} {len(broken):6} {waited:>11}")
    ours, theirs = rows[1], rows[2]
    print(f"link check only against linkinator: {theirs[1] / ours[1]:.2f}x as fast, "
          f"{ours[2] / theirs[2]:.2f} of its memory")
    if ours[5] == theirs[5]:
        print("the same broken links")
    else:
        for side, only in (("zorp", sorted(ours[5] - theirs[5])), ("linkinator", sorted(theirs[5] - ours[5]))):
            for address in only[:20]:
                print(f"  only {side}: {address}")
            if len(only) > 20:
                print(f"  ... and {len(only) - 20} more only {side}")


if __name__ == "__main__":
    main()
