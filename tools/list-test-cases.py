#!/usr/bin/env python3
"""Prints, for every ctest entry of a build folder, the test cases it runs: one line
"<entry> <Suite>.<Test>" a case, sorted, through the entry's own command line with
--gtest_list_tests. An entry that is not a GoogleTest program prints "<entry> -".
Two builds (before and after a change to how the tests are built) compare with diff.

    tools/list-test-cases.py <build folder> [ctest -R regex] > cases.txt
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

SUITE = re.compile(r"^([A-Za-z_][\w/]*)\.(\s+#.*)?$")
CASE = re.compile(r"^  ([A-Za-z_][\w/]*)(\s+#.*)?$")


def entries(build, regex):
    command = ["ctest", "--test-dir", build, "--show-only=json-v1"]
    if regex:
        command += ["-R", regex]
    listing = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    for test in listing["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        yield test["name"], test.get("command", []), properties


def cases(entry):
    name, command, properties = entry
    if not command or command[0].endswith(("python3", ".py")) or "python" in os.path.basename(command[0]):
        return name, None, ""
    env = dict(os.environ)
    # Listing runs no test: a leak report at exit says nothing about the cases.
    env["ASAN_OPTIONS"] = "detect_leaks=0:" + env.get("ASAN_OPTIONS", "")
    for assignment in properties.get("ENVIRONMENT", []):
        key, _, value = assignment.partition("=")
        env[key] = value
    try:
        run = subprocess.run(command + ["--gtest_list_tests"], cwd=properties.get("WORKING_DIRECTORY"),
                             env=env, capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired) as error:
        return name, [], f"{name}: {error}"
    found, suite = [], None
    for line in run.stdout.splitlines():
        if m := SUITE.match(line):
            suite = m.group(1)
        elif (m := CASE.match(line)) and suite:
            found.append(f"{suite}.{m.group(1)}")
    problem = "" if run.returncode == 0 else f"{name}: exit status {run.returncode}"
    return name, found, problem


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    regex = sys.argv[2] if len(sys.argv) > 2 else None
    jobs = int(os.environ.get("ORMEL_JOBS", "3"))
    failed = False
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = sorted(pool.map(cases, entries(build, regex)), key=lambda result: result[0])
    for name, found, problem in results:
        if problem:
            print(problem, file=sys.stderr)
            failed = True
        if found is None:
            print(f"{name} -")
        for case in sorted(found or []):
            print(f"{name} {case}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
