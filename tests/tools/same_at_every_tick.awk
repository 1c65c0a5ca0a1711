# Every match tick that each of the runs given shows (the last line each run
# printed for it, ticks of 0 left out: no fixed-step match), against the same
# tick in the other runs; prints "COMMON DIFFER LAST FIRST_BAD", with "-" for
# no tick that differs. A tick counts as common when three runs show it.
{ split($1, t, "="); tick = t[2] + 0; if (tick == 0) next
  run = FILENAME; line[run, tick] = $0; seen[tick] = seen[tick] + ((run, tick) in had ? 0 : 1); had[run, tick] = 1
  runs[run] = 1; if (tick > last) last = tick }
END {
    n = 0; common = 0; bad = "-"
    for (tick in seen) {
        if (seen[tick] < 3) continue
        common++
        first = ""
        for (r in runs) { if (first == "") first = line[r, tick]; else if (line[r, tick] != first) { n++; if (bad == "-") bad = tick } }
    }
    print common + 0, n + 0, last + 0, bad
}
