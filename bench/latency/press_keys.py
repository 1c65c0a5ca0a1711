#!/usr/bin/env python3
"""Presses keys in the game window through XTest and notes when each went out.

  press_keys.py LOG PRESSES GAME_LOG
"""
import ctypes, random, sys, time

log_path, presses, game_log = sys.argv[1], int(sys.argv[2]), sys.argv[3]
out = open(log_path, "w", buffering=1)

def note(line):
    out.write(line + "\n")

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
dpy = x11.XOpenDisplay(None)
if not dpy:
    sys.exit("press_keys: no display")

def code(name):
    return x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(name.encode()))

def key(name, down):
    xtst.XTestFakeKeyEvent(dpy, code(name), 1 if down else 0, 0)
    x11.XFlush(dpy)
    return time.time_ns()

def menu_shown():
    """Whether the last present showed the title menu's outline on its first row."""
    try:
        lines = open(game_log).read().splitlines()
    except OSError:
        return False
    last = lines[-1].split() if lines else []
    return len(last) == 4 and last[2] == "6262ff"

# Through the splash screens to the title menu: Enter tapped until the menu shows.
deadline = time.time() + 30
while not menu_shown():
    if time.time() > deadline:
        sys.exit("press_keys: the title menu did not show")
    key("Return", True)
    time.sleep(0.05)
    key("Return", False)
    time.sleep(0.85)
time.sleep(0.5)
note("ready %d" % time.time_ns())
for i in range(presses):
    name = "Down" if i % 2 == 0 else "Up"
    t = key(name, True)
    note("press %d %s" % (t, name))
    time.sleep(0.05)
    key(name, False)
    time.sleep(random.uniform(0.30, 0.45))
time.sleep(0.3)
key("Escape", True)
time.sleep(0.05)
key("Escape", False)
time.sleep(0.5)
