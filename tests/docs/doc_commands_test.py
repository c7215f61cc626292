#!/usr/bin/env python3
"""Walks every command line the README and docs/ show in their `sh` blocks, as a newcomer
would type them, wherever that can be done headless: the programs they name exist in the
build folder they name (checked in this build, which has the same programs), the game's
flags and scenes are accepted, test and benchmark filters match something, presets exist.
Windows, servers and the long scripts are only checked to exist. A command this walker
has no rule for fails it, so that every command shown is one it has looked at.

    tests/docs/doc_commands_test.py --source SOURCE_DIR --build BUILD_DIR
"""
import argparse
import glob
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# Scripts that open a window, serve a page, install on the machine or are CI itself.
ONLY_CHECKED = {"scripts/test", "scripts/package", "scripts/web", "scripts/test-web",
                "scripts/fuzz", "scripts/bootstrap", "scripts/bootstrap-web"}


def doc_commands(source):
    """(file, line number, command) for each line of each sh block, split at &&."""
    files = [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    for path in files:
        inside = False
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            if line.startswith("```"):
                inside = line.strip() == "```sh" if not inside else False
                continue
            if not inside:
                continue
            line = re.sub(r"\s+#.*$", "", line).strip()
            for command in filter(None, (c.strip() for c in line.split("&&"))):
                yield os.path.relpath(path, source), number, command


class Walker:
    def __init__(self, source, build, scratch):
        self.source, self.build, self.scratch = source, build, scratch
        presets = json.load(open(os.path.join(source, "CMakePresets.json")))
        self.presets = {kind: {p["name"]: p for p in presets.get(kind, [])}
                        for kind in ("configurePresets", "buildPresets", "testPresets")}
        self.prefixes = {}  # install prefixes the docs name -> where this walk installed
        self.data = os.path.join(scratch, "data")  # the user's data folder, as XDG_DATA_HOME
        # Commands run in a scratch folder that sees the clone's assets, so that what they
        # write stays out of the clone.
        self.cwd = os.path.join(scratch, "cwd")
        os.makedirs(self.cwd)
        os.symlink(os.path.join(source, "assets"), os.path.join(self.cwd, "assets"))

    def run(self, argv, want=0):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=self.data)
        env.pop("SCRIBBALL_ASSETS", None)
        r = subprocess.run(argv, cwd=self.cwd, env=env, capture_output=True, text=True, timeout=300)
        if want is not None and r.returncode != want:
            raise AssertionError(f"exit {r.returncode}: {' '.join(argv)}\n{(r.stdout + r.stderr)[-2000:]}")
        return r

    def check_folder(self, path):
        """build/PRESET must be a preset's build folder."""
        parts = path.split("/")
        folders = {p.get("binaryDir", "").replace("${sourceDir}/", "")
                   for p in self.presets["configurePresets"].values()}
        if len(parts) < 2 or "/".join(parts[:2]) not in folders:
            raise AssertionError(f"{path}: no preset builds into {'/'.join(parts[:2])}")
        return parts[2:]

    def in_build(self, path):
        """build/PRESET/REST -> this build's REST."""
        rest = self.check_folder(path)
        mine = os.path.join(self.build, *rest)
        if not os.path.exists(mine):
            raise AssertionError(f"{path}: the preset's build makes no {'/'.join(rest)}")
        return mine

    def mapped(self, path):
        for shown, real in self.prefixes.items():
            if path == shown or path.startswith(shown + "/"):
                return real + path[len(shown):]
        return path

    def game(self, exe, args):
        if "--help" in args or "--version" in args:
            return self.run([exe] + args)
        if "--headless" not in args:
            args = args + ["--headless"]
        if "--replay" not in args and "--frames" not in args:
            args = args + ["--frames", "2"]
        return self.run([exe] + [self.mapped(a) for a in args])

    def walk(self, command):
        words = shlex.split(command)
        while words and re.match(r"^[A-Z_]+=", words[0]):
            words.pop(0)  # environment settings before the command
        if words[:2] == ["taskset", "-c"]:
            words = words[3:]
        head, args = words[0], words[1:]
        if head == "sudo" and args[:2] == ["apt", "install"]:
            return "skipped (installs on the machine)"
        if head.startswith("scripts/"):
            script = os.path.join(self.source, head)
            if not os.access(script, os.X_OK):
                raise AssertionError(f"no script {head}")
            if head == "scripts/play":
                self.game(os.path.join(self.build, "app", "scribball"), args)
                return "ran as the game, headless"
            if head in ONLY_CHECKED:
                return "exists"
            raise AssertionError(f"no rule for {head}")
        if head == "cmake" and args[:1] == ["--install"]:
            self.check_folder(args[1])
            prefix = args[args.index("--prefix") + 1]
            real = os.path.join(self.scratch, "prefix")
            self.run(["cmake", "--install", self.build, "--prefix", real])
            self.prefixes[prefix] = real
            return "installed this build into a scratch prefix"
        if head in ("cmake", "ctest"):
            kind = {"cmake": "buildPresets" if "--build" in args else "configurePresets",
                    "ctest": "testPresets"}[head]
            preset = args[args.index("--preset") + 1]
            if preset not in self.presets[kind]:
                raise AssertionError(f"no {kind[:-7]} preset {preset}")
            if head == "ctest" and "-R" in args:
                pattern = args[args.index("-R") + 1]
                listed = self.run(["ctest", "--test-dir", self.build, "-N", "-R", pattern]).stdout
                if "Total Tests: 0" in listed:
                    raise AssertionError(f"no test matches {pattern}")
                return "the preset exists and the pattern names tests"
            return "the preset exists"
        if head.startswith("tools/"):
            self.run([os.path.join(self.source, head), "--help"])
            return "exists, --help works"
        exe = self.mapped(head) if head.startswith("/") else self.in_build(head)
        name = os.path.basename(exe)
        if name == "scribball":
            self.game(exe, args)
            return "ran headless"
        if name == "zofile":
            self.game(os.path.join(self.build, "app", "scribball"), ["--scene", "FileDemoScene"])
            self.run([exe] + args)
            return "ran after FileDemoScene wrote its files"
        if "/tests/" in exe:
            filters = [a for a in args if a.startswith("--gtest_filter=")]
            listed = self.run([exe, "--gtest_list_tests"] + filters).stdout
            if not re.search(r"^  \S", listed, re.M):
                raise AssertionError(f"{filters} names no test")
            return "the filter names tests"
        if "/bench/" in exe:
            if not self.run([exe, "--benchmark_list_tests"]).stdout.strip():
                raise AssertionError("no benchmarks")
            return "lists its benchmarks"
        if name == "contact_sheet":
            self.run([exe] + args)
            return "ran"
        raise AssertionError(f"no rule for {head}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        walker = Walker(os.path.abspath(args.source), os.path.abspath(args.build), scratch)
        for where, number, command in doc_commands(walker.source):
            try:
                print(f"{where}:{number}: {command}: {walker.walk(command)}")
            except (AssertionError, IndexError, ValueError, subprocess.TimeoutExpired) as e:
                failed += 1
                print(f"{where}:{number}: {command}: FAILED: {e}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
