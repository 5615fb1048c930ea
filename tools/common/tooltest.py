"""What the tool tests share: checks that gather their failures, running the tool under test
with a time limit, and an environment whose settings and home lie in a temporary folder.

A test script finds this module with
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
"""
import os
import subprocess

failures = []


def check(condition, what):
    """Notes a failed check and goes on, so that one run shows every fault."""
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def runner(tool, timeout=60):
    """run(args, env): the tool with these arguments, its output captured."""
    def run(args, env):
        return subprocess.run([tool] + list(args), capture_output=True, env=env, timeout=timeout)
    return run


def tool_env(tmp, runtime=False, **extra):
    """This process's environment with the settings folder and the home in tmp, plus extra; with
    runtime, also a private runtime folder in tmp, as Qt wants one."""
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, "config"), HOME=tmp, **extra)
    if runtime:
        env["XDG_RUNTIME_DIR"] = os.path.join(tmp, "runtime")
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
    return env
