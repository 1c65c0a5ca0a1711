#!/usr/bin/env python3
"""Key to present, sound request to the device taking it, exec to first frame,
from the logs of one run of measure_latency.sh.

  analyse.py START_NS GAME_LOG PRESS_LOG
"""
import bisect, statistics, sys

start = int(sys.argv[1])
presents, sounds, audio = [], [], []
for line in open(sys.argv[2]):
    f = line.split()
    if f[0] == "present":
        presents.append((int(f[1]), f[2], f[3]))
    elif f[0] == "sound":
        sounds.append(int(f[1]))
    elif f[0] == "taken":
        audio.append(int(f[1]))
presses = []
for line in open(sys.argv[3]):
    f = line.split()
    if f[0] == "press":
        presses.append(int(f[1]))
times = [p[0] for p in presents]
key_ms, sound_ms = [], []
for t in presses:
    i = bisect.bisect_right(times, t)
    if i == 0 or i >= len(presents):
        continue
    before = presents[i - 1][1:]
    for j in range(i, len(presents)):
        if presents[j][1:] != before:
            key_ms.append((presents[j][0] - t) / 1e6)
            break
    k = bisect.bisect_right(sounds, t)
    if k < len(sounds):
        request = sounds[k]
        a = bisect.bisect_right(audio, request)
        if a < len(audio) and audio[a] - request < 200e6:
            sound_ms.append((audio[a] - request) / 1e6)

def row(name, xs):
    if not xs:
        return "%-34s (none)" % name
    return "%-34s %3d  min %6.1f  median %6.1f  max %6.1f ms" % (name, len(xs), min(xs), statistics.median(xs), max(xs))

print(row("key to present", key_ms))
print(row("sound request to the device", sound_ms))
print("%-34s %.1f ms" % ("exec to first frame", (presents[0][0] - start) / 1e6 if presents else float("nan")))
