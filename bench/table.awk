# Reads the output of the suites (run.sh marks each with "== SUITE (load
# L)") and prints one table of the figures that carry a goal: the work,
# our figure, the reference, the figure held against the goal (mostly the
# ratio), the spread of ours, the goal and whether it is met.
# A line names its figures as "work: ours X (lo..hi) s, <reference> Y s,
# ratio R (goal <= G ...)"; each "(goal <= G" is held against the last
# figure before it (spreads in brackets aside). A goal after a "; " is
# about the part after it ("; longest pause P ms (goal <= 100)") and gets
# a row of its own.
function first_number(text) {
  if (match(text, /[0-9]+(\.[0-9]+)?/)) return substr(text, RSTART, RLENGTH)
  return "-"
}
# A figure standing alone: blanks (or the text's ends) around it, so that
# "1,000 files" and "-m1" give none.
function lone_number(text) {
  if (match(text, /(^| )[0-9]+(\.[0-9]+)?( |$)/)) {
    text = substr(text, RSTART, RLENGTH)
    gsub(/ /, "", text)
    return text
  }
  return "-"
}
function last_number(text,    found) {
  gsub(/\([0-9.]+\.\.[0-9.]+\)/, "", text)
  found = "-"
  while (match(text, /[0-9]+(\.[0-9]+)?/)) { found = substr(text, RSTART, RLENGTH); text = substr(text, RSTART + RLENGTH) }
  return found
}
function spread_in(text) {
  if (match(text, /\([0-9.]+\.\.[0-9.]+\)/)) return substr(text, RSTART + 1, RLENGTH - 2)
  return "-"
}
function row(work, ours, reference, value, spread, goal) {
  rows[++n] = work "\t" ours "\t" reference "\t" value "\t" spread "\t" goal "\t" ((value + 0 <= goal + 0) ? "met" : "NOT MET") "\t" load
}
/^== / { load = $0; sub(/.*\(load /, "", load); sub(/\).*/, "", load); next }
/\(goal <= [0-9.]+/ {
  line = $0
  work = line; sub(/: .*/, "", work); sub(/^ +/, "", work)
  rest = substr(line, index(line, ": ") + 2)
  while (match(rest, /\(goal <= [0-9.]+/)) {
    goal = substr(rest, RSTART + 9, RLENGTH - 9)
    segment = substr(rest, 1, RSTART - 1)
    rest = substr(rest, RSTART + RLENGTH)
    sub(/^[^)]*\)/, "", rest)  # the rest of the goal's bracket
    value = last_number(segment)
    if (value == "-") continue
    semicolon = 0
    for (i = length(segment) - 1; i > 0; --i) if (substr(segment, i, 2) == "; ") { semicolon = i; break }
    if (semicolon > 0 || seen_goal) {
      part = substr(segment, semicolon > 0 ? semicolon + 2 : 1)
      label = part; sub(/[ (]*[0-9].*/, "", label); sub(/^[;, ]+/, "", label)
      row(work ": " label, "-", "-", value, spread_in(part), goal)
    } else {
      ours = "-"; reference = "-"
      at = index(segment, "ours")
      tail = substr(segment, at > 0 ? at : 1)
      if (segment !~ /^ratio/) ours = first_number(tail)
      if (ours != "-") {
        tail = substr(tail, RSTART + RLENGTH)
        comma = index(tail, ", ")
        if (comma > 0) {
          after = substr(tail, comma + 2)
          if (after !~ /^ratio/) reference = lone_number(after)
        }
      }
      row(work, ours, reference, value, spread_in(segment), goal)
    }
    seen_goal = 1
  }
  seen_goal = 0
}
END {
  print "work\tours\treference\tratio or figure\tspread of ours\tgoal <=\tmet\tload"
  for (i = 1; i <= n; ++i) print rows[i]
}
